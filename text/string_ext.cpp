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

// Version order: runs of digits compare as numbers, a run with a leading 0
// as a fraction (below any integer, and more leading zeros first);
// everything else compares byte by byte.
int strverscmp(const char *a, const char *b) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    auto digit = [](unsigned char c) { return (unsigned)(c - '0') < 10u; };
    size_t i = 0, run = 0;      // run: where the digit run holding i starts
    bool zeros = true;          // the run so far holds only zeros
    for (; x[i] == y[i]; ++i) {
        if (!x[i]) return 0;
        if (!digit(x[i])) {
            run = i + 1;
            zeros = true;
        } else if (x[i] != '0') {
            zeros = false;
        }
    }
    if (x[run] != '0' && y[run] != '0') {
        // integers: the longer run of digits is the larger number
        size_t j = i;
        for (; digit(x[j]); ++j)
            if (!digit(y[j])) return 1;
        if (digit(y[j])) return -1;
    } else if (zeros && run < i && (digit(x[i]) || digit(y[i]))) {
        // within leading zeros: a digit goes before the end of the run
        return (int)(unsigned char)(x[i] - '0') - (int)(unsigned char)(y[i] - '0');
    }
    return (int)x[i] - (int)y[i];
}

} // extern "C"

// The POSIX names of the case-insensitive comparisons.
VX_LEGACY_ALIAS(strcasecmp, stricmp);
VX_LEGACY_ALIAS(strncasecmp, strnicmp);
