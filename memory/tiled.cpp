// The tiled heap: every pool block is cut from a 64 KB host block that
// starts on a 64 KB boundary, and a block of 2^(k+5) bytes lies on a
// multiple of its size inside it, so no block crosses a 64 KB boundary.
// Blocks keep their order for the life of the process: nothing is merged and
// pool memory never goes back to the host.  Requests above 0xFFF0 bytes get
// a host block of their own with no header, at a multiple of 64 KB.
//
// The heap knows which 64 KB tiles are its own (a bit per tile of the
// address space): a pointer is looked at only when it lies in one of its
// pool tiles, and only a direct block it handed out goes back to the host,
// so a pointer from elsewhere is ignored without being read.
#include "memory/tiled.h"
#include <malloc.h>
#include "host/host.h"
#include "startup/except.h"
#include <string.h>

typedef _HeapBlockHeader Hdr;

extern "C" {
Hdr *_TiledFreeList[TILED_ORDERS];
}

namespace {

const unsigned kTiles = 65536;   // 64 KB tiles in the 32-bit address space
unsigned long g_pool_tiles[kTiles / 32];
unsigned long g_direct_tiles[kTiles / 32];   // the first tile of each direct block

bool TileSet(const unsigned long *map, unsigned long a) {
    unsigned long t = a >> 16;
    return map[t / 32] >> (t % 32) & 1;
}
void SetTile(unsigned long *map, unsigned long a, bool on) {
    unsigned long t = a >> 16, bit = 1ul << (t % 32);
    if (on) map[t / 32] |= bit;
    else map[t / 32] &= ~bit;
}

void Push(Hdr *h, unsigned k) {
    h->size_or_next = (unsigned long)_TiledFreeList[k];
    _TiledFreeList[k] = h;
}

// Cuts [base, base + 2^(j+5)) into blocks of order k, pushed in address
// order (the last one ends up at the front), each with the given flag bits.
void Cut(char *base, unsigned j, unsigned k, unsigned flags) {
    unsigned long s = _HeapBlockSize(k), n = 1ul << (j - k);
    for (unsigned long i = 0; i < n; ++i) {
        Hdr *h = (Hdr *)(base + i * s);
        h->file_name = nullptr;
        h->line_low = 0;
        h->line_high = 0;
        h->half_bits = 0;
        h->order = (unsigned char)k;
        h->state = (unsigned char)flags;
        h->mark = 0;
        Push(h, k);
    }
}

char *NewTile() {
    void *p;
    if (HostAllocMem(&p, TILED_TILE, HOST_PAG_DEFAULT | HOST_OBJ_TILE)) return nullptr;
    SetTile(g_pool_tiles, (unsigned long)p, true);
    return (char *)p;
}

// Fills list k, which is empty.  False when nothing can fill it.
bool Fill(unsigned k) {
    if (k < TILED_PAGE_ORDER) {
        if (Hdr *page = _TiledFreeList[TILED_PAGE_ORDER]) {
            _TiledFreeList[TILED_PAGE_ORDER] = (Hdr *)page->size_or_next;
            Cut((char *)page, TILED_PAGE_ORDER, k, page->state & ~HS_DEPTH);
            return true;
        }
        if (char *tile = NewTile()) {
            // Fifteen pages for later; the last one serves this order.
            Cut(tile, 11, TILED_PAGE_ORDER, 0);
            _TiledFreeList[TILED_PAGE_ORDER] = (Hdr *)((Hdr *)(tile + 15 * 4096))->size_or_next;
            Cut(tile + 15 * 4096, TILED_PAGE_ORDER, k, 0);
            return true;
        }
    } else if (char *tile = NewTile()) {
        Cut(tile, 11, k, 0);
        return true;
    }
    // The host refused: a larger free block is cut down instead.
    for (unsigned j = k + 1; j < TILED_ORDERS; ++j) {
        if (Hdr *h = _TiledFreeList[j]) {
            _TiledFreeList[j] = (Hdr *)h->size_or_next;
            Cut((char *)h, j, k, h->state & ~HS_DEPTH);
            return true;
        }
    }
    return false;
}

void *Alloc(size_t size) {
    if (size == 0) return nullptr;
    if (size > TILED_MAX_POOL) {
        void *p;
        if (HostAllocMem(&p, size, HOST_PAG_DEFAULT | HOST_OBJ_TILE)) return nullptr;
        SetTile(g_direct_tiles, (unsigned long)p, true);
        return p;
    }
    unsigned k = _TiledOrder(size);
    if (!_TiledFreeList[k] && !Fill(k)) return nullptr;
    Hdr *h = _TiledFreeList[k];
    _TiledFreeList[k] = (Hdr *)h->size_or_next;
    h->mark = TILED_MARK;
    h->order = (unsigned char)k;
    h->size_or_next = size;
    return h + 1;
}

bool IsDirect(const void *p) {
    unsigned long a = (unsigned long)p;
    return a && (a & 0xFFFF) == 0;
}

// The header of a pool block in use, or null.  Only addresses inside the
// heap's own tiles are read; a block lies on a multiple of its own size.
Hdr *LiveBlock(const void *p) {
    unsigned long a = (unsigned long)p - 16;
    if (!TileSet(g_pool_tiles, (unsigned long)p) || (a & 31) || (a >> 16) != ((unsigned long)p >> 16))
        return nullptr;
    Hdr *h = (Hdr *)a;
    if (h->mark != TILED_MARK || h->order >= TILED_ORDERS || (a & (_HeapBlockSize(h->order) - 1)))
        return nullptr;
    return h;
}

void Release(Hdr *h) {
    h->mark = 0;
    h->state |= HS_OLDDATA;
    Push(h, h->order);
}

void Free(void *p) {
    if (!p) return;
    if (IsDirect(p)) {
        if (TileSet(g_direct_tiles, (unsigned long)p) && HostFreeMem(p) == 0)
            SetTile(g_direct_tiles, (unsigned long)p, false);
        return;
    }
    if (Hdr *h = LiveBlock(p)) Release(h);
}

void *Resize(void *p, size_t n) {
    if (!p) return Alloc(n);
    if (n == 0) {
        Free(p);
        return nullptr;
    }
    if (IsDirect(p)) {
        // A direct block cannot become another direct block; it moves to the
        // pool when it shrinks into it.
        if (!TileSet(g_direct_tiles, (unsigned long)p) || n > TILED_MAX_POOL) return nullptr;
        void *q = Alloc(n);
        if (!q) return nullptr;
        memcpy(q, p, n);
        Free(p);
        return q;
    }
    Hdr *h = LiveBlock(p);
    if (!h) return nullptr;
    unsigned k = h->order;
    if (n <= TILED_MAX_POOL) {
        unsigned k2 = _TiledOrder(n);
        if (k2 <= k) {
            // The tail goes back as one block of each order from k2 to k-1,
            // in ascending addresses from the new end.
            char *end = (char *)h + _HeapBlockSize(k2);
            for (unsigned j = k2; j < k; ++j) {
                Cut(end, j, j, (h->state & ~HS_DEPTH) | HS_OLDDATA);
                end += _HeapBlockSize(j);
            }
            h->order = (unsigned char)k2;
            h->size_or_next = n;
            return p;
        }
    }
    void *q = Alloc(n);
    if (!q) return nullptr;
    memcpy(q, p, h->size_or_next);
    Release(h);
    return q;
}

void *Zeroed(size_t count, size_t size) {
    size_t total;
    if (__builtin_mul_overflow(count, size, &total)) return nullptr;
    void *p = Alloc(total);
    if (p && total <= TILED_MAX_POOL && (_HeapHeaderOf(p)->state & HS_OLDDATA)) memset(p, 0, total);
    return p;
}

} // namespace

extern "C" {

void *_tmalloc(size_t size) {
    _CRITLIB_GUARD();
    return Alloc(size);
}

void _tfree(void *p) {
    _CRITLIB_GUARD();
    Free(p);
}

void *_tcalloc(size_t count, size_t size) {
    _CRITLIB_GUARD();
    return Zeroed(count, size);
}

void *_trealloc(void *p, size_t size) {
    _CRITLIB_GUARD();
    return Resize(p, size);
}

} // extern "C"
