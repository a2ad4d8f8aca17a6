// The tiled heap: orders, the page list, direct blocks, shrinking in place,
// zeroing, pointers it must not take, and a long seeded run that checks every
// block against a model of its bytes and against the 64 KB boundary rule.
#include "tests/harness/harness.h"
#include "memory/tiled.h"
#include "host/host.h"
#include <malloc.h>
#include <string.h>

namespace {

void *(*volatile Tmalloc)(size_t) = _tmalloc;
void (*volatile Tfree)(void *) = _tfree;
void *(*volatile Tcalloc)(size_t, size_t) = _tcalloc;
void *(*volatile Trealloc)(void *, size_t) = _trealloc;
void (*volatile Free)(void *) = free;
void *(*volatile Realloc)(void *, size_t) = realloc;

typedef _HeapBlockHeader Hdr;
Hdr *H(void *p) { return _HeapHeaderOf(p); }
unsigned long A(const void *p) { return (unsigned long)p; }

// An empty tiled heap for one test; what the heap held before is put back.
struct FreshTiled {
    Hdr *saved[TILED_ORDERS];
    FreshTiled() {
        for (int k = 0; k < TILED_ORDERS; ++k) { saved[k] = _TiledFreeList[k]; _TiledFreeList[k] = nullptr; }
    }
    ~FreshTiled() {
        for (int k = 0; k < TILED_ORDERS; ++k) {
            // Blocks freed during the test stay free: they go in front.
            Hdr **tail = &_TiledFreeList[k];
            while (*tail) tail = (Hdr **)&(*tail)->size_or_next;
            *tail = saved[k];
        }
    }
};

unsigned ListLength(unsigned k) {
    unsigned n = 0;
    for (Hdr *h = _TiledFreeList[k]; h; h = (Hdr *)h->size_or_next) ++n;
    return n;
}

// Whether the page at a is mapped: the host can set its access only then.
bool PageMapped(unsigned long a) {
    return HostSetMem((void *)(a & ~4095ul), 4096, HOST_PAG_COMMIT | HOST_PAG_READ | HOST_PAG_WRITE) == 0;
}

// The block of a tiled pointer, header included, lies in one 64 KB tile.
bool InOneTile(void *p) {
    if ((A(p) & 0xFFFF) == 0) return true;   // direct: starts a tile
    unsigned long a = A(H(p)), end = a + _HeapBlockSize(H(p)->order) - 1;
    return (a >> 16) == (end >> 16);
}

TEST(orders_of_requests) {
    static const struct { unsigned long size; unsigned order; } rows[] = {
        {1, 0}, {16, 0}, {17, 1}, {48, 1}, {49, 2}, {2032, 6}, {2033, 7}, {4080, 7}, {4081, 8},
        {0xFFF0, 11},
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("size row", i);
        void *p = Tmalloc(rows[i].size);
        EXPECT_TRUE(p != nullptr);
        if (!p) continue;
        Hdr *h = H(p);
        EXPECT_EQ((unsigned)h->order, rows[i].order);
        EXPECT_EQ((unsigned)h->mark, (unsigned)TILED_MARK);
        EXPECT_EQ(h->size_or_next, rows[i].size);
        EXPECT_EQ(_msize(p), rows[i].size);
        EXPECT_EQ(A(h) & (_HeapBlockSize(rows[i].order) - 1), 0ul);
        EXPECT_TRUE(InOneTile(p));
        Tfree(p);
        EXPECT_EQ((unsigned)h->mark, 0u);
        EXPECT_EQ(_msize(p), 0u);
    }
    CASE("", -1);
    EXPECT_TRUE(Tmalloc(0) == nullptr);
    EXPECT_TRUE(Tcalloc(0x10000, 0x10001) == nullptr);
    EXPECT_TRUE(Tcalloc(0, 5) == nullptr);
}

TEST(first_small_request_leaves_fifteen_pages) {
    FreshTiled fresh;
    char *p = (char *)Tmalloc(100);   // order 2: a 4 KB page cut into 32 blocks
    Hdr *h = H(p);
    unsigned long tile = A(h) & ~0xFFFFul;
    EXPECT_EQ(ListLength(TILED_PAGE_ORDER), 15u);
    EXPECT_EQ(ListLength(2), 31u);
    // The last page was cut; its last block went out first, and the pages
    // left are the tile's first fifteen.
    EXPECT_EQ(A(h), tile + 65536 - 128);
    EXPECT_EQ(A(_TiledFreeList[2]), tile + 65536 - 256);
    for (Hdr *pg = _TiledFreeList[TILED_PAGE_ORDER]; pg; pg = (Hdr *)pg->size_or_next) {
        EXPECT_TRUE(A(pg) >= tile && A(pg) < tile + 15 * 4096 && (A(pg) & 4095) == 0);
    }
    // The next order takes a page from the list, no new tile.
    char *q = (char *)Tmalloc(20);
    EXPECT_EQ(ListLength(TILED_PAGE_ORDER), 14u);
    EXPECT_EQ(A(q) & ~0xFFFFul, tile);
    // LIFO reuse at the same order.
    Tfree(p);
    EXPECT_TRUE(Tmalloc(97) == p);
    Tfree(p);
    Tfree(q);
    // A 4 KB request in an empty page list cuts a whole tile into pages.
    FreshTiled again;
    void *pg = Tmalloc(4000);
    EXPECT_EQ(ListLength(TILED_PAGE_ORDER), 15u);
    EXPECT_EQ(A(H(pg)) & 0xFFFF, 15ul * 4096);
    Tfree(pg);
}

TEST(direct_blocks_exactly_sized_on_tile_boundaries) {
    static const unsigned long sizes[] = {0xFFF1, 0x10000, 0x10001, 70000, 0x30000 - 5};
    for (unsigned i = 0; i < sizeof sizes / sizeof sizes[0]; ++i) {
        CASE("direct size", i);
        char *p = (char *)Tmalloc(sizes[i]);
        EXPECT_TRUE(p != nullptr);
        if (!p) continue;
        EXPECT_EQ(A(p) & 0xFFFF, 0ul);
        unsigned long end = (A(p) + sizes[i] + 4095) & ~4095ul;
        EXPECT_TRUE(p[0] == 0 && p[sizes[i] - 1] == 0);   // fresh from the host
        p[sizes[i] - 1] = 7;
        EXPECT_TRUE(PageMapped(end - 1));
        EXPECT_FALSE(PageMapped(end));   // no header, no rounding to 64 KB
        // It cannot grow into another direct block, and stays as it was.
        EXPECT_TRUE(Trealloc(p, sizes[i] + 1) == nullptr);
        EXPECT_TRUE(Trealloc(p, 0xFFF1) == nullptr);
        EXPECT_EQ(p[sizes[i] - 1], 7);
        Tfree(p);
        EXPECT_FALSE(PageMapped(A(p)));
    }
    CASE("", -1);
    // Shrinking into the pool moves the first n bytes.
    char *p = (char *)Tmalloc(100000);
    for (int i = 0; i < 5000; ++i) p[i] = (char)(i * 7);
    char *q = (char *)Trealloc(p, 5000);
    EXPECT_TRUE(q != nullptr && (A(q) & 0xFFFF) != 0);
    bool same = true;
    for (int i = 0; q && i < 5000; ++i) same &= q[i] == (char)(i * 7);
    EXPECT_TRUE(same);
    EXPECT_FALSE(PageMapped(A(p)));
    Tfree(q);
}

TEST(shrinking_in_place_gives_back_the_tail) {
    FreshTiled fresh;
    char *p = (char *)Tmalloc(4000);
    for (int i = 0; i < 20; ++i) p[i] = (char)(i + 1);
    Hdr *h = H(p);
    EXPECT_TRUE(Trealloc(p, 20) == p);
    EXPECT_EQ((unsigned)h->order, 1u);
    EXPECT_EQ(h->size_or_next, 20ul);
    EXPECT_EQ(p[19], 20);
    // One block of each order 1 to 6 (64 to 2048 bytes), in ascending
    // addresses from the new end, each freed data.
    unsigned long at = A(h) + 64;
    for (unsigned k = 1; k < TILED_PAGE_ORDER; ++k) {
        CASE("given back order", k);
        Hdr *b = _TiledFreeList[k];
        EXPECT_TRUE(b != nullptr);
        if (!b) continue;
        EXPECT_EQ(A(b), at);
        EXPECT_EQ((unsigned)b->order, k);
        EXPECT_EQ((unsigned)b->mark, 0u);
        EXPECT_TRUE(b->state & HS_OLDDATA);
        at += _HeapBlockSize(k);
    }
    CASE("", -1);
    EXPECT_EQ(at, A(h) + 4096);
    // Growing within the order stays, past it moves with the old size.
    EXPECT_TRUE(Trealloc(p, 48) == p);
    char *q = (char *)Trealloc(p, 49);
    EXPECT_TRUE(q != p && q != nullptr);
    EXPECT_EQ((unsigned)h->mark, 0u);
    EXPECT_EQ(q[19], 20);
    EXPECT_EQ(_msize(q), 49u);
    Tfree(q);
}

TEST(calloc_clears_reused_blocks) {
    char *p = (char *)Tmalloc(300);
    memset(p, 0x5A, 300);
    Tfree(p);
    char *q = (char *)Tcalloc(30, 10);
    EXPECT_TRUE(q == p);
    bool zero = true;
    for (int i = 0; i < 300; ++i) zero &= q[i] == 0;
    EXPECT_TRUE(zero);
    Tfree(q);
    char *big = (char *)Tcalloc(1000, 100);
    EXPECT_TRUE(big && (A(big) & 0xFFFF) == 0 && big[99999] == 0);
    Tfree(big);
}

// Pointers that are not live tiled blocks: _tfree leaves everything alone
// and _trealloc refuses them, without reading memory outside the heap.
TEST(pointers_it_does_not_own) {
    char *p = (char *)Tmalloc(200);   // order 3, 256 bytes
    memset(p, 0x11, 200);
    char *plain = (char *)malloc(200);
    void *tile;
    EXPECT_EQ(HostAllocMem(&tile, 65536, HOST_PAG_DEFAULT | HOST_OBJ_TILE), 0ul);
    void *unmapped;
    EXPECT_EQ(HostAllocMem(&unmapped, 65536, HOST_PAG_DEFAULT | HOST_OBJ_TILE), 0ul);
    HostFreeMem(unmapped);
    char local[64];
    Hdr *before[TILED_ORDERS];
    memcpy(before, _TiledFreeList, sizeof before);
    void *bad[] = {
        p + 1, p + 16, p + 32, p - 32, plain, tile, (char *)tile + 48, unmapped, (char *)unmapped + 32,
        (void *)0x10, (void *)0x10000, local + 32, (void *)0xFFFFFFF0u,
    };
    for (unsigned i = 0; i < sizeof bad / sizeof bad[0]; ++i) {
        CASE("foreign pointer", i);
        Tfree(bad[i]);
        EXPECT_TRUE(Trealloc(bad[i], 10) == nullptr);
        EXPECT_TRUE(memcmp(before, _TiledFreeList, sizeof before) == 0);
    }
    CASE("", -1);
    EXPECT_TRUE(PageMapped(A(tile)));        // not the tiled heap's to give back
    EXPECT_EQ(_msize(plain), 200u);
    EXPECT_EQ((unsigned)H(p)->mark, (unsigned)TILED_MARK);
    EXPECT_EQ(p[199], 0x11);
    Tfree(nullptr);
    EXPECT_TRUE(memcmp(before, _TiledFreeList, sizeof before) == 0);
    // Freed: a second _tfree and a _trealloc do nothing.
    Tfree(p);
    memcpy(before, _TiledFreeList, sizeof before);
    Tfree(p);
    EXPECT_TRUE(Trealloc(p, 10) == nullptr);
    EXPECT_TRUE(memcmp(before, _TiledFreeList, sizeof before) == 0);
    // A tiled block is no block of the general heap.
    char *t = (char *)Tmalloc(50);
    Free(t);
    EXPECT_TRUE(Realloc(t, 10) == nullptr);
    EXPECT_EQ((unsigned)H(t)->mark, (unsigned)TILED_MARK);
    Tfree(t);
    free(plain);
    HostFreeMem(tile);
}

unsigned g_seed;
unsigned Rand() {
    g_seed = g_seed * 1103515245u + 12345u;
    return g_seed >> 8;
}

// The byte model: a live block holds its own pattern over its whole size.
struct Live { unsigned char *p; unsigned long size; unsigned tag; };

unsigned char Pattern(unsigned tag, unsigned long i) { return (unsigned char)(tag * 131 + i * 7 + (i >> 8)); }

void Fill(Live &b, unsigned long from) {
    for (unsigned long i = from; i < b.size; ++i) b.p[i] = Pattern(b.tag, i);
}
bool Intact(const Live &b, unsigned long n) {
    for (unsigned long i = 0; i < n; ++i)
        if (b.p[i] != Pattern(b.tag, i)) return false;
    return true;
}
bool Zero(const unsigned char *p, unsigned long n) {
    for (unsigned long i = 0; i < n; ++i)
        if (p[i]) return false;
    return true;
}
// Sound for a block just handed out: inside one tile (or starting one when
// direct), the size it was asked for.
bool Placed(const Live &b) {
    if (!b.p) return false;
    if (b.size > TILED_MAX_POOL) return (A(b.p) & 0xFFFF) == 0;
    return InOneTile(b.p) && _msize(b.p) == b.size && (A(b.p) >> 16) == ((A(b.p) + b.size - 1) >> 16);
}

TEST(random_run_keeps_every_byte_inside_one_tile) {
    g_seed = 20;
    static Live live[600];
    unsigned n = 0, tag = 0;
    unsigned long ops = 0, broken = 0, misplaced = 0, unzeroed = 0;
    for (; ops < 100000; ++ops) {
        unsigned r = Rand() % 100;
        unsigned long size = 1 + Rand() % 70000;
        if (n < 600 && (n < 20 || r < 40)) {
            Live b = {nullptr, size, ++tag};
            if (r % 4 == 0) {
                b.p = (unsigned char *)Tcalloc(1, size);
                if (b.p && !Zero(b.p, size)) ++unzeroed;
            } else {
                b.p = (unsigned char *)Tmalloc(size);
            }
            if (!Placed(b)) { ++misplaced; continue; }
            Fill(b, 0);
            live[n++] = b;
        } else if (r < 75) {
            unsigned i = Rand() % n;
            if (!Intact(live[i], live[i].size)) ++broken;
            Tfree(live[i].p);
            live[i] = live[--n];
        } else {
            unsigned i = Rand() % n;
            Live &b = live[i];
            if (b.size > TILED_MAX_POOL && size > TILED_MAX_POOL) {
                // Refused: the block must stay whole.
                if (Trealloc(b.p, size) != nullptr) ++misplaced;
                if (!Intact(b, b.size)) ++broken;
                continue;
            }
            unsigned char *q = (unsigned char *)Trealloc(b.p, size);
            unsigned long kept = b.size < size ? b.size : size;
            Live nb = {q, size, b.tag};
            if (!Placed(nb)) { ++misplaced; continue; }
            if (!Intact(nb, kept)) ++broken;
            b = nb;
            Fill(b, kept);
        }
    }
    for (unsigned i = 0; i < n; ++i) {
        if (!Intact(live[i], live[i].size)) ++broken;
        Tfree(live[i].p);
    }
    EXPECT_EQ(ops, 100000ul);
    EXPECT_EQ(broken, 0ul);
    EXPECT_EQ(misplaced, 0ul);
    EXPECT_EQ(unzeroed, 0ul);
    // Every free block is whole, marked free and inside one tile.
    unsigned long bad = 0;
    for (unsigned k = 0; k < TILED_ORDERS; ++k)
        for (Hdr *h = _TiledFreeList[k]; h; h = (Hdr *)h->size_or_next)
            if (h->order != k || h->mark || !InOneTile(h + 1)) ++bad;
    EXPECT_EQ(bad, 0ul);
}

} // namespace

