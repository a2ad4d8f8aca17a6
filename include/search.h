/* Searching: binary search and linear search and insertion, and sorting. */
#ifndef _SEARCH_H_VX
#define _SEARCH_H_VX
#include <_vxdefs.h>

_VX_BEGIN
void qsort(void *base, size_t count, size_t size, int (*compare)(const void *, const void *));
void *bsearch(const void *key, const void *base, size_t count, size_t size,
              int (*compare)(const void *, const void *));
/* The first element comparing equal to key, or null. */
void *_lfind(const void *key, const void *base, unsigned int *count, unsigned int size,
             int (*compare)(const void *, const void *));
/* As _lfind; without a match key is appended (the array must have room for
   it), *count grows by one and the new element is returned. */
void *_lsearch(const void *key, void *base, unsigned int *count, unsigned int size,
               int (*compare)(const void *, const void *));

#ifdef _VX_LEGACY_NAMES
void *lfind(const void *key, const void *base, unsigned int *count, unsigned int size,
            int (*compare)(const void *, const void *)) __asm__("_lfind");
void *lsearch(const void *key, void *base, unsigned int *count, unsigned int size,
              int (*compare)(const void *, const void *)) __asm__("_lsearch");
#endif
_VX_END

#endif
