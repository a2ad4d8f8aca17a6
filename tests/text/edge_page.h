// Two pages whose second is decommitted: strings placed so that their
// terminator is the last accessible byte show reads past the terminator's
// page as faults.
#ifndef VXRT_TESTS_TEXT_EDGE_PAGE_H
#define VXRT_TESTS_TEXT_EDGE_PAGE_H

#include "host/host.h"

struct EdgePageBase {
    char *base = nullptr;
    EdgePageBase() {
        void *p;
        if (HostAllocMem(&p, 8192, HOST_PAG_DEFAULT) == 0) {
            base = (char *)p;
            if (HostSetMem(base + 4096, 4096, HOST_PAG_DECOMMIT)) base = nullptr;
        }
    }
    ~EdgePageBase() { if (base) HostFreeMem(base); }
    EdgePageBase(const EdgePageBase &) = delete;
    EdgePageBase &operator=(const EdgePageBase &) = delete;
    char *End() { return base + 4096; }
};

#endif
