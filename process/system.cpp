// system: runs a command line through the command processor, named by
// "COMSPEC" or found as CMD.EXE along "PATH".  The runtime installs its own
// CMD.EXE (which hands the line to /bin/sh -c) in its program directory,
// searched after the directories of "PATH", so that a command processor is
// found on a machine with no set-up.
#include "process/process.h"
#include "host/host.h"
#include "startup/errors.h"
#include <process.h>
#include <stdlib.h>
#include <string.h>

#ifndef VXRT_PROGRAM_DIR
#error "VXRT_PROGRAM_DIR names the directory of the runtime's own programs"
#endif

namespace {

const char kProcessor[] = "CMD.EXE";

// Host answers that mean "no such file" while looking at "COMSPEC".
bool NotThere(APIRET rc) {
    return rc == HOSTERR_FILE_NOT_FOUND || rc == HOSTERR_PATH_NOT_FOUND ||
           rc == HOSTERR_INVALID_NAME || rc == 253 || rc == HOSTERR_FILENAME_EXCED_RANGE;
}

// Does "COMSPEC" name an existing file that is not a directory?  A value of
// 260 characters or more cannot be a program path and counts as none.  Other
// host answers are inconsistent: internal error number.
const char *UsableComspec(int number) {
    const char *comspec = getenv("COMSPEC");
    if (!comspec || strlen(comspec) >= 260) return nullptr;
    HostFileStatus st;
    APIRET rc = HostQueryPathInfo(comspec, HOST_FIL_STANDARD, &st, sizeof st);
    if (rc == 0) return (st.attributes & HOST_ATTR_DIRECTORY) ? nullptr : comspec;
    if (NotThere(rc)) return nullptr;
    _internal_err("system", number);
}

// CMD.EXE along "PATH", then in the runtime's program directory
// ("VXRT_PROGRAM_DIR" when set, for a runtime installed elsewhere than it was
// built for).
APIRET FindProcessor(const char *dirs, char *buf) {
    APIRET rc = HostSearchPath(HOST_SEARCH_PATH, dirs, kProcessor, buf, 260);
    if (rc == HOSTERR_FILE_NOT_FOUND) {
        const char *own = getenv("VXRT_PROGRAM_DIR");
        rc = HostSearchPath(HOST_SEARCH_PATH, own ? own : VXRT_PROGRAM_DIR, kProcessor, buf, 260);
    }
    return rc;
}

} // namespace

extern "C" int system(const char *command) {
    char program[260];
    if (!command) {
        if (UsableComspec(254)) return 1;
        const char *dirs = getenv("PATH");
        if (!dirs) { errno = 26; return 0; }
        APIRET rc = FindProcessor(dirs, program);
        if (rc == 0) return 1;
        if (rc == HOSTERR_FILE_NOT_FOUND) { errno = 26; return 0; }
        _internal_err("system", 288);
    }
    // The argument block: the processor's name NUL, "/c " and the command
    // NUL, then NUL.
    const char *first;
    if (const char *comspec = UsableComspec(313)) {
        strcpy(program, comspec);
        first = program;
    } else {
        const char *dirs = getenv("PATH");
        if (!dirs) { errno = 26; return -1; }
        APIRET rc = FindProcessor(dirs, program);
        if (rc == HOSTERR_FILE_NOT_FOUND) { errno = 26; return -1; }
        if (rc) _internal_err("system", 359);
        first = kProcessor;
    }
    size_t fl = strlen(first), cl = strlen(command);
    char *args = (char *)malloc(fl + cl + 6);
    if (!args) { errno = 13; return -1; }
    memcpy(args, first, fl + 1);
    memcpy(args + fl + 1, "/c ", 3);
    memcpy(args + fl + 4, command, cl + 1);
    args[fl + cl + 5] = 0;
    char *env = _BuildEnvBlock(nullptr);
    if (!env) { free(args); return -1; }
    char fail[260];
    HostResultCodes res;
    APIRET rc = HostExecProgram(fail, sizeof fail, HOST_EXEC_SYNC, args, env, &res, program);
    free(env);
    free(args);
    if (rc) { _SetHostError(rc); return -1; }
    return res.code_terminate != HOST_TC_EXIT ? 99 : (int)res.code_result;
}
