// Case-insensitive comparison, in-place case change, filling and reversal.
// Case follows the current character table: comparisons use the lower-case
// mapping entries as signed 16-bit values, case changes their low bytes.
#include <string.h>
#include "text/ctype_table.h"
#include "startup/legacy_alias.h"

#pragma GCC optimize("no-tree-loop-distribute-patterns")

namespace {

// Replaces each byte before the NUL by the low byte of its entry in the map
// at the given offset.
char *MapInPlace(char *s, int map) {
    const unsigned short *m = _ctype + map;
    for (unsigned char *p = (unsigned char *)s; *p; ++p) *p = (unsigned char)m[*p];
    return s;
}

} // namespace

extern "C" {

// Walks while the mappings agree and a's byte is not NUL; the difference of
// the mappings where it stopped.
int stricmp(const char *a, const char *b) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    for (;; ++x, ++y) {
        int d = _LowerOf(*x) - _LowerOf(*y);
        if (d || !*x) return d;
    }
}

int strcmpi(const char *a, const char *b) { return stricmp(a, b); }

// As stricmp, stopping after the n-th pair as well; n = 0 reads nothing.
int strnicmp(const char *a, const char *b, size_t n) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    for (; n; --n, ++x, ++y) {
        int d = _LowerOf(*x) - _LowerOf(*y);
        if (d || !*x) return d;
    }
    return 0;
}

char *strupr(char *s) { return MapInPlace(s, CT_UPPER_MAP); }

char *strlwr(char *s) { return MapInPlace(s, CT_LOWER_MAP); }

char *strset(char *s, int c) {
    for (char *p = s; *p; ++p) *p = (char)c;
    return s;
}

// At most n bytes, stopping at the NUL.
char *strnset(char *s, int c, size_t n) {
    for (char *p = s; n && *p; --n, ++p) *p = (char)c;
    return s;
}

char *strrev(char *s) {
    char *lo = s, *hi = s + strlen(s);
    while (lo + 1 < hi) {
        char t = *lo;
        *lo++ = *--hi;
        *hi = t;
    }
    return s;
}

} // extern "C"

// The POSIX names of the case-insensitive comparisons.
VX_LEGACY_ALIAS(strcasecmp, stricmp);
VX_LEGACY_ALIAS(strncasecmp, strnicmp);
