// A page followed by an inaccessible one, for tests of functions that must
// never read past the end of their input: text placed so that its last byte
// (its NUL) is the last accessible byte.  Built on the host's memory calls.
#ifndef VXRT_TEST_GUARD_H
#define VXRT_TEST_GUARD_H

#include "host/host.h"

namespace vxh {

struct GuardPage {
    char *base = nullptr;
    GuardPage() {
        void *p;
        if (HostAllocMem(&p, 8192, HOST_PAG_DEFAULT) == 0) {
            base = (char *)p;
            if (HostSetMem(base + 4096, 4096, HOST_PAG_DECOMMIT)) {
                HostFreeMem(base);
                base = nullptr;
            }
        }
    }
    ~GuardPage() { if (base) HostFreeMem(base); }
    GuardPage(const GuardPage &) = delete;
    GuardPage &operator=(const GuardPage &) = delete;

    bool ok() const { return base != nullptr; }
    // The first inaccessible byte.
    char *End() const { return base + 4096; }
    // n bytes ending at the page end (the caller's NUL included in n).
    char *Place(const void *bytes, unsigned long n) const {
        char *d = End() - n;
        for (unsigned long i = 0; i < n; ++i) d[i] = ((const char *)bytes)[i];
        return d;
    }
    // A C string whose NUL is the last accessible byte.
    char *PlaceString(const char *s) const {
        unsigned long n = 0;
        while (s[n]) ++n;
        return Place(s, n + 1);
    }
};

} // namespace vxh

#endif
