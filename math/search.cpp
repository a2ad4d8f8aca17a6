// Searches: bsearch over a sorted array, _lfind and _lsearch over an
// unsorted one.  The comparison is always called with the key first.  Like
// qsort, these call the program's code and link no guard record.
// The one out-of-line bsearch: <stdlib.h> offers optimised programs an
// inline copy of it.
#define _VX_NO_INLINE_BSEARCH 1
#include <stdlib.h>
#include <search.h>

typedef int (*Compare)(const void *, const void *);

// A halving search that keeps a pointer to the middle of the remaining
// count elements: left by (count + 2) / 4 elements to the middle of the
// lower half, right by (count + 3) / 4 to the middle of the upper half.
extern "C" void *bsearch(const void *key, const void *base, size_t count, size_t size,
                         Compare cmp) {
    const char *mid = (const char *)base + (count / 2) * size;
    while (count > 0) {
        int c = cmp(key, mid);
        if (c == 0) return (void *)mid;
        if (c < 0) {
            mid -= ((count + 2) / 4) * size;
            count /= 2;
        } else {
            mid += ((count + 3) / 4) * size;
            count = (count - 1) / 2;
        }
    }
    return nullptr;
}

extern "C" void *_lfind(const void *key, const void *base, unsigned int *count, unsigned int size,
                        Compare cmp) {
    const char *p = (const char *)base;
    for (unsigned int i = 0, n = *count; i < n; ++i, p += size)
        if (cmp(key, p) == 0) return (void *)p;
    return nullptr;
}

// Without a match the key is copied behind the last element, which the
// caller's array must have room for.
extern "C" void *_lsearch(const void *key, void *base, unsigned int *count, unsigned int size,
                          Compare cmp) {
    void *found = _lfind(key, base, count, size, cmp);
    if (found) return found;
    char *end = (char *)base + (size_t)*count * size;
    const char *k = (const char *)key;
    for (unsigned int i = 0; i < size; ++i) end[i] = k[i];
    ++*count;
    return end;
}
