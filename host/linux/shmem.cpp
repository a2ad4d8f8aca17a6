// Named shared memory.  A name is known only inside this process: the
// registry maps names (compared without regard to case) to blocks of private
// host pages, so no other process or user can open them and nothing is left
// behind in the file system.  A forked child keeps its own copy.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

struct Named { void *base; char name[264]; };
Named g_named[16];

Named *Lookup(const char *name) {
    for (Named &n : g_named) if (n.base && SameNameFold(n.name, name)) return &n;
    return nullptr;
}

} // namespace

extern "C" {

APIRET HostAllocSharedMem(void **base, const char *name, unsigned long size, unsigned long flags) {
    if (!base || !name || size == 0) return HOSTERR_INVALID_PARAMETER;
    if (Len(name) >= sizeof g_named[0].name) return HOSTERR_INVALID_NAME;
    if (Lookup(name)) return HOSTERR_ALREADY_EXISTS;
    Named *slot = nullptr;
    for (Named &n : g_named) if (!n.base) { slot = &n; break; }
    if (!slot) return HOSTERR_NOT_ENOUGH_MEMORY;
    void *mem;
    APIRET rc = HostAllocMem(&mem, size, flags);
    if (rc) return rc;
    Copy(slot->name, name, Len(name) + 1);
    slot->base = mem;
    *base = mem;
    return 0;
}

APIRET HostGetNamedSharedMem(void **base, const char *name, unsigned long) {
    if (!base || !name) return HOSTERR_INVALID_PARAMETER;
    Named *n = Lookup(name);
    if (!n) return HOSTERR_FILE_NOT_FOUND;
    *base = n->base;
    return 0;
}

APIRET HostFreeSharedMem(void *base) {
    for (Named &n : g_named) {
        if (n.base == base) {
            n.base = nullptr;
            return HostFreeMem(base);
        }
    }
    return HOSTERR_INVALID_PARAMETER;
}

} // extern "C"
