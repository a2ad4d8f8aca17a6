// Temporary files and names: tmpfile, tmpnam, _tempnam, _rmtmp, and the
// temporary directory and unique-name rules under them.
#include "startup/except.h"
#include "stdio/stream.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include "host/host.h"
#include <direct.h>
#include <stdlib.h>
#include <string.h>
#include "startup/legacy_alias.h"

namespace {

bool Blank(char c) { return c == ' ' || c == '\t'; }

// A failed query counts as "not a directory", so callers go on to their next choice.
bool IsDirectory(const char *path) {
    HostFileStatus st;
    return HostQueryPathInfo(path, HOST_FIL_STANDARD, &st, sizeof st) == 0 &&
           (st.attributes & HOST_ATTR_DIRECTORY);
}

char *g_tmpnam_buf;
unsigned long g_tempnam_calls;

// One step of a linear congruential generator, giving 0 to 32767. The larger addend used by
// _tempnam is 1103515245 + 12345, so Step(r, 1103527590) equals Step(r + 1): a call count of 0
// gives 16838 instead of 0.
unsigned long Step(unsigned long r, unsigned long add = 12345) {
    return ((r * 1103515245ul + add) >> 16) & 0x7FFF;
}

} // namespace

int _NameIsFree(const char *name) {
    if (_CheckIfMem(name)) return 0;
    HostFileStatus st;
    APIRET rc = HostQueryPathInfo(name, HOST_FIL_STANDARD, &st, sizeof st);
    // Running out of handles says nothing about the name, so the limit is raised and the query
    // made once more.
    if (rc == HOSTERR_TOO_MANY_HANDLES) {
        unsigned long mx;
        HostRaiseHandleLimit(64, &mx);
        rc = HostQueryPathInfo(name, HOST_FIL_STANDARD, &st, sizeof st);
    }
    if (rc == 0) return 0;
    // A missing directory is a different code and ends as -1, not as a free name.
    if (rc == HOSTERR_FILE_NOT_FOUND) return 1;
    _SetHostError(rc);
    return -1;
}

// "TMP" without leading and trailing blanks and one trailing ";", ending in a
// separator, when it names an existing directory; else ".\".
void _TempDir(char *buf) {
    const char *t = getenv("TMP");
    if (t) {
        while (Blank(*t)) ++t;
        unsigned long n = strlen(t);
        while (n && Blank(t[n - 1])) --n;
        if (n && t[n - 1] == ';') --n;
        // The 13 are three prefix characters, five digits, a four-character extension and the
        // null; the 1 is a separator that may be added. The longest directory accepted is
        // therefore 246 characters.
        if (n && n + 1 + 13 <= 260) {
            memcpy(buf, t, n);
            if (buf[n - 1] != '\\' && buf[n - 1] != '/') buf[n++] = '\\';
            buf[n] = 0;
            if (n + 13 <= 260 && IsDirectory(buf)) return;
        }
    }
    strcpy(buf, ".\\");
}

// Appends prefix, five digits and ext to the directory in buf, trying the
// digits from tmp_counter on until the name is free.
int _MakeUniqueName(char *buf, const char *ext) {
    // Built on the first call and kept: the low 12 bits of the process id as three hex digits, so
    // 0x1A2B gives "a2b".
    static char prefix[4];
    if (!prefix[0]) {
        static const char hex[] = "0123456789abcdef";
        unsigned long pid = _PGLOBAL_PTR->process_info ? _PGLOBAL_PTR->process_info->pid : 0;
        prefix[0] = hex[(pid >> 8) & 15];
        prefix[1] = hex[(pid >> 4) & 15];
        prefix[2] = hex[pid & 15];
    }
    _GlobalArea *g = _PGLOBAL_PTR;
    unsigned long start = g->tmp_counter % 100000, c = start;
    char *p = buf + strlen(buf);
    int result;
    for (;;) {
        memcpy(p, prefix, 3);
        unsigned long v = c;
        // The digits are filled from the right, with leading zeros: 42 becomes "00042".
        for (int i = 7; i >= 3; --i, v /= 10) p[i] = (char)('0' + v % 10);
        strcpy(p + 8, ext);
        int free_ = _NameIsFree(buf);
        // The counter moves on before the outcome is looked at, so the next call starts after the
        // name just given out. Coming back to the start means that 100000 names were taken.
        c = (c + 1) % 100000;
        if (free_ == 1) { result = 0; break; }
        if (free_ < 0) { result = 1; break; }
        if (c == start) { errno = 17; result = 1; break; }
    }
    g->tmp_counter = c;
    return result;
}

extern "C" {

FILE *tmpfile(void) {
    _CRITLIB_GUARD();
    _ModeSpec m;
    _Fmprs("w+b", &m);
    if (_PGLOBAL_PTR->flags & GF_TEMPMEM) {
        m.kind = KIND_MEMORY;
        return _OpenStream("", &m, 1, nullptr);
    }
    char *name = (char *)malloc(260);
    if (!name) { errno = 13; return nullptr; }
    FILE *f = nullptr;
    // The open creates the file exclusively; a name taken since it was
    // checked (the open fails with errno 10) moves on to the next one.
    for (int tries = 0; tries < 100 && !f; ++tries) {
        // The directory is written afresh on each try because _MakeUniqueName appends to the
        // buffer.
        _TempDir(name);
        if (_MakeUniqueName(name, ".CTF")) break;
        f = _OpenStream(name, &m, 1, nullptr);
        if (!f && errno != 10) break;
    }
    free(name);
    return f;
}

char *tmpnam(char *buf) {
    _CRITLIB_GUARD();
    if (!buf) {
        // The buffer is allocated once and shared, so a later call with null overwrites the name
        // returned by an earlier one.
        if (!g_tmpnam_buf) g_tmpnam_buf = (char *)malloc(260);
        if (!g_tmpnam_buf) { errno = 13; return nullptr; }
        buf = g_tmpnam_buf;
    }
    _TempDir(buf);
    return _MakeUniqueName(buf, ".CTN") ? nullptr : buf;
}

char *_tempnam(char *dir, char *prefix) {
    _CRITLIB_GUARD();
    const char *d = getenv("TMP");
    char cwd[260];
    // TMP wins over the caller's directory; then come the root and the current directory.
    if (!d || !*d || !IsDirectory(d)) {
        if (dir && *dir && IsDirectory(dir)) d = dir;
        else if (IsDirectory("\\")) d = "\\";
        else if (_getcwd(cwd, 260)) d = cwd;
        else return nullptr;
    }
    const char *pre = prefix ? prefix : "";
    unsigned long plen = strlen(pre);
    // Besides directory and prefix, the name needs up to 14 bytes: a separator, eight fill
    // characters, ".C2T" and the null.
    char *buf = (char *)malloc(strlen(d) + plen + 16);
    if (!buf) { errno = 13; return nullptr; }
    _makepath(buf, nullptr, d, pre, nullptr);
    // A prefix this long leaves no characters to vary, so there is one candidate and no retry.
    if (plen >= 8) {
        strcat(buf, ".C2T");
        if (_NameIsFree(buf) == 1) return buf;
        free(buf);
        return nullptr;
    }
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    long now;
    unsigned long ms;
    HostGetUtcTime(&now, &ms);
    unsigned long pid = _PGLOBAL_PTR->process_info ? _PGLOBAL_PTR->process_info->pid : 0;
    unsigned long r = Step((unsigned long)now) + Step(g_tempnam_calls++, 1103527590ul) + Step(pid);
    char *fill = buf + strlen(buf);
    int saved = errno;
    for (int tries = 0; tries < 32; ++tries) {
        // The prefix is filled up to eight characters: "ab" gets six, and the extension goes to
        // fill + 6.
        for (unsigned long i = plen; i < 8; ++i) {
            r = Step(r);
            fill[i - plen] = alphabet[r % 36];
        }
        strcpy(fill + (8 - plen), ".C2T");
        // Earlier tries may have set errno through _NameIsFree; a success puts the caller's value
        // back.
        if (_NameIsFree(buf) == 1) { errno = saved; return buf; }
    }
    free(buf);
    return nullptr;
}

int _rmtmp(void) {
    _CRITLIB_GUARD();
    int n = 0;
    FILE *p = _PGLOBAL_PTR->stream_head;
    while (p) {
        // The link is read before the close, so the walk does not depend on the block afterwards.
        // Streams that fail to close are not counted.
        FILE *next = p->next;
        if ((p->flags & SF_TEMP) && _CloseStream(p, 0) == 0) ++n;
        p = next;
    }
    return n;
}

} // extern "C"

VX_LEGACY_ALIAS(rmtmp, _rmtmp);
VX_LEGACY_ALIAS(tempnam, _tempnam);
