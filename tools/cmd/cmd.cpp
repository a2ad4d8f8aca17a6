// CMD.EXE: the runtime's command processor on Linux.
//
//   CMD.EXE /c command     runs command with /bin/sh -c, exactly as written
//   CMD.EXE                starts an interactive /bin/sh
//
// The command is taken from the process's command line as the parent wrote
// it (quotes and spacing intact), not from the split argument strings.  The
// shell replaces this process, so its exit status, or the signal that ended
// it, is what the parent sees.
#include "host/host.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char kShell[] = "/bin/sh";

int Run(const char *argv_block, unsigned long len, const char *env) {
    (void)len;
    char fail[260];
    APIRET rc = HostExecProgram(fail, sizeof fail, HOST_EXEC_ARGV | HOST_EXEC_REPLACE, argv_block,
                                env, nullptr, kShell);
    fprintf(stderr, "CMD.EXE: cannot run %s (host error %lu)\n", kShell, rc);
    return 127;
}

} // namespace

int main(int argc, char **argv) {
    (void)argv;
    HostProcessInfo *pi;
    HostGetInfoBlocks(nullptr, &pi);
    const char *line = pi->cmdline + strlen(pi->cmdline) + 1;
    while (*line == ' ' || *line == '\t') ++line;
    if (!*line && argc <= 1) {
        static const char interactive[] = "sh\0";
        return Run(interactive, sizeof interactive, pi->env);
    }
    if (line[0] != '/' || (line[1] != 'c' && line[1] != 'C') ||
        (line[2] != ' ' && line[2] != '\t' && line[2] != 0)) {
        fputs("usage: CMD.EXE /c command\n", stderr);
        return 1;
    }
    const char *command = line + 2;
    while (*command == ' ' || *command == '\t') ++command;
    // "sh" NUL "-c" NUL command NUL NUL
    size_t cl = strlen(command);
    char *block = (char *)malloc(cl + 8);
    if (!block) {
        fputs("CMD.EXE: not enough memory\n", stderr);
        return 1;
    }
    memcpy(block, "sh\0-c\0", 6);
    memcpy(block + 6, command, cl + 1);
    block[6 + cl + 1] = 0;
    return Run(block, 6 + cl + 2, pi->env);
}
