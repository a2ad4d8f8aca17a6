// The buddy heap: orders and addresses, splitting and lazy merging, direct
// blocks, giving roots back to the host, resizing, zeroing, bad pointers, and
// a long randomised run checked against a model of every live block.
#include "tests/harness/harness.h"
#include "tests/memory/heap_fixture.h"
#include "host/host.h"

namespace {

using namespace heapt;

typedef _HeapBlockHeader Hdr;

Hdr *H(void *p) { return _HeapHeaderOf(p); }
unsigned long A(const void *p) { return (unsigned long)p; }
unsigned Depth(const Hdr *h) { return h->state & HS_DEPTH; }

unsigned ListLength(unsigned k) {
    unsigned n = 0;
    for (Hdr *h = _HeapFreeList[k]; h; h = (Hdr *)h->size_or_next) ++n;
    return n;
}

bool ListsEmpty() {
    for (unsigned k = 0; k < HEAP_ORDERS; ++k)
        if (_HeapFreeList[k]) return false;
    return true;
}

// Whether any byte of [addr, addr + len) is mapped, from the kernel's own
// list of the process's mappings.  When the list cannot be read whole the
// answer is "mapped", which fails the checks that expect memory gone.
bool Mapped(unsigned long addr, unsigned long len) {
    static char buf[65536];
    HFILE f;
    unsigned long action, n = 0, got;
    if (HostOpen("/proc/self/maps", &f, &action, 0, 0, HOST_OPEN_EXISTING_OPEN,
                 HOST_ACCESS_READ | HOST_SHARE_DENYNONE, nullptr)) {
        vxh::Out("cannot read /proc/self/maps\n");
        return true;
    }
    while (n < sizeof buf - 1 && !HostRead(f, buf + n, sizeof buf - 1 - n, &got) && got) n += got;
    HostClose(f);
    if (n == sizeof buf - 1) {
        vxh::Out("/proc/self/maps does not fit the buffer\n");
        return true;
    }
    buf[n] = 0;
    for (const char *p = buf; *p;) {
        unsigned long lo = 0, hi = 0;
        for (; *p != '-'; ++p) lo = lo * 16 + (*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
        for (++p; *p != ' '; ++p) hi = hi * 16 + (*p <= '9' ? *p - '0' : (*p | 0x20) - 'a' + 10);
        if (lo < addr + len && addr < hi) return true;
        while (*p && *p++ != '\n') {}
    }
    return false;
}

TEST(orders_of_requests) {
    static const struct { unsigned long size; unsigned order; } rows[] = {
        {1, 0}, {16, 0}, {17, 1}, {48, 1}, {49, 2}, {2032, 6}, {2033, 7},
        {0xFFF0, 11}, {0xFFF1, 12}, {0xFFFF0, 15}, {0xFFFF1, 16}, {0x3FFFF0, 17},
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("size row", i);
        void *p = Malloc(rows[i].size);
        EXPECT_TRUE(p != nullptr);
        if (!p) continue;
        Hdr *h = H(p);
        EXPECT_EQ((unsigned)h->order, rows[i].order);
        EXPECT_EQ((unsigned)h->mark, (unsigned)HEAP_MARK);
        EXPECT_EQ(h->size_or_next, rows[i].size);
        EXPECT_EQ(_msize(p), rows[i].size);
        EXPECT_TRUE(h->file_name == nullptr && h->line_low == 0 && h->line_high == 0);
        unsigned long align = rows[i].order < 7 ? 32ul << rows[i].order : 4096;
        EXPECT_EQ(A(h) & (align - 1), 0ul);
        Free(p);
    }
    CASE("", -1);
}

TEST(ilog2_is_the_highest_set_bit) {
    static const struct { int x; int r; } rows[] = {
        {0, -1}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {1023, 9}, {1024, 10},
        {0x7FFFFFFF, 30}, {(int)0x80000000u, 31}, {-1, 31},
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("ilog2 row", i);
        EXPECT_EQ(_ilog2(rows[i].x), rows[i].r);
    }
    CASE("", -1);
}

TEST(refused_requests) {
    EXPECT_TRUE(Malloc(0) == nullptr);
    EXPECT_TRUE(Malloc(0xFFFFFFF0u) == nullptr);
    EXPECT_TRUE(Malloc(0xFFFFFFFFu) == nullptr);
    EXPECT_TRUE(Malloc(0xFFFFFFEFu) == nullptr);   // the host cannot give 4 GB
    EXPECT_TRUE(Calloc(0x10000, 0x10001) == nullptr);
    EXPECT_TRUE(Calloc(0x80000000u, 2) == nullptr);
    EXPECT_TRUE(Calloc(0xFFFFFFFFu, 0xFFFFFFFFu) == nullptr);
    EXPECT_TRUE(Calloc(0, 8) == nullptr);
    char *p = (char *)Malloc(40);
    p[0] = 'x';
    EXPECT_TRUE(Realloc(p, 0xFFFFFFF0u) == nullptr);
    EXPECT_TRUE(Realloc(p, 0xFFFFFFEFu) == nullptr);
    EXPECT_EQ(_msize(p), 40u);
    EXPECT_EQ(p[0], 'x');
    Free(p);
}

TEST(first_request_splits_one_root) {
    FreshHeap fresh;
    void *p = Malloc(1);
    Hdr *root = H(p);
    EXPECT_EQ(A(root) & 4095, 0ul);
    EXPECT_TRUE(Mapped(A(root), 65536));
    EXPECT_EQ(Depth(root), 11u);
    EXPECT_EQ((unsigned)root->half_bits, 0x0Fu);     // lower half at orders 7-10
    EXPECT_EQ(root->state & HS_OLDDATA, 0);
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
        CASE("order", k);
        if (k > 10) { EXPECT_TRUE(_HeapFreeList[k] == nullptr); continue; }
        Hdr *u = _HeapFreeList[k];
        EXPECT_EQ(A(u), A(root) + (32ul << k));
        EXPECT_EQ(ListLength(k), 1u);
        EXPECT_EQ((unsigned)u->order, k);
        EXPECT_EQ(Depth(u), 11 - k);
        EXPECT_EQ((unsigned)u->mark, 0u);
        // An upper half: its own bit clear, the lower-half bits of the orders
        // above it kept.
        unsigned above = k < 7 ? 0x0Fu : 0x0Fu & ~((2u << (k - 7)) - 1);
        EXPECT_EQ((unsigned)u->half_bits, above);
        EXPECT_TRUE(_HeapBuddy(u, k) == root);
        EXPECT_TRUE(_HeapPairBase(u, k) == root);
    }
    CASE("", -1);

    // LIFO reuse.
    Free(p);
    EXPECT_TRUE(Malloc(16) == p);
    void *a = Malloc(100), *b = Malloc(100);
    Free(a);
    Free(b);
    EXPECT_TRUE(Malloc(100) == b);
    EXPECT_TRUE(Malloc(100) == a);
    Free(a);
    Free(b);
    Free(p);

    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(ListsEmpty());
    EXPECT_FALSE(Mapped(A(root), 65536));
}

TEST(a_pass_merges_everything_freed) {
    FreshHeap fresh;
    static const unsigned long sizes[] = {1, 40, 100, 300, 1000, 5000, 12000, 20, 2000};
    void *p[9];
    for (int i = 0; i < 9; ++i) p[i] = Malloc(sizes[i]);
    Hdr *root = H(p[0]);
    for (int i = 0; i < 9; ++i) Free(p[i]);
    EXPECT_EQ(_HeapFreedSincePass, 1);
    // No list of order 11 or above has anything: the pass runs, merges every
    // pair (cascading upward) and rebuilds the root, which is reused.
    void *big = Malloc(0xFFF0);
    EXPECT_TRUE(H(big) == root);
    EXPECT_EQ(_HeapFreedSincePass, 0);
    EXPECT_EQ(Depth(root), 0u);
    EXPECT_EQ((unsigned)root->half_bits, 0u);
    EXPECT_EQ((unsigned)root->order, 11u);
    EXPECT_TRUE(root->state & HS_OLDDATA);
    EXPECT_TRUE(ListsEmpty());
    Free(big);
    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(ListsEmpty());
    EXPECT_FALSE(Mapped(A(root), 65536));
}

TEST(a_pass_runs_only_after_a_free) {
    FreshHeap fresh;
    void *p = Malloc(0x7FF0);                        // order 10: half of a root
    Hdr *r1 = H(p);
    EXPECT_TRUE(Realloc(p, 1) == p);                 // the rest goes to the lists
    EXPECT_EQ(_HeapFreedSincePass, 0);
    // Nothing was freed whole, so no pass: a request of order 11 takes a new
    // root although all of the first one but 32 bytes is on the lists.
    void *a = Malloc(0xFFF0);
    EXPECT_TRUE(H(a) != r1);
    EXPECT_EQ(ListLength(10), 1u);
    Free(p);
    void *b = Malloc(0xFFF0);                        // now the pass rebuilds root 1
    EXPECT_TRUE(H(b) == r1);
    EXPECT_TRUE(ListsEmpty());
    Free(a);
    Free(b);
    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(ListsEmpty());
}

TEST(heapmin_gives_back_only_wholly_free_roots) {
    FreshHeap fresh;
    void *blk[65];
    for (int i = 0; i < 65; ++i) blk[i] = Malloc(1000);   // 1 KB blocks: 64 per root
    unsigned long r1 = A(H(blk[0])), r2 = A(H(blk[64]));
    EXPECT_NE(r1, r2);
    EXPECT_EQ(A(H(blk[63])), r1 + 63 * 1024);
    void *large = Malloc(100000);                        // a 128 KB root of its own
    unsigned long r3 = A(H(large));
    EXPECT_EQ((unsigned)H(large)->order, 12u);

    for (int i = 1; i < 65; ++i) Free(blk[i]);
    Free(large);
    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(Mapped(r1, 65536));       // one block of it still in use
    EXPECT_FALSE(Mapped(r2, 65536));
    EXPECT_FALSE(Mapped(r3, 131072));
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
        CASE("order", k);
        EXPECT_EQ(ListLength(k), k >= 5 && k <= 10 ? 1u : 0u);   // the rest of root 1
    }
    CASE("", -1);
    EXPECT_EQ(((unsigned char *)blk[0])[0], 0);   // the live block is untouched
    Free(blk[0]);
    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(ListsEmpty());
    EXPECT_FALSE(Mapped(r1, 65536));
}

// A 1 MB block that claims a parent has no list to merge into: the pass
// stops there and _heapmin reports the damage, after the lower orders have
// been walked as usual.
TEST(heapmin_reports_a_damaged_heap) {
    FreshHeap fresh;
    void *a = Malloc(1), *b = Malloc(1);
    Hdr *root = H(a);
    Free(a);
    Free(b);
    alignas(4096) static unsigned char fake[32];
    Hdr *f = (Hdr *)fake;
    f->order = 15;
    f->state = 1;                        // depth 1: half of something larger
    f->mark = 0;
    f->size_or_next = 0;
    _HeapFreeList[15] = f;
    EXPECT_EQ(_heapmin(), -1);
    EXPECT_EQ(_HeapFreedSincePass, 0);
    EXPECT_TRUE(_HeapFreeList[15] == f);
    EXPECT_FALSE(Mapped(A(root), 65536));   // orders 0-14 were merged and released
    EXPECT_MEMEQ(fake + 16, "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);
    _HeapFreeList[15] = nullptr;
    EXPECT_TRUE(ListsEmpty());
}

TEST(direct_blocks) {
    char *p = (char *)Malloc(0xFFFF1);
    Hdr *h = H(p);
    EXPECT_EQ((unsigned)h->order, 16u);
    EXPECT_EQ(A(h) & 4095, 0ul);
    EXPECT_TRUE(Mapped(A(h), 0x100001));
    p[0] = 'a';
    p[0xFFFF0] = 'z';
    // A direct block moves even when it shrinks, keeping what fits.
    char *q = (char *)Realloc(p, 10);
    EXPECT_TRUE(q != p);
    EXPECT_EQ(q[0], 'a');
    EXPECT_EQ(_msize(q), 10u);
    EXPECT_FALSE(Mapped(A(h), 0x100001));
    // A pool block growing past 1 MB becomes a direct block.
    char *r = (char *)Realloc(q, 0x200000);
    EXPECT_EQ((unsigned)H(r)->order, 17u);
    EXPECT_EQ(r[0], 'a');
    Hdr *rh = H(r);
    Free(r);
    EXPECT_FALSE(Mapped(A(rh), 0x200010));
}

TEST(realloc_in_place_and_moving) {
    FreshHeap fresh;
    unsigned char *p = (unsigned char *)Malloc(1000);
    Hdr *h = H(p);
    for (int i = 0; i < 1000; ++i) p[i] = 0x11;
    EXPECT_TRUE(Realloc(p, 1008) == p);              // still order 5
    EXPECT_EQ(_msize(p), 1008u);
    p[1007] = 0x11;
    Hdr *before[HEAP_ORDERS];
    for (int k = 0; k < HEAP_ORDERS; ++k) before[k] = _HeapFreeList[k];
    EXPECT_TRUE(Realloc(p, 20) == p);                // order 1: four halves go back
    EXPECT_EQ((unsigned)h->order, 1u);
    EXPECT_EQ(_msize(p), 20u);
    EXPECT_EQ(_HeapFreedSincePass, 0);
    EXPECT_TRUE(h->state & HS_OLDDATA);
    for (unsigned k = 1; k < 5; ++k) {
        CASE("surplus order", k);
        EXPECT_EQ(A(_HeapFreeList[k]), A(h) + (32ul << k));
        EXPECT_TRUE((Hdr *)_HeapFreeList[k]->size_or_next == before[k]);
        EXPECT_TRUE(_HeapFreeList[k]->state & HS_OLDDATA);
    }
    CASE("", -1);
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[19], 0x11);
    for (int i = 20; i < 48; ++i) p[i] = 0xEE;      // beyond the asked size
    unsigned char *q = (unsigned char *)Realloc(p, 100);
    EXPECT_TRUE(q != p);
    EXPECT_EQ(_msize(q), 100u);
    int copied = 0, beyond = 0;
    for (int i = 0; i < 20; ++i) copied += q[i] == 0x11;
    for (int i = 20; i < 48; ++i) beyond += q[i] == 0xEE;
    EXPECT_EQ(copied, 20);
    EXPECT_EQ(beyond, 0);                            // exactly the old size moved
    EXPECT_EQ((unsigned)h->mark, 0u);                // the old block was freed
    EXPECT_TRUE(Realloc(p, 50) == nullptr);          // no longer a live block

    void *r = Realloc(nullptr, 17);
    EXPECT_EQ((unsigned)H(r)->order, 1u);
    EXPECT_EQ(_msize(r), 17u);
    EXPECT_TRUE(Realloc(r, 0) == nullptr);
    EXPECT_EQ((unsigned)H(r)->mark, 0u);
    EXPECT_TRUE(Malloc(30) == r);                    // it went back to its list
    Free(r);
    Free(q);
    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(ListsEmpty());
}

TEST(calloc_clears_reused_blocks_only_when_needed) {
    FreshHeap fresh;
    unsigned char *p = (unsigned char *)Malloc(200);
    for (int i = 0; i < 200; ++i) p[i] = 0xFF;
    Free(p);
    unsigned char *q = (unsigned char *)Calloc(50, 4);
    EXPECT_TRUE(q == p);
    int zeros = 0;
    for (int i = 0; i < 200; ++i) zeros += q[i] == 0;
    EXPECT_EQ(zeros, 200);
    EXPECT_EQ(_msize(q), 200u);
    // Odd sizes: the tail bytes after the last whole word are cleared too.
    for (int i = 0; i < 200; ++i) q[i] = 0xFF;
    Free(q);
    q = (unsigned char *)Calloc(1, 203);
    EXPECT_TRUE(q == p);
    zeros = 0;
    for (int i = 0; i < 203; ++i) zeros += q[i] == 0;
    EXPECT_EQ(zeros, 203);
    Free(q);
    EXPECT_EQ(_heapmin(), 0);
}

// A page whose preceding page is inaccessible: reading below a pointer at the
// start of the page would fault.
void BadPointers(void *) {
    char *base;
    if (HostAllocMem((void **)&base, 8192, HOST_PAG_DEFAULT)) HostExit(1, 2);
    if (HostSetMem(base, 4096, HOST_PAG_DECOMMIT)) HostExit(1, 3);
    char *page = base + 4096;
    for (int i = 0; i < 16; ++i) page[i] = (char)0xA5;
    Free(page);
    Free(page + 2);
    Free(page + 4);
    if (_msize(page) != 0 || _msize(page + 2) != 0) HostExit(1, 4);
    if (Realloc(page, 10) != nullptr || Realloc(page + 2, 10) != nullptr) HostExit(1, 5);
    // The first page is never a heap page.
    Free((void *)16);
    Free((void *)48);
    if (_msize((void *)16) != 0 || Realloc((void *)16, 10) != nullptr) HostExit(1, 6);
    HostExit(1, 0);
}

TEST(bad_pointers_are_ignored) {
    vxh::Child c;
    vxh::RunChild(&c, BadPointers);
    EXPECT_EQ(c.signal, 0);
    EXPECT_EQ(c.exit_code, 0);

    // A header-like word on a boundary where no block of its order can start,
    // a block already freed, an address inside a block, null: all ignored,
    // with the lists, the pass flag and the memory left as they were.
    FreshHeap fresh;
    alignas(64) static unsigned char fake[128];
    Hdr *fh = (Hdr *)(fake + 32);        // 32 mod 64: not the start of a 64-byte block
    fh->order = 1;
    fh->mark = HEAP_MARK;
    fh->size_or_next = 20;
    unsigned char *p = (unsigned char *)Malloc(64);
    p[8] = 0xA5; p[9] = 0xD5;
    Free(p);
    Hdr *head[HEAP_ORDERS];
    for (int k = 0; k < HEAP_ORDERS; ++k) head[k] = _HeapFreeList[k];
    _HeapFreedSincePass = 0;
    unsigned char snapshot[128];
    for (int i = 0; i < 128; ++i) snapshot[i] = fake[i];
    Free(fake + 48);
    Free(p);                             // second free
    Free(p + 10);
    Free(p + 1);
    Free(nullptr);
    EXPECT_EQ(_msize(fake + 48), 0u);
    EXPECT_EQ(_msize(p), 0u);
    EXPECT_EQ(_msize(nullptr), 0u);
    EXPECT_TRUE(Realloc(fake + 48, 8) == nullptr);
    EXPECT_TRUE(Realloc(p, 8) == nullptr);
    EXPECT_MEMEQ(fake, snapshot, 128);
    EXPECT_EQ(_HeapFreedSincePass, 0);
    for (int k = 0; k < HEAP_ORDERS; ++k) {
        CASE("list", k);
        EXPECT_TRUE(_HeapFreeList[k] == head[k]);
    }
    CASE("", -1);
    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(ListsEmpty());
}

TEST(msize_reads_tiled_blocks) {
    alignas(64) static unsigned char tiled[64];
    Hdr *th = (Hdr *)tiled;
    th->order = 1;
    th->mark = TILED_MARK;
    th->size_or_next = 33;
    EXPECT_EQ(_msize(tiled + 16), 33u);
    Free(tiled + 16);                    // not a heap block
    EXPECT_EQ((unsigned)th->mark, (unsigned)TILED_MARK);
}

// ---- the randomised run ----------------------------------------------------

unsigned long RandSize() {
    unsigned r = Rand() % 1000;
    if (r < 700) return 1 + Rand() % 128;
    if (r < 950) return 129 + Rand() % 4000;
    if (r < 995) return 4097 + Rand() % 70000;
    return 70001 + Rand() % 1100000;      // some of these are direct blocks
}

unsigned char Pattern(unsigned seed, unsigned long i) {
    return (unsigned char)(seed + i * 0x9Du + (i >> 9));
}

struct Live { unsigned char *p; unsigned long size; unsigned seed; };

void Fill(Live &b, unsigned long from) {
    for (unsigned long i = from; i < b.size; ++i) b.p[i] = Pattern(b.seed, i);
}

bool Intact(const Live &b, unsigned long n) {
    for (unsigned long i = 0; i < n; ++i)
        if (b.p[i] != Pattern(b.seed, i)) return false;
    return true;
}

bool ListsSound() {
    for (unsigned k = 0; k < HEAP_ORDERS; ++k)
        for (Hdr *h = _HeapFreeList[k]; h; h = (Hdr *)h->size_or_next)
            if (h->mark != 0 || h->order != k || (h->state & HS_DETACHED) ||
                (A(h) & ((k < 7 ? 32ul << k : 4096) - 1)))
                return false;
    return true;
}

TEST(random_run_keeps_every_live_byte) {
    FreshHeap fresh;
    static Live live[400];
    const unsigned kSlots = sizeof live / sizeof live[0];
    g_rng = 0x2545F491;
    unsigned bad = 0, nulls = 0, seeds = 1;
    for (unsigned op = 1; op <= 60000 && !bad; ++op) {
        Live &b = live[Rand() % kSlots];
        unsigned what = Rand() % 100;
        if (!b.p) {
            b.size = RandSize();
            b.seed = seeds++;
            if (what < 15) {
                b.p = (unsigned char *)Calloc(1, b.size);
                if (b.p)
                    for (unsigned long i = 0; i < b.size; ++i) bad += b.p[i] != 0;
            } else {
                b.p = (unsigned char *)Malloc(b.size);
            }
            if (!b.p) { ++nulls; continue; }
            Fill(b, 0);
        } else if (what < 45) {
            bad += !Intact(b, b.size);
            Free(b.p);
            b.p = nullptr;
        } else {
            unsigned long n = what < 75 ? RandSize() : b.size + Rand() % 64;
            unsigned char *q = (unsigned char *)Realloc(b.p, n);
            if (!q) { ++nulls; continue; }
            b.p = q;
            bad += !Intact(b, n < b.size ? n : b.size);
            unsigned long old = b.size;
            b.size = n;
            if (n > old) Fill(b, old);
        }
        if (op % 5000 == 0) {
            for (unsigned i = 0; i < kSlots; ++i)
                if (live[i].p) bad += !Intact(live[i], live[i].size) + (_msize(live[i].p) != live[i].size);
            bad += !ListsSound();
            if (op % 15000 == 0) bad += _heapmin() != 0;
        }
    }
    EXPECT_EQ(bad, 0u);
    EXPECT_EQ(nulls, 0u);
    for (unsigned i = 0; i < kSlots; ++i) {
        if (!live[i].p) continue;
        bad += !Intact(live[i], live[i].size);
        Free(live[i].p);
        live[i].p = nullptr;
    }
    EXPECT_EQ(bad, 0u);
    EXPECT_TRUE(ListsSound());
    // Everything is free: one releasing pass merges it all back into whole
    // roots and gives every one of them to the host.
    EXPECT_EQ(_heapmin(), 0);
    EXPECT_TRUE(ListsEmpty());
}

} // namespace
