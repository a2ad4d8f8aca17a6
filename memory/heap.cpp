// The buddy heap behind malloc: power-of-two blocks of 32 bytes to 1 MB
// carved from host blocks, one LIFO free list per order, and merging deferred
// to a pass that runs only when no list can serve a request.  Requests above
// the pool's largest block get a direct host block of their own.
//
// The exported functions are thin: each links the library guard and calls
// the unguarded routine, which the heap's own callers use directly.
#include "memory/heap.h"
#include <malloc.h>
#include "host/host.h"
#include "startup/except.h"
#include <string.h>

typedef _HeapBlockHeader Hdr;

extern "C" {

Hdr *_HeapFreeList[HEAP_ORDERS];
int _HeapFreedSincePass;

int _ilog2(int x) {
    return x ? 31 - __builtin_clz((unsigned)x) : -1;
}

// For orders below 7 the pair lies inside one 4 KB page and the buddy is
// found by the address alone; from 4 KB up host blocks are only page-aligned,
// so the header's half bit tells which half the block is.
Hdr *_HeapBuddy(Hdr *h, unsigned order) {
    unsigned long a = (unsigned long)h, s = 32ul << order;
    if (order < 7) return (Hdr *)(a ^ s);
    return (Hdr *)((h->half_bits >> (order - 7) & 1) ? a + s : a - s);
}

Hdr *_HeapPairBase(Hdr *h, unsigned order) {
    unsigned long a = (unsigned long)h, s = 32ul << order;
    if (order < 7) return (Hdr *)(a & ~s);
    return (Hdr *)((h->half_bits >> (order - 7) & 1) ? a : a - s);
}

// For each order j from b-1 down to a the upper half becomes a free block of
// order j: it inherits the half bits the block had before this halving and
// the block's flag bits, one level deeper.
Hdr *_HeapSplitEx(unsigned a, unsigned b, Hdr *block, const _HeapHooks *hooks) {
    unsigned flags = block->state & ~HS_DEPTH;
    unsigned depth = block->state & HS_DEPTH;
    unsigned half = block->half_bits;
    for (unsigned j = b; j-- > a;) {
        Hdr *u = (Hdr *)((char *)block + (32ul << j));
        u->half_bits = (unsigned char)half;
        if (j >= 7) half |= 1u << (j - 7);
        u->order = (unsigned char)j;
        u->size_or_next = (unsigned long)_HeapFreeList[j];
        _HeapFreeList[j] = u;
        ++depth;
        u->state = (unsigned char)(flags | depth);
        u->file_name = nullptr;
        u->line_low = 0;
        u->line_high = 0;
        u->mark = 0;
        if (hooks && hooks->stamp) hooks->stamp(u, j, hooks->ctx);
    }
    block->half_bits = (unsigned char)half;
    block->state = (unsigned char)(flags | depth);
    block->order = (unsigned char)a;
    return block;
}

Hdr *_HeapSplit(unsigned a, unsigned b, Hdr *block) { return _HeapSplitEx(a, b, block, nullptr); }

// One walk over the lists in ascending order.  A free block whose buddy is
// free at the same depth leaves its list: the first of the pair waits
// detached, the second finds it so and the two merge into their base, pushed
// on the next list up (which the walk reaches later, so merges cascade).  A
// pair at depth 1 is a whole root; with release it and every free root go
// back to the host.
int _HeapCoalesceEx(int release, const _HeapHooks *hooks) {
    _HeapFreedSincePass = 0;
    if (hooks && hooks->check) hooks->check(hooks->ctx);
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
        Hdr *pred = nullptr;
        Hdr *q = _HeapFreeList[k];
        while (q) {
            Hdr *next = (Hdr *)q->size_or_next;
            unsigned d = q->state & HS_DEPTH;
            bool keep;
            Hdr *b = nullptr;
            if (d > 0) {
                if (k == HEAP_ORDERS - 1) return -1;   // nothing is above a 1 MB block
                b = _HeapBuddy(q, k);
                keep = (b->state & HS_DEPTH) != d || b->mark == HEAP_MARK;
            } else {
                keep = !release;
            }
            if (keep) {
                pred = q;
                q = next;
                continue;
            }
            if (pred) {
                pred->size_or_next = (unsigned long)next;
                if (hooks && hooks->relink) hooks->relink(pred, k, hooks->ctx);
            } else {
                _HeapFreeList[k] = next;
            }
            if (d == 0) {
                HostFreeMem(q);
            } else if (!(b->state & HS_DETACHED)) {
                q->state |= HS_DETACHED;
            } else if (d == 1 && release) {
                HostFreeMem(_HeapPairBase(q, k));
            } else {
                Hdr *m = _HeapPairBase(q, k);
                unsigned md = m->state & HS_DEPTH;
                if (md == 0) return -1;
                m->state = (unsigned char)(((m->state & ~(HS_DEPTH | HS_DETACHED)) | HS_OLDDATA) |
                                           (md - 1));
                if (k >= 7) m->half_bits &= (unsigned char)~(1u << (k - 7));
                m->order = (unsigned char)(k + 1);
                m->file_name = nullptr;
                m->line_low = 0;
                m->line_high = 0;
                m->size_or_next = (unsigned long)_HeapFreeList[k + 1];
                _HeapFreeList[k + 1] = m;
                if (hooks && hooks->stamp) hooks->stamp(m, k + 1, hooks->ctx);
            }
            q = next;
        }
    }
    return 0;
}

int _HeapCoalesce(int release) { return _HeapCoalesceEx(release, nullptr); }

namespace {

inline Hdr *Pop(unsigned k) {
    Hdr *h = _HeapFreeList[k];
    if (h) _HeapFreeList[k] = (Hdr *)h->size_or_next;
    return h;
}

// The head of the smallest non-empty list from k up, halved down to k.
Hdr *TakeFromLists(unsigned k, const _HeapHooks *hooks) {
    for (unsigned j = k; j < HEAP_ORDERS; ++j) {
        if (Hdr *h = Pop(j)) return j > k ? _HeapSplitEx(k, j, h, hooks) : h;
    }
    return nullptr;
}

} // namespace

Hdr *_HeapTake(unsigned k, const _HeapHooks *hooks) {
    if (Hdr *h = TakeFromLists(k, hooks)) return h;
    if (_HeapFreedSincePass) {
        _HeapCoalesceEx(0, hooks);   // a damaged heap shows in _heapmin, not here
        if (Hdr *h = TakeFromLists(k, hooks)) return h;
    }
    // A new root: small orders are carved from a 64 KB block, larger ones get
    // a block of exactly their size.  Fresh host memory reads as zero, so the
    // root's header starts at depth 0 with no half bits.
    unsigned r = k < HEAP_ROOT_ORDER ? (unsigned)HEAP_ROOT_ORDER : k;
    void *p;
    if (HostAllocMem(&p, _HeapBlockSize(r), HOST_PAG_DEFAULT)) return nullptr;
    Hdr *root = (Hdr *)p;
    root->order = (unsigned char)r;
    if (hooks && hooks->stamp) hooks->stamp(root, r, hooks->ctx);
    return r > k ? _HeapSplitEx(k, r, root, hooks) : root;
}

namespace {

Hdr *DirectBlock(unsigned long total) {
    void *p;
    return HostAllocMem(&p, total, HOST_PAG_DEFAULT) ? nullptr : (Hdr *)p;
}

#define HEAP_INLINE inline __attribute__((always_inline))

HEAP_INLINE void *Alloc(size_t size) {
    if (size - 1 >= HEAP_MAX_REQUEST) return nullptr;   // 0, or 0xFFFFFFF0 and up
    unsigned long total = size + 16;
    unsigned k = _HeapOrder(total);
    Hdr *h;
    if (size <= HEAP_MAX_POOL && (h = _HeapFreeList[k])) {
        _HeapFreeList[k] = (Hdr *)h->size_or_next;
    } else {
        h = size > HEAP_MAX_POOL ? DirectBlock(total) : _HeapTake(k, nullptr);
        if (!h) return nullptr;
    }
    h->size_or_next = size;
    h->file_name = nullptr;
    h->line_low = 0;
    h->line_high = 0;
    h->order = (unsigned char)k;
    h->mark = HEAP_MARK;
    return h + 1;
}

HEAP_INLINE void Release(Hdr *h) {
    h->mark = 0;
    unsigned k = h->order;
    if (k >= HEAP_DIRECT) {
        HostFreeMem(h);
        return;
    }
    h->state |= HS_OLDDATA;
    h->size_or_next = (unsigned long)_HeapFreeList[k];
    _HeapFreeList[k] = h;
    _HeapFreedSincePass = 1;
}

HEAP_INLINE void FreeBlock(void *p) {
    if (Hdr *h = _HeapLiveHeader(p, HEAP_MARK)) Release(h);
}

void *Resize(void *p, size_t n) {
    if (!p) return Alloc(n);
    if (n == 0) {
        FreeBlock(p);
        return nullptr;
    }
    Hdr *h = _HeapLiveHeader(p, HEAP_MARK);
    if (!h) return nullptr;
    unsigned k = h->order;
    size_t old = h->size_or_next;
    if (k < HEAP_DIRECT) {
        if (n >= HEAP_MAX_REQUEST + 1) return nullptr;
        unsigned k2 = _HeapOrder(n + 16);
        if (k2 <= k) {
            // Same block: the surplus halves go on the lists without calling
            // for a pass, since nothing was freed whole.
            if (k2 < k) {
                h->state |= HS_OLDDATA;
                _HeapSplit(k2, k, h);
            }
            h->size_or_next = n;
            h->file_name = nullptr;
            h->line_low = 0;
            h->line_high = 0;
            return p;
        }
    }
    // Moving: a pool block grows past its order (old < n), a direct block
    // moves whatever its new size.
    void *q = Alloc(n);
    if (!q) return nullptr;
    memcpy(q, p, old < n ? old : n);
    Release(h);
    return q;
}

void *ZeroedBlock(size_t count, size_t size) {
    size_t total;
    if (__builtin_mul_overflow(count, size, &total)) return nullptr;
    void *p = Alloc(total);
    if (p && (_HeapHeaderOf(p)->state & HS_OLDDATA)) memset(p, 0, total);
    return p;
}

} // namespace

void *_HeapAlloc(size_t size) { return Alloc(size); }
void _HeapRelease(Hdr *h) { Release(h); }

void *malloc(size_t size) {
    _CRITLIB_GUARD();
    return Alloc(size);
}

void free(void *p) {
    _CRITLIB_GUARD();
    FreeBlock(p);
}

void *calloc(size_t count, size_t size) {
    _CRITLIB_GUARD();
    return ZeroedBlock(count, size);
}

void *realloc(void *p, size_t size) {
    _CRITLIB_GUARD();
    return Resize(p, size);
}

int _heapmin(void) {
    _CRITLIB_GUARD();
    return _HeapCoalesce(1);
}

size_t _msize(void *p) {
    if (!p) return 0;
    Hdr *h = _HeapLiveHeader(p, HEAP_MARK);
    if (!h) h = _HeapLiveHeader(p, TILED_MARK);
    return h ? h->size_or_next : 0;
}

} // extern "C"
