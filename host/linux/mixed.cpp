// 16:16 and flat addresses.  There is no 16-bit code on Linux, so selectors
// are only names: the selector of an address is the number of its 64 KB
// tile, the offset its place in the tile.  The mapping covers the whole flat
// space with one selector per tile (no table to fill up), both directions
// are exact inverses, and null is 0:0.  Packed as selector:offset, the pair
// has the same bits as the flat address.
#include "host/linux/hostimpl.h"

extern "C" {

unsigned long HostFlatToSel(const void *flat) {
    unsigned long a = (unsigned long)flat;
    unsigned long selector = a >> 16, offset = a & 0xFFFF;
    return selector << 16 | offset;
}

void *HostSelToFlat(unsigned long far16) {
    unsigned long selector = far16 >> 16, offset = far16 & 0xFFFF;
    return (void *)(selector * 0x10000 + offset);
}

} // extern "C"
