/* The heaps: the general heap, the tiled heap (blocks that never cross a
   64 KB boundary) and the debug heap (blocks tracked with the source file and
   line that asked for them, guarded and checked on every call). */
#ifndef _MALLOC_H_VX
#define _MALLOC_H_VX
#include <_vxdefs.h>

_VX_BEGIN
/* The names are parenthesised so that the debug-heap macros below do not
   touch these declarations. */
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

/* The debug heap.  Every call first checks the whole heap; damage is
   reported with the file and line of the allocation or the free and ends the
   program with abort.  Blocks of the general heap and of the debug heap may
   be freed by either side. */
void *_debug_malloc(size_t size, const char *file, unsigned int line);
void *_debug_calloc(size_t count, size_t size, const char *file, unsigned int line);
void *_debug_realloc(void *p, size_t size, const char *file, unsigned int line);
void _debug_free(void *p, const char *file, unsigned int line);
int _debug_heapmin(const char *file, unsigned int line);
/* Returns only when the heap is sound. */
void _heap_check(void);
/* Lists every live debug block on the message handle, with count bytes of
   each (all of them when count is negative). */
void _dump_allocated(int count);
_VX_END

/* Built with _VX_DEBUG_HEAP defined (vxcc -vxdebug-heap), a program's
   malloc, calloc, realloc, free and _heapmin calls go to the debug heap with
   the file and line of the call. */
#ifdef _VX_DEBUG_HEAP
#define malloc(n) _debug_malloc((n), __FILE__, __LINE__)
#define calloc(c, n) _debug_calloc((c), (n), __FILE__, __LINE__)
#define realloc(p, n) _debug_realloc((p), (n), __FILE__, __LINE__)
#define free(p) _debug_free((p), __FILE__, __LINE__)
#define _heapmin() _debug_heapmin(__FILE__, __LINE__)
#endif

#endif
