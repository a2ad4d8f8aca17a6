// The debug heap: block layout and tracking, the reports for each kind of
// damage (texts, the file and line they name, the end of the program), bad
// pointers, the dump byte for byte, resizing, and plain and debug blocks
// freed by either side in a long mixed run.
#include "tests/harness/harness.h"
#include "tests/memory/heap_fixture.h"
#include "memory/heap.h"
#include "memory/tiled.h"
#include "host/host.h"
#include <malloc.h>
#include <stdio.h>
#include <string.h>

// The file-and-line forms are declared here so that tests can call them directly. The size
// parameter is unsigned int because that is the type of size_t on this 32-bit target.
void *operator new(unsigned int n, const char *file, unsigned int line);
void operator delete(void *p, const char *file, unsigned int line) noexcept;
extern "C" {
// As used below, the arguments are the storage (null to have it allocated), the element count, the
// element size, and the constructor and destructor, where null means none.
void *__vec__new(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));
void *__vec__new__place(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));
void __vec__debug__delete(void *, const char *, unsigned int, long, unsigned long, void (*)(void *, int));
}

namespace {

// Called through pointers, so that the compiler's view of the allocation
// functions does not apply to code that writes past and after blocks.
void *(*volatile Dmalloc)(size_t, const char *, unsigned) = _debug_malloc;
void *(*volatile Dcalloc)(size_t, size_t, const char *, unsigned) = _debug_calloc;
void *(*volatile Drealloc)(void *, size_t, const char *, unsigned) = _debug_realloc;
void (*volatile Dfree)(void *, const char *, unsigned) = _debug_free;
using heapt::Free;
using heapt::Malloc;
using heapt::Realloc;

typedef _HeapBlockHeader Hdr;
Hdr *H(void *p) { return _HeapHeaderOf(p); }
// The line number is split over two header fields: 200000 is 0x30D40, kept as 0x0D40 in the low
// part and 3 in the high part.
unsigned long Line(const Hdr *h) { return h->line_low | (unsigned long)h->line_high << 16; }
unsigned long Word(const void *p) {
    unsigned long w;
    // Copying bytes allows odd addresses, which the trailer needs: it starts right after the last
    // requested byte, such as p + 9.
    memcpy(&w, p, 4);
    return w;
}

const char *RULE = "------------------------------------------------------------\r\n";

// A child's standard error, NUL-terminated.
struct Run : vxh::Child {
    const char *Err() {
        // Output that fills the buffer loses its last byte to the terminator, so the string
        // functions below stay in bounds.
        err[err_len < sizeof err ? err_len : sizeof err - 1] = 0;
        return err;
    }
    const char *Out() {
        out[out_len < sizeof out ? out_len : sizeof out - 1] = 0;
        return out;
    }
    // The address the child wrote first on its standard output.
    unsigned long Printed() {
        // Stays 0 when the child printed no address, which lets a test tell a missing address from
        // a real one.
        unsigned long p = 0;
        sscanf(Out(), "%lx", &p);
        return p;
    }
};

// Reports end the process, so the damaging code runs in a child and the parent judges its exit
// code and error text. The comparison is exact: a second report or a missing line fails too.
void ExpectReport(Run &c, const char *want) {
    EXPECT_EQ(c.exit_code, 3);   // abort
    EXPECT_STREQ(c.Err(), want);
}

TEST(block_layout_and_orders) {
    char *p = (char *)Dmalloc(9, "layout.c", 12);
    Hdr *h = H(p);
    // Order k is a block of 32 << k bytes. A debug block needs 16 bytes of header and 8 of
    // trailer, so 33 bytes take order 1, while the plain block's 25 fit order 0.
    EXPECT_EQ((unsigned)h->order, 1u);   // 9 + 24 bytes: 64
    EXPECT_EQ((unsigned)H(Malloc(9))->order, 0u);
    EXPECT_EQ(h->size_or_next, 9ul);
    EXPECT_STREQ(h->file_name, "layout.c");
    EXPECT_EQ(Line(h), 12ul);
    EXPECT_EQ((unsigned)h->mark, (unsigned)HEAP_MARK);
    EXPECT_EQ(Word(p + 9), 0xA5B5A5B5ul);
    EXPECT_EQ(_msize(p), 9u);
    // The trailer names the node of the block allocated before it.
    char *q = (char *)Dmalloc(20, "layout.c", 13);
    // The trailer is two words, a guard at q + 20 and a node address at q + 24. The node holds its
    // own mark at offset 0 and the address of its block's header at offset 12.
    unsigned long node_of_p = Word(q + 24);
    EXPECT_TRUE(node_of_p != 0);
    EXPECT_EQ(Word((void *)node_of_p), 0xB5A5B5A5ul);
    EXPECT_TRUE(Word((char *)node_of_p + 12) == (unsigned long)h);
    // Lines are kept to 24 bits.
    char *r = (char *)Dmalloc(5, "layout.c", 0x12345678);
    // A line too large for the field is capped at the maximum, not cut to its low bits, which
    // would give 0x345678.
    EXPECT_EQ(Line(H(r)), 0xFFFFFFul);
    // A freed block is stamped with the place of the free.
    Dfree(q, "layout.c", 30);
    // Reading q after the free works because the block stays in the heap's memory with its header
    // in place.
    EXPECT_EQ((unsigned)H(q)->mark, 0u);
    EXPECT_STREQ(H(q)->file_name, "layout.c");
    EXPECT_EQ(Line(H(q)), 30ul);
    EXPECT_EQ(Word(q), 0xA5A5B5B5ul);
    // The block spans q - 16 to q + 48, so these are its last two words: an end guard, then a copy
    // of the free-list link held in size_or_next.
    EXPECT_EQ(Word(q + 64 - 24), 0xA5A5B5B5ul);
    EXPECT_EQ(Word(q + 64 - 20), H(q)->size_or_next);
    Dfree(r, "layout.c", 31);
    Dfree(p, "layout.c", 32);
    _heap_check();
    EXPECT_TRUE(Dmalloc(0, "x", 1) == nullptr);
    // Adding the 24 bytes of overhead to 0xFFFFFFE8 wraps to 0, and the product in the next line
    // wraps to 0 as well. Both must be refused before a tiny block is handed out.
    EXPECT_TRUE(Dmalloc(0xFFFFFFE8u, "x", 1) == nullptr);
    EXPECT_TRUE(Dcalloc(0x10000, 0x10000, "x", 1) == nullptr);
    // Freeing null must return without a report, or this test would end here.
    Dfree(nullptr, "x", 1);
}

void Overrun(void *how) {
    char *p = (char *)Dmalloc(10, "over.c", 42);
    memcpy(p, "ABCDEFGH", 8);
    // Index 10 is the first byte of the trailer's guard, the smallest overrun there can be.
    p[10] = 'x';
    // The address has to go out before the check, since the report ends the child and the parent
    // needs it for the expected text.
    vxh::OutPtr(p);
    if (how) Dfree(p, "over.c", 50);
    else _heap_check();
}

TEST(one_byte_overrun_names_the_allocation) {
    for (int i = 0; i < 2; ++i) {
        CASE(i ? "found by _debug_free" : "found by _heap_check", i);
        Run c;
        vxh::RunChild(&c, Overrun, i ? (void *)1 : nullptr);
        unsigned long p = c.Printed();
        char want[600];
        sprintf(want,
                "Memory past the end of the block at 0x%.8lX has been overwritten.\r\n"
                "The first eight bytes of the block are 4142434445464748.\r\n"
                "The block was allocated at line 42 of file over.c.\r\n",
                p);
        ExpectReport(c, want);
    }
    CASE("", -1);
}

struct Damage {
    const char *name;
    // The offsets in these functions fit one layout: a 30-byte request takes 54 bytes, so a
    // 64-byte block from p - 16 to p + 48. The mark ends at p[-1], the end guard starts at p[40]
    // and the link copy at p[44].
    void (*spoil)(char *p);   // given the block freed at free.c line 7
    const char *first;        // the report's first message, %s the address
};

void WriteAfterFree(char *p) { p[0] = 1; }
void MarkOfFree(char *p) { p[-1] = 0x12; }
void EndOfFree(char *p) { p[40] = 0; }
// Flipping a bit changes the value whatever the link is; storing a constant could match a null
// link and damage nothing.
void LinkCopyOfFree(char *p) { p[44] ^= 1; }

const Damage kFreeDamage[] = {
    {"written after free", WriteAfterFree, "The freed block at %s has been written to after it was freed.\r\n"},
    {"mark of a free block", MarkOfFree, "The header of the freed block at %s has been overwritten.\r\n"},
    {"end guard of a free block", EndOfFree, "The end of the freed block at %s has been overwritten.\r\n"},
    {"link copy of a free block", LinkCopyOfFree, "The end of the freed block at %s has been overwritten.\r\n"},
};

void SpoilFreed(void *arg) {
    const Damage *d = (const Damage *)arg;
    char *p = (char *)Dmalloc(30, "alloc.c", 3);   // 64 bytes
    Dfree(p, "free.c", 7);
    d->spoil(p);
    char line[64];
    unsigned char *u = (unsigned char *)p;
    // The bytes are sampled after the damage, because the report shows the block as it is then,
    // including a spoiled first byte.
    sprintf(line, "%lx %.2X%.2X%.2X%.2X%.2X%.2X%.2X%.2X", (unsigned long)p, u[0], u[1], u[2], u[3], u[4], u[5], u[6], u[7]);
    vxh::Out(line);
    // This request needs 124 bytes, so a 128-byte block. The damage must be found although the
    // spoiled 64-byte block is not of the size asked for.
    Dmalloc(100, "next.c", 9);   // the next call finds it
}

TEST(damage_to_freed_blocks_names_the_free) {
    for (unsigned i = 0; i < sizeof kFreeDamage / sizeof kFreeDamage[0]; ++i) {
        CASE(kFreeDamage[i].name, i);
        Run c;
        vxh::RunChild(&c, SpoilFreed, (void *)&kFreeDamage[i]);
        unsigned long p = 0;
        char bytes[20] = "";
        // The width 16 takes the eight bytes as hex digits and leaves room in bytes for the
        // terminator.
        sscanf(c.Out(), "%lx %16s", &p, bytes);
        char addr[16], first[200], want[600];
        sprintf(addr, "0x%.8lX", p);
        sprintf(first, kFreeDamage[i].first, addr);
        sprintf(want, "%sThe first eight bytes of the block are %s.\r\nThe block was freed at line 7 of file free.c.\r\n",
                first, bytes);
        ExpectReport(c, want);
    }
    CASE("", -1);
}

void SpoilHeader(void *) {
    char *p = (char *)Dmalloc(16, "hdr.c", 77);
    memcpy(p, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // Just the mark is spoiled. The tracking data stays whole, which is how the report can still
    // name the place of the allocation.
    p[-2] = 0;   // the mark
    vxh::OutPtr(p);
    _heap_check();
}

TEST(damaged_header_of_a_live_block) {
    Run c;
    vxh::RunChild(&c, SpoilHeader);
    unsigned long p = c.Printed();
    char want[600];
    sprintf(want,
            "The header of the block at 0x%.8lX has been overwritten.\r\n"
            "The first eight bytes of the block are 0102030405060708.\r\n"
            "The block was allocated at line 77 of file hdr.c.\r\n",
            p);
    ExpectReport(c, want);
}

// Pointers _debug_free must not take: each is reported with the caller's
// file and line, and none is followed into a fault.
struct BadPointer {
    const char *name;
    // Runs inside the child, since the pointer depends on the state of the child's own heap and
    // stack.
    void *(*make)();
};

void *Freed() {
    void *p = Dmalloc(40, "a.c", 1);
    Dfree(p, "a.c", 2);
    return p;
}
void *Misaligned() { return (char *)Dmalloc(40, "a.c", 1) + 1; }
// An offset of 1024 keeps the alignment of a real block pointer, so alignment alone cannot reject
// it.
void *Interior() { return (char *)Dmalloc(4000, "a.c", 1) + 1024; }
void *Tiled() { return _tmalloc(40); }
void *TiledDirect() { return _tmalloc(70000); }
void *Unmapped() {
    void *p;
    HostAllocMem(&p, 65536, HOST_PAG_DEFAULT);
    HostFreeMem(p);
    // User pointers lie 16 bytes past a multiple of 32, and this one does too. Its header would be
    // in released memory, so reading it without a test would fault.
    return (char *)p + 4096 + 16;
}
void *OnTheStack() {
    static char *local;
    char buf[64];
    // Rounding up to 32 and adding 16 gives the alignment of a real block. The result is at most
    // buf + 47 and its supposed header starts no lower than buf, so both lie in the array.
    local = (char *)(((unsigned long)buf + 31) & ~31ul) + 16;
    return local;
}
// 0x30 is 32 + 16, again well aligned, with a supposed header at 0x20.
void *LowPage() { return (void *)0x30; }

const BadPointer kBad[] = {
    {"freed", Freed}, {"misaligned", Misaligned}, {"interior", Interior},
    {"tiled block", Tiled}, {"tiled direct block", TiledDirect},
    {"unmapped", Unmapped}, {"stack", OnTheStack}, {"first page", LowPage},
};

void FreeBad(void *arg) {
    void *p = ((const BadPointer *)arg)->make();
    vxh::OutPtr(p);
    Dfree(p, "caller.c", 123);
    vxh::Out("returned\n");
}

TEST(bad_pointers_are_reported_with_the_callers_place) {
    for (unsigned i = 0; i < sizeof kBad / sizeof kBad[0]; ++i) {
        CASE(kBad[i].name, i);
        Run c;
        vxh::RunChild(&c, FreeBad, (void *)&kBad[i]);
        unsigned long p = c.Printed();
        char want[300];
        sprintf(want, "The pointer 0x%.8lX passed at file caller.c, line 123, is not a block in use.\r\n", p);
        // A signal would mean that the pointer was followed into a fault; checking it first
        // separates that from a wrong report.
        EXPECT_EQ(c.signal, 0);
        ExpectReport(c, want);
    }
    CASE("", -1);
}

void FreeTwice(void *) {
    void *p = Dmalloc(8, "twice.c", 5);
    Dfree(p, "twice.c", 6);
    vxh::OutPtr(p);
    Drealloc(p, 20, "twice.c", 7);
}

TEST(double_free_and_realloc_after_free) {
    Run c;
    vxh::RunChild(&c, FreeTwice);
    unsigned long p = c.Printed();
    char want[300];
    sprintf(want, "The pointer 0x%.8lX passed at file twice.c, line 7, is not a block in use.\r\n", p);
    ExpectReport(c, want);
}

void WreckLiveList(void *) {
    char *p = (char *)Dmalloc(8, "w.c", 1);
    char *q = (char *)Dmalloc(8, "w.c", 2);
    // The request is 8 bytes, so q's trailer starts at q + 8 and its second word, at q + 12, names
    // the node of the block allocated before it.
    unsigned long node = Word(q + 12);   // p's node
    // p's node and p's trailer agree on a next node that is not there.
    unsigned long bad = 0x10;
    memcpy((char *)node + 8, &bad, 4);
    // Changing one copy alone would show up as a mismatch between node and trailer. With both
    // equal, the walk itself has to notice that 0x10 cannot be read.
    memcpy(p + 12, &bad, 4);
    _heap_check();
}

void WreckNode(void *) {
    char *p = (char *)Dmalloc(8, "w.c", 1);
    char *q = (char *)Dmalloc(8, "w.c", 2);
    unsigned long node = Word(q + 12);   // p's node
    vxh::OutPtr((void *)node);
    unsigned long bad = 0x12345678;
    // Overwrites the node's own mark at offset 0, leaving the block p intact, so the report must
    // name the node and not the block.
    memcpy((void *)node, &bad, 4);
    Dfree(p, "w.c", 3);
}

TEST(wrecked_tracking_reported_not_followed) {
    Run c;
    vxh::RunChild(&c, WreckLiveList);
    EXPECT_EQ(c.signal, 0);
    ExpectReport(c, "The heap is damaged so badly that it cannot be read.\r\n");
    Run d;
    vxh::RunChild(&d, WreckNode);
    char want[200];
    sprintf(want, "The debug heap's tracking node at 0x%.8lX is damaged.\r\n", d.Printed());
    EXPECT_TRUE(d.Printed() != 0);
    ExpectReport(d, want);
}

// Plain and debug blocks freed by the other side.
TEST(either_side_frees_the_others_blocks) {
    char *plain = (char *)Malloc(30);
    strcpy(plain, "plain");
    Dfree(plain, "x.c", 1);              // released as free would
    EXPECT_EQ((unsigned)H(plain)->mark, 0u);
    // A plain block has no trailer and no place to record, so the debug free leaves the file name
    // null instead of stamping x.c.
    EXPECT_TRUE(H(plain)->file_name == nullptr);
    char *dbg = (char *)Dmalloc(30, "x.c", 2);
    Free(dbg);                            // untracked and released
    EXPECT_EQ((unsigned)H(dbg)->mark, 0u);
    _heap_check();
    char *d2 = (char *)Dmalloc(100, "x.c", 3);
    strcpy(d2, "kept");
    char *moved = (char *)Realloc(d2, 5000);   // stays a debug block
    EXPECT_STREQ(moved, "kept");
    // The plain resize is given no file or line, so the moved block keeps the place of its
    // allocation, and its guard moves to the new end at 5000.
    EXPECT_STREQ(H(moved)->file_name, "x.c");
    EXPECT_EQ(Word(moved + 5000), 0xA5B5A5B5ul);
    _heap_check();
    char *p2 = (char *)Drealloc(Malloc(10), 20, "x.c", 4);   // becomes a debug block
    EXPECT_EQ(Word(p2 + 20), 0xA5B5A5B5ul);
    Free(moved);
    Free(p2);
    _heap_check();
}

TEST(resizing_keeps_the_trailer) {
    char *p = (char *)Dmalloc(4000, "r.c", 1);   // order 7
    memset(p, 'a', 4000);
    // The block shrinks from 4096 bytes to 64 by splitting in place, so the pointer must not
    // change; the upper halves go back to the free lists.
    char *q = (char *)Drealloc(p, 20, "r.c", 2);  // 44 bytes: order 1
    EXPECT_TRUE(q == p);
    EXPECT_EQ((unsigned)H(p)->order, 1u);
    EXPECT_EQ(Line(H(p)), 2ul);
    EXPECT_EQ(Word(p + 20), 0xA5B5A5B5ul);
    // The halves given back are stamped free blocks.
    Hdr *half = (Hdr *)(p - 16 + 64);
    EXPECT_EQ((unsigned)half->order, 1u);
    EXPECT_STREQ(half->file_name, "r.c");
    EXPECT_EQ(Word(half + 1), 0xA5A5B5B5ul);
    _heap_check();
    // 40 + 24 is exactly 64, the largest request this order can hold; one byte more needs order 2.
    q = (char *)Drealloc(p, 40, "r.c", 3);        // same order, grows in place
    EXPECT_TRUE(q == p);
    q = (char *)Drealloc(p, 41, "r.c", 4);        // 65 bytes: moves
    EXPECT_TRUE(q != p);
    // Index 19 is the last byte that survived the shrink to 20 bytes, so the content came through
    // the shrink, the growth and the move.
    EXPECT_EQ(q[19], 'a');
    EXPECT_EQ((unsigned)H(p)->mark, 0u);
    // The old block carries the line of the resize that released it, not that of its allocation.
    EXPECT_EQ(Line(H(p)), 4ul);
    // Direct blocks move, also when they shrink.
    char *big = (char *)Dmalloc(0x100000, "r.c", 5);
    EXPECT_TRUE(big && (unsigned)H(big)->order >= 16u);
    big[0] = 'z';
    char *small = (char *)Drealloc(big, 10, "r.c", 6);
    EXPECT_TRUE(small != big && small[0] == 'z');
    _heap_check();
    Dfree(q, "r.c", 7);
    Dfree(small, "r.c", 8);
    // Resizing null acts as an allocation and records the caller's place.
    char *fresh = (char *)Drealloc(nullptr, 5, "r.c", 9);
    EXPECT_TRUE(fresh != nullptr && Line(H(fresh)) == 9);
    Dfree(fresh, "r.c", 10);
    // Zeroing: a block with stamps in it comes back zero.
    char *z = (char *)Dmalloc(100, "z.c", 1);
    memset(z, 0x77, 100);
    Dfree(z, "z.c", 2);
    // 10 * 10 bytes need the same order as the block just freed, so that block can come back with
    // its free stamps and 0x77 bytes, which calloc has to clear.
    char *z2 = (char *)Dcalloc(10, 10, "z.c", 3);
    bool zero = true;
    for (int i = 0; i < 100; ++i) zero &= z2[i] == 0;
    EXPECT_TRUE(zero);
    Dfree(z2, "z.c", 4);
    EXPECT_EQ(_debug_heapmin("z.c", 5), 0);
    _heap_check();
}

// The releasing pass gives a wholly free root back, debug stamps and all.
TEST(debug_heapmin_gives_back_free_roots) {
    // Hides the free lists until the scope ends, so the three blocks below come from a new root
    // and not from leftovers of other tests.
    heapt::FreshHeap fresh;
    char *a = (char *)Dmalloc(100, "m.c", 1), *b = (char *)Dmalloc(300, "m.c", 2), *c = (char *)Dmalloc(9, "m.c", 3);
    // The first block of an empty heap starts its new root.
    unsigned long root = (unsigned long)H(a);
    // The unsigned subtraction wraps to a huge number for a pointer below the root, so one
    // comparison checks both ends of the 64 KB.
    auto InRoot = [root](void *p) { return (unsigned long)p - root < 65536; };
    EXPECT_TRUE(InRoot(b) && InRoot(c));
    Dfree(b, "m.c", 4);
    Dfree(a, "m.c", 5);
    // With c still live the root has to stay; the pass may merge the free neighbours, and the
    // stamps must fit the merged blocks.
    EXPECT_EQ(_debug_heapmin("m.c", 6), 0);
    _heap_check();   // the stamps of the merged blocks hold
    Dfree(c, "m.c", 7);
    EXPECT_EQ(_debug_heapmin("m.c", 8), 0);
    // Once c is free the whole root is free. Empty lists show that it was given back and not just
    // merged into one large block.
    bool empty = true;
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) empty &= _HeapFreeList[k] == nullptr;
    EXPECT_TRUE(empty);
    EXPECT_NE(HostSetMem((void *)root, 4096, HOST_PAG_COMMIT | HOST_PAG_READ | HOST_PAG_WRITE), 0ul);   // unmapped
}

void DumpThree(void *arg) {
    // The count travels in the pointer argument, and the casts keep -1 intact.
    int count = (int)(long)arg;
    // Only these blocks are live in the child.
    char *a = (char *)Dmalloc(20, "one.c", 1);
    // The values run from 5 to 252, so the dump meets control characters, printable text and bytes
    // above 127.
    for (int i = 0; i < 20; ++i) a[i] = (char)(i * 13 + 5);
    char *b = (char *)Dmalloc(3, "two.c", 200000);
    memcpy(b, "hi\n", 3);
    char *c = (char *)Dmalloc(35, "three.c", 3);
    memcpy(c, "The quick brown fox jumps over lazy", 35);
    char *gone = (char *)Dmalloc(7, "gone.c", 4);
    Dfree(gone, "gone.c", 5);
    Malloc(50);   // plain: not listed
    // Addresses go out newest first, the order in which the dump lists the blocks.
    unsigned long addr[3] = {(unsigned long)c, (unsigned long)b, (unsigned long)a};
    for (int i = 0; i < 3; ++i) { vxh::OutPtr((void *)addr[i]); vxh::Out("\n"); }
    _dump_allocated(count);
}

// Appends the expected byte lines of one block.
void ExpectBytes(char *&w, const unsigned char *b, unsigned long n) {
    const char *lead = "Memory contents:";
    for (unsigned long i = 0; i < n; i += 16) {
        char field[61];
        // A row starts out blank, so a short last row keeps its brackets and text in the same
        // columns as a full one.
        memset(field, ' ', 60);
        field[60] = 0;
        for (unsigned long j = 0; j < 16 && i + j < n; ++j) {
            char hx[3];
            sprintf(hx, "%.2X", b[i + j]);
            // Four bytes make a group of eight digits and a space. Byte 5 is the second of group 1
            // and lands at column 1 + 9 + 2 = 12.
            memcpy(field + 1 + (j / 4) * 9 + (j % 4) * 2, hx, 2);
            // Bytes from 32 up are copied raw, also above 127. A zero byte becomes a dot, so it
            // cannot end the string early.
            field[41 + j] = b[i + j] < 32 ? '.' : (char)b[i + j];
        }
        field[40] = '[';
        field[57] = ']';
        field[58] = '\r';
        field[59] = '\n';
        // The lead is 16 characters long and later rows begin with 16 blanks to line up with it.
        w += sprintf(w, "%s%s", i ? "                " : lead, field);
    }
}

TEST(dump_lists_exactly_the_live_blocks) {
    // A negative count asks for whole blocks, 0 for no bytes. 10 stops inside a row, 16 fills one,
    // 17 starts a second, and 1000 exceeds every size and is cut to it.
    static const int counts[] = {-1, 0, 10, 16, 17, 1000};
    for (unsigned ci = 0; ci < sizeof counts / sizeof counts[0]; ++ci) {
        CASE("dump count row", ci);
        static Run c;
        vxh::RunChild(&c, DumpThree, (void *)(long)counts[ci]);
        unsigned long addr[3] = {0, 0, 0};
        sscanf(c.Out(), "%lx %lx %lx", &addr[0], &addr[1], &addr[2]);
        // Newest first, to match the addresses the child printed. A null bytes entry stands for
        // the computed pattern in one.
        static const struct { unsigned long size; const char *file; const char *line; const char *bytes; } blocks[] = {
            {35, "three.c", "3", "The quick brown fox jumps over lazy"},
            {3, "two.c", "200000", "hi\n"},
            {20, "one.c", "1", nullptr},
        };
        unsigned char one[20];
        for (int i = 0; i < 20; ++i) one[i] = (unsigned char)(i * 13 + 5);
        static char want[8000];
        char *w = want;
        w += sprintf(w, "%sStart of the dump of allocated memory blocks.\r\n", RULE);
        for (int i = 0; i < 3; ++i) {
            w += sprintf(w, "%sBlock at 0x%.8lX, size 0x%.8lX (%lu bytes).\r\n", RULE, addr[i], blocks[i].size, blocks[i].size);
            w += sprintf(w, "The block was allocated at line %s of file %s.\r\n", blocks[i].line, blocks[i].file);
            unsigned long n = counts[ci] < 0 || (unsigned long)counts[ci] > blocks[i].size ? blocks[i].size : (unsigned long)counts[ci];
            ExpectBytes(w, blocks[i].bytes ? (const unsigned char *)blocks[i].bytes : one, n);
        }
        w += sprintf(w, "%sEnd of the dump of allocated memory blocks.\r\n%s", RULE, RULE);
        EXPECT_EQ(c.exit_code, 0);
        EXPECT_STREQ(c.Err(), want);
    }
    CASE("", -1);
}

TEST(debug_operator_new_and_delete) {
    char *p = (char *)operator new(0, "obj.cpp", 88);
    Hdr *h = H(p);
    // A request for zero bytes is raised to one, because operator new must return a real block;
    // the guard therefore starts at p + 1.
    EXPECT_EQ(h->size_or_next, 1ul);
    EXPECT_STREQ(h->file_name, "obj.cpp");
    EXPECT_EQ(Line(h), 88ul);
    EXPECT_EQ(Word(p + 1), 0xA5B5A5B5ul);
    // The pointer's type selects the overload with file and line, which a delete expression could
    // not call with these arguments.
    void (*volatile del)(void *, const char *, unsigned int) = operator delete;
    del(p, "obj.cpp", 89);
    EXPECT_EQ((unsigned)h->mark, 0u);
    EXPECT_EQ(Line(h), 89ul);
    _heap_check();
}

int g_destroyed;
void Destroy(void *, int) { ++g_destroyed; }

// The counted array's release goes to the debug heap with the caller's
// place; an array on the plain heap is released as free would.
TEST(debug_array_delete) {
    // Eight bytes ahead of the three elements hold the array's bookkeeping, which is why the first
    // element comes back as block + 8.
    char *block = (char *)operator new(8 + 3 * 12, "arr.cpp", 10);
    char *first = (char *)__vec__new__place(block, 3, 12, nullptr, Destroy);
    EXPECT_TRUE(first == block + 8);
    g_destroyed = 0;
    // A count of -1 means that it is read from the stored prefix: three destructor calls show that
    // it was found.
    __vec__debug__delete(first, "arr.cpp", 11, -1, 12, Destroy);
    EXPECT_EQ(g_destroyed, 3);
    EXPECT_EQ((unsigned)H(block)->mark, 0u);
    EXPECT_EQ(Line(H(block)), 11ul);
    // Null storage makes the function allocate from the plain heap, so the block itself begins at
    // plain - 8.
    char *plain = (char *)__vec__new(nullptr, 2, 12, nullptr, Destroy);
    __vec__debug__delete(plain, "arr.cpp", 12, -1, 12, Destroy);
    // The counter was not reset: three from the first array and two from this one.
    EXPECT_EQ(g_destroyed, 5);
    EXPECT_EQ((unsigned)H(plain - 8)->mark, 0u);
    EXPECT_TRUE(H(plain - 8)->file_name == nullptr);
    _heap_check();
}

// A long run of plain and debug requests on the same lists, each block
// released by either side, with every byte checked against its pattern and
// the whole heap checked as it goes (damage would end the child).
unsigned g_seed;
unsigned Rand() {
    g_seed = g_seed * 1103515245u + 12345u;
    // The low bits of such a generator repeat after short periods, so they are dropped. The fixed
    // seed makes the same operation fail again on a rerun.
    return g_seed >> 8;
}

// The tag selects the byte pattern, and debug says whether the dump must list the block.
struct Live { unsigned char *p; unsigned long size; unsigned tag; bool debug; };
// 97 is odd, so 256 consecutive tags give different bytes at the same index, and one block's data
// inside another is noticed.
unsigned char Pattern(unsigned tag, unsigned long i) { return (unsigned char)(tag * 97 + i * 3); }

void MixedRun(void *) {
    g_seed = 7;
    static Live live[400];
    unsigned n = 0, tag = 0;
    unsigned long broken = 0, failed = 0;
    for (unsigned op = 0; op < 50000; ++op) {
        unsigned r = Rand() % 100;
        // One size in eight goes up to 40000 and the rest up to 300, which mixes large and small
        // orders on the same lists.
        unsigned long size = Rand() % 8 == 0 ? 1 + Rand() % 40000 : 1 + Rand() % 300;
        // Below ten blocks an allocation is forced, so the other branches have something to pick
        // and Rand() % n does not divide by zero. A full table falls through to the free branch
        // when r is under 45.
        if (n < 400 && (n < 10 || r < 45)) {
            Live b = {nullptr, size, ++tag, (r & 1) != 0};
            b.p = (unsigned char *)(b.debug ? Dmalloc(size, "mix.c", op + 1) : Malloc(size));
            if (!b.p) { ++failed; continue; }
            for (unsigned long i = 0; i < size; ++i) b.p[i] = Pattern(b.tag, i);
            live[n++] = b;
        } else if (r < 80) {
            unsigned i = Rand() % n;
            Live &b = live[i];
            for (unsigned long j = 0; j < b.size; ++j) broken += b.p[j] != Pattern(b.tag, j);
            // A new draw decides who frees, independent of who allocated, so the four pairings
            // occur.
            if (Rand() & 1) Dfree(b.p, "mix.c", op + 1);
            else Free(b.p);
            // The last entry fills the hole, which keeps the first n entries live; b must not be
            // used after this.
            live[i] = live[--n];
        } else {
            unsigned i = Rand() % n;
            Live &b = live[i];
            bool by_debug = Rand() & 1;
            unsigned char *q = (unsigned char *)(by_debug ? Drealloc(b.p, size, "mix.c", op + 1) : Realloc(b.p, size));
            // A failed resize leaves the old block valid, so its entry stays as it was.
            if (!q) { ++failed; continue; }
            unsigned long kept = b.size < size ? b.size : size;
            for (unsigned long j = 0; j < kept; ++j) broken += q[j] != Pattern(b.tag, j);
            b.p = q;
            // Once a debug block, it stays one: a plain resize keeps the trailer, and a debug
            // resize gives a plain block one.
            b.debug = b.debug || by_debug;
            // Bytes past the kept part are undefined after growth and get the pattern, so that
            // later checks can cover the whole new size.
            for (unsigned long j = kept; j < size; ++j) b.p[j] = Pattern(b.tag, j);
            b.size = size;
        }
        if (op % 500 == 0) _heap_check();
    }
    _heap_check();
    // The dump names exactly the live debug blocks (few enough to read).
    for (; n > 40; --n) {
        if (n & 1) Free(live[n - 1].p);
        else Dfree(live[n - 1].p, "mix.c", 99998);
    }
    // Counted after the trimming, so the number matches the blocks that the dump below should
    // list.
    unsigned debug = 0;
    for (unsigned i = 0; i < n; ++i) debug += live[i].debug;
    char line[80];
    sprintf(line, "%lu %lu %u\n", broken, failed, debug);
    vxh::Out(line);
    _dump_allocated(0);
    for (unsigned i = 0; i < n; ++i) {
        if (i & 1) Free(live[i].p);
        else Dfree(live[i].p, "mix.c", 99999);
    }
    _debug_heapmin("mix.c", 100000);
    _heap_check();
    // Reaching this shows that the remaining frees, the releasing pass and the final check ended
    // without a report.
    vxh::Out("end\n");
}

TEST(mixed_random_run_plain_and_debug) {
    static Run c;
    vxh::RunChild(&c, MixedRun);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(c.signal, 0);
    // Starting at 1 means that a failed scan cannot pass for a clean result.
    unsigned long broken = 1, failed = 1;
    unsigned debug = 0;
    EXPECT_EQ(sscanf(c.Out(), "%lu %lu %u", &broken, &failed, &debug), 3);
    EXPECT_EQ(broken, 0ul);
    EXPECT_EQ(failed, 0ul);
    EXPECT_TRUE(strstr(c.Out(), "end\n") != nullptr);
    unsigned listed = 0;
    // Stepping one character past a match keeps strstr from finding it again.
    for (const char *e = c.Err(); (e = strstr(e, "Block at ")); ++e) ++listed;
    // Without this, a run with no debug blocks left would satisfy the comparison below as 0
    // against 0.
    EXPECT_TRUE(debug > 0);
    EXPECT_EQ(listed, debug);
}

} // namespace
