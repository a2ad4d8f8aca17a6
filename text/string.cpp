// Byte strings: length, copy, concatenation, comparison, search, tokens and
// the heap copy.  The hot routines scan aligned words, or aligned blocks of
// two or four words, and read one only when no byte of the string before it
// is the terminator.  An aligned block never straddles a page, so no read
// reaches a page that the string does not reach.
#include <string.h>
#include <stdlib.h>
#include <errno.h>
#include "text/string_word.h"
#include "text/string_fast.h"

#pragma GCC optimize("no-tree-loop-distribute-patterns")

using namespace strword;

namespace {

// Position where the next strtok search starts (one per process).
char *g_token_pos;

// A 256-bit set of bytes, for the span and break searches.
struct ByteSet {
    unsigned bits[8];
    explicit ByteSet(const char *set) {
        for (unsigned &b : bits) b = 0;
        for (const unsigned char *p = (const unsigned char *)set; *p; ++p)
            bits[*p >> 5] |= 1u << (*p & 31);
    }
    bool Has(unsigned char c) const { return bits[c >> 5] & (1u << (c & 31)); }
};

// Length of the leading run of s whose bytes are (in_set) or are not in set;
// the terminator always ends the run.
size_t Span(const char *s, const char *set, bool in_set) {
    ByteSet bs(set);
    const unsigned char *p = (const unsigned char *)s;
    if (in_set) {
        while (*p && bs.Has(*p)) ++p;
    } else {
        while (*p && !bs.Has(*p)) ++p;
    }
    return (size_t)((const char *)p - s);
}

// The tokenizer of strtok and strtok_r, with the place in *pos.
char *Token(char *s, const char *delim, char **pos) {
    if (s) *pos = s;
    char *p = *pos;
    if (!p) return nullptr;
    p += Span(p, delim, true);
    if (!*p) {
        *pos = p;
        return nullptr;
    }
    char *token = p;
    p += Span(p, delim, false);
    if (*p) *p++ = 0;
    *pos = p;
    return token;
}

// The quick test of strlen and strcpy: nonzero when one of the four words
// may hold a zero byte, always nonzero when one does.
inline unsigned MaybeZero4(unsigned a, unsigned b, unsigned c, unsigned d) {
    return ((a - kOnes) | (b - kOnes) | (c - kOnes) | (d - kOnes)) & ~(a & b & c & d) & kHighs;
}

} // namespace

// ---- the scalar forms of the hot routines -------------------------------

// Words up to a 16-byte boundary, then 16-byte blocks with one quick test:
// where a word's first zero byte is, w - 0x01010101 has the byte's high bit
// set and the AND of the four words has it clear.  Bytes of 0x81 and above
// can fire the test too, so a marked block is checked exactly, word by word.
size_t strfast::ScalarStrlen(const char *s) {
    const char *p = s;
    for (; !Aligned(p); ++p)
        if (!*p) return (size_t)(p - s);
    const Word *w = (const Word *)p;
    for (; (unsigned long)w & 15; ++w)
        if (unsigned m = ZeroBytes(*w)) return (size_t)((const char *)w - s) + FirstMarked(m);
    for (;; w += 4) {
        if (!MaybeZero4(w[0], w[1], w[2], w[3])) continue;
        for (int i = 0; i < 4; ++i)
            if (unsigned m = ZeroBytes(w[i])) return (size_t)((const char *)(w + i) - s) + FirstMarked(m);
    }
}

// Source words up to a 16-byte boundary, then 16-byte blocks; the words
// before the terminator's word are stored whole, the rest byte by byte.
char *strfast::ScalarStrcpy(char *dst, const char *src) {
    char *d = dst;
    const char *s = src;
    for (; !Aligned(s); ++s, ++d)
        if (!(*d = *s)) return dst;
    const Word *w = (const Word *)s;
    for (; (unsigned long)w & 15; ++w, d += 4) {
        if (ZeroBytes(*w)) goto tail;
        Store(d, *w);
    }
    for (;; w += 4, d += 16) {
        unsigned a = w[0], b = w[1], c = w[2], e = w[3];
        if (MaybeZero4(a, b, c, e)) {
            int i = 0;
            for (; i < 4 && !ZeroBytes(w[i]); ++i) Store(d + 4 * i, w[i]);
            if (i < 4) {
                w += i;
                d += 4 * i;
                break;
            }
            continue;
        }
        Store(d, a);
        Store(d + 4, b);
        Store(d + 8, c);
        Store(d + 12, e);
    }
tail:
    s = (const char *)w;
    while ((*d++ = *s++)) {}
    return dst;
}

extern "C" {

size_t strlen(const char *s) { return strfast::g_kernels.strlen(s); }
char *strcpy(char *d, const char *s) { return strfast::g_kernels.strcpy(d, s); }
int strcmp(const char *a, const char *b) { return strfast::g_kernels.strcmp(a, b); }
char *strchr(const char *s, int c) { return strfast::g_kernels.strchr(s, c); }

// The length, but no more than max: never reads past the max-th byte.
size_t strnlen(const char *s, size_t max) {
    const char *p = (const char *)memchr(s, 0, max);
    return p ? (size_t)(p - s) : max;
}

// strcpy giving the end of the copy (its NUL).
char *stpcpy(char *dst, const char *src) {
    size_t n = strlen(src);
    memcpy(dst, src, n + 1);
    return dst + n;
}

// strncpy giving the first NUL written, or dst + n when none was.
char *stpncpy(char *dst, const char *src, size_t n) {
    size_t len = strnlen(src, n);
    memcpy(dst, src, len);
    if (len < n) memset(dst + len, 0, n - len);
    return dst + len;
}

char *strcat(char *dst, const char *src) {
    strcpy(dst + strlen(dst), src);
    return dst;
}

// Up to n bytes of src; the rest of the n bytes are NULs.
char *strncpy(char *dst, const char *src, size_t n) {
    size_t i = 0;
    for (; i < n && src[i]; ++i) dst[i] = src[i];
    if (i < n) memset(dst + i, 0, n - i);
    return dst;
}

// At most n bytes of src, then always a NUL.
char *strncat(char *dst, const char *src, size_t n) {
    char *d = dst + strlen(dst);
    size_t i = 0;
    for (; i < n && src[i]; ++i) d[i] = src[i];
    d[i] = 0;
    return dst;
}

} // extern "C"

// The difference of the first differing bytes as unsigned values.  Once a is
// aligned, its words are compared with the same four bytes of b: read
// directly when b has the same alignment, else put together from b's two
// aligned words with a double shift.  A word of b is read only when the bytes
// of b before it hold no terminator; any difference or terminator is then
// settled byte by byte within the words already read.
int strfast::ScalarStrcmp(const char *a, const char *b) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    for (; !Aligned(x); ++x, ++y)
        if (*x != *y || !*x) return *x - *y;
    unsigned r = (unsigned long)y & 3;
    if (r == 0) {
        // Same alignment: a word to reach an 8-byte block, then blocks.  b
        // need not be 8-byte aligned, so its second word may lie on the next
        // page: it is read only when the first holds no terminator.
        if (InBlock(x)) {
            unsigned u = *(const Word *)x;
            if (u != *(const Word *)y || ZeroBytes(u)) goto bytes;
            x += 4;
            y += 4;
        }
        for (;; x += 8, y += 8) {
            unsigned u0 = ((const Word *)x)[0], u1 = ((const Word *)x)[1];
            if (u0 != ((const Word *)y)[0] || ZeroBytes(u0) || u1 != ((const Word *)y)[1] ||
                ZeroBytes(u1))
                break;
        }
    } else {
        const Word *yw = (const Word *)(y - r);
        long gap = (const unsigned char *)yw - x;   // b's aligned word, from a's
        unsigned shift = 8 * r;
        // b's bytes in its first aligned word, below y, must not count.
        unsigned w0 = *yw | ((1u << shift) - 1);
        if (!ZeroBytes(w0)) {
            for (;; x += 4) {
                unsigned w1 = *(const Word *)(x + gap + 4), v = w0;
                __asm__("shrdl %%cl, %1, %0" : "+r"(v) : "r"(w1), "c"(shift) : "cc");
                if (*(const Word *)x != v || ZeroBytes(w1)) break;
                w0 = w1;
            }
            y = x + gap + r;
        }
    }
bytes:
    for (;; ++x, ++y)
        if (*x != *y || !*x) return *x - *y;
}

// -1, 0 or +1.
int strfast::ScalarStrncmp(const char *a, const char *b, size_t n) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    for (; n; --n, ++x, ++y) {
        if (*x != *y) return *x < *y ? -1 : 1;
        if (!*x) break;
    }
    return 0;
}

extern "C" int strncmp(const char *a, const char *b, size_t n) { return strfast::g_kernels.strncmp(a, b, n); }

// The first byte equal to c (as an unsigned char); a NUL c finds the
// terminator.  Each aligned word is tested for the terminator and for c.
char *strfast::ScalarStrchr(const char *s, int c) {
    unsigned char ch = (unsigned char)c;
    const unsigned char *p = (const unsigned char *)s;
    for (; !Aligned(p); ++p) {
        if (*p == ch) return (char *)p;
        if (!*p) return nullptr;
    }
    unsigned cw = ch * kOnes;
    const Word *w = (const Word *)p;
    unsigned m;
    if (InBlock(w)) {
        if ((m = ZeroBytes(*w) | ZeroBytes(*w ^ cw))) goto found;
        ++w;
    }
    for (;; w += 2) {
        unsigned a = (ZeroBits(w[0]) | ZeroBits(w[0] ^ cw)) & kHighs;
        unsigned b = (ZeroBits(w[1]) | ZeroBits(w[1] ^ cw)) & kHighs;
        if (a | b) {
            if (a) {
                m = a;
            } else {
                m = b;
                ++w;
            }
            break;
        }
    }
found:
    p = (const unsigned char *)w + FirstMarked(m);
    return *p == ch ? (char *)p : nullptr;
}

extern "C" {

char *strrchr(const char *s, int c) {
    unsigned char ch = (unsigned char)c;
    const unsigned char *p = (const unsigned char *)s, *last = nullptr;
    for (;; ++p) {
        if (*p == ch) last = p;
        if (!*p) return (char *)last;
    }
}

// An empty pattern finds the start of s.
char *strstr(const char *s, const char *pattern) {
    if (!*pattern) return (char *)s;
    size_t rest = strlen(pattern + 1);
    for (const char *p = strchr(s, *pattern); p; p = strchr(p + 1, *pattern))
        if (strncmp(p + 1, pattern + 1, rest) == 0) return (char *)p;
    return nullptr;
}

size_t strspn(const char *s, const char *set) { return Span(s, set, true); }

size_t strcspn(const char *s, const char *set) { return Span(s, set, false); }

char *strpbrk(const char *s, const char *set) {
    s += Span(s, set, false);
    return *s ? (char *)s : nullptr;
}

// Skips leading delimiters, ends the token at the next delimiter and saves
// the place after it; a null s continues from the saved place.  At the end of
// the string: null, with the place kept at the terminator.
char *strtok(char *s, const char *delim) { return Token(s, delim, &g_token_pos); }

// strtok with the place in the caller's *save (a null *save with a null s
// gives null).
char *strtok_r(char *s, const char *delim, char **save) { return Token(s, delim, save); }

// The token up to the first delimiter of *sp (empty tokens included): the
// delimiter becomes a NUL and *sp moves past it, or to null at the end.
char *strsep(char **sp, const char *delim) {
    char *token = *sp;
    if (!token) return nullptr;
    char *p = token + Span(token, delim, false);
    if (*p) {
        *p = 0;
        *sp = p + 1;
    } else {
        *sp = nullptr;
    }
    return token;
}

// A heap copy of strlen + 1 bytes; errno 13 and null when the heap refuses.
char *strdup(const char *s) {
    size_t n = strlen(s) + 1;
    char *d = (char *)malloc(n);
    if (!d) {
        errno = ENOMEM;
        return nullptr;
    }
    return (char *)memcpy(d, s, n);
}

// A heap copy of at most max bytes of s, always ended by a NUL.
char *strndup(const char *s, size_t max) {
    size_t n = strnlen(s, max);
    char *d = (char *)malloc(n + 1);
    if (!d) {
        errno = ENOMEM;
        return nullptr;
    }
    memcpy(d, s, n);
    d[n] = 0;
    return d;
}

} // extern "C"
