// <stdio.h> additions: positions as off_t, whole lines of any length,
// formatting into allocated strings and onto handles, and commands read or
// written through pipes.
#include "posix/posix.h"
#include "posix/status.h"
#include "process/process.h"
#include "startup/startup.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <stdarg.h>
#include <io.h>
#include <sys/types.h>

extern "C" int fseeko(FILE *f, off_t offset, int origin);
extern "C" off_t ftello(FILE *f);
extern "C" ssize_t getdelim(char **line, size_t *size, int delim, FILE *f);
extern "C" ssize_t getline(char **line, size_t *size, FILE *f);
extern "C" int vasprintf(char **out, const char *format, va_list ap);
extern "C" int asprintf(char **out, const char *format, ...);
extern "C" int vdprintf(int h, const char *format, va_list ap);
extern "C" int dprintf(int h, const char *format, ...);
extern "C" FILE *popen(const char *command, const char *mode);
extern "C" int pclose(FILE *f);

// fseek fails with 1 and calls a bad origin or target EBADSEEK; POSIX
// callers test for -1 and EINVAL.
VX_POSIX int fseeko(FILE *f, off_t offset, int origin) {
    if (!fseek(f, offset, origin)) return 0;
    if (errno == EBADSEEK) errno = EINVAL;
    return -1;
}
VX_POSIX off_t ftello(FILE *f) { return ftell(f); }

// Reads up to and including delim into *line, growing it (realloc) as
// needed; the count read, or -1 at end of input or on error.
VX_POSIX ssize_t getdelim(char **line, size_t *size, int delim, FILE *f) {
    if (!line || !size || !f) { errno = EINVAL; return -1; }
    if (!*line) *size = 0;
    size_t n = 0;
    for (;;) {
        int c = getc(f);
        if (c == EOF) {
            if (n == 0 || ferror(f)) return -1;
            break;
        }
        if (n + 2 > *size) {
            size_t want = *size < 64 ? 128 : *size * 2;
            if (want < *size || want > 0x7FFFFFFFu) { errno = ENOMEM; return -1; }
            char *p = (char *)realloc(*line, want);
            if (!p) { errno = ENOMEM; return -1; }
            *line = p;
            *size = want;
        }
        (*line)[n++] = (char)c;
        if (c == (unsigned char)delim) break;
    }
    (*line)[n] = 0;
    return (ssize_t)n;
}

VX_POSIX ssize_t getline(char **line, size_t *size, FILE *f) { return getdelim(line, size, '\n', f); }

VX_POSIX int vasprintf(char **out, const char *format, va_list ap) {
    if (!out || !format) { errno = EINVAL; return -1; }
    va_list again;
    va_copy(again, ap);
    int n = vsnprintf(nullptr, 0, format, ap);
    if (n < 0) { va_end(again); *out = nullptr; return -1; }
    char *s = (char *)malloc((size_t)n + 1);
    if (!s) { va_end(again); *out = nullptr; errno = ENOMEM; return -1; }
    vsnprintf(s, (size_t)n + 1, format, again);
    va_end(again);
    *out = s;
    return n;
}

VX_POSIX int asprintf(char **out, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = vasprintf(out, format, ap);
    va_end(ap);
    return n;
}

// The text goes to the handle as it stands (no stream, no translation).
VX_POSIX int vdprintf(int h, const char *format, va_list ap) {
    char *s;
    int n = vasprintf(&s, format, ap);
    if (n < 0) return -1;
    int done = 0;
    while (done < n) {
        unsigned long w = 0;
        APIRET rc = HostWrite((HFILE)h, s + done, (unsigned long)(n - done), &w);
        if (rc) { free(s); return _PosixFail(rc); }
        if (w == 0) { free(s); errno = ENOSPC; return -1; }
        done += (int)w;
    }
    free(s);
    return n;
}

VX_POSIX int dprintf(int h, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int n = vdprintf(h, format, ap);
    va_end(ap);
    return n;
}

// ---- popen / pclose -------------------------------------------------------
// The command runs as "/bin/sh -c command" with the pipe as its standard
// input or output; the stream is binary (a pipe carries bytes as they are).
namespace {

struct Piped { FILE *f; unsigned long pid; };
Piped g_piped[32];

} // namespace

VX_POSIX FILE *popen(const char *command, const char *mode) {
    if (!command || !mode || (mode[0] != 'r' && mode[0] != 'w') ||
        (mode[1] && mode[1] != 'b' && mode[1] != 'e')) {
        errno = EINVAL;
        return nullptr;
    }
    bool reading = mode[0] == 'r';
    int slot = 0;
    while (slot < 32 && g_piped[slot].f) ++slot;
    if (slot == 32) { errno = EMFILE; return nullptr; }
    HFILE r, w;
    APIRET rc = HostCreatePipe(&r, &w, HOST_OPEN_NOINHERIT);
    if (rc) { _PosixFail(rc); return nullptr; }
    HFILE mine = reading ? r : w, theirs = reading ? w : r;
    HFILE std = reading ? 1 : 0;
    // The child's end stands in for the standard handle while it starts.
    HFILE saved = 0xFFFFFFFFul;
    rc = HostDupHandle(std, &saved);
    HFILE target = std;
    if (!rc) rc = HostDupHandle(theirs, &target);
    char *env = rc ? nullptr : _BuildEnvBlock(nullptr);
    size_t n = strlen(command);
    char *args = (char *)malloc(n + 16);
    HostResultCodes res = { 0, 0 };
    if (!rc && env && args) {
        memcpy(args, "sh\0-c\0", 6);
        memcpy(args + 6, command, n + 1);
        args[n + 7] = 0;
        char fail[64];
        rc = HostExecProgram(fail, sizeof fail, HOST_EXEC_ASYNCRESULT | HOST_EXEC_ARGV, args, env,
                             &res, "/bin/sh");
    } else if (!rc) {
        rc = HOSTERR_NOT_ENOUGH_MEMORY;
    }
    free(env);
    free(args);
    if (saved != 0xFFFFFFFFul) {
        target = std;
        HostDupHandle(saved, &target);
        HostClose(saved);
    }
    HostClose(theirs);
    if (rc) { HostClose(mine); _PosixFail(rc); return nullptr; }
    FILE *f = _fdopen((int)mine, reading ? "rb" : "wb");
    if (!f) { HostClose(mine); return nullptr; }
    g_piped[slot].f = f;
    g_piped[slot].pid = res.code_terminate;
    return f;
}

// Closes the stream and waits for the command: its wait status.
VX_POSIX int pclose(FILE *f) {
    int slot = 0;
    while (slot < 32 && (!f || g_piped[slot].f != f)) ++slot;
    if (slot == 32) { errno = ECHILD; return -1; }
    unsigned long pid = g_piped[slot].pid;
    g_piped[slot].f = nullptr;
    fclose(f);
    HostResultCodes res;
    unsigned long got;
    APIRET rc = HostWaitChild(HOST_DCWA_PROCESS, HOST_DCWW_WAIT, &res, &got, pid);
    if (rc) return _PosixFail(rc);
    return _PosixStatus(res);
}
