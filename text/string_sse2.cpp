// The SSE2 forms of the hot block and string functions, and the choice
// between them and the scalar forms.  The library is built for the i686,
// so only these functions are compiled for the SSE2 unit, and they run only
// when the host reports it.  Floating point is not touched.
//
// String scans read aligned 16-byte blocks only: an aligned block never
// straddles a page, so no read reaches a page the string does not reach.
// Block functions with a length may read anywhere inside the caller's block.
#include <string.h>
#include "host/host.h"
#include "text/string_fast.h"

#pragma GCC optimize("no-tree-loop-distribute-patterns")

namespace {

typedef char V __attribute__((__vector_size__(16), __may_alias__));
typedef char VU __attribute__((__vector_size__(16), __may_alias__, __aligned__(1)));
typedef long long V2 __attribute__((__vector_size__(16)));
typedef unsigned int U32 __attribute__((__may_alias__, __aligned__(1)));
typedef unsigned long long U64 __attribute__((__may_alias__, __aligned__(1)));

#define SSE2 __attribute__((__target__("sse2")))
#define SSE2_INLINE __attribute__((__target__("sse2"), __always_inline__)) inline

SSE2_INLINE V Load(const void *p) { return *(const VU *)p; }
SSE2_INLINE V LoadA(const void *p) { return *(const V *)p; }
SSE2_INLINE void Store(void *p, V v) { *(VU *)p = v; }
SSE2_INLINE void StoreA(void *p, V v) { *(V *)p = v; }
SSE2_INLINE unsigned Mask(V v) { return (unsigned)__builtin_ia32_pmovmskb128(v); }
SSE2_INLINE V Zero() { return V{}; }
SSE2_INLINE V Splat(unsigned char c) {
    char k = (char)c;
    return V{k, k, k, k, k, k, k, k, k, k, k, k, k, k, k, k};
}
// Bits of the bytes of v equal to 0.
SSE2_INLINE unsigned Zeros(V v) { return Mask((V)(v == Zero())); }

template <int R> SSE2_INLINE V ShiftDown(V v) {   // byte i+R to byte i, zeros in
    return (V)__builtin_ia32_psrldqi128((V2)v, R * 8);
}
template <int R> SSE2_INLINE V ShiftUp(V v) {     // byte i to byte i+R, zeros in
    return (V)__builtin_ia32_pslldqi128((V2)v, R * 8);
}

SSE2_INLINE unsigned Ctz(unsigned m) { return (unsigned)__builtin_ctz(m); }

// True when 16 bytes from x and 16 bytes from y both lie inside the pages of
// x and y (the offsets ORed are at least the greater of them).
SSE2_INLINE bool Within16(const void *x, const void *y) {
    return (((unsigned long)x | (unsigned long)y) & 4095) <= 4096 - 16;
}

// Up to 16 bytes with loads of the whole first, stores after (so that
// overlapping moves come out right).
SSE2_INLINE void CopySmall(unsigned char *d, const unsigned char *s, size_t n) {
    if (n >= 8) {
        U64 a = *(const U64 *)s, b = *(const U64 *)(s + n - 8);
        *(U64 *)d = a;
        *(U64 *)(d + n - 8) = b;
    } else if (n >= 4) {
        unsigned a = *(const U32 *)s, b = *(const U32 *)(s + n - 4);
        *(U32 *)d = a;
        *(U32 *)(d + n - 4) = b;
    } else if (n) {
        unsigned char a = s[0], b = s[n >> 1], c = s[n - 1];
        d[0] = a;
        d[n >> 1] = b;
        d[n - 1] = c;
    }
}

// Up to 64 bytes, all loaded before any is stored.
SSE2_INLINE void CopyUpTo64(unsigned char *d, const unsigned char *s, size_t n) {
    if (n <= 16) {
        if (n == 16) Store(d, Load(s));
        else CopySmall(d, s, n);
    } else if (n <= 32) {
        V a = Load(s), b = Load(s + n - 16);
        Store(d, a);
        Store(d + n - 16, b);
    } else {
        V a = Load(s), b = Load(s + 16), c = Load(s + n - 32), e = Load(s + n - 16);
        Store(d, a);
        Store(d + 16, b);
        Store(d + n - 32, c);
        Store(d + n - 16, e);
    }
}

// More than 64 bytes upward.  The first and last 16 bytes are loaded first
// and stored last; between them aligned stores.  Right also when the
// destination lies below an overlapping source.
SSE2 void CopyUp(unsigned char *d, const unsigned char *s, size_t n) {
    V head = Load(s), tail = Load(s + n - 16);
    unsigned char *end = d + n - 16;
    size_t adv = 16 - ((unsigned long)d & 15);
    unsigned char *p = d + adv;
    const unsigned char *q = s + adv;
    for (; p + 64 <= end; p += 64, q += 64) {
        V a = Load(q), b = Load(q + 16), c = Load(q + 32), e = Load(q + 48);
        StoreA(p, a);
        StoreA(p + 16, b);
        StoreA(p + 32, c);
        StoreA(p + 48, e);
    }
    for (; p < end; p += 16, q += 16) StoreA(p, Load(q));
    Store(end, tail);
    Store(d, head);
}

// More than 64 bytes downward, for a destination above an overlapping source;
// the first and last 16 bytes again loaded first and stored last.
SSE2 void CopyDown(unsigned char *d, const unsigned char *s, size_t n) {
    V head = Load(s), tail = Load(s + n - 16);
    unsigned char *p = (unsigned char *)((unsigned long)(d + n) & ~15ul);
    const unsigned char *q = s + (p - d);
    for (; p >= d + 80; p -= 64, q -= 64) {
        V a = Load(q - 16), b = Load(q - 32), c = Load(q - 48), e = Load(q - 64);
        StoreA(p - 16, a);
        StoreA(p - 32, b);
        StoreA(p - 48, c);
        StoreA(p - 64, e);
    }
    for (; p > d + 16; p -= 16, q -= 16) StoreA(p - 16, Load(q - 16));
    Store(d + n - 16, tail);
    Store(d, head);
}

// The long moves apart, so that the short ones stay free of the long ones'
// register saves.
__attribute__((__noinline__)) SSE2 void *MoveLong(void *dst, const void *src, size_t n) {
    unsigned char *d = (unsigned char *)dst;
    const unsigned char *s = (const unsigned char *)src;
    if ((size_t)(d - s) >= n) CopyUp(d, s, n);   // below the source, or apart
    else CopyDown(d, s, n);
    return dst;
}

SSE2 void *Memcpy(void *dst, const void *src, size_t n) {
    if (__builtin_expect(n > 64, 0)) return MoveLong(dst, src, n);
    CopyUpTo64((unsigned char *)dst, (const unsigned char *)src, n);
    return dst;
}

SSE2 void *Memmove(void *dst, const void *src, size_t n) {
    if (__builtin_expect(n > 64, 0)) return MoveLong(dst, src, n);
    CopyUpTo64((unsigned char *)dst, (const unsigned char *)src, n);
    return dst;
}

SSE2 void *Memset(void *dst, int c, size_t n) {
    unsigned char *d = (unsigned char *)dst;
    unsigned char b = (unsigned char)c;
    if (n < 16) {
        if (n >= 8) {
            U64 w = 0x0101010101010101ull * b;
            *(U64 *)d = w;
            *(U64 *)(d + n - 8) = w;
        } else if (n >= 4) {
            unsigned w = 0x01010101u * b;
            *(U32 *)d = w;
            *(U32 *)(d + n - 4) = w;
        } else if (n) {
            d[0] = b;
            d[n >> 1] = b;
            d[n - 1] = b;
        }
        return dst;
    }
    V v = Splat(b);
    Store(d, v);
    Store(d + n - 16, v);
    if (n <= 32) return dst;
    unsigned char *p = (unsigned char *)(((unsigned long)d + 16) & ~15ul);
    unsigned char *end = d + n - 16;
    for (; p + 128 <= end; p += 128) {
        StoreA(p, v);
        StoreA(p + 16, v);
        StoreA(p + 32, v);
        StoreA(p + 48, v);
        StoreA(p + 64, v);
        StoreA(p + 80, v);
        StoreA(p + 96, v);
        StoreA(p + 112, v);
    }
    for (; p < end; p += 16) StoreA(p, v);
    return dst;
}

// -1, 0 or +1.
SSE2 int Memcmp(const void *a, const void *b, size_t n) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    if (n < 16) {
        // One 16-byte comparison, the bytes from the n-th on masked off, when
        // neither block of 16 can reach past the end of its page (with a
        // count of 0 the pointers need not point anywhere).
        if (n && Within16(x, y)) {
            unsigned m = ~Mask((V)(Load(x) == Load(y))) & ((1u << n) - 1);
            if (!m) return 0;
            unsigned i = Ctz(m);
            return x[i] < y[i] ? -1 : 1;
        }
        for (; n >= 4; n -= 4, x += 4, y += 4) {
            unsigned u = *(const U32 *)x, v = *(const U32 *)y;
            if (u != v) return __builtin_bswap32(u) < __builtin_bswap32(v) ? -1 : 1;
        }
        for (; n; --n, ++x, ++y)
            if (*x != *y) return *x < *y ? -1 : 1;
        return 0;
    }
    size_t i = 0;
    unsigned m;
    // Four blocks at a time while equal: the four comparisons ANDed.
    for (; i + 64 <= n; i += 64) {
        V e0 = (V)(Load(x + i) == Load(y + i)), e1 = (V)(Load(x + i + 16) == Load(y + i + 16));
        V e2 = (V)(Load(x + i + 32) == Load(y + i + 32)), e3 = (V)(Load(x + i + 48) == Load(y + i + 48));
        if (Mask(e0 & e1 & e2 & e3) != 0xFFFF) break;
    }
    for (; i + 16 <= n; i += 16)
        if ((m = Mask((V)(Load(x + i) == Load(y + i)))) != 0xFFFF) goto differ;
    if (i == n) return 0;
    i = n - 16;   // the last block again, overlapping the one before
    if ((m = Mask((V)(Load(x + i) == Load(y + i)))) == 0xFFFF) return 0;
differ:
    i += Ctz(~m);
    return x[i] < y[i] ? -1 : 1;
}

// Aligned blocks from the one holding s, the bytes before s and from the n-th
// on masked off.
SSE2 void *Memchr(const void *s, int c, size_t n) {
    if (!n) return nullptr;
    const unsigned char *p = (const unsigned char *)s;
    unsigned off = (unsigned long)p & 15;
    const unsigned char *b = p - off;
    V k = Splat((unsigned char)c);
    unsigned m = Mask((V)(LoadA(b) == k)) >> off;
    if (n <= 16 - off) {
        m &= (1u << n) - 1;
        return m ? (void *)(p + Ctz(m)) : nullptr;
    }
    if (m) return (void *)(p + Ctz(m));
    n -= 16 - off;
    for (b += 16; n > 16; b += 16, n -= 16)
        if ((m = Mask((V)(LoadA(b) == k)))) return (void *)(b + Ctz(m));
    m = Mask((V)(LoadA(b) == k)) & ((1u << n) - 1);
    return m ? (void *)(b + Ctz(m)) : nullptr;
}

// The aligned block holding s with the bytes before s masked off, then pairs
// of aligned blocks from a 32-byte boundary (the lesser of each byte pair is
// 0 only where one of them is).
SSE2 size_t Strlen(const char *s) {
    unsigned off = (unsigned long)s & 15;
    const char *b = s - off;
    unsigned m = Zeros(LoadA(b)) >> off;
    if (m) return Ctz(m);
    b += 16;
    if ((unsigned long)b & 16) {
        if ((m = Zeros(LoadA(b)))) return (size_t)(b - s) + Ctz(m);
        b += 16;
    }
    for (;; b += 32) {
        V x = LoadA(b), y = LoadA(b + 16);
        if (Zeros((V)__builtin_ia32_pminub128(x, y))) {
            if ((m = Zeros(x))) return (size_t)(b - s) + Ctz(m);
            return (size_t)(b + 16 - s) + Ctz(Zeros(y));
        }
    }
}

// A byte is c or the terminator just where the lesser of it and its XOR
// with c is 0.  After the block holding s, pairs of aligned blocks from a
// 32-byte boundary.
SSE2_INLINE V Hits(V x, V k) { return (V)__builtin_ia32_pminub128(x ^ k, x); }

SSE2 char *Strchr(const char *s, int c) {
    unsigned char ch = (unsigned char)c;
    unsigned off = (unsigned long)s & 15;
    const char *b = s - off;
    V k = Splat(ch);
    unsigned m = Zeros(Hits(LoadA(b), k)) >> off;
    if (m) {
        b = s;
        goto found;
    }
    b += 16;
    if ((unsigned long)b & 16) {
        if ((m = Zeros(Hits(LoadA(b), k)))) goto found;
        b += 16;
    }
    for (;; b += 32) {
        V h0 = Hits(LoadA(b), k), h1 = Hits(LoadA(b + 16), k);
        if (Zeros((V)__builtin_ia32_pminub128(h0, h1))) {
            if (!(m = Zeros(h0))) {
                m = Zeros(h1);
                b += 16;
            }
            break;
        }
    }
found:
    const char *p = b + Ctz(m);
    return (unsigned char)*p == ch ? (char *)p : nullptr;
}

// The string of the aligned block from s - off, 16 - off bytes of it, has no
// terminator; the next block is tested before its bytes are copied.
SSE2 char *Strcpy(char *dst, const char *src) {
    unsigned char *d = (unsigned char *)dst;
    const unsigned char *s = (const unsigned char *)src;
    unsigned off = (unsigned long)s & 15;
    const unsigned char *b = s - off;
    unsigned m = Zeros(LoadA(b)) >> off;
    if (m) {
        CopySmall(d, s, Ctz(m) + 1);
        return dst;
    }
    b += 16;
    V x = LoadA(b);
    if ((m = Zeros(x))) {
        size_t n = (size_t)(b - s) + Ctz(m) + 1;   // 2 to 32 bytes, all read already
        if (n <= 16) CopySmall(d, s, n);
        else {
            V h = Load(s), t = Load(s + n - 16);
            Store(d, h);
            Store(d + n - 16, t);
        }
        return dst;
    }
    Store(d, Load(s));   // inside the two blocks read
    for (;;) {
        Store(d + (b - s), x);
        b += 16;
        x = LoadA(b);
        if ((m = Zeros(x))) break;
    }
    const unsigned char *end = b + Ctz(m) + 1;   // at least 17 bytes past s
    Store(d + (end - 16 - s), Load(end - 16));
    return dst;
}

// ---- strcmp -----------------------------------------------------------
// Strings in step (the same offset in their aligned blocks) compare block by
// block.  Otherwise p, the start of the one with the lesser offset, is taken
// down to its block (the first skip bytes of the first block do not count)
// and q, the other, by as many bytes, which keeps it inside its own block.  q
// is then R bytes past an aligned block; its 16 bytes are put together from
// two aligned blocks, the second read only when the first holds no
// terminator of the string.  Results are p - q differences, times sign.

SSE2_INLINE int Finish(const unsigned char *p, const unsigned char *q, int sign) {
    for (;; ++p, ++q)
        if (*p != *q || !*p) return sign * (*p - *q);
}

// Bits of the bytes where x and y differ or x holds a terminator: the lesser
// of x and the equality mask is 0 just there.
SSE2_INLINE unsigned Stops(V x, V y) { return Zeros((V)__builtin_ia32_pminub128(x, (V)(x == y))); }

template <int R>
SSE2 int CmpShifted(const unsigned char *p, const unsigned char *q, int sign, unsigned skip) {
    const unsigned char *qb = q - R;
    V y0 = LoadA(qb);
    if (Zeros(y0) >> (R + skip)) return Finish(p + skip, q + skip, sign);
    unsigned counted = ~((1u << skip) - 1);
    for (;; p += 16, qb += 16) {
        V y1 = LoadA(qb + 16);
        V y = ShiftDown<R>(y0) | ShiftUp<16 - R>(y1);
        unsigned m = Stops(LoadA(p), y) & counted;
        if (m) {
            unsigned i = Ctz(m);
            return sign * (p[i] - qb[R + i]);
        }
        if (Zeros(y1) >> R) return Finish(p + 16, qb + 16 + R, sign);
        counted = ~0u;
        y0 = y1;
    }
}

SSE2 int CmpAligned(const unsigned char *p, const unsigned char *q) {
    for (;; p += 16, q += 16) {
        unsigned m = Stops(LoadA(p), LoadA(q));
        if (m) {
            unsigned i = Ctz(m);
            return p[i] - q[i];
        }
    }
}

SSE2 int CmpBlocks(const unsigned char *x, const unsigned char *y);

// Short keys at unlike offsets are the common case in hash tables: the first
// 16 bytes are compared unaligned when neither string can reach past its
// page there, and only a longer equal start goes on to the block loops.
SSE2 int Strcmp(const char *a, const char *b) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    if (Within16(x, y)) {
        unsigned m = Stops(Load(x), Load(y));
        if (m) {
            unsigned i = Ctz(m);
            return x[i] - y[i];
        }
        x += 16;
        y += 16;
    }
    return CmpBlocks(x, y);
}

SSE2 int CmpBlocks(const unsigned char *x, const unsigned char *y) {
    unsigned ox = (unsigned long)x & 15, oy = (unsigned long)y & 15;
    if (ox == oy) {
        unsigned m = Stops(LoadA(x - ox), LoadA(y - ox)) >> ox;
        if (m) {
            unsigned i = Ctz(m);
            return x[i] - y[i];
        }
        return CmpAligned(x + 16 - ox, y + 16 - ox);
    }
    const unsigned char *p, *q;
    int sign;
    unsigned skip;
    if (ox < oy) { p = x - ox; q = y - ox; sign = 1; skip = ox; }
    else { p = y - oy; q = x - oy; sign = -1; skip = oy; }
    switch ((unsigned long)q & 15) {
    case 1: return CmpShifted<1>(p, q, sign, skip);   case 2: return CmpShifted<2>(p, q, sign, skip);
    case 3: return CmpShifted<3>(p, q, sign, skip);   case 4: return CmpShifted<4>(p, q, sign, skip);
    case 5: return CmpShifted<5>(p, q, sign, skip);   case 6: return CmpShifted<6>(p, q, sign, skip);
    case 7: return CmpShifted<7>(p, q, sign, skip);   case 8: return CmpShifted<8>(p, q, sign, skip);
    case 9: return CmpShifted<9>(p, q, sign, skip);   case 10: return CmpShifted<10>(p, q, sign, skip);
    case 11: return CmpShifted<11>(p, q, sign, skip); case 12: return CmpShifted<12>(p, q, sign, skip);
    case 13: return CmpShifted<13>(p, q, sign, skip); case 14: return CmpShifted<14>(p, q, sign, skip);
    default: return CmpShifted<15>(p, q, sign, skip);
    }
}

// -1, 0 or +1.  16 bytes at a time, unaligned, where neither string can
// reach past its page; byte by byte across a page end.
SSE2 int Strncmp(const char *a, const char *b, size_t n) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    while (n) {
        if (Within16(x, y)) {
            unsigned m = Stops(Load(x), Load(y));
            if (n < 16) m &= (1u << n) - 1;
            if (m) {
                unsigned i = Ctz(m);
                return x[i] == y[i] ? 0 : x[i] < y[i] ? -1 : 1;
            }
            if (n <= 16) return 0;
            n -= 16;
            x += 16;
            y += 16;
            continue;
        }
        for (unsigned k = n < 16 ? (unsigned)n : 16; k; --k, --n, ++x, ++y) {
            if (*x != *y) return *x < *y ? -1 : 1;
            if (!*x) return 0;
        }
    }
    return 0;
}

// ---- the choice -------------------------------------------------------

void Choose() {
    strfast::g_kernels = strfast::HaveSse2() ? strfast::kSse2 : strfast::kScalar;
}

void *FirstMemcpy(void *d, const void *s, size_t n) { Choose(); return strfast::g_kernels.memcpy(d, s, n); }
void *FirstMemmove(void *d, const void *s, size_t n) { Choose(); return strfast::g_kernels.memmove(d, s, n); }
void *FirstMemset(void *d, int c, size_t n) { Choose(); return strfast::g_kernels.memset(d, c, n); }
void *FirstMemchr(const void *s, int c, size_t n) { Choose(); return strfast::g_kernels.memchr(s, c, n); }
int FirstMemcmp(const void *a, const void *b, size_t n) { Choose(); return strfast::g_kernels.memcmp(a, b, n); }
size_t FirstStrlen(const char *s) { Choose(); return strfast::g_kernels.strlen(s); }
char *FirstStrchr(const char *s, int c) { Choose(); return strfast::g_kernels.strchr(s, c); }
int FirstStrcmp(const char *a, const char *b) { Choose(); return strfast::g_kernels.strcmp(a, b); }
int FirstStrncmp(const char *a, const char *b, size_t n) { Choose(); return strfast::g_kernels.strncmp(a, b, n); }
char *FirstStrcpy(char *d, const char *s) { Choose(); return strfast::g_kernels.strcpy(d, s); }

} // namespace

namespace strfast {

bool HaveSse2() { return (HostQueryFastPaths() & HOST_FAST_SSE2) != 0; }

const Kernels kScalar = { ScalarMemcpy, ScalarMemmove, ScalarMemset, ScalarMemchr, ScalarMemcmp,
                          ScalarStrlen, ScalarStrchr, ScalarStrcmp, ScalarStrcpy, ScalarStrncmp };
const Kernels kSse2 = { Memcpy, Memmove, Memset, Memchr, Memcmp, Strlen, Strchr, Strcmp, Strcpy, Strncmp };

Kernels g_kernels = { FirstMemcpy, FirstMemmove, FirstMemset, FirstMemchr, FirstMemcmp,
                      FirstStrlen, FirstStrchr, FirstStrcmp, FirstStrcpy, FirstStrncmp };

} // namespace strfast
