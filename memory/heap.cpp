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
#include <stdlib.h>
#include <errno.h>

typedef _HeapBlockHeader Hdr;

extern "C" {

Hdr *_HeapFreeList[HEAP_ORDERS];
int _HeapFreedSincePass;
const _HeapDebugOps *_HeapDebug;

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
        _HeapPush(u, j);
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

Hdr *_HeapPassFront[HEAP_ORDERS];
unsigned long _HeapPassCount[HEAP_ORDERS];

} // extern "C"

// The pass, as a walk over every list in ascending order: a free block whose
// buddy is free at the same depth leaves its list; the first of the pair
// waits detached, the second finds it so and the two merge into their base,
// pushed on the next list up (which the walk reaches later, so merges
// cascade).  A pair at depth 1 is a whole root; with release it and every
// free root go back to the host.
//
// After such a walk no two free buddies are left, and a list only ever
// grows at its front.  So the next walk can only merge blocks pushed since
// (a front part of each list) with each other or with a buddy in the part
// the last walk left, and it leaves that older part as it was except for
// those buddies.  The heap keeps a record of each list's older part in list
// order (slot 0 deepest), and in each of those blocks its slot: the front
// part is walked as before, a buddy found in the record is taken out of the
// list at the place the walk would have reached it (by slot, nearest the
// front first), and the rest of the older part is not visited.  If anything
// does not add up the walk goes on over the whole list and the record is
// rebuilt, which is always right.
namespace {

// Pointer arrays on host pages, grown by doubling; the heap cannot use
// itself for them.
struct Slots {
    Hdr **v;
    unsigned long cap;
};

Slots g_record[HEAP_ORDERS];   // count in _HeapPassCount; null slots were taken out
unsigned long g_holes[HEAP_ORDERS];
Slots g_found;                 // the older buddies met by one list's walk

bool Reserve(Slots &s, unsigned long n) {
    if (n <= s.cap) return true;
    unsigned long cap = s.cap ? s.cap : 1024;
    while (cap < n) cap *= 2;
    void *p;
    if (cap > 0x3FFFFFFFul || HostAllocMem(&p, cap * sizeof(Hdr *), HOST_PAG_DEFAULT)) return false;
    if (s.v) {
        memcpy(p, s.v, s.cap * sizeof(Hdr *));
        HostFreeMem(s.v);
    }
    s.v = (Hdr **)p;
    s.cap = cap;
    return true;
}

void ForgetList(unsigned k) {
    _HeapPassFront[k] = nullptr;
    _HeapPassCount[k] = 0;
    g_holes[k] = 0;
}

bool InRecord(Hdr *b, unsigned k) {
    unsigned long i = _HeapPassSlot(b);
    return i < _HeapPassCount[k] && g_record[k].v[i] == b;
}

// Slots, descending: the walk's order.
void SortBySlot(Hdr **a, unsigned long n) {
    auto key = [](Hdr *h) { return _HeapPassSlot(h); };
    auto sift = [&](unsigned long i, unsigned long end) {
        for (;;) {
            unsigned long c = 2 * i + 1;
            if (c >= end) return;
            if (c + 1 < end && key(a[c + 1]) < key(a[c])) ++c;
            if (key(a[i]) <= key(a[c])) return;
            Hdr *t = a[i]; a[i] = a[c]; a[c] = t;
            i = c;
        }
    };
    for (unsigned long i = n / 2; i-- > 0;) sift(i, n);
    for (unsigned long end = n; end > 1; --end) {
        Hdr *t = a[0]; a[0] = a[end - 1]; a[end - 1] = t;
        sift(0, end - 1);
    }
}

// q and its detached buddy, both free at order k, become their base on list
// k + 1 (or, at depth 1 with release, go back to the host as a root).
bool Merge(Hdr *q, unsigned k, int release, const _HeapHooks *hooks) {
    unsigned d = q->state & HS_DEPTH;
    if (d == 1 && release) {
        HostFreeMem(_HeapPairBase(q, k));
        return true;
    }
    Hdr *m = _HeapPairBase(q, k);
    unsigned md = m->state & HS_DEPTH;
    if (md == 0) return false;
    m->state = (unsigned char)(((m->state & ~(HS_DEPTH | HS_DETACHED)) | HS_OLDDATA) | (md - 1));
    if (k >= 7) m->half_bits &= (unsigned char)~(1u << (k - 7));
    m->order = (unsigned char)(k + 1);
    m->file_name = nullptr;
    m->line_low = 0;
    m->line_high = 0;
    _HeapPush(m, k + 1);
    if (hooks && hooks->stamp) hooks->stamp(m, k + 1, hooks->ctx);
    return true;
}

void Unlink(Hdr *pred, Hdr *next, unsigned k, const _HeapHooks *hooks) {
    if (pred) {
        pred->size_or_next = (unsigned long)next;
        if (hooks && hooks->relink) hooks->relink(pred, k, hooks->ctx);
    } else {
        _HeapFreeList[k] = next;
    }
}

// The whole list k after the pass is in front of the record: the first
// fresh blocks get slots above the record's, deepest first.
bool Record(unsigned k, unsigned long fresh) {
    Slots &r = g_record[k];
    unsigned long base = _HeapPassCount[k];
    if (g_holes[k] > 256 && g_holes[k] > base / 2) {
        unsigned long n = 0;
        for (unsigned long i = 0; i < base; ++i) {
            if (!r.v[i]) continue;
            r.v[n] = r.v[i];
            _HeapPassSlot(r.v[n]) = n;
            ++n;
        }
        base = n;
        g_holes[k] = 0;
    }
    if (!Reserve(r, base + fresh)) return false;
    Hdr *h = _HeapFreeList[k];
    for (unsigned long i = base + fresh; i-- > base; h = (Hdr *)h->size_or_next) {
        r.v[i] = h;
        _HeapPassSlot(h) = i;
    }
    _HeapPassCount[k] = base + fresh;
    _HeapPassFront[k] = _HeapFreeList[k];
    return true;
}

// One list of the pass.  -1: the heap is damaged.
int PassList(unsigned k, int release, const _HeapHooks *hooks) {
    Hdr *front = release ? nullptr : _HeapPassFront[k];
    if (!front) ForgetList(k);
    Hdr *pred = nullptr;
    Hdr *q = _HeapFreeList[k];
    long waiting = 0;               // detached, their buddy not met yet
    unsigned long kept = 0, found = 0;
    bool whole = !front;            // walking the older part too
    for (;;) {
        if (q == front && !whole) {
            // The older part: only the buddies of the blocks still waiting
            // can change, and they are all in the record.
            if (waiting == (long)found) break;
            whole = true;
        }
        if (!q) break;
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
            ++kept;
            continue;
        }
        Unlink(pred, next, k, hooks);
        if (d == 0) {
            HostFreeMem(q);
        } else if (!(b->state & HS_DETACHED)) {
            q->state |= HS_DETACHED;
            ++waiting;
            if (!whole && InRecord(b, k)) {
                if (Reserve(g_found, found + 1)) g_found.v[found++] = b;
                else whole = true;   // the walk will meet it
            }
        } else {
            --waiting;
            if (!Merge(q, k, release, hooks)) return -1;
        }
        q = next;
    }
    if (q != front) whole = true;   // the older part was never met: all was walked
    if (!whole) {
        // Each older buddy leaves the list where the walk would have met it:
        // after the last fresh block kept, or after the nearest recorded
        // block still there.
        Slots &r = g_record[k];
        Hdr **f = g_found.v;
        SortBySlot(f, found);
        for (unsigned long i = 0; i < found; ++i) {
            Hdr *b = f[i];
            unsigned long s = _HeapPassSlot(b);
            Hdr *p = pred;
            for (unsigned long j = s + 1; j < _HeapPassCount[k]; ++j)
                if (r.v[j]) { p = r.v[j]; break; }
            Unlink(p, (Hdr *)b->size_or_next, k, hooks);
            r.v[s] = nullptr;
            ++g_holes[k];
            if (!Merge(b, k, release, hooks)) return -1;
        }
    } else {
        ForgetList(k);
    }
    if (!Record(k, kept)) ForgetList(k);
    return 0;
}

} // namespace

extern "C" {

int _HeapCoalesceEx(int release, const _HeapHooks *hooks) {
    _HeapFreedSincePass = 0;
    if (!hooks && _HeapDebug) hooks = _HeapDebug->pass;
    if (hooks && hooks->check) hooks->check(hooks->ctx);
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
        if (PassList(k, release, hooks) < 0) {
            _HeapPassForget();
            return -1;
        }
    }
    return 0;
}

int _HeapCoalesce(int release) { return _HeapCoalesceEx(release, nullptr); }

void _HeapPassForget(void) {
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) ForgetList(k);
}

namespace {

// The head of the smallest non-empty list from k up, halved down to k.
Hdr *TakeFromLists(unsigned k, const _HeapHooks *hooks) {
    for (unsigned j = k; j < HEAP_ORDERS; ++j) {
        if (Hdr *h = _HeapPop(j)) return j > k ? _HeapSplitEx(k, j, h, hooks) : h;
    }
    return nullptr;
}

} // namespace

// The host refused memory: the wholly free roots go back to it, as
// _heapmin gives them back, and the caller asks once more.  Without this a
// program that has freed its blocks of up to 1 MB could not get memory the
// host would give it, since nothing else returns those roots.
static void GiveBackRoots(const _HeapHooks *hooks) { _HeapCoalesceEx(1, hooks); }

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
    if (HostAllocMem(&p, _HeapBlockSize(r), HOST_PAG_DEFAULT)) {
        // The merging may also have made a block that serves the request.
        GiveBackRoots(hooks);
        if (Hdr *h = TakeFromLists(k, hooks)) return h;
        if (HostAllocMem(&p, _HeapBlockSize(r), HOST_PAG_DEFAULT)) return nullptr;
    }
    Hdr *root = (Hdr *)p;
    root->order = (unsigned char)r;
    if (hooks && hooks->stamp) hooks->stamp(root, r, hooks->ctx);
    return r > k ? _HeapSplitEx(k, r, root, hooks) : root;
}

namespace {

Hdr *DirectBlock(unsigned long total) {
    void *p;
    if (HostAllocMem(&p, total, HOST_PAG_DEFAULT)) {
        GiveBackRoots(nullptr);
        if (HostAllocMem(&p, total, HOST_PAG_DEFAULT)) return nullptr;
    }
    return (Hdr *)p;
}

#define HEAP_INLINE inline __attribute__((always_inline))

HEAP_INLINE void *Alloc(size_t size) {
    if (size - 1 >= HEAP_MAX_REQUEST) return nullptr;   // 0, or 0xFFFFFFF0 and up
    unsigned long total = size + 16;
    unsigned k = _HeapOrder(total);
    Hdr *h;
    if (size > HEAP_MAX_POOL || !(h = _HeapPop(k))) {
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
    _HeapPush(h, k);
    _HeapFreedSincePass = 1;
}

// Blocks aligned beyond 16 bytes (aligned_alloc, posix_memalign) lie inside
// an ordinary block of size + align bytes.  In front of the aligned address
// a header of the usual layout carries ALIGNED_MARK, the size asked for, and
// in file_name the address of the enclosing block.  Its address is 16 past a
// multiple of 32, where no heap header can lie, so the two never mix.
//
// Telling such a block from a stray pointer must not read a page the
// pointer does not lie in: below a page-aligned address the header is on the
// page before, which may not be there.  Page-aligned blocks are therefore
// kept on a list (linked through the word in front of their header) and
// found there, never by reading in front of an unknown pointer.
Hdr *g_page_aligned;

inline Hdr *&NextPageAligned(Hdr *h) { return *((Hdr **)h - 1); }

Hdr *AlignedHeader(const void *p) {
    unsigned long a = (unsigned long)p - 16;
    if ((a & 31) != 16 || a < 4096) return nullptr;
    Hdr *h = (Hdr *)a;
    if (((unsigned long)p & 4095) == 0) {
        Hdr *q = g_page_aligned;
        while (q && q != h) q = NextPageAligned(q);
        return q;
    }
    if (h->mark != ALIGNED_MARK) return nullptr;
    Hdr *outer = _HeapLiveHeader(h->file_name, HEAP_MARK);
    if (!outer || (char *)h < (char *)(outer + 1)
        || (char *)p + h->size_or_next > (char *)(outer + 1) + outer->size_or_next)
        return nullptr;
    return h;
}

void *AlignedAlloc(size_t align, size_t size) {
    if (align <= 16) return Alloc(size);
    // room for the header, and for the list link of a page-aligned block
    const size_t lead = align >= 4096 ? 32 : 16;
    size_t total;
    if (size == 0 || __builtin_add_overflow(size, align + lead - 16, &total)) return nullptr;
    char *outer = (char *)Alloc(total);
    if (!outer) return nullptr;
    char *p = (char *)(((unsigned long)outer + lead + align - 1) & ~(unsigned long)(align - 1));
    Hdr *h = _HeapHeaderOf(p);
    h->size_or_next = size;
    h->file_name = outer;
    h->line_low = 0;
    h->line_high = 0;
    h->half_bits = 0;
    h->order = 0;
    h->state = 0;
    h->mark = ALIGNED_MARK;
    if (lead == 32) {
        NextPageAligned(h) = g_page_aligned;
        g_page_aligned = h;
    }
    return p;
}

void ForgetAligned(Hdr *h) {
    h->mark = 0;
    if (((unsigned long)(h + 1) & 4095) != 0) return;
    for (Hdr **q = &g_page_aligned; *q; q = &NextPageAligned(*q)) {
        if (*q == h) {
            *q = NextPageAligned(h);
            return;
        }
    }
}

void FreeBlockSlow(void *p);

HEAP_INLINE void FreeBlock(void *p) {
    if (Hdr *h = _HeapLiveHeader(p, HEAP_MARK)) {
        if (__builtin_expect(h->file_name != nullptr, 0) && _HeapDebug) _HeapDebug->release(h);
        else Release(h);
    } else if (p) {
        FreeBlockSlow(p);
    }
}

// A pointer without the heap's mark: an aligned block gives back the block
// around it; anything else is ignored.
__attribute__((noinline)) void FreeBlockSlow(void *p) {
    if (Hdr *a = AlignedHeader(p)) {
        ForgetAligned(a);
        FreeBlock((void *)a->file_name);
    }
}

void *Resize(void *p, size_t n) {
    if (!p) return Alloc(n);
    if (n == 0) {
        FreeBlock(p);
        return nullptr;
    }
    Hdr *h = _HeapLiveHeader(p, HEAP_MARK);
    if (!h) {
        // An aligned block moves into an ordinary one.
        Hdr *a = AlignedHeader(p);
        if (!a) return nullptr;
        void *q = Alloc(n);
        if (!q) return nullptr;
        memcpy(q, p, a->size_or_next < n ? a->size_or_next : n);
        FreeBlock(p);
        return q;
    }
    if (h->file_name && _HeapDebug) return _HeapDebug->resize(h, n);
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
    // moves whatever its new size.  A direct block that stays direct moves
    // by having its pages mapped at a new address, at a cost that does not
    // grow with its size; what it holds past the old size reads as zero.
    if (k >= HEAP_DIRECT && n > HEAP_MAX_POOL) {
        if (n - 1 >= HEAP_MAX_REQUEST) return nullptr;
        void *base = h;
        if (HostMoveMem(&base, n + 16)) {
            GiveBackRoots(nullptr);
            if (HostMoveMem(&base, n + 16)) return nullptr;
        }
        h = (Hdr *)base;
        // The old block's last page may hold bytes past its size (left by
        // an earlier shrink); a copy would not have carried them.
        if (n > old) {
            unsigned long end = ((old + 16 + 4095) & ~4095ul) - 16;
            memset((char *)(h + 1) + old, 0, (end < n ? end : n) - old);
        }
        h->size_or_next = n;
        h->order = (unsigned char)_HeapOrder(n + 16);
        return h + 1;
    }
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

// align a power of two; null and EINVAL for any other, null and ENOMEM when
// the heap refuses.  A size of 0 gives null, as malloc does.
void *aligned_alloc(size_t align, size_t size) {
    _CRITLIB_GUARD();
    if (align == 0 || (align & (align - 1))) {
        errno = EINVAL;
        return nullptr;
    }
    void *p = AlignedAlloc(align, size);
    if (!p && size) errno = ENOMEM;
    return p;
}

// align a power of two and a multiple of sizeof(void *), else EINVAL; ENOMEM
// with *out unchanged when the heap refuses; a size of 0 stores null.
int posix_memalign(void **out, size_t align, size_t size) {
    _CRITLIB_GUARD();
    if (align < sizeof(void *) || (align & (align - 1))) return EINVAL;
    if (size == 0) {
        *out = nullptr;
        return 0;
    }
    void *p = AlignedAlloc(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}

int _heapmin(void) {
    _CRITLIB_GUARD();
    return _HeapCoalesce(1);
}

size_t _msize(void *p) {
    if (!p) return 0;
    Hdr *h = _HeapLiveHeader(p, HEAP_MARK);
    if (!h) h = _HeapLiveHeader(p, TILED_MARK);
    if (!h) h = AlignedHeader(p);
    return h ? h->size_or_next : 0;
}

} // extern "C"
