// LF to CR LF for text output, in a scalar form and an SSE2 form (compiled
// for the unit only here, run only when the host reports it).
#include "lowio/eol.h"
#include "host/host.h"

#pragma GCC optimize("no-tree-loop-distribute-patterns")

namespace eol {

namespace {

typedef char V __attribute__((__vector_size__(16), __may_alias__));
typedef char VU __attribute__((__vector_size__(16), __may_alias__, __aligned__(1)));

#define SSE2_INLINE __attribute__((__target__("sse2"), __always_inline__)) inline

SSE2_INLINE V Load(const void *p) { return *(const VU *)p; }
SSE2_INLINE void Store(void *p, V v) { *(VU *)p = v; }
SSE2_INLINE unsigned LFs(V v) {
    const V lf = {10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10, 10};
    return (unsigned)__builtin_ia32_pmovmskb128((V)(v == lf));
}

// The byte loop both forms end with.
inline unsigned Tail(unsigned char *dst, unsigned o, unsigned room, const unsigned char *src,
                     unsigned i, unsigned n, unsigned *taken) {
    while (i < n) {
        unsigned char c = src[i];
        if (c == '\n') {
            if (room - o < 2) break;
            dst[o++] = '\r';
        } else if (o == room) {
            break;
        }
        dst[o++] = c;
        ++i;
    }
    *taken = i;
    return o;
}

unsigned First(unsigned char *dst, unsigned room, const unsigned char *src, unsigned n,
               unsigned *taken) {
    Expand = HaveSse2() ? ExpandSse2 : ExpandScalar;
    return Expand(dst, room, src, n, taken);
}

} // namespace

ExpandFn Expand = First;

bool HaveSse2() { return (HostQueryFastPaths() & HOST_FAST_SSE2) != 0; }

unsigned ExpandScalar(unsigned char *dst, unsigned room, const unsigned char *src, unsigned n,
                      unsigned *taken) {
    return Tail(dst, 0, room, src, 0, n, taken);
}

// Sixteen bytes at a time: a block without LF is stored whole; otherwise,
// for each LF, the sixteen bytes from the current source position are stored
// (the part before the LF is what counts), then CR LF, and the stores that
// follow overwrite the rest.  Each pass reads at most 32 source bytes and
// writes at most 48 bytes from the output position.
__attribute__((__target__("sse2")))
unsigned ExpandSse2(unsigned char *dst, unsigned room, const unsigned char *src, unsigned n,
                    unsigned *taken) {
    unsigned i = 0, o = 0;
    while (n - i >= 32 && room - o >= 48) {
        V v = Load(src + i);
        unsigned m = LFs(v);
        if (!m) {
            Store(dst + o, v);
            i += 16;
            o += 16;
            continue;
        }
        unsigned end = i + 16;
        do {
            unsigned k = end - 16 + (unsigned)__builtin_ctz(m);
            m &= m - 1;
            Store(dst + o, Load(src + i));
            o += k - i;
            dst[o] = '\r';
            dst[o + 1] = '\n';
            o += 2;
            i = k + 1;
        } while (m);
        Store(dst + o, Load(src + i));
        o += end - i;
        i = end;
    }
    return Tail(dst, o, room, src, i, n, taken);
}

} // namespace eol
