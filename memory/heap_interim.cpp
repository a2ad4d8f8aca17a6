// Interim allocator until the buddy heap lands: whole host blocks per request.
#include <stdlib.h>
#include "host/host.h"

extern "C" {
void *malloc(size_t n) {
    void *p;
    // The limit keeps n + 16 from wrapping; the extra 16 bytes hold the size that _msize reads
    // back.
    if (n > 0xFFFF0000u || HostAllocMem(&p, n + 16, HOST_PAG_DEFAULT)) return nullptr;
    *(size_t *)p = n;
    return (char *)p + 16;
}
void free(void *p) { if (p) HostFreeMem((char *)p - 16); }
// Nothing is cleared here, so the zeros must come from the fresh host block.
void *calloc(size_t n, size_t s) { return (s && n > 0xFFFFFFFFu / s) ? nullptr : malloc(n * s); }
size_t _msize(void *p) { return *(size_t *)((char *)p - 16); }
// A non-null p moves even when shrinking; if malloc fails, the old block stays intact.
void *realloc(void *p, size_t n) {
    if (!p) return malloc(n);
    void *q = malloc(n);
    if (!q) return nullptr;
    size_t o = _msize(p);
    for (size_t i = 0; i < o && i < n; ++i) ((char *)q)[i] = ((char *)p)[i];
    free(p);
    return q;
}
int _heapmin(void) { return 0; }
}
