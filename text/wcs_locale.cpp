// The locale-dependent wide string functions: collation and time text.
// Each converts to multibyte text as wcstombs does, runs the byte function
// of the locale over it and, for time text, converts the result back.  A
// wide value with no multibyte form gives EILSEQ; collation then compares
// (and transforms to) the 16-bit units themselves, so that sorting still has
// an order.
#include <wchar.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <time.h>

namespace {

// The multibyte form of a wide string, on the heap; null with errno set
// when a unit has no multibyte form (EILSEQ) or there is no room (ENOMEM).
char *Multibyte(const wchar_t *w) {
    size_t cap = wcslen(w) * MB_CUR_MAX + 1;
    char *t = (char *)malloc(cap);
    if (!t) {
        errno = ENOMEM;
        return nullptr;
    }
    if (wcstombs(t, w, cap) == (size_t)-1) {
        free(t);
        errno = EILSEQ;
        return nullptr;
    }
    t[cap - 1] = 0;
    return t;
}

} // namespace

extern "C" {

int wcscoll(const wchar_t *a, const wchar_t *b) {
    char *x = Multibyte(a);
    char *y = x ? Multibyte(b) : nullptr;
    int r = x && y ? strcoll(x, y) : wcscmp(a, b);
    free(x);
    free(y);
    return r;
}

// The transform of the multibyte form, one byte per unit: wcscmp of two
// transforms orders as wcscoll does.
size_t wcsxfrm(wchar_t *dst, const wchar_t *src, size_t n) {
    char *m = Multibyte(src);
    if (!m) {
        size_t len = wcslen(src);
        if (len < n) wmemcpy(dst, src, len + 1);
        return len;
    }
    size_t len = strxfrm(nullptr, m, 0);
    if (len < n) {
        char *t = (char *)malloc(len + 1);
        if (t) {
            strxfrm(t, m, len + 1);
            for (size_t i = 0; i <= len; ++i) dst[i] = (unsigned char)t[i];
            free(t);
        } else {
            errno = ENOMEM;
            len = (size_t)-1;
        }
    }
    free(m);
    return len;
}

// 0 when the text and its terminator do not fit in max units, as strftime.
size_t wcsftime(wchar_t *s, size_t max, const wchar_t *format, const struct tm *tm) {
    if (!max) return 0;
    char *f = Multibyte(format);
    if (!f) return 0;
    size_t room = max * MB_CUR_MAX + 1;
    char *t = (char *)malloc(room);
    size_t r = 0;
    if (!t) {
        errno = ENOMEM;
    } else if ((t[0] = 0, strftime(t, room, f, tm)) || !*f) {
        // The wide text is never longer than its bytes.
        size_t bytes = strlen(t);
        wchar_t *w = (wchar_t *)malloc((bytes + 1) * sizeof(wchar_t));
        size_t units = w ? mbstowcs(w, t, bytes + 1) : (size_t)-1;
        if (!w) errno = ENOMEM;
        if (units != (size_t)-1 && units < max) {
            wmemcpy(s, w, units + 1);
            r = units;
        }
        free(w);
    }
    free(t);
    free(f);
    return r;
}

} // extern "C"
