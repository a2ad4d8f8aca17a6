// Path-name helpers: splitting and building names, the fully qualified name
// and searching a directory list.
//
//   path  = [drive ":"] [dir] [name] ["." ext]
//   dir   = everything up to and including the last "\" or "/"
//   ext   = from the last "." after that separator
#include "host/host.h"
#include "startup/errors.h"
#include <errno.h>
#include <stdlib.h>

namespace {

bool Sep(char c) { return c == '\\' || c == '/'; }

// Copies s[0..n) to out (when out is given), cut to cap - 1 characters.
void Part(char *out, const char *s, unsigned long n, unsigned long cap) {
    if (!out) return;
    if (n > cap - 1) n = cap - 1;
    for (unsigned long i = 0; i < n; ++i) out[i] = s[i];
    out[n] = 0;
}

unsigned long Length(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }

} // namespace

extern "C" {

void _splitpath(const char *path, char *drive, char *dir, char *fname, char *ext) {
    if (!path) path = "";
    const char *p = path;
    if (p[0] && p[1] == ':') {
        Part(drive, p, 2, _MAX_DRIVE);
        p += 2;
    } else {
        Part(drive, p, 0, _MAX_DRIVE);
    }
    const char *last_sep = nullptr;
    for (const char *q = p; *q; ++q) if (Sep(*q)) last_sep = q;
    const char *base = last_sep ? last_sep + 1 : p;
    Part(dir, p, (unsigned long)(base - p), _MAX_DIR);
    const char *dot = nullptr;
    for (const char *q = base; *q; ++q) if (*q == '.') dot = q;
    const char *end = base + Length(base);
    if (!dot) dot = end;
    Part(fname, base, (unsigned long)(dot - base), _MAX_FNAME);
    Part(ext, dot, (unsigned long)(end - dot), _MAX_EXT);
}

void _makepath(char *path, const char *drive, const char *dir, const char *fname,
               const char *ext) {
    char *o = path;
    if (drive && *drive) { *o++ = *drive; *o++ = ':'; }
    if (dir && *dir) {
        while (*dir) *o++ = *dir++;
        if (!Sep(o[-1])) *o++ = '\\';
    }
    if (fname) while (*fname) *o++ = *fname++;
    if (ext && *ext) {
        if (*ext != '.') *o++ = '.';
        while (*ext) *o++ = *ext++;
    }
    *o = 0;
}

char *_fullpath(char *buffer, const char *path, size_t size) {
    if (!path) path = ".";
    unsigned long n = Length(path);
    if (n >= _MAX_PATH) { errno = ERANGE; return nullptr; }
    char copy[_MAX_PATH + 2];
    if (n > 1 && path[n - 1] == '\\' && path[n - 2] != ':' && path[n - 2] != '\\') {
        // A trailing "\" names the directory itself.
        for (unsigned long i = 0; i < n - 1; ++i) copy[i] = path[i];
        copy[n - 1] = 0;
        path = copy;
    } else if (n && path[n - 1] == ':') {
        // "X:" is the drive's current directory.
        for (unsigned long i = 0; i < n; ++i) copy[i] = path[i];
        copy[n] = '.';
        copy[n + 1] = 0;
        path = copy;
    }
    bool own = false;
    if (!buffer) {
        buffer = (char *)malloc(_MAX_PATH);
        if (!buffer) { errno = ENOMEM; return nullptr; }
        size = _MAX_PATH;
        own = true;
    }
    APIRET rc = HostQueryPathInfo(path, HOST_FIL_QUERYFULLNAME, buffer, size);
    if (rc) {
        if (rc == HOSTERR_BUFFER_OVERFLOW) errno = ERANGE;
        else _SetHostError(rc);
        if (own) free(buffer);
        return nullptr;
    }
    for (char *q = buffer; *q; ++q) if (*q == '/') *q = '\\';
    return buffer;
}

// Looks for file in the current directory, then in each ";"-separated
// directory of the environment variable; result gets the name found, or ""
// (room for _MAX_PATH characters).
void _searchenv(const char *file, const char *var, char *result) {
    result[0] = 0;
    if (!file || !*file) return;
    APIRET rc = HostSearchPath(HOST_SEARCH_CUR_DIRECTORY, "", file, result, _MAX_PATH);
    if (rc == 0) return;
    result[0] = 0;
    if (rc != HOSTERR_FILE_NOT_FOUND) { _SetHostError(rc); return; }
    const char *list = var ? getenv(var) : nullptr;
    if (!list) return;
    unsigned long fl = Length(file);
    while (*list) {
        const char *b = list;
        while (*list && *list != ';') ++list;
        unsigned long el = (unsigned long)(list - b);
        if (*list) ++list;
        if (el == 0 || el + fl + 2 > _MAX_PATH) continue;
        char cand[_MAX_PATH + 2];
        for (unsigned long i = 0; i < el; ++i) cand[i] = b[i];
        unsigned long c = el;
        char last = cand[c - 1];
        if (last != '/' && last != ':' && last != '\\') cand[c++] = '\\';
        for (unsigned long i = 0; i <= fl; ++i) cand[c + i] = file[i];
        HDIR dir = HOST_HDIR_SYSTEM;
        HostFindBuf fb;
        unsigned long count = 1;
        rc = HostFindFirst(cand, &dir, HOST_ATTR_NORMAL, &fb, sizeof fb, &count, HOST_FIL_STANDARD);
        if (rc == 0) {
            HostFindClose(dir);
            for (unsigned long i = 0; i <= c + fl; ++i) result[i] = cand[i];
            return;
        }
        if (rc != HOSTERR_PATH_NOT_FOUND && rc != HOSTERR_NO_MORE_FILES &&
            rc != HOSTERR_FILENAME_EXCED_RANGE) {
            _SetHostError(rc);
            return;
        }
    }
}

} // extern "C"
