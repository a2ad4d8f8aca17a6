// Direct blocks (above 1 MB) and the host: moving a block by remapping its
// pages, and what the heap does when the host refuses memory.
#include "tests/harness/harness.h"
#include "tests/memory/heap_fixture.h"
#include "host/host.h"
#include "host/linux/sys.h"

namespace {

using namespace heapt;

typedef _HeapBlockHeader Hdr;

unsigned char Pattern(unsigned long i) { return (unsigned char)(i * 131u + (i >> 12)); }

// Every page of [p, p + n) holds the pattern in its first byte and at
// offset 1000 (fewer checks than bytes, enough to see a page out of place).
void Paint(unsigned char *p, unsigned long n) {
    for (unsigned long i = 0; i < n; i += 4096) {
        p[i] = Pattern(i);
        if (i + 1000 < n) p[i + 1000] = Pattern(i + 1000);
    }
    p[n - 1] = Pattern(n - 1);
}

unsigned long Unpainted(const unsigned char *p, unsigned long n, unsigned long limit) {
    unsigned long bad = 0;
    for (unsigned long i = 0; i < n; i += 4096) {
        bad += p[i] != Pattern(i);
        if (i + 1000 < n) bad += p[i + 1000] != Pattern(i + 1000);
    }
    if (n == limit) bad += p[n - 1] != Pattern(n - 1);
    return bad;
}

TEST(host_moves_a_block_by_its_pages) {
    unsigned char *p;
    const unsigned long n = 3ul << 20;
    EXPECT_EQ(HostAllocMem((void **)&p, n, HOST_PAG_DEFAULT), 0ul);
    Paint(p, n);
    // Growing: a new address, the same contents, zeros after them.
    void *q = p;
    EXPECT_EQ(HostMoveMem(&q, n + 5000), 0ul);
    unsigned char *g = (unsigned char *)q;
    EXPECT_TRUE(g != p);
    EXPECT_EQ(Unpainted(g, n, n), 0ul);
    unsigned long nonzero = 0;
    for (unsigned long i = n; i < n + 5000; ++i) nonzero += g[i] != 0;
    EXPECT_EQ(nonzero, 0ul);
    // Shrinking moves too and keeps what fits; the same size moves as well.
    q = g;
    EXPECT_EQ(HostMoveMem(&q, 1ul << 20), 0ul);
    EXPECT_TRUE(q != g);
    EXPECT_EQ(Unpainted((unsigned char *)q, 1ul << 20, n), 0ul);
    void *r = q;
    EXPECT_EQ(HostMoveMem(&r, 1ul << 20), 0ul);
    EXPECT_TRUE(r != q);
    EXPECT_EQ(Unpainted((unsigned char *)r, 1ul << 20, n), 0ul);
    // The old addresses are no longer blocks; the new one is.
    EXPECT_EQ(HostFreeMem(p), (unsigned long)HOSTERR_INVALID_PARAMETER);
    EXPECT_EQ(HostFreeMem(q), (unsigned long)HOSTERR_INVALID_PARAMETER);
    void *bad = (char *)r + 4096;
    EXPECT_EQ(HostMoveMem(&bad, 8192), (unsigned long)HOSTERR_INVALID_PARAMETER);
    EXPECT_EQ(HostMoveMem(&r, 0), (unsigned long)HOSTERR_INVALID_PARAMETER);
    EXPECT_EQ(HostFreeMem(r), 0ul);
}

// A direct block still moves on every realloc, now without copying; what
// it held is kept, and bytes past its old size read as zero (as after a
// copy into fresh memory) even when an earlier shrink left data there.
TEST(realloc_moves_direct_blocks_with_their_contents) {
    unsigned long n = 0x180000;
    unsigned char *p = (unsigned char *)Malloc(n);
    EXPECT_TRUE(p != nullptr);
    if (!p) return;
    Paint(p, n);
    unsigned char *q = (unsigned char *)Realloc(p, n + 100000);
    EXPECT_TRUE(q != p);
    EXPECT_EQ(Unpainted(q, n, n), 0ul);
    EXPECT_EQ(_msize(q), n + 100000);
    EXPECT_EQ((unsigned)_HeapHeaderOf(q)->order, (unsigned)_HeapOrder(n + 100000 + 16));
    EXPECT_EQ((unsigned)_HeapHeaderOf(q)->mark, (unsigned)HEAP_MARK);
    unsigned long nonzero = 0;
    for (unsigned long i = n; i < n + 100000; ++i) nonzero += q[i] != 0;
    EXPECT_EQ(nonzero, 0ul);

    // Shrink to a size in the middle of a page, fill the rest of that page
    // behind the block's back, then grow again.
    unsigned long small = 0x100000 + 123;
    unsigned char *r = (unsigned char *)Realloc(q, small);
    EXPECT_TRUE(r != q);
    EXPECT_EQ(Unpainted(r, small, n), 0ul);
    unsigned long page_end = ((small + 16 + 4095) & ~4095ul) - 16;
    for (unsigned long i = small; i < page_end; ++i) r[i] = 0xEE;
    unsigned char *s = (unsigned char *)Realloc(r, small + 20000);
    EXPECT_TRUE(s != r);
    nonzero = 0;
    for (unsigned long i = small; i < small + 20000; ++i) nonzero += s[i] != 0;
    EXPECT_EQ(nonzero, 0ul);
    EXPECT_EQ(Unpainted(s, small, n), 0ul);

    // Down into the pool: a copy of what fits.
    unsigned char *t = (unsigned char *)Realloc(s, 5000);
    EXPECT_TRUE(t != s);
    EXPECT_TRUE(_HeapHeaderOf(t)->order < HEAP_DIRECT);
    EXPECT_EQ(Unpainted(t, 5000, n), 0ul);
    // Requests beyond the largest leave the block alone.
    unsigned char *u = (unsigned char *)Realloc(t, 0x200000);
    EXPECT_TRUE(u != nullptr);
    EXPECT_TRUE(Realloc(u, 0xFFFFFFF0u) == nullptr);
    EXPECT_TRUE(Realloc(u, 0xFFFFFFEFu) == nullptr);   // the host cannot give 4 GB
    EXPECT_EQ(_msize(u), 0x200000ul);
    EXPECT_EQ(Unpainted(u, 5000, n), 0ul);
    Free(u);
}

// Growing one block from a few bytes to 8 MB in 4 KB steps keeps every byte.
TEST(growing_in_small_steps_keeps_every_byte) {
    unsigned char *p = nullptr;
    unsigned long bad = 0;
    for (unsigned long n = 4096; n <= 8ul << 20; n += 4096) {
        unsigned char *q = (unsigned char *)Realloc(p, n);
        if (!q) { ++bad; break; }
        if (n > 4096) bad += q[n - 4097] != (unsigned char)((n - 4096) >> 12);
        q[n - 1] = (unsigned char)(n >> 12);
        p = q;
    }
    for (unsigned long n = 4096; p && n <= 8ul << 20; n += 4096) bad += p[n - 1] != (unsigned char)(n >> 12);
    EXPECT_EQ(bad, 0ul);
    Free(p);
}

// ---- the host refusing memory ---------------------------------------------------

// Limits the child's address space to its present size plus extra bytes.
void LimitAddressSpace(unsigned long extra) {
    // The present size: the end of the highest mapping below the stack is
    // not known here, so take the sum of what /proc/self/statm reports.
    HFILE f;
    unsigned long action, got = 0;
    char buf[128];
    if (HostOpen("/proc/self/statm", &f, &action, 0, 0, HOST_OPEN_EXISTING_OPEN,
                 HOST_ACCESS_READ | HOST_SHARE_DENYNONE, nullptr))
        HostExit(1, 90);
    HostRead(f, buf, sizeof buf - 1, &got);
    HostClose(f);
    unsigned long pages = 0;
    for (unsigned long i = 0; i < got && buf[i] >= '0' && buf[i] <= '9'; ++i) pages = pages * 10 + buf[i] - '0';
    lx::rlimit32 rl = {pages * 4096 + extra, pages * 4096 + extra};
    if (lx::failed(lx::sys2(lx::NR_setrlimit, 9 /* RLIMIT_AS */, (long)&rl))) HostExit(1, 91);
}

// Blocks of 1 MB or less are pool roots that only a releasing pass gives
// back.  After freeing hundreds of them, requests for larger blocks must
// still be met under an address-space limit that the freed roots fill.
void FreedRootsServeLargerBlocks(void *) {
    static void *blk[400];
    LimitAddressSpace(300ul << 20);
    unsigned n = 0;
    while (n < 400 && (blk[n] = Malloc(0xFFFF0))) ((char *)blk[n++])[5000] = 1;
    if (n < 200 || n == 400) HostExit(1, 10);           // the limit was not reached
    for (unsigned i = 0; i < n; ++i) Free(blk[i]);
    // Direct blocks of 1.1 MB: nearly as many as the roots freed.
    unsigned m = 0;
    while (m < n && (blk[m] = Malloc(0x119999))) ((char *)blk[m++])[0x119998] = 2;
    if (m < n * 3 / 4) HostExit(1, 11);
    for (unsigned i = 0; i < m; ++i) Free(blk[i]);
    HostExit(1, 0);
}

// Small blocks fill the limit through many 64 KB roots; once they are all
// freed, a request that needs a new 128 KB root, and a direct block that
// moves, are both met.
void FreedSmallBlocksServeNewRoots(void *) {
    static void *small[12000];
    // Nothing of order 12 or more may be left free from earlier tests.
    HeapMin();
    for (unsigned k = 12; k < HEAP_ORDERS; ++k)
        while (_HeapFreeList[k]) Malloc(100000);
    LimitAddressSpace(40ul << 20);
    char *direct = (char *)Malloc(0x180000);
    if (!direct) HostExit(1, 20);
    direct[0] = 7;
    unsigned n = 0;
    while (n < 12000 && (small[n] = Malloc(3000))) ((char *)small[n++])[0] = 1;
    if (n == 12000) HostExit(1, 21);                      // the limit was not reached
    for (unsigned i = 0; i < n; ++i) Free(small[i]);
    void *p = Malloc(100000);                             // order 12: a root of its own
    if (!p) HostExit(1, 22);
    Free(p);
    // Fill again, free again, then move the direct block to a larger size.
    n = 0;
    while (n < 12000 && (small[n] = Malloc(3000))) ((char *)small[n++])[0] = 1;
    for (unsigned i = 0; i < n; ++i) Free(small[i]);
    char *q = (char *)Realloc(direct, 0x800000);
    if (!q || q[0] != 7) HostExit(1, 23);
    Free(q);
    HostExit(1, 0);
}

TEST(freed_roots_go_back_when_the_host_refuses) {
    static const struct { const char *name; void (*fn)(void *); } cases[] = {
        {"larger blocks after freeing 1 MB blocks", FreedRootsServeLargerBlocks},
        {"new roots and a moving direct block after freeing small blocks", FreedSmallBlocksServeNewRoots},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].name, i);
        vxh::Child c;
        vxh::RunChild(&c, cases[i].fn);
        EXPECT_EQ(c.signal, 0);
        EXPECT_EQ(c.exit_code, 0);
    }
    CASE("", -1);
}

} // namespace
