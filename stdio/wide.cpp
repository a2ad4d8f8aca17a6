// Wide characters on byte streams: each wide character is read or written as
// its multibyte form in the locale's code page, through the byte functions,
// so buffering, text mode and the error rules are theirs.  A stream takes
// byte and wide calls alike: it has no orientation of its own.
#include <stdio.h>
#include <wchar.h>
#include <errno.h>
#include "stdio/stream.h"
#include "text/ctype_table.h"

#undef getc
#undef putc

namespace {

// A lead byte takes the next byte as its second; a lead byte at the end of
// the file, or before a NUL, is an encoding error (*ilseq set, EILSEQ).
wint_t GetWide(FILE *f, bool *ilseq) {
    *ilseq = false;
    int c = fgetc(f);
    if (c == EOF) return WEOF;
    int lead = _IsLeadByte((unsigned char)c);
    if (!lead) return (wint_t)c;
    int c2 = lead > 0 ? fgetc(f) : EOF;
    if (c2 == EOF || c2 == 0) {
        *ilseq = true;
        errno = EILSEQ;
        return WEOF;
    }
    return (wint_t)(c << 8 | c2);
}

} // namespace

extern "C" {

wint_t fgetwc(FILE *f) {
    bool ilseq;
    return GetWide(f, &ilseq);
}

wint_t getwc(FILE *f) { return fgetwc(f); }
wint_t getwchar(void) { return fgetwc(stdin); }

wint_t fputwc(wchar_t c, FILE *f) {
    char b[2];
    mbstate_t st = {};
    size_t k = wcrtomb(b, c, &st);
    if (k == (size_t)-1) return WEOF;
    for (size_t i = 0; i < k; ++i)
        if (fputc((unsigned char)b[i], f) == EOF) return WEOF;
    return (wint_t)(unsigned short)c;
}

wint_t putwc(wchar_t c, FILE *f) { return fputwc(c, f); }
wint_t putwchar(wchar_t c) { return fputwc(c, stdout); }

// A double-byte character needs both push-back places: it is refused
// unless nothing is pushed back yet.
wint_t ungetwc(wint_t c, FILE *f) {
    if (c == WEOF) return WEOF;
    char b[2];
    mbstate_t st = {};
    size_t k = wcrtomb(b, (wchar_t)c, &st);
    if (k == (size_t)-1) return WEOF;
    if (k == 2) {
        if (!f) return ungetc((unsigned char)b[1], f);   // the null-stream error
        if (f->unget_count != 0) {
            errno = ETOOMANYUNGETC;
            return WEOF;
        }
        if (ungetc((unsigned char)b[1], f) == EOF) return WEOF;
    }
    if (ungetc((unsigned char)b[0], f) == EOF) return WEOF;
    return c;
}

// At most n - 1 wide characters, up to and including a new-line; null when
// nothing was read (end of file or an error) or on an encoding error.
wchar_t *fgetws(wchar_t *buf, int n, FILE *f) {
    if (!buf || n <= 0) {
        errno = EINVAL;
        return nullptr;
    }
    int i = 0;
    while (i < n - 1) {
        bool ilseq;
        wint_t c = GetWide(f, &ilseq);
        if (c == WEOF) {
            if (ilseq || i == 0) return nullptr;
            break;
        }
        buf[i++] = (wchar_t)c;
        if (c == L'\n') break;
    }
    buf[i] = 0;
    return buf;
}

int fputws(const wchar_t *s, FILE *f) {
    for (; *s; ++s)
        if (fputwc(*s, f) == WEOF) return -1;
    return 0;
}

// The orientation asked for is the one the stream has (it has both).
int fwide(FILE *f, int mode) {
    if (!f) {
        errno = ENULLFCB;
        return 0;
    }
    return mode > 0 ? 1 : mode < 0 ? -1 : 0;
}

} // extern "C"
