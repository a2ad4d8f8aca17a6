// What the heap's tests share: the heap called through pointers, an empty
// heap for the length of a test, and a seeded generator.
#ifndef VXRT_TESTS_MEMORY_HEAP_FIXTURE_H
#define VXRT_TESTS_MEMORY_HEAP_FIXTURE_H

#include "memory/heap.h"
#include <malloc.h>

namespace heapt {

// The heap is called through pointers: the compiler's built-in view of the
// allocation functions (fresh objects with fixed bounds) must not apply to a
// test that reads headers and hands the heap freed and foreign pointers.
inline void *(*volatile Malloc)(size_t) = malloc;
inline void (*volatile Free)(void *) = free;
inline void *(*volatile Calloc)(size_t, size_t) = calloc;
inline void *(*volatile Realloc)(void *, size_t) = realloc;
inline int (*volatile HeapMin)(void) = _heapmin;

// Runs a test on an empty heap: the lists start empty and the blocks the
// library already holds are left out of sight until the test ends.  The
// lists change behind the heap's back, so the pass is told.
struct FreshHeap {
    _HeapBlockHeader *saved[HEAP_ORDERS];
    int saved_flag;
    FreshHeap() {
        for (int k = 0; k < HEAP_ORDERS; ++k) { saved[k] = _HeapFreeList[k]; _HeapFreeList[k] = nullptr; }
        saved_flag = _HeapFreedSincePass;
        _HeapFreedSincePass = 0;
        _HeapPassForget();
    }
    ~FreshHeap() {
        for (int k = 0; k < HEAP_ORDERS; ++k) _HeapFreeList[k] = saved[k];
        _HeapFreedSincePass = saved_flag;
        _HeapPassForget();
    }
};

// xorshift32
inline unsigned g_rng;
inline unsigned Rand() {
    g_rng ^= g_rng << 13;
    g_rng ^= g_rng >> 17;
    g_rng ^= g_rng << 5;
    return g_rng;
}

} // namespace heapt

#endif
