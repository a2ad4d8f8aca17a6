// Storage of thrown objects: each one follows the runtime's header in one
// heap block.  When the heap is exhausted a small reserve serves, so that an
// exception about storage can still be thrown.
#include "cxxrt/itanium.h"
#include "cxxrt/handlers.h"
#include <stdlib.h>
#include <string.h>

namespace {

const unsigned kAlign = 16;
const unsigned kReserveSlots = 8;
// Each slot holds an object of up to 448 bytes with its header.
const unsigned kReserveSlotSize = 448 + sizeof(_VxException);

alignas(kAlign) unsigned char g_reserve[kReserveSlots][kReserveSlotSize];
bool g_reserve_used[kReserveSlots];

// How far the header lies past the start of its block, in the byte before
// the header (at most kAlign - 1, the block being at least 1-aligned; 0 when
// the heap already gives 16-byte alignment).
unsigned char &Shift(_VxException *h) { return ((unsigned char *)h)[-1]; }

} // namespace

extern "C" void *__cxa_allocate_exception(unsigned int size) noexcept {
    unsigned int total = size + sizeof(_VxException);
    _VxException *h = nullptr;
    if (total >= size && total + kAlign >= total) {
        if (unsigned char *raw = (unsigned char *)malloc(total + kAlign)) {
            unsigned shift = kAlign - ((unsigned long)raw & (kAlign - 1));   // 1..16
            h = (_VxException *)(raw + shift);
            Shift(h) = (unsigned char)shift;
        }
    }
    if (!h) {
        for (unsigned i = 0; i < kReserveSlots && !h; ++i) {
            if (!g_reserve_used[i] && total <= kReserveSlotSize) {
                g_reserve_used[i] = true;
                h = (_VxException *)g_reserve[i];
            }
        }
        if (!h) terminate();
    }
    memset(h, 0, sizeof(_VxException));
    return h + 1;
}

extern "C" void __cxa_free_exception(void *object) noexcept {
    _VxException *h = _VxHeaderOfObject(object);
    unsigned char *p = (unsigned char *)h;
    if (p >= &g_reserve[0][0] && p < &g_reserve[0][0] + sizeof g_reserve) {
        g_reserve_used[(p - &g_reserve[0][0]) / kReserveSlotSize] = false;
        return;
    }
    free(p - Shift(h));
}
