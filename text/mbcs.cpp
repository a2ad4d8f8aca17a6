// Multibyte characters: single bytes, or double-byte characters whose first
// byte lies in one of the host's lead-byte ranges.  A wide character holds a
// double-byte character as lead byte * 256 + second byte.
#include <stdlib.h>
#include <stdio.h>
#include <wchar.h>
#include <uchar.h>
#include <errno.h>
#include "startup/startup.h"
#include "text/ctype_table.h"

// The ranges are (first, last) pairs, ended by a pair whose first byte is 0.
int _IsLeadByte(unsigned char b) {
    if (*_MbCurMax == 1) return 0;
    const unsigned char *r = _PGLOBAL_PTR->dbcs_ranges;
    if (!r) return -1;
    for (int i = 0; i < 16 && r[i]; i += 2)
        if (r[i] <= b && b <= r[i + 1]) return 1;
    return 0;
}

extern "C" {

// 0 for a null text (there are no shift states) or a NUL, -1 for n = 0 or a
// lead byte without its second byte, else the character's length.
int mbtowc(wchar_t *wc, const char *s, size_t n) {
    if (!s) return 0;
    if (n == 0) return -1;
    const unsigned char *p = (const unsigned char *)s;
    if (!p[0]) {
        if (wc) *wc = 0;
        return 0;
    }
    int lead = _IsLeadByte(p[0]);
    if (lead < 0) return -1;
    if (lead) {
        if (n < 2) return -1;
        if (wc) *wc = (wchar_t)(p[0] << 8 | p[1]);
        return 2;
    }
    if (wc) *wc = p[0];
    return 1;
}

int mblen(const char *s, size_t n) { return mbtowc(nullptr, s, n); }

// 1 or 2 bytes written, -1 when wc needs a lead byte it does not have.
int wctomb(char *s, wchar_t wc) {
    if (!s) return 0;
    unsigned v = (unsigned short)wc;
    if (v < 256) {
        s[0] = (char)v;
        return 1;
    }
    if (_IsLeadByte((unsigned char)(v >> 8)) != 1) return -1;
    s[0] = (char)(v >> 8);
    s[1] = (char)v;
    return 2;
}

// Up to n wide characters; a NUL stores 0 and ends the text.  The count does
// not include the 0.  A lead byte directly followed by the terminator stands
// for itself, so the walk never reads past the terminator.
size_t mbstowcs(wchar_t *dst, const char *src, size_t n) {
    if (!dst || !src) return 0;
    const unsigned char *p = (const unsigned char *)src;
    size_t i = 0;
    for (; i < n; ++i) {
        if (!*p) {
            dst[i] = 0;
            break;
        }
        int lead = _IsLeadByte(*p);
        if (lead < 0) return (size_t)-1;
        if (lead && p[1]) {
            dst[i] = (wchar_t)(p[0] << 8 | p[1]);
            p += 2;
        } else {
            dst[i] = *p++;
        }
    }
    return i;
}

// Up to n bytes; a character that does not fit whole is not written.  A 0
// ends the conversion: its NUL is stored but not counted.
size_t wcstombs(char *dst, const wchar_t *src, size_t n) {
    if (!dst || !src) return 0;
    size_t k = 0;
    for (; k < n; ++src) {
        unsigned v = (unsigned short)*src;
        if (v >= 256) {
            if (_IsLeadByte((unsigned char)(v >> 8)) != 1) return (size_t)-1;
            if (n - k < 2) break;
            dst[k++] = (char)(v >> 8);
            dst[k++] = (char)v;
            continue;
        }
        dst[k] = (char)v;
        if (!v) break;
        ++k;
    }
    return k;
}

} // extern "C"

// ---- restartable conversions -------------------------------------------
// The state holds a lead byte whose second byte has not been seen (0 when
// none).  A NUL cannot be a second byte: the restartable forms refuse it, so
// that a string conversion never runs past its terminator.  A wide value
// below 256 that is a lead byte is no character of the code page either.

namespace {

mbstate_t g_mbrlen_state, g_mbrtowc_state, g_wcrtomb_state, g_mbsrtowcs_state,
    g_wcsrtombs_state, g_c16_state, g_c32_state;

size_t Ilseq(mbstate_t *ps) {
    ps->_pending = 0;
    errno = EILSEQ;
    return (size_t)-1;
}

// The bytes of wide character wc into s (room for 2): 1 or 2, or 0 when wc
// has no multibyte form.
int WideBytes(char *s, unsigned v) {
    if (v < 256) {
        if (v && _IsLeadByte((unsigned char)v) != 0) return 0;
        s[0] = (char)v;
        return 1;
    }
    if (v > 0xFFFF || _IsLeadByte((unsigned char)(v >> 8)) != 1) return 0;
    s[0] = (char)(v >> 8);
    s[1] = (char)v;
    return 2;
}

} // namespace

extern "C" {

int mbsinit(const mbstate_t *ps) { return !ps || ps->_pending == 0; }

size_t mbrtowc(wchar_t *wc, const char *s, size_t n, mbstate_t *ps) {
    if (!ps) ps = &g_mbrtowc_state;
    if (!s) {
        s = "";
        n = 1;
        wc = nullptr;
    }
    if (n == 0) return (size_t)-2;
    const unsigned char *p = (const unsigned char *)s;
    if (unsigned lead = ps->_pending) {
        if (!p[0]) return Ilseq(ps);
        ps->_pending = 0;
        if (wc) *wc = (wchar_t)(lead << 8 | p[0]);
        return 1;
    }
    if (!p[0]) {
        if (wc) *wc = 0;
        return 0;
    }
    int lead = _IsLeadByte(p[0]);
    if (lead < 0) return Ilseq(ps);
    if (!lead) {
        if (wc) *wc = p[0];
        return 1;
    }
    if (n < 2) {
        ps->_pending = p[0];
        return (size_t)-2;
    }
    if (!p[1]) return Ilseq(ps);
    if (wc) *wc = (wchar_t)(p[0] << 8 | p[1]);
    return 2;
}

size_t mbrlen(const char *s, size_t n, mbstate_t *ps) {
    return mbrtowc(nullptr, s, n, ps ? ps : &g_mbrlen_state);
}

// A null s resets: the bytes of a NUL, 1.
size_t wcrtomb(char *s, wchar_t wc, mbstate_t *ps) {
    if (!ps) ps = &g_wcrtomb_state;
    char buf[2];
    if (!s) {
        s = buf;
        wc = 0;
    }
    if (ps->_pending) return Ilseq(ps);     // a state left half-way by mbrtowc
    int k = WideBytes(s, (unsigned short)wc);
    return k ? (size_t)k : Ilseq(ps);
}

wint_t btowc(int c) {
    if (c < 0 || c > 255) return WEOF;
    if (c && _IsLeadByte((unsigned char)c) != 0) return WEOF;
    return (wint_t)c;
}

int wctob(wint_t c) {
    char b[2];
    return c < 256 && WideBytes(b, c) == 1 ? (int)c : EOF;
}

// Up to n wide characters of *src into dst (all of them counted, *src left
// alone, when dst is null).  The terminator is stored, not counted, and sets
// *src to null; otherwise *src moves past the last character converted, or
// stays at an invalid one.
size_t mbsrtowcs(wchar_t *dst, const char **src, size_t n, mbstate_t *ps) {
    if (!ps) ps = &g_mbsrtowcs_state;
    const char *s = *src;
    size_t count = 0;
    while (!dst || count < n) {
        wchar_t w;
        size_t k = mbrtowc(&w, s, 2, ps);   // a lead byte is never the last byte
        if (k == (size_t)-1) {
            if (dst) *src = s;
            return k;
        }
        if (k == 0) {
            if (dst) {
                dst[count] = 0;
                *src = nullptr;
            }
            return count;
        }
        if (dst) dst[count] = w;
        s += k;
        ++count;
    }
    *src = s;
    return count;
}

// Up to n bytes from the wide text *src (all counted when dst is null); a
// character that does not fit whole is not written.  The terminator is
// stored, not counted, and sets *src to null.
size_t wcsrtombs(char *dst, const wchar_t **src, size_t n, mbstate_t *ps) {
    if (!ps) ps = &g_wcsrtombs_state;
    if (ps->_pending) return Ilseq(ps);
    const wchar_t *w = *src;
    size_t count = 0;
    for (;; ++w) {
        char b[2];
        int k = WideBytes(b, (unsigned short)*w);
        if (!k) {
            if (dst) *src = w;
            return Ilseq(ps);
        }
        if (dst) {
            if (n - count < (size_t)k) break;
            dst[count] = b[0];
            if (k == 2) dst[count + 1] = b[1];
        }
        if (!*w) {
            if (dst) *src = nullptr;
            return count;
        }
        count += (size_t)k;
    }
    *src = w;
    return count;
}

// 16-bit and 32-bit characters hold what wchar_t holds.
size_t mbrtoc16(char16_t *c, const char *s, size_t n, mbstate_t *ps) {
    wchar_t w;
    size_t k = mbrtowc(&w, s, n, ps ? ps : &g_c16_state);
    if (c && k <= n) *c = (char16_t)w;
    return k;
}

size_t mbrtoc32(char32_t *c, const char *s, size_t n, mbstate_t *ps) {
    wchar_t w;
    size_t k = mbrtowc(&w, s, n, ps ? ps : &g_c32_state);
    if (c && k <= n) *c = (unsigned short)w;
    return k;
}

size_t c16rtomb(char *s, char16_t c, mbstate_t *ps) { return wcrtomb(s, (wchar_t)c, ps); }

size_t c32rtomb(char *s, char32_t c, mbstate_t *ps) {
    if (c > 0xFFFF) {
        if (ps) ps->_pending = 0;
        errno = EILSEQ;
        return (size_t)-1;
    }
    return wcrtomb(s, (wchar_t)c, ps);
}

} // extern "C"
