// Memory blocks: copies, fills, comparison and search.  Copies and fills move
// four bytes at a time (string instructions once the block is long enough to
// repay their start-up cost) and finish with single bytes; the results never
// depend on alignment.
#include <string.h>
#include "text/ctype_table.h"
#include "text/string_word.h"
#include "startup/legacy_alias.h"
#include "text/string_fast.h"

// These are the routines the compiler itself calls for block moves; keep it
// from turning their own loops back into calls to them.
#pragma GCC optimize("no-tree-loop-distribute-patterns")

using namespace strword;

namespace {

// Below this many bytes the plain word loop beats setting up rep movs/stos.
const size_t kStringOpMin = 256;

// Copies n bytes forward; small blocks word by word, large ones by aligning
// the destination and moving double words with rep movsl.
inline void CopyForward(unsigned char *d, const unsigned char *s, size_t n) {
    if (n < kStringOpMin) {
        for (; n >= 16; n -= 16, d += 16, s += 16) {
            unsigned w0 = Load(s), w1 = Load(s + 4), w2 = Load(s + 8), w3 = Load(s + 12);
            Store(d, w0);
            Store(d + 4, w1);
            Store(d + 8, w2);
            Store(d + 12, w3);
        }
        for (; n >= 4; n -= 4, d += 4, s += 4) Store(d, Load(s));
        for (; n; --n) *d++ = *s++;
        return;
    }
    size_t head = (0u - (unsigned long)d) & 3;
    size_t words = (n - head) >> 2;
    size_t tail = (n - head) & 3;
    __asm__ volatile("rep movsb\n\t"
                     "movl %[w], %%ecx\n\t"
                     "rep movsl\n\t"
                     "movl %[t], %%ecx\n\t"
                     "rep movsb"
                     : "+D"(d), "+S"(s), "+c"(head)
                     : [w] "rm"(words), [t] "rm"(tail)
                     : "memory");
}

// The order of two unequal words as the order of their first differing bytes.
inline int WordOrder(unsigned u, unsigned v) {
    return __builtin_bswap32(u) < __builtin_bswap32(v) ? -1 : 1;
}

} // namespace

// ---- the scalar forms -------------------------------------------------

void *strfast::ScalarMemcpy(void *dst, const void *src, size_t n) {
    CopyForward((unsigned char *)dst, (const unsigned char *)src, n);
    return dst;
}

// Backward when the destination lies above the source inside the block (the
// only case a forward copy would spoil), else forward.
void *strfast::ScalarMemmove(void *dst, const void *src, size_t n) {
    unsigned char *d = (unsigned char *)dst;
    const unsigned char *s = (const unsigned char *)src;
    if (d <= s || d >= s + n) {
        CopyForward(d, s, n);
        return dst;
    }
    // From the top down, 16 bytes at a time: each group is loaded whole
    // before any of it is stored, and later groups lie lower, so no byte is
    // overwritten before it has been read.  (A backward rep movs would do the
    // same, but processors run it without their fast-string path.)
    unsigned char *de = d + n;
    const unsigned char *se = s + n;
    for (; n >= 16; n -= 16) {
        se -= 16;
        de -= 16;
        unsigned w0 = Load(se), w1 = Load(se + 4), w2 = Load(se + 8), w3 = Load(se + 12);
        Store(de + 12, w3);
        Store(de + 8, w2);
        Store(de + 4, w1);
        Store(de, w0);
    }
    for (; n >= 4; n -= 4) {
        se -= 4;
        de -= 4;
        Store(de, Load(se));
    }
    while (n--) *--de = *--se;
    return dst;
}

void *strfast::ScalarMemset(void *dst, int c, size_t n) {
    unsigned char *d = (unsigned char *)dst;
    unsigned w = (unsigned char)c * kOnes;
    if (n < kStringOpMin) {
        for (; n >= 16; n -= 16, d += 16) {
            Store(d, w);
            Store(d + 4, w);
            Store(d + 8, w);
            Store(d + 12, w);
        }
        for (; n >= 4; n -= 4, d += 4) Store(d, w);
        for (; n; --n) *d++ = (unsigned char)w;
        return dst;
    }
    size_t head = (0u - (unsigned long)d) & 3;
    size_t words = (n - head) >> 2;
    size_t tail = (n - head) & 3;
    __asm__ volatile("rep stosb\n\t"
                     "movl %[w], %%ecx\n\t"
                     "rep stosl\n\t"
                     "movl %[t], %%ecx\n\t"
                     "rep stosb"
                     : "+D"(d), "+c"(head)
                     : "a"(w), [w] "rm"(words), [t] "rm"(tail)
                     : "memory");
    return dst;
}

// -1, 0 or +1, bytes compared as unsigned.  Words are compared while equal;
// at the first unequal word the byte-swapped values order the same way as
// the first differing bytes.
int strfast::ScalarMemcmp(const void *a, const void *b, size_t n) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    for (; n >= 16; n -= 16, x += 16, y += 16) {
        unsigned u, v;
        if ((u = Load(x)) != (v = Load(y))) return WordOrder(u, v);
        if ((u = Load(x + 4)) != (v = Load(y + 4))) return WordOrder(u, v);
        if ((u = Load(x + 8)) != (v = Load(y + 8))) return WordOrder(u, v);
        if ((u = Load(x + 12)) != (v = Load(y + 12))) return WordOrder(u, v);
    }
    for (; n >= 4; n -= 4, x += 4, y += 4) {
        unsigned u = Load(x), v = Load(y);
        if (u != v) return WordOrder(u, v);
    }
    for (; n; --n, ++x, ++y)
        if (*x != *y) return *x < *y ? -1 : 1;
    return 0;
}

// Aligned words inside the block are tested for the byte c all at once.
void *strfast::ScalarMemchr(const void *s, int c, size_t n) {
    const unsigned char *p = (const unsigned char *)s;
    unsigned char ch = (unsigned char)c;
    for (; n && !Aligned(p); --n, ++p)
        if (*p == ch) return (void *)p;
    unsigned cw = ch * kOnes;
    for (; n >= 4; n -= 4, p += 4) {
        unsigned m = ZeroBytes(*(const Word *)p ^ cw);
        if (m) return (void *)(p + FirstMarked(m));
    }
    for (; n; --n, ++p)
        if (*p == ch) return (void *)p;
    return nullptr;
}

// ---- the public functions: the form chosen at the first call ------------

extern "C" {

void *memcpy(void *d, const void *s, size_t n) { return strfast::g_kernels.memcpy(d, s, n); }
void *memmove(void *d, const void *s, size_t n) { return strfast::g_kernels.memmove(d, s, n); }
void *memset(void *d, int c, size_t n) { return strfast::g_kernels.memset(d, c, n); }
int memcmp(const void *a, const void *b, size_t n) { return strfast::g_kernels.memcmp(a, b, n); }
void *memchr(const void *s, int c, size_t n) { return strfast::g_kernels.memchr(s, c, n); }

// Copies up to and including the first byte equal to c, or n bytes when c
// does not occur among them; the position after the copied c, else null.
void *memccpy(void *dst, const void *src, int c, size_t n) {
    const unsigned char *hit = (const unsigned char *)memchr(src, c, n);
    if (!hit) {
        memcpy(dst, src, n);
        return nullptr;
    }
    size_t len = (size_t)(hit - (const unsigned char *)src) + 1;
    memcpy(dst, src, len);
    return (unsigned char *)dst + len;
}

// Compares the lower-case mappings of n bytes, NULs included; the difference
// of the mappings at the first differing position, else 0.
int memicmp(const void *a, const void *b, size_t n) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    for (; n; --n, ++x, ++y) {
        int d = _LowerOf(*x) - _LowerOf(*y);
        if (d) return d;
    }
    return 0;
}

// Swaps each complete pair of bytes into dst; an odd count sets the last
// destination byte to 0 instead of copying the last source byte.
// The first place where the m bytes of pattern occur in the n bytes of s;
// an empty pattern finds s.
void *memmem(const void *s, size_t n, const void *pattern, size_t m) {
    if (m == 0) return (void *)s;
    if (m > n) return nullptr;
    const unsigned char *p = (const unsigned char *)s, *q = (const unsigned char *)pattern;
    const unsigned char *last = p + (n - m);
    while (p <= last) {
        p = (const unsigned char *)memchr(p, q[0], (size_t)(last - p) + 1);
        if (!p) return nullptr;
        if (memcmp(p + 1, q + 1, m - 1) == 0) return (void *)p;
        ++p;
    }
    return nullptr;
}

// The last byte equal to c among the first n of s.
void *memrchr(const void *s, int c, size_t n) {
    const unsigned char *p = (const unsigned char *)s + n;
    while (n--)
        if (*--p == (unsigned char)c) return (void *)p;
    return nullptr;
}

void _swab(char *src, char *dst, int n) {
    if (n <= 0) return;
    int pairs = n / 2;
    for (int i = 0; i < pairs; ++i) {
        char lo = src[2 * i], hi = src[2 * i + 1];
        dst[2 * i] = hi;
        dst[2 * i + 1] = lo;
    }
    if (n & 1) dst[n - 1] = 0;
}

} // extern "C"

VX_LEGACY_ALIAS(swab, _swab);
