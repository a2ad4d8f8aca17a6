/* peak PROGRAM ARGS...: runs the program and prints its peak resident set
   (VmHWM, in KB) on standard error, read from /proc at the moment the
   program exits, while its memory still exists.  The exit status is the
   program's.  Built with the system compiler; the program is any binary. */
#define _GNU_SOURCE
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

static long vm_hwm(pid_t pid)
{
    char path[64], line[256];
    long kb = -1;
    FILE *f;
    snprintf(path, sizeof path, "/proc/%d/status", (int)pid);
    f = fopen(path, "r");
    if (!f) return -1;
    while (fgets(line, sizeof line, f))
        if (!strncmp(line, "VmHWM:", 6)) kb = atol(line + 6);
    fclose(f);
    return kb;
}

int main(int argc, char **argv)
{
    pid_t pid;
    int st, sig;
    long kb = -1;
    if (argc < 2) {
        fprintf(stderr, "usage: peak PROGRAM [ARGS...]\n");
        return 126;
    }
    pid = fork();
    if (pid < 0) return 126;
    if (pid == 0) {
        ptrace(PTRACE_TRACEME, 0, 0, 0);
        raise(SIGSTOP);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    if (waitpid(pid, &st, 0) < 0 || !WIFSTOPPED(st)) return 126;
    if (ptrace(PTRACE_SETOPTIONS, pid, 0, (void *)PTRACE_O_TRACEEXIT)) {
        perror("peak: ptrace");
        kill(pid, SIGKILL);
        return 126;
    }
    ptrace(PTRACE_CONT, pid, 0, 0);
    for (;;) {
        if (waitpid(pid, &st, 0) < 0) return 126;
        if (WIFEXITED(st) || WIFSIGNALED(st)) break;
        sig = 0;
        if (st >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) kb = vm_hwm(pid);
        else if (WSTOPSIG(st) != SIGTRAP) sig = WSTOPSIG(st);
        ptrace(PTRACE_CONT, pid, 0, (void *)(long)sig);
    }
    fprintf(stderr, "%ld\n", kb);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
}
