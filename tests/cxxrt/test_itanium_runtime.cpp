// The exception runtime's own parts: storage of thrown objects (alignment,
// large objects, the reserve that serves when the heap is exhausted), the
// stack of exceptions being handled, the current exception's type, the
// guards of local statics, and how the unwinder finds the program's tables.
#include "tests/harness/harness.h"
#include "cxxrt/itanium.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <io.h>
#include <signal.h>
#include "host/host.h"
#include <demangle.h>

extern "C" {
struct dl_phdr_info;
int _dl_find_object(void *pc, struct dl_find_object *result);
int dl_iterate_phdr(int (*fn)(dl_phdr_info *, unsigned int, void *), void *data);
std::type_info *__cxa_current_exception_type() noexcept;
int __cxa_guard_acquire(unsigned long long *guard);
void __cxa_guard_release(unsigned long long *guard);
void __cxa_guard_abort(unsigned long long *guard);
}

// The layouts the unwinder reads (what the runtime fills in).
struct dl_find_object {
    unsigned long long flags;
    void *map_start, *map_end, *link_map, *eh_frame, *eh_dbase;
    unsigned long long reserved[7];
};
struct dl_phdr_info {
    unsigned int addr;
    const char *name;
    const unsigned int (*phdr)[8];
    unsigned short phnum;
};

namespace {

void *(*volatile Malloc)(size_t) = malloc;

TEST(thrown_objects_are_aligned_and_freed) {
    static const unsigned sizes[] = { 1, 4, 15, 16, 17, 100, 4096, 100000 };
    for (unsigned i = 0; i < sizeof sizes / sizeof *sizes; ++i) {
        CASE("size", (long)sizes[i]);
        void *p = __cxa_allocate_exception(sizes[i]);
        EXPECT_TRUE(p != nullptr);
        EXPECT_EQ((unsigned long)p % 16, 0ul);
        memset(p, 0xab, sizes[i]);
        __cxa_free_exception(p);
    }
    CASE(nullptr, -1);
}

struct Large { unsigned char bytes[70000]; unsigned tag; };

TEST(large_objects_are_thrown_by_value) {
    static Large l;
    for (unsigned i = 0; i < sizeof l.bytes; ++i) l.bytes[i] = (unsigned char)i;
    l.tag = 0x5eed;
    try {
        throw l;
    } catch (Large copy) {
        EXPECT_EQ(copy.tag, 0x5eedu);
        EXPECT_EQ(copy.bytes[69999], (unsigned char)(69999 & 0xff));
    }
}

// With the heap exhausted, exceptions still work from the reserve; one that
// does not fit in a reserve slot ends the program.
void ExhaustThenThrow(void *big) {
    for (unsigned size = 1u << 30; size >= 16; size /= 2)
        while (Malloc(size)) {}
    int caught = 0;
    for (int i = 0; i < 20; ++i) {
        try { throw i; } catch (int v) { caught += v == i; }
    }
    try {
        try { throw 1; } catch (int) { try { throw 2.0; } catch (double) { caught += 100; } }
    } catch (...) {}
    char text[8] = { (char)('0' + caught / 100), (char)('0' + caught / 10 % 10), (char)('0' + caught % 10), ';' };
    _write(1, text, 4);                 // the streams have no storage left either
    if (big) throw Large();
}

TEST(reserve_serves_when_the_heap_is_exhausted) {
    vxh::Child c;
    vxh::RunChild(&c, ExhaustThenThrow, nullptr);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_STREQ(c.out, "120;");
    vxh::RunChild(&c, ExhaustThenThrow, (void *)1);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "120;");
}

struct Counted {
    static int live;
    int depth;
    explicit Counted(int d) : depth(d) { ++live; }
    Counted(const Counted &o) : depth(o.depth) { ++live; }
    ~Counted() { --live; }
};
int Counted::live;

// Each handler throws the next exception and catches it: all of them are
// alive at once, the innermost on top, each destroyed when its handler ends.
int Nest(int depth) {
    if (depth == 0) return Counted::live;
    try {
        throw Counted(depth);
    } catch (Counted &c) {
        int deepest = Nest(depth - 1);
        if (c.depth != depth) return -1000;
        if (__cxa_current_exception_type() == nullptr ||
            !(*__cxa_current_exception_type() == typeid(Counted))) return -2000;
        return deepest;
    }
    return -3000;
}

TEST(exceptions_nest_in_handlers) {
    EXPECT_EQ(Nest(40), 40);
    EXPECT_EQ(Counted::live, 0);
    EXPECT_TRUE(__cxa_current_exception_type() == nullptr);
    try {
        throw 3;
    } catch (...) {
        EXPECT_TRUE(*__cxa_current_exception_type() == typeid(int));
        try { throw 'x'; } catch (char) { EXPECT_TRUE(*__cxa_current_exception_type() == typeid(char)); }
        EXPECT_TRUE(*__cxa_current_exception_type() == typeid(int));
    }
    EXPECT_TRUE(__cxa_current_exception_type() == nullptr);
}

void RecursiveInit(void *) {
    static unsigned long long guard;
    printf("%d", __cxa_guard_acquire(&guard));
    fflush(stdout);
    __cxa_guard_acquire(&guard);        // the same initialisation again
    printf("wrong");
}

TEST(guards_of_local_statics) {
    unsigned long long g = 0;
    EXPECT_EQ(__cxa_guard_acquire(&g), 1);
    __cxa_guard_abort(&g);              // its initialisation threw: try again
    EXPECT_EQ(__cxa_guard_acquire(&g), 1);
    __cxa_guard_release(&g);
    EXPECT_EQ(__cxa_guard_acquire(&g), 0);
    EXPECT_EQ(__cxa_guard_acquire(&g), 0);
    vxh::Child c;
    vxh::RunChild(&c, RecursiveInit);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "1");
}

int CountObjects(dl_phdr_info *info, unsigned int size, void *data) {
    int *n = (int *)data;
    ++n[0];
    n[1] = size >= 16 && info->addr == 0 && info->phnum > 0;
    for (unsigned i = 0; i < info->phnum; ++i)
        if (info->phdr[i][0] == 0x6474e550) n[2] = 1;     // the frame-table index
    return 7;
}

TEST(the_unwinder_finds_the_program_tables) {
    dl_find_object f;
    EXPECT_EQ(_dl_find_object((void *)&CountObjects, &f), 0);
    EXPECT_TRUE(f.map_start <= (void *)&CountObjects && (void *)&CountObjects < f.map_end);
    EXPECT_TRUE(f.eh_frame != nullptr);
    if (f.eh_frame) EXPECT_EQ(*(const unsigned char *)f.eh_frame, 1);   // index version
    EXPECT_TRUE(f.map_start <= (void *)&Counted::live && (void *)&Counted::live < f.map_end);
    EXPECT_EQ(_dl_find_object((void *)16, &f), -1);
    int n[3] = { 0, 0, 0 };
    EXPECT_EQ(dl_iterate_phdr(CountObjects, n), 7);
    EXPECT_EQ(n[0], 1);
    EXPECT_EQ(n[1], 1);
    EXPECT_EQ(n[2], 1);
}

// The library's classes that programs use polymorphically carry their type
// descriptors: the dynamic type of a demangler name, a cast down its
// hierarchy, a catch of a library exception by its base.
TEST(library_classes_carry_type_descriptors) {
    char text[] = "__ct__7istreamFP9streambuf";
    char *rest;
    Name *n = Demangle(text, rest, 0xff);
    EXPECT_TRUE(n != nullptr);
    if (!n) return;
    EXPECT_STREQ(typeid(*n).name(), "18MemberFunctionName");
    EXPECT_TRUE(dynamic_cast<FunctionName *>(n) != nullptr);
    EXPECT_TRUE(dynamic_cast<ClassName *>(n) == nullptr);
    erase(n);
    const char *what = nullptr;
    try {
        throw std::bad_typeid();
    } catch (const std::exception &e) {
        what = e.what();
    }
    EXPECT_STREQ(what, "std::bad_typeid");
}

// A signal handler that throws: the exception leaves raise, and the records
// raise linked on the host's handler chain leave with it, so that the next
// dispatch does not walk into a frame that is gone.
volatile int g_signals;
void ThrowingSignalHandler(int sig) { ++g_signals; throw sig; }
void CountingSignalHandler(int) { ++g_signals; }
struct Unwound { static int count; ~Unwound() { ++count; } };
int Unwound::count;
__attribute__((noinline)) void RaiseWithObject() {
    Unwound u;
    raise(SIGUSR1);
}

TEST(exception_out_of_a_signal_handler) {
    HostExceptionRegistration *head = *HostChainHead();
    signal(SIGUSR1, ThrowingSignalHandler);
    int caught = 0;
    try {
        RaiseWithObject();
    } catch (int sig) {
        caught = sig;
    }
    EXPECT_EQ(caught, SIGUSR1);
    EXPECT_EQ(Unwound::count, 1);
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
    signal(SIGUSR1, CountingSignalHandler);
    EXPECT_EQ(raise(SIGUSR1), 0);
    EXPECT_EQ(g_signals, 2);
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
}

} // namespace
