// Host memory on Linux: whole pages from mmap.  A reservation is PROT_NONE and
// committing is mprotect.  munmap needs the length, so every block the host
// hands out is recorded (base -> size) in a small open-addressing table that
// itself lives in mmap'd pages.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

struct Entry { unsigned long base; unsigned long size; };   // base 0 = empty, 1 = deleted

Entry        *g_table;
unsigned long g_cap;       // slots, a power of two
unsigned long g_used;      // live + deleted slots

const unsigned long kPage = 4096;

unsigned long RoundPages(unsigned long n) { return (n + kPage - 1) & ~(kPage - 1); }

void *RawMap(unsigned long len, long prot) {
    void *p = lx::mmap(nullptr, len, prot, lx::MAP_PRIVATE | lx::MAP_ANONYMOUS, -1, 0);
    return lx::failed((long)p) ? nullptr : p;
}

unsigned long Slot(unsigned long base) { return ((base >> 12) * 2654435761u) & (g_cap - 1); }

bool Grow() {
    unsigned long ncap = g_cap ? g_cap * 2 : 512;
    Entry *nt = (Entry *)RawMap(ncap * sizeof(Entry), lx::PROT_READ | lx::PROT_WRITE);
    if (!nt) return false;
    Entry *old = g_table; unsigned long ocap = g_cap;
    g_table = nt; g_cap = ncap; g_used = 0;
    for (unsigned long i = 0; i < ocap; ++i) {
        if (old[i].base > 1) {
            unsigned long s = Slot(old[i].base);
            while (g_table[s].base) s = (s + 1) & (g_cap - 1);
            g_table[s] = old[i];
            ++g_used;
        }
    }
    if (old) lx::munmap(old, ocap * sizeof(Entry));
    return true;
}

bool Record(unsigned long base, unsigned long size) {
    if ((g_used + 1) * 4 > g_cap * 3 && !Grow()) return false;
    unsigned long s = Slot(base);
    while (g_table[s].base > 1) s = (s + 1) & (g_cap - 1);
    if (g_table[s].base == 0) ++g_used;
    g_table[s].base = base; g_table[s].size = size;
    return true;
}

Entry *Find(unsigned long base) {
    if (!g_cap) return nullptr;
    unsigned long s = Slot(base);
    while (g_table[s].base) {
        if (g_table[s].base == base) return &g_table[s];
        s = (s + 1) & (g_cap - 1);
    }
    return nullptr;
}

long Prot(unsigned long flags) {
    long p = 0;
    if (flags & HOST_PAG_READ) p |= lx::PROT_READ;
    if (flags & HOST_PAG_WRITE) p |= lx::PROT_READ | lx::PROT_WRITE;
    if (flags & HOST_PAG_EXECUTE) p |= lx::PROT_READ | lx::PROT_EXEC;
    return p;
}

} // namespace

extern "C" {

APIRET HostAllocMem(void **base, unsigned long size, unsigned long flags) {
    if (!base || size == 0) return HOSTERR_INVALID_PARAMETER;
    if (size > 0xFFFFF000ul) return HOSTERR_NOT_ENOUGH_MEMORY;
    unsigned long len = RoundPages(size);
    long prot = (flags & HOST_PAG_COMMIT) ? Prot(flags) : (long)lx::PROT_NONE;
    char *p;
    if (flags & HOST_OBJ_TILE) {
        // Over-map by 64 KB and trim to a 64 KB boundary.
        const unsigned long kTile = 65536;
        if (len > 0xFFFFFFFFul - kTile) return HOSTERR_NOT_ENOUGH_MEMORY;
        char *raw = (char *)RawMap(len + kTile, prot);
        if (!raw) return HOSTERR_NOT_ENOUGH_MEMORY;
        unsigned long a = ((unsigned long)raw + kTile - 1) & ~(kTile - 1);
        if (a > (unsigned long)raw) lx::munmap(raw, a - (unsigned long)raw);
        unsigned long end = (unsigned long)raw + len + kTile;
        if (end > a + len) lx::munmap((void *)(a + len), end - (a + len));
        p = (char *)a;
    } else {
        p = (char *)RawMap(len, prot);
        if (!p) return HOSTERR_NOT_ENOUGH_MEMORY;
    }
    if (!Record((unsigned long)p, len)) { lx::munmap(p, len); return HOSTERR_NOT_ENOUGH_MEMORY; }
    *base = p;
    return 0;
}

APIRET HostSetMem(void *base, unsigned long size, unsigned long flags) {
    unsigned long b = (unsigned long)base & ~(kPage - 1);
    unsigned long len = RoundPages((unsigned long)base + size - b);
    long r;
    if (flags & HOST_PAG_DECOMMIT) {
        // Fresh anonymous pages in place: the contents are gone and read as zero.
        void *p = lx::mmap((void *)b, len, lx::PROT_NONE,
                           lx::MAP_PRIVATE | lx::MAP_ANONYMOUS | lx::MAP_FIXED, -1, 0);
        r = lx::failed((long)p) ? (long)p : 0;
    } else {
        r = lx::mprotect((void *)b, len, Prot(flags));
    }
    return lx::failed(r) ? HOSTERR_INVALID_PARAMETER : 0;
}

APIRET HostMoveMem(void **base, unsigned long size) {
    if (!base || size == 0) return HOSTERR_INVALID_PARAMETER;
    Entry *e = Find((unsigned long)*base);
    if (!e) return HOSTERR_INVALID_PARAMETER;
    if (size > 0xFFFFF000ul) return HOSTERR_NOT_ENOUGH_MEMORY;
    // The table must take the new address before anything moves.
    if ((g_used + 1) * 4 > g_cap * 3) {
        if (!Grow()) return HOSTERR_NOT_ENOUGH_MEMORY;
        e = Find((unsigned long)*base);
    }
    unsigned long len = RoundPages(size);
    // A place of the new size away from the block (chosen while the block
    // is still mapped), over which the kernel moves the block's page
    // mappings.  The place asked for first starts on a 2 MB boundary below
    // the block: between such places the kernel moves whole page tables, not
    // one entry per page.  If anything is mapped there, any place will do.
    const unsigned long kTable = 2ul << 20;
    void *to = nullptr;
    unsigned long at = ((unsigned long)*base - len) & ~(kTable - 1);
    if (len >= kTable / 2 && at >= kTable && at < (unsigned long)*base) {
        void *p = lx::mmap((void *)at, len, lx::PROT_NONE,
                           lx::MAP_PRIVATE | lx::MAP_ANONYMOUS | lx::MAP_FIXED_NOREPLACE, -1, 0);
        if (!lx::failed((long)p)) to = p;
    }
    if (!to) to = RawMap(len, lx::PROT_NONE);
    if (!to) return HOSTERR_NOT_ENOUGH_MEMORY;
    void *p = lx::mremap(*base, e->size, len, lx::MREMAP_MAYMOVE | lx::MREMAP_FIXED, to);
    if (lx::failed((long)p)) {
        lx::munmap(to, len);
        return HOSTERR_NOT_ENOUGH_MEMORY;
    }
    e->base = 1;   // deleted
    e->size = 0;
    Record((unsigned long)p, len);   // cannot fail: room was made above
    *base = p;
    return 0;
}

APIRET HostFreeMem(void *base) {
    Entry *e = Find((unsigned long)base);
    if (!e) return HOSTERR_INVALID_PARAMETER;
    lx::munmap(base, e->size);
    e->base = 1;   // deleted
    e->size = 0;
    return 0;
}

} // extern "C"
