/* The heaps: the general heap and the tiled heap (blocks that never cross a
   64 KB boundary). */
#ifndef _MALLOC_H_VX
#define _MALLOC_H_VX
#include <_vxdefs.h>

_VX_BEGIN
void *(malloc)(size_t size);
void (free)(void *p);
void *(calloc)(size_t n, size_t size);
void *(realloc)(void *p, size_t size);
/* The size last asked for the block (also a tiled pool block), 0 for null or
   a pointer that is not a live block. */
size_t _msize(void *p);
/* Gives wholly free heap memory back to the host: 0, or -1 when the heap is
   found damaged. */
int (_heapmin)(void);
/* floor(log2(x)) of x taken as unsigned; -1 for 0. */
int _ilog2(int x);

/* The tiled heap.  Requests above 0xFFF0 bytes get a block of their own at a
   multiple of 64 KB. */
void *_tmalloc(size_t size);
void _tfree(void *p);
void *_tcalloc(size_t count, size_t size);
void *_trealloc(void *p, size_t size);

_VX_END

#endif
