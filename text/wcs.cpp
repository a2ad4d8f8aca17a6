// Wide strings: 16-bit units ended by a 0 unit, the counterparts of the byte
// string functions.  Comparisons give the difference of the first differing
// units as unsigned 16-bit values.
#include <wchar.h>
#include <string.h>
#include "startup/legacy_alias.h"

#pragma GCC optimize("no-tree-loop-distribute-patterns")

namespace {

bool InSet(wchar_t c, const wchar_t *set) {
    for (; *set; ++set)
        if (*set == c) return true;
    return false;
}

} // namespace

extern "C" {

size_t wcslen(const wchar_t *s) {
    const wchar_t *p = s;
    while (*p) ++p;
    return (size_t)(p - s);
}

wchar_t *wcscpy(wchar_t *dst, const wchar_t *src) {
    wchar_t *d = dst;
    while ((*d++ = *src++)) {}
    return dst;
}

// Up to n units; the rest of the n units are 0.
wchar_t *wcsncpy(wchar_t *dst, const wchar_t *src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i) dst[i] = src[i];
    for (; i < n; ++i) dst[i] = 0;
    return dst;
}

wchar_t *wcscat(wchar_t *dst, const wchar_t *src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

// At most n units, then a 0.
wchar_t *wcsncat(wchar_t *dst, const wchar_t *src, size_t n) {
    wchar_t *d = dst + wcslen(dst);
    size_t i = 0;
    for (; i < n && src[i]; ++i) d[i] = src[i];
    d[i] = 0;
    return dst;
}

int wcscmp(const wchar_t *a, const wchar_t *b) {
    for (; *a == *b && *a; ++a, ++b) {}
    return (int)(unsigned short)*a - (int)(unsigned short)*b;
}

int wcsncmp(const wchar_t *a, const wchar_t *b, size_t n) {
    for (; n; --n, ++a, ++b)
        if (*a != *b || !*a) return (int)(unsigned short)*a - (int)(unsigned short)*b;
    return 0;
}

// A 0 unit finds the terminator.
wchar_t *wcschr(const wchar_t *s, wchar_t c) {
    for (;; ++s) {
        if (*s == c) return (wchar_t *)s;
        if (!*s) return nullptr;
    }
}

wchar_t *wcsrchr(const wchar_t *s, wchar_t c) {
    const wchar_t *last = nullptr;
    for (;; ++s) {
        if (*s == c) last = s;
        if (!*s) return (wchar_t *)last;
    }
}

size_t wcsspn(const wchar_t *s, const wchar_t *set) {
    const wchar_t *p = s;
    while (*p && InSet(*p, set)) ++p;
    return (size_t)(p - s);
}

size_t wcscspn(const wchar_t *s, const wchar_t *set) {
    const wchar_t *p = s;
    while (*p && !InSet(*p, set)) ++p;
    return (size_t)(p - s);
}

wchar_t *wcspbrk(const wchar_t *s, const wchar_t *set) {
    s += wcscspn(s, set);
    return *s ? (wchar_t *)s : nullptr;
}

// The first place where pattern occurs in s; s itself for an empty pattern.
// A failed partial match restarts one unit after its start.
wchar_t *wcswcs(const wchar_t *s, const wchar_t *pattern) {
    if (!*pattern) return (wchar_t *)s;
    for (; *s; ++s) {
        size_t i = 0;
        while (pattern[i] && s[i] == pattern[i]) ++i;
        if (!pattern[i]) return (wchar_t *)s;
    }
    return nullptr;
}

// The tokenizer of wcstok: leading delimiters skipped, the token ended by a
// 0 at the next one, the place after it kept in *save.
wchar_t *wcstok(wchar_t *s, const wchar_t *delim, wchar_t **save) {
    if (!s) s = *save;
    if (!s) return nullptr;
    s += wcsspn(s, delim);
    if (!*s) {
        *save = s;
        return nullptr;
    }
    wchar_t *token = s;
    s += wcscspn(s, delim);
    if (*s) *s++ = 0;
    *save = s;
    return token;
}

// The wide memory functions: n units, 0 units included.
wchar_t *wmemchr(const wchar_t *s, wchar_t c, size_t n) {
    for (; n; --n, ++s)
        if (*s == c) return (wchar_t *)s;
    return nullptr;
}

int wmemcmp(const wchar_t *a, const wchar_t *b, size_t n) {
    for (; n; --n, ++a, ++b)
        if (*a != *b) return (int)(unsigned short)*a - (int)(unsigned short)*b;
    return 0;
}

wchar_t *wmemcpy(wchar_t *dst, const wchar_t *src, size_t n) {
    return (wchar_t *)memcpy(dst, src, n * sizeof(wchar_t));
}

wchar_t *wmemmove(wchar_t *dst, const wchar_t *src, size_t n) {
    return (wchar_t *)memmove(dst, src, n * sizeof(wchar_t));
}

wchar_t *wmemset(wchar_t *dst, wchar_t c, size_t n) {
    for (size_t i = 0; i < n; ++i) dst[i] = c;
    return dst;
}

} // extern "C"

// The ISO name of wcswcs.
VX_LEGACY_ALIAS(wcsstr, wcswcs);
