// The buddy heap: the block header shared by the heap, the debug heap and the
// tiled heap, the free lists, and the buddy operations the debug heap reuses.
#ifndef VXRT_MEMORY_HEAP_H
#define VXRT_MEMORY_HEAP_H

#include <stddef.h>

// The 16 bytes in front of every heap block; the caller's address is the
// header's address + 16.
struct _HeapBlockHeader {
    unsigned long  size_or_next;   // in use: the size asked for; free: next block of the list
    const char    *file_name;      // debug heap: the caller's source file; else 0
    unsigned short line_low;       // debug heap: line bits 0-15
    unsigned char  line_high;      // debug heap: line bits 16-23
    unsigned char  half_bits;      // bit j set: lower half of its pair at order j + 7
    unsigned char  order;          // 0-15 pool block of 2^(order+5) bytes; 16+ direct block
    unsigned char  state;          // HS_...
    unsigned short mark;           // HEAP_MARK / TILED_MARK in use, 0 when free
};

static_assert(sizeof(_HeapBlockHeader) == 16, "heap header size");
static_assert(__builtin_offsetof(_HeapBlockHeader, size_or_next) == 0, "size_or_next");
static_assert(__builtin_offsetof(_HeapBlockHeader, file_name) == 4, "file_name");
static_assert(__builtin_offsetof(_HeapBlockHeader, line_low) == 8, "line_low");
static_assert(__builtin_offsetof(_HeapBlockHeader, line_high) == 10, "line_high");
static_assert(__builtin_offsetof(_HeapBlockHeader, half_bits) == 11, "half_bits");
static_assert(__builtin_offsetof(_HeapBlockHeader, order) == 12, "order");
static_assert(__builtin_offsetof(_HeapBlockHeader, state) == 13, "state");
static_assert(__builtin_offsetof(_HeapBlockHeader, mark) == 14, "mark");

enum {
    HEAP_MARK        = 0xA5D5,   // heap and debug-heap block in use
    TILED_MARK       = 0xFDDF,   // tiled-heap block in use
    ALIGNED_MARK     = 0xA5D7,   // the header in front of an aligned_alloc block
    HEAP_ORDERS      = 16,       // pool orders 0-15: 32 bytes to 1 MB
    HEAP_DIRECT      = 16,       // order of the smallest direct block
    HEAP_ROOT_ORDER  = 11,       // the 64 KB root carved for small requests

    HS_DEPTH    = 0x1F,   // halvings between the block and its root; 0 = root
    HS_OLDDATA  = 0x20,   // the block has held data (not fresh host memory)
    HS_DETACHED = 0x40    // off every list, waiting for its buddy (inside a pass)
};

constexpr unsigned long HEAP_MAX_REQUEST = 0xFFFFFFEFul;   // largest size malloc accepts
constexpr unsigned long HEAP_MAX_POOL = 0xFFFF0ul;          // largest size served from the pool

inline _HeapBlockHeader *_HeapHeaderOf(void *user) {
    return (_HeapBlockHeader *)((char *)user - 16);
}
inline void *_HeapUserOf(_HeapBlockHeader *h) { return (char *)h + 16; }
inline unsigned long _HeapBlockSize(unsigned order) { return 32ul << order; }

// Order of a request of total bytes (header included): ceil(log2(total)) - 5,
// and 0 for every total up to 32.  total is at least 17.
inline unsigned _HeapOrder(unsigned long total) {
    unsigned k = 31 - __builtin_clz(total) - 4;
    return k - ((total & (total - 1)) == 0);
}

// Additions the debug heap makes to splitting and coalescing: stamp is called
// for every free block a split or a merge has just pushed on a list, relink
// for a block whose link a pass has just changed by unlinking its successor,
// check at the start of every pass.  Any of them may be null.
struct _HeapHooks {
    void (*stamp)(_HeapBlockHeader *h, unsigned order, void *ctx);
    void (*relink)(_HeapBlockHeader *h, unsigned order, void *ctx);
    void (*check)(void *ctx);
    void *ctx;
};

// What the heap's own calls do about debug-heap blocks, set by the debug
// heap before it makes its first block (null before that): free and
// realloc hand a live block that names a source file to it, and passes run
// without hooks of their own use its pass hooks, which keep the debug heap's
// copies of free-list links right.
struct _HeapDebugOps {
    const _HeapHooks *pass;
    void (*release)(_HeapBlockHeader *h);
    void *(*resize)(_HeapBlockHeader *h, size_t n);
};

extern "C" {
extern _HeapBlockHeader *_HeapFreeList[HEAP_ORDERS];
extern const _HeapDebugOps *_HeapDebug;
extern int _HeapFreedSincePass;

// What the last pass left on each list, for the next pass (see
// _HeapCoalesceEx): the block then at the front that is still there (null
// when none is), and the count of slots in the pass's record of that list.
// Every block pushed since lies in front of it.
extern _HeapBlockHeader *_HeapPassFront[HEAP_ORDERS];
extern unsigned long _HeapPassCount[HEAP_ORDERS];

int _ilog2(int x);

// Halves block (order b) down to order a; the upper halves go on the lists.
_HeapBlockHeader *_HeapSplit(unsigned a, unsigned b, _HeapBlockHeader *block);
// Merges free pairs; with release, gives wholly free roots back to the host.
// 0, or -1 when the heap is found damaged.
int _HeapCoalesce(int release);
_HeapBlockHeader *_HeapBuddy(_HeapBlockHeader *h, unsigned order);
_HeapBlockHeader *_HeapPairBase(_HeapBlockHeader *h, unsigned order);

_HeapBlockHeader *_HeapSplitEx(unsigned a, unsigned b, _HeapBlockHeader *block,
                               const _HeapHooks *hooks);
// The pass.  Without release it visits only what changed since the last
// pass (the blocks pushed since, and the buddies they free), with the result
// of a walk over every list: the same merges in the same order, the same
// lists.  With release it walks everything.  Lists changed behind the heap's
// back (other than by _HeapPush and _HeapPop) are still merged right as long
// as _HeapPassForget is called after the change.
int _HeapCoalesceEx(int release, const _HeapHooks *hooks);
void _HeapPassForget(void);

// A pool block of order k: from list k, by splitting a larger free block,
// after a pass, or from a new root (stamped before it is split).  The header's
// mark, size and debug fields are the caller's to fill.  Null when the host
// refuses memory even after wholly free roots have been given back.
_HeapBlockHeader *_HeapTake(unsigned k, const _HeapHooks *hooks);

// The heap's own allocation and release, without the library guard (the
// exported functions add it): malloc and free.
void *_HeapAlloc(size_t size);
void _HeapRelease(_HeapBlockHeader *h);
}

// The word of a free block where the pass keeps its slot in the record of
// the block's list: header + 20, clear of the debug heap's marks in a free
// block (header + 16 and the last two words).  Cleared when the block is
// handed out, so fresh memory still reads as zero.
inline unsigned long &_HeapPassSlot(_HeapBlockHeader *h) { return ((unsigned long *)h)[5]; }

// The only ways on and off a free list outside a pass: the front, LIFO.
inline void _HeapPush(_HeapBlockHeader *h, unsigned k) {
    h->size_or_next = (unsigned long)_HeapFreeList[k];
    _HeapFreeList[k] = h;
}

inline _HeapBlockHeader *_HeapPop(unsigned k) {
    _HeapBlockHeader *h = _HeapFreeList[k];
    if (h) {
        _HeapBlockHeader *next = (_HeapBlockHeader *)h->size_or_next;
        _HeapFreeList[k] = next;
        if (h == _HeapPassFront[k]) {
            // The last pass's part of the list now begins at next.
            _HeapPassFront[k] = next;
            _HeapPassCount[k] = _HeapPassSlot(h);
            _HeapPassSlot(h) = 0;
        }
    }
    return h;
}

// The header of a block carrying mark, or null.  Every block has its header
// on a 32-byte boundary (its own size up to 4 KB, a page boundary above), so
// other addresses are refused before anything is read, and the header then
// lies in the page of the caller's address.  Null and the first page are
// refused, and so is a heap header whose state has bits no live block
// carries.
inline _HeapBlockHeader *_HeapLiveHeader(const void *user, unsigned short mark) {
    unsigned long a = (unsigned long)user - 16;
    if ((a & 31) || a < 4096) return nullptr;
    _HeapBlockHeader *h = (_HeapBlockHeader *)a;
    if (h->mark != mark) return nullptr;
    unsigned k = h->order < 7 ? h->order : 7;
    if (a & ((32ul << k) - 1)) return nullptr;
    if (mark == HEAP_MARK && (h->state & (0x80 | HS_DETACHED | 0x10))) return nullptr;
    return h;
}

#endif
