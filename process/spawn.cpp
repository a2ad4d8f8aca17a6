// The spawn and exec families: the program's path is resolved (along
// "PATH" for the p forms), the arguments become an argument block, and the
// program is started with the library's environment or an explicit one.
#include "process/process.h"
#include "host/host.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include <process.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include "startup/legacy_alias.h"

namespace {

bool IsSep(char c) { return c == '/' || c == '\\'; }

// Host errors of a start to errno: not a program 37, access 24, memory 13,
// no process slot 38, others 60 with _doserrno.
void StartError(APIRET rc) {
    switch (rc) {
    case HOSTERR_BAD_FORMAT:
    case HOSTERR_INVALID_EXE:
    case HOSTERR_EXE_MARKED_INVALID: errno = 37; break;
    case HOSTERR_ACCESS_DENIED: errno = 24; break;
    case HOSTERR_NOT_ENOUGH_MEMORY: errno = 13; break;
    case HOSTERR_NO_PROC_SLOTS: errno = 38; break;
    default: _SetHostError(rc); break;
    }
}

// The argument block: the first argument NUL, the others joined by single
// spaces NUL, then NUL.  Without a first argument: the program's path NUL
// NUL.  An empty first argument stands for the program's path.
char *ArgBlock(const char *path, const char *const *argv) {
    if (!argv || !argv[0]) {
        size_t n = strlen(path);
        char *b = (char *)malloc(n + 2);
        if (!b) { errno = 13; return nullptr; }
        memcpy(b, path, n + 1);
        b[n + 1] = 0;
        return b;
    }
    const char *first = argv[0][0] ? argv[0] : path;
    size_t total = strlen(first) + 3;
    for (int i = 1; argv[i]; ++i) total += strlen(argv[i]) + 1;
    char *b = (char *)malloc(total);
    if (!b) { errno = 13; return nullptr; }
    size_t n = strlen(first);
    memcpy(b, first, n + 1);
    char *p = b + n + 1;
    for (int i = 1; argv[i]; ++i) {
        if (i > 1) *p++ = ' ';
        size_t l = strlen(argv[i]);
        memcpy(p, argv[i], l);
        p += l;
    }
    p[0] = 0;
    p[1] = 0;
    return b;
}

int Spawn(int mode, const char *path, const char *const *argv, char *const *envp, int search) {
    if (mode < P_WAIT || mode > P_OVERLAY) { errno = 36; return -1; }
    char *resolved = _ResolveProgram(path, search);
    if (!resolved) return -1;
    char *args = ArgBlock(resolved, argv);
    if (!args) { free(resolved); return -1; }
    return _StartProgram(mode, resolved, args, envp);
}

// A list form: the arguments from arg0 up to a null pointer, then (with_env)
// the environment vector.  They are collected into a vector first.
int SpawnList(int mode, const char *path, const char *arg0, va_list ap, bool with_env, int search) {
    if (mode < P_WAIT || mode > P_OVERLAY) { errno = 36; return -1; }
    int n = 0;
    va_list count;
    va_copy(count, ap);
    if (arg0) while (va_arg(count, const char *)) ++n;
    char *const *envp = with_env ? va_arg(count, char *const *) : nullptr;
    va_end(count);
    if (!arg0) return Spawn(mode, path, nullptr, envp, search);
    const char **argv = (const char **)malloc((size_t)(n + 2) * sizeof(char *));
    if (!argv) { errno = 13; return -1; }
    argv[0] = arg0;
    for (int i = 1; i <= n; ++i) argv[i] = va_arg(ap, const char *);
    argv[n + 1] = nullptr;
    // Nothing that follows keeps the vector: it goes before a mode-2 start
    // ends the process.
    char *resolved = _ResolveProgram(path, search);
    char *args = resolved ? ArgBlock(resolved, argv) : nullptr;
    free(argv);
    if (!resolved) return -1;
    if (!args) { free(resolved); return -1; }
    return _StartProgram(mode, resolved, args, envp);
}

} // namespace

char *_ResolveProgram(const char *path, int search) {
    if (!path || !*path) { errno = 23; return nullptr; }
    size_t n = strlen(path);
    if (n > 259) { errno = 23; return nullptr; }
    char name[264];
    memcpy(name, path, n + 1);
    while (n && name[n - 1] == ' ') name[--n] = 0;
    if (!n) { errno = 23; return nullptr; }
    if (name[n - 1] == '.') {
        name[--n] = 0;
    } else {
        size_t k = n;
        while (k && !IsSep(name[k - 1])) --k;
        if (!memchr(name + k, '.', n - k)) { memcpy(name + n, ".EXE", 5); n += 4; }
    }
    if (n > 256 || !n) { errno = 23; return nullptr; }
    if (search && !IsSep(name[0]) && name[1] != ':') {
        char *found = (char *)malloc(260);
        if (!found) { errno = 13; return nullptr; }
        const char *dirs = getenv("PATH");
        APIRET rc = HostSearchPath(HOST_SEARCH_CUR_DIRECTORY, dirs ? dirs : "", name, found, 260);
        if (rc == 0) return found;
        free(found);
        if (rc == HOSTERR_FILE_NOT_FOUND) errno = 23;
        else _SetHostError(rc);
        return nullptr;
    }
    HDIR dir = HOST_HDIR_SYSTEM;
    HostFindBuf fb;
    unsigned long count = 1;
    APIRET rc = HostFindFirst(name, &dir, HOST_ATTR_NORMAL, &fb, sizeof fb, &count, HOST_FIL_STANDARD);
    if (rc == 0) {
        char *copy = (char *)malloc(n + 1);
        if (!copy) { errno = 13; return nullptr; }
        memcpy(copy, name, n + 1);
        return copy;
    }
    if (rc == HOSTERR_FILE_NOT_FOUND || rc == HOSTERR_PATH_NOT_FOUND || rc == HOSTERR_NO_MORE_FILES)
        errno = 23;
    else
        _SetHostError(rc);
    return nullptr;
}

char *_BuildEnvBlock(char *const *envp) {
    // The lengths are taken from the strings themselves: a string given to
    // _putenv stays the caller's and may have changed since.
    char *const *v = envp ? envp : _PGLOBAL_PTR->env_vector;
    size_t total = 1;
    for (int i = 0; v && v[i]; ++i) total += strlen(v[i]) + 1;
    char *b = (char *)malloc(total);
    if (!b) { errno = 13; return nullptr; }
    char *p = b;
    for (int i = 0; v && v[i]; ++i) {
        size_t l = strlen(v[i]);
        memcpy(p, v[i], l + 1);
        p += l + 1;
    }
    *p = 0;
    return b;
}

int _StartProgram(int mode, char *path, char *args, char *const *envp) {
    char *env = _BuildEnvBlock(envp);
    if (!env) { free(path); free(args); return -1; }
    char fail[260];
    HostResultCodes res;
    APIRET rc = HostExecProgram(fail, sizeof fail,
                                mode == P_WAIT ? HOST_EXEC_SYNC : HOST_EXEC_ASYNCRESULT,
                                args, env, &res, path);
    free(env);
    free(args);
    free(path);
    if (rc) { StartError(rc); return -1; }
    if (mode == P_OVERLAY) {
        // This process ends with the child's start: streams are closed,
        // exit functions do not run.
        _fcloseall();
        HostExit(HOST_EXIT_PROCESS, 0);
    }
    if (mode == P_NOWAIT) return (int)res.code_terminate;
    return res.code_terminate != HOST_TC_EXIT ? 99 : (int)res.code_result;
}

// ---- the exported forms ------------------------------------------------
// These, system, _wait and _cwait link no guard record: they may wait for a
// child for any length of time, and the program's handler for a signal that
// arrives meanwhile runs at once, not when the child has ended.
#define VX_COMMA ,
#define VX_LIST_FORM(name, mode_expr, with_env, search)                         \
    extern "C" int name(MODE_PARAM const char *path, const char *arg0, ...) {   \
        va_list ap;                                                             \
        va_start(ap, arg0);                                                     \
        int r = SpawnList(mode_expr, path, arg0, ap, with_env, search);         \
        va_end(ap);                                                             \
        return r;                                                               \
    }

#define MODE_PARAM int mode,
VX_LIST_FORM(_spawnl, mode, false, 0)
VX_LIST_FORM(_spawnle, mode, true, 0)
VX_LIST_FORM(_spawnlp, mode, false, 1)
VX_LIST_FORM(_spawnlpe, mode, true, 1)
VX_LIST_FORM(_spawnl_ansi, mode, false, 0)
VX_LIST_FORM(_spawnle_ansi, mode, true, 0)
VX_LIST_FORM(_spawnlp_ansi, mode, false, 1)
VX_LIST_FORM(_spawnlpe_ansi, mode, true, 1)
#undef MODE_PARAM
#define MODE_PARAM
VX_LIST_FORM(_execl, P_OVERLAY, false, 0)
VX_LIST_FORM(_execle, P_OVERLAY, true, 0)
VX_LIST_FORM(_execlp, P_OVERLAY, false, 1)
VX_LIST_FORM(_execlpe, P_OVERLAY, true, 1)
VX_LIST_FORM(_execl_ansi, P_OVERLAY, false, 0)
VX_LIST_FORM(_execle_ansi, P_OVERLAY, true, 0)
VX_LIST_FORM(_execlp_ansi, P_OVERLAY, false, 1)
VX_LIST_FORM(_execlpe_ansi, P_OVERLAY, true, 1)
#undef MODE_PARAM

#define VX_VECTOR_FORM(name, mode_expr, env_param, env_arg, search)          \
    extern "C" int name(MODE_PARAM const char *path, char *const *argv env_param) { \
        return Spawn(mode_expr, path, (const char *const *)argv, env_arg, search); \
    }

#define MODE_PARAM int mode,
VX_VECTOR_FORM(_spawnv, mode, , nullptr, 0)
VX_VECTOR_FORM(_spawnve, mode, VX_COMMA char *const *envp, envp, 0)
VX_VECTOR_FORM(_spawnvp, mode, , nullptr, 1)
VX_VECTOR_FORM(_spawnvpe, mode, VX_COMMA char *const *envp, envp, 1)
#undef MODE_PARAM
#define MODE_PARAM
VX_VECTOR_FORM(_execv, P_OVERLAY, , nullptr, 0)
VX_VECTOR_FORM(_execve, P_OVERLAY, VX_COMMA char *const *envp, envp, 0)
VX_VECTOR_FORM(_execvp, P_OVERLAY, , nullptr, 1)
VX_VECTOR_FORM(_execvpe, P_OVERLAY, VX_COMMA char *const *envp, envp, 1)
#undef MODE_PARAM

VX_LEGACY_ALIAS(execl, _execl);
VX_LEGACY_ALIAS(execle, _execle);
VX_LEGACY_ALIAS(execlp, _execlp);
VX_LEGACY_ALIAS(execlpe, _execlpe);
VX_LEGACY_ALIAS(execv, _execv);
VX_LEGACY_ALIAS(execve, _execve);
VX_LEGACY_ALIAS(execvp, _execvp);
VX_LEGACY_ALIAS(execvpe, _execvpe);
VX_LEGACY_ALIAS(spawnl, _spawnl);
VX_LEGACY_ALIAS(spawnle, _spawnle);
VX_LEGACY_ALIAS(spawnlp, _spawnlp);
VX_LEGACY_ALIAS(spawnlpe, _spawnlpe);
VX_LEGACY_ALIAS(spawnv, _spawnv);
VX_LEGACY_ALIAS(spawnve, _spawnve);
VX_LEGACY_ALIAS(spawnvp, _spawnvp);
VX_LEGACY_ALIAS(spawnvpe, _spawnvpe);
