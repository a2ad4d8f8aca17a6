// qsort: a quicksort over an explicit stack of pending ranges, with an
// insertion sort for ranges of at most 8 elements.  The order in which the
// comparison function is called is part of the behaviour: programs whose
// comparison is not a consistent order, or that count or log calls, see the
// same sequence on every run and on every build of the library.
#include <stdlib.h>
#include <string.h>
#include "startup/errors.h"

namespace {

typedef int (*Compare)(const void *, const void *);

// Element moves: a single move for the sizes that have one, else a byte copy
// of the element's size.  Elements may lie at any address.
template <unsigned N> struct Fixed {
    static void Move(char *d, const char *s, size_t) { __builtin_memcpy(d, s, N); }
};
struct Bytes {
    static void Move(char *d, const char *s, size_t size) {
        while (size--) *d++ = *s++;
    }
};

// Pivot choice: r steps through 0..7874 as r = (r * 211 + 1663) mod 7875 and
// picks index floor(n * r / 7875) of 0..n - 1, n being the number of
// elements after the first.  The product is split so that it cannot
// overflow: n = q * 7875 + m gives q * r + floor(m * r / 7875).
inline size_t PivotIndex(unsigned &r, size_t n) {
    r = (r * 211u + 1663u) % 7875u;
    return (n / 7875u) * r + (n % 7875u) * r / 7875u;
}

// Ranges are [lo, hi], both ends inclusive.  The smaller side of every
// partition is sorted first and the larger one waits on the stack, so a
// pending range is at most half of the range below it: 31 entries cover
// any array that fits in the address space.
struct Range { char *lo, *hi; };
enum { kStackRanges = 31 };

template <class M>
void Sort(char *base, size_t count, size_t size, Compare cmp, char *tmp) {
    Range stack[kStackRanges];
    int sp = 0;
    unsigned r = 0;
    char *lo = base, *hi = base + (count - 1) * size;
    for (;;) {
        if (hi < lo || (size_t)(hi - lo) < 8 * size) {
            // Insertion sort: walk x left past every element comparing
            // greater than it, then shift those up one place and drop x in.
            for (char *x = lo + size; x <= hi; x += size) {
                char *at = x;
                while (at > lo && cmp(at - size, x) > 0) at -= size;
                if (at != x) {
                    M::Move(tmp, x, size);
                    memmove(at + size, at, (size_t)(x - at));
                    M::Move(at, tmp, size);
                }
            }
            if (sp == 0) return;
            --sp;
            lo = stack[sp].lo;
            hi = stack[sp].hi;
            continue;
        }
        // Partition around a pivot held in tmp, moving a hole: it starts at
        // lo (whose element went to the pivot's place) and ends where the
        // pivot belongs.  Equal keys stop both scans.
        char *pv = lo + PivotIndex(r, (size_t)(hi - lo) / size) * size;
        M::Move(tmp, pv, size);
        M::Move(pv, lo, size);
        char *i = lo, *j = hi, *p;
        for (;;) {
            while (j >= i && cmp(tmp, j) < 0) j -= size;
            if (j <= i) { p = i; break; }
            M::Move(i, j, size);
            i += size;
            while (i <= j && cmp(tmp, i) > 0) i += size;
            if (j <= i) { p = j; break; }
            M::Move(j, i, size);
            j -= size;
        }
        M::Move(p, tmp, size);
        if ((size_t)(p - lo) <= size) {
            lo = p + size;
        } else if ((size_t)(hi - p) <= size) {
            hi = p - size;
        } else if (p - lo < hi - p) {
            stack[sp].lo = p + size; stack[sp].hi = hi; ++sp;
            hi = p - size;
        } else if (p - lo > hi - p) {
            stack[sp].lo = lo; stack[sp].hi = p - size; ++sp;
            lo = p + size;
        } else {
            stack[sp].lo = p + size; stack[sp].hi = hi; ++sp;
            hi = p - size;
        }
    }
}

} // namespace

// No guard record: the comparison is the program's code, and a C++
// exception it throws passes through qsort's frame.
extern "C" void qsort(void *base, size_t count, size_t size, Compare cmp) {
    if (count <= 1 || size == 0) return;
    // The temporary element: on the stack up to 256 bytes, else from the heap.
    unsigned long local[64];
    char *tmp = (char *)local;
    if (size > sizeof local) {
        tmp = (char *)malloc(size);
        if (!tmp) { errno = 13; return; }
    }
    char *b = (char *)base;
    switch (size) {
    case 1: Sort<Fixed<1>>(b, count, size, cmp, tmp); break;
    case 2: Sort<Fixed<2>>(b, count, size, cmp, tmp); break;
    case 4: Sort<Fixed<4>>(b, count, size, cmp, tmp); break;
    case 8: Sort<Fixed<8>>(b, count, size, cmp, tmp); break;
    case 16: Sort<Fixed<16>>(b, count, size, cmp, tmp); break;
    default: Sort<Bytes>(b, count, size, cmp, tmp); break;
    }
    if (tmp != (char *)local) free(tmp);
}
