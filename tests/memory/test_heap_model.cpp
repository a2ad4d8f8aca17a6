// The heap against a literal model of its rules: long seeded random traces of
// malloc, calloc, realloc, free and _heapmin go through the heap and through
// the model, which keeps its own copy of every block header and its own free
// lists and merges with the plain walk over every list.  Every address the
// heap returns must be the model's, and the lists (order, addresses, headers)
// and the pass flag must agree after every pass and every few operations.
// The model takes from the heap only what the host decides: the address of a
// new root or direct block, which must lie clear of every block it knows.
#include "tests/harness/harness.h"
#include "tests/memory/heap_fixture.h"
#include "host/host.h"
#include <stdlib.h>

namespace {

using namespace heapt;

typedef _HeapBlockHeader Hdr;

// ---- the model's memory: block headers by address ----------------------------

struct MHdr {
    unsigned long addr;            // 0: empty slot
    unsigned long next;            // free: next block of the list
    unsigned long size;            // in use: the size asked for
    unsigned char half_bits, order, state;
    unsigned short mark;
};

// Open addressing with backward-shift deletion, on host pages (the model
// must not allocate from the heap it checks).
struct HdrTable {
    MHdr *t;
    unsigned long cap;

    bool Init(unsigned long n) {
        cap = n;
        return !HostAllocMem((void **)&t, cap * sizeof(MHdr), HOST_PAG_DEFAULT);
    }
    void Done() { HostFreeMem(t); }
    unsigned long Slot(unsigned long a) const { return ((a >> 5) * 2654435761u) & (cap - 1); }
    // The header at a: fresh host memory reads as zero.
    MHdr &At(unsigned long a) {
        unsigned long s = Slot(a);
        while (t[s].addr && t[s].addr != a) s = (s + 1) & (cap - 1);
        if (!t[s].addr) {
            t[s] = MHdr{};
            t[s].addr = a;
        }
        return t[s];
    }
    void Erase(unsigned long a) {
        unsigned long s = Slot(a);
        while (t[s].addr && t[s].addr != a) s = (s + 1) & (cap - 1);
        if (!t[s].addr) return;
        unsigned long hole = s;
        for (unsigned long j = (s + 1) & (cap - 1); t[j].addr; j = (j + 1) & (cap - 1)) {
            unsigned long home = Slot(t[j].addr);
            // Move j back into the hole when its home is not in (hole, j].
            if ((j > hole && (home <= hole || home > j)) || (j < hole && home <= hole && home > j)) {
                t[hole] = t[j];
                hole = j;
            }
        }
        t[hole].addr = 0;
    }
};

// ---- the model -------------------------------------------------------------------

struct HostBlock { unsigned long base, size; };

struct Model {
    HdrTable mem;
    unsigned long list[HEAP_ORDERS];
    int freed_since_pass;
    HostBlock host[4096];          // roots and direct blocks
    unsigned nhost;
    bool passed;                   // a pass ran in the last operation
    const char *fault;             // the first disagreement found

    static unsigned Order(unsigned long total) {
        unsigned k = (unsigned)_ilog2((int)total) - 4;
        return k - ((total & (total - 1)) == 0);
    }
    unsigned Depth(unsigned long a) { return mem.At(a).state & HS_DEPTH; }

    unsigned long Buddy(unsigned long a, unsigned k) {
        unsigned long s = 32ul << k;
        if (k < 7) return a ^ s;
        return (mem.At(a).half_bits >> (k - 7) & 1) ? a + s : a - s;
    }
    unsigned long PairBase(unsigned long a, unsigned k) {
        unsigned long s = 32ul << k;
        if (k < 7) return a & ~s;
        return (mem.At(a).half_bits >> (k - 7) & 1) ? a : a - s;
    }
    void Push(unsigned long a, unsigned k) {
        mem.At(a).next = list[k];
        list[k] = a;
    }

    // Host memory as the heap got it: the address comes from the heap's
    // result and must not overlap anything the model holds.
    bool TakeHost(unsigned long a, unsigned long size) {
        if (a & 4095) { fault = "host block not on a page boundary"; return false; }
        for (unsigned i = 0; i < nhost; ++i)
            if (a < host[i].base + host[i].size && host[i].base < a + size) {
                fault = "new host block overlaps a block the heap holds (expected reuse)";
                return false;
            }
        if (nhost == sizeof host / sizeof host[0]) { fault = "model host table full"; return false; }
        host[nhost++] = HostBlock{a, size};
        return true;
    }
    void GiveHost(unsigned long a) {
        for (unsigned i = 0; i < nhost; ++i) {
            if (host[i].base != a) continue;
            for (unsigned long x = a; x < a + host[i].size; x += 32) mem.Erase(x);
            host[i] = host[--nhost];
            return;
        }
        fault = "model gives back an unknown host block";
    }

    unsigned long Split(unsigned a, unsigned b, unsigned long blk) {
        MHdr *h = &mem.At(blk);
        for (unsigned j = b; j-- > a;) {
            unsigned long ua = blk + (32ul << j);
            MHdr &u = mem.At(ua);
            h = &mem.At(blk);
            u.half_bits = h->half_bits;
            if (j >= 7) h->half_bits |= (unsigned char)(1u << (j - 7));
            u.order = (unsigned char)j;
            Push(ua, j);
            u.state = (unsigned char)((h->state & 0xE0) | ((h->state & HS_DEPTH) + 1));
            h->state = (unsigned char)((h->state & 0xE0) | ((h->state & HS_DEPTH) + 1));
            u.mark = 0;
        }
        mem.At(blk).order = (unsigned char)a;
        return blk;
    }

    // The pass, word for word.
    int Coalesce(bool release) {
        passed = true;
        freed_since_pass = 0;
        for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
            unsigned long pred = 0, q = list[k];
            while (q) {
                unsigned long next = mem.At(q).next;
                unsigned d = Depth(q);
                if (d > 0) {
                    if (k == HEAP_ORDERS - 1) return -1;
                    unsigned long b = Buddy(q, k);
                    MHdr &bh = mem.At(b);
                    if ((bh.state & HS_DEPTH) != d || bh.mark == HEAP_MARK) {
                        pred = q;
                        q = next;
                        continue;
                    }
                    if (pred) mem.At(pred).next = next;
                    else list[k] = next;
                    if (!(bh.state & HS_DETACHED)) {
                        mem.At(q).state |= HS_DETACHED;
                    } else if (d == 1 && release) {
                        GiveHost(PairBase(q, k));
                    } else {
                        unsigned long m = PairBase(q, k);
                        MHdr &mh = mem.At(m);
                        unsigned md = mh.state & HS_DEPTH;
                        if (md == 0) return -1;
                        mh.state = (unsigned char)((mh.state & ~(HS_DEPTH | HS_DETACHED)) | HS_OLDDATA | (md - 1));
                        if (k >= 7) mh.half_bits &= (unsigned char)~(1u << (k - 7));
                        mh.order = (unsigned char)(k + 1);
                        Push(m, k + 1);
                    }
                } else if (release) {
                    if (pred) mem.At(pred).next = next;
                    else list[k] = next;
                    GiveHost(q);
                } else {
                    pred = q;
                }
                q = next;
            }
        }
        return 0;
    }

    unsigned long FromLists(unsigned k) {
        for (unsigned j = k; j < HEAP_ORDERS; ++j) {
            if (unsigned long h = list[j]) {
                list[j] = mem.At(h).next;
                return j > k ? Split(k, j, h) : h;
            }
        }
        return 0;
    }

    // malloc: the expected header address; real is the heap's (for the
    // host's choice of a new block).  0 for null.
    unsigned long Malloc(unsigned long size, unsigned long real) {
        if (size == 0 || size >= 0xFFFFFFF0ul) return 0;
        unsigned long total = size + 16;
        unsigned k = Order(total);
        unsigned long h;
        if (size >= 0xFFFF1) {
            if (!real || !TakeHost(real, total)) return 0;
            h = real;
        } else if (!(h = FromLists(k))) {
            if (freed_since_pass) {
                Coalesce(false);
                h = FromLists(k);
            }
            if (!h) {
                unsigned r = (32ul << k) < 65536 ? 11 : k;
                if (!real || !TakeHost(real, 32ul << r)) return 0;
                mem.At(real).order = (unsigned char)r;
                h = r > k ? Split(k, r, real) : real;
            }
        }
        MHdr &m = mem.At(h);
        m.mark = HEAP_MARK;
        m.order = (unsigned char)k;
        m.size = size;
        return h;
    }

    void Release(unsigned long h) {
        MHdr &m = mem.At(h);
        m.mark = 0;
        if (m.order >= HEAP_DIRECT) {
            GiveHost(h);
            return;
        }
        m.state |= HS_OLDDATA;
        Push(h, m.order);
        freed_since_pass = 1;
    }

    // realloc of a live block h to n > 0 bytes; real is the heap's result.
    unsigned long Realloc(unsigned long h, unsigned long n, unsigned long real) {
        MHdr &m = mem.At(h);
        unsigned k = m.order;
        if (k < HEAP_DIRECT) {
            if (n >= 0xFFFFFFF0ul) return 0;
            unsigned k2 = Order(n + 16);
            if (k2 <= k) {
                if (k2 < k) {
                    m.state |= HS_OLDDATA;
                    Split(k2, k, h);
                }
                mem.At(h).size = n;
                return h;
            }
        }
        unsigned long q = Malloc(n, real);
        if (!q) return 0;
        Release(h);
        return q;
    }
};

Model *g_model;

// ---- comparing ---------------------------------------------------------------------

unsigned long g_checked;

bool SameHeader(const Hdr *h, const MHdr &m, bool free_block) {
    return h->order == m.order && h->state == m.state && h->half_bits == m.half_bits &&
           h->mark == m.mark && (free_block || h->size_or_next == m.size);
}

bool ListsAgree(Model &md) {
    ++g_checked;
    if (_HeapFreedSincePass != md.freed_since_pass) {
        md.fault = "pass flag differs";
        return false;
    }
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
        Hdr *h = _HeapFreeList[k];
        unsigned long a = md.list[k];
        unsigned long pos = 0;
        for (; h && a; h = (Hdr *)h->size_or_next, a = md.mem.At(a).next, ++pos) {
            if ((unsigned long)h != a || !SameHeader(h, md.mem.At(a), true)) {
                vxh::Out("  list ");
                vxh::OutInt(k);
                vxh::Out(" position ");
                vxh::OutInt((long long)pos);
                vxh::Out(": heap ");
                vxh::OutPtr(h);
                vxh::Out(" model ");
                vxh::OutPtr((void *)a);
                vxh::Out("\n");
                md.fault = "free lists differ";
                return false;
            }
        }
        if (h || a) {
            vxh::Out("  list ");
            vxh::OutInt(k);
            vxh::Out(" lengths differ at position ");
            vxh::OutInt((long long)pos);
            vxh::Out("\n");
            md.fault = "free lists differ";
            return false;
        }
    }
    return true;
}

// ---- traces -----------------------------------------------------------------------

unsigned long RandSize() {
    unsigned r = Rand() % 1000;
    if (r < 550) return 1 + Rand() % 100;
    if (r < 800) return 1 + Rand() % 2100;
    if (r < 940) return 2000 + Rand() % 30000;
    if (r < 990) return 30000 + Rand() % 300000;
    if (r < 997) return 300000 + Rand() % 0xD0000;
    return 0xFFFF1 + Rand() % 0x100000;            // direct blocks
}

struct Slot { unsigned char *p; unsigned long size; };

// Runs one trace; 0 when heap and model agreed throughout.
unsigned long RunTrace(unsigned seed, unsigned ops, unsigned slots, unsigned heapmin_every) {
    Model &md = *g_model;
    static Slot live[1024];
    g_rng = seed;
    unsigned long bad = 0;
    for (unsigned i = 0; i < slots; ++i) live[i] = Slot{nullptr, 0};
    for (unsigned op = 0; op < ops && !bad; ++op) {
        md.passed = false;
        Slot &s = live[Rand() % slots];
        unsigned what = Rand() % 1000;
        unsigned long want, got;
        const char *name;
        if (heapmin_every && what < 1000 / heapmin_every) {
            name = "_heapmin";
            int r = HeapMin();
            int m = md.Coalesce(true);
            bad += r != m;
            want = got = 0;
        } else if (!s.p) {
            s.size = RandSize();
            bool zero = what % 7 == 0;
            name = zero ? "calloc" : "malloc";
            unsigned char *p = (unsigned char *)(zero ? Calloc(1, s.size) : Malloc(s.size));
            got = p ? (unsigned long)p - 16 : 0;
            want = md.Malloc(s.size, got);
            if (p && zero)   // every byte of small blocks, a sample of large ones
                for (unsigned long i = 0; i < s.size; i += s.size <= 4096 ? 1 : 61) bad += p[i] != 0;
            if (p) {
                p[0] = (unsigned char)op;
                p[s.size - 1] = (unsigned char)op;
                bad += !SameHeader(_HeapHeaderOf(p), md.mem.At(want), false);
            }
            s.p = p;
        } else if (what < 450) {
            name = "free";
            Free(s.p);
            md.Release((unsigned long)s.p - 16);
            s.p = nullptr;
            want = got = 0;
        } else {
            name = "realloc";
            unsigned long n = what < 700 ? RandSize() : what < 900 ? s.size + 1 + Rand() % 600
                                                                   : s.size / 2 + 1;
            unsigned char first = s.p[0];
            unsigned char *q = (unsigned char *)Realloc(s.p, n);
            got = q ? (unsigned long)q - 16 : 0;
            want = md.Realloc((unsigned long)s.p - 16, n, got);
            if (q) {
                bad += q[0] != first;
                bad += !SameHeader(_HeapHeaderOf(q), md.mem.At(want), false);
                s.p = q;
                s.size = n;
                q[n - 1] = (unsigned char)op;
            }
        }
        if (want != got || md.fault) {
            ++bad;
        } else if (md.passed || op % 97 == 0) {
            bad += !ListsAgree(md);
        }
        if (bad) {
            vxh::Out("  trace ");
            vxh::OutUInt(seed, 16);
            vxh::Out(" operation ");
            vxh::OutInt(op);
            vxh::Out(" ");
            vxh::Out(name);
            vxh::Out(": heap ");
            vxh::OutPtr((void *)got);
            vxh::Out(" model ");
            vxh::OutPtr((void *)want);
            if (md.fault) {
                vxh::Out(" (");
                vxh::Out(md.fault);
                vxh::Out(")");
            }
            vxh::Out("\n");
        }
    }
    for (unsigned i = 0; i < slots && !bad; ++i) {
        if (!live[i].p) continue;
        Free(live[i].p);
        md.Release((unsigned long)live[i].p - 16);
        live[i].p = nullptr;
    }
    if (!bad) {
        bad += HeapMin() != md.Coalesce(true);
        bad += !ListsAgree(md);
        bad += md.nhost != 0;
    }
    return bad;
}

unsigned long Scale() {
    const char *s = getenv("VXRT_HEAP_MODEL_SCALE");
    unsigned long n = s ? strtoul(s, nullptr, 10) : 1;
    return n ? n : 1;
}

bool NewModel() {
    static Model model;
    g_model = &model;
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) model.list[k] = 0;
    model.freed_since_pass = 0;
    model.nhost = 0;
    model.fault = nullptr;
    if (model.mem.t) return true;
    return model.mem.Init(1ul << 21);
}

TEST(heap_follows_the_model_over_random_traces) {
    if (!NewModel()) { EXPECT_TRUE(!"no memory for the model"); return; }
    FreshHeap fresh;
    static const struct { unsigned ops, slots, heapmin_every; } shapes[] = {
        {60000, 64, 0},       // few blocks, passes on almost every miss
        {60000, 400, 0},      // long lists
        {40000, 900, 0},      // longer lists, large blocks
        {40000, 300, 50},     // roots given back now and then
    };
    unsigned long bad = 0, traces = 0;
    for (unsigned long rep = 0; rep < Scale() && !bad; ++rep) {
        for (unsigned i = 0; i < sizeof shapes / sizeof shapes[0] && !bad; ++i) {
            CASE("shape", i);
            unsigned seed = 0x9E3779B9u * (unsigned)(rep * 8 + i + 1);
            bad += RunTrace(seed | 1, shapes[i].ops, shapes[i].slots, shapes[i].heapmin_every);
            ++traces;
        }
    }
    CASE("", -1);
    EXPECT_EQ(bad, 0ul);
    EXPECT_TRUE(g_checked > traces * 100);
}

// Blocks freed in an order that leaves most of them waiting for a buddy
// freed much later: the pairs a pass finds lie deep in lists that the
// pass before left behind.
TEST(heap_follows_the_model_when_buddies_are_freed_late) {
    if (!NewModel()) { EXPECT_TRUE(!"no memory for the model"); return; }
    FreshHeap fresh;
    Model &md = *g_model;
    static unsigned char *blk[6000];
    unsigned long bad = 0;
    g_rng = 0x1234567u;
    for (unsigned round = 0; round < 4 && !bad; ++round) {
        unsigned n = 6000;
        for (unsigned i = 0; i < n && !bad; ++i) {
            unsigned long size = 1 + (round * 37 + i % 3 * 40) % 120;
            blk[i] = (unsigned char *)Malloc(size);
            unsigned long got = blk[i] ? (unsigned long)blk[i] - 16 : 0;
            bad += md.Malloc(size, got) != got || md.fault;
        }
        // Every other block, then a request that misses every list (a pass),
        // then the rest in random order with misses in between.
        for (unsigned i = 0; i < n; i += 2) { Free(blk[i]); md.Release((unsigned long)blk[i] - 16); blk[i] = nullptr; }
        for (unsigned i = 1; i < n && !bad; i += 2) {
            unsigned j = 1 + 2 * (Rand() % (n / 2));
            if (blk[j]) { Free(blk[j]); md.Release((unsigned long)blk[j] - 16); blk[j] = nullptr; }
            if (i % 16 == 1) {
                md.passed = false;
                void *p = Malloc(0x7000 + i);
                unsigned long got = p ? (unsigned long)p - 16 : 0;
                bad += md.Malloc(0x7000 + i, got) != got || md.fault;
                if (md.passed) bad += !ListsAgree(md);
                Free(p);
                md.Release(got);
            }
        }
        for (unsigned i = 1; i < n; i += 2)
            if (blk[i]) { Free(blk[i]); md.Release((unsigned long)blk[i] - 16); blk[i] = nullptr; }
        bad += !ListsAgree(md);
    }
    bad += HeapMin() != md.Coalesce(true);
    bad += !ListsAgree(md);
    if (md.fault) {
        vxh::Out("  ");
        vxh::Out(md.fault);
        vxh::Out("\n");
    }
    EXPECT_EQ(bad, 0ul);
    EXPECT_EQ(md.nhost, 0u);
}

} // namespace
