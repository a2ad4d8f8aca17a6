// The tiled heap: blocks that never cross a 64 KB boundary, for interfaces
// that address memory in 64 KB tiles.
#ifndef VXRT_MEMORY_TILED_H
#define VXRT_MEMORY_TILED_H

#include "memory/heap.h"

enum {
    TILED_ORDERS     = 12,       // orders 0-11: 32 bytes to 64 KB
    TILED_PAGE_ORDER = 7,        // 4 KB blocks: the pages small orders are cut from
    TILED_TILE       = 65536
};

constexpr unsigned long TILED_MAX_POOL = 0xFFF0ul;   // larger requests get a direct block

extern "C" {
// One LIFO list per order, linked through size_or_next.
extern _HeapBlockHeader *_TiledFreeList[TILED_ORDERS];

void *_tmalloc(size_t size);
void _tfree(void *p);
void *_tcalloc(size_t count, size_t size);
void *_trealloc(void *p, size_t size);
}

// Order of a tiled request: the size rounded up to 8, plus the header.
inline unsigned _TiledOrder(unsigned long size) { return _HeapOrder(((size + 7) & ~7ul) + 16); }

#endif
