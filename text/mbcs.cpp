// Multibyte characters: single bytes, or double-byte characters whose first
// byte lies in one of the host's lead-byte ranges.  A wide character holds a
// double-byte character as lead byte * 256 + second byte.
#include <stdlib.h>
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
