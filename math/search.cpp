// Searches: bsearch over a sorted array, _lfind and _lsearch over an
// unsorted one.  The comparison is always called with the key first.  Like
// qsort, these call the program's code and link no guard record.
// bsearch itself is in <stdlib.h> (optimised programs expand it in place):
// this is its out-of-line definition.
#define _VX_BSEARCH_DEFINE 1
#include <stdlib.h>
#include <search.h>

typedef int (*Compare)(const void *, const void *);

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
