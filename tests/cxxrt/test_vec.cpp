// Arrays of objects for compiled code: the counted prefix, construction and
// destruction order, recovery when an element operation throws (through the
// frame-table mechanism), copy and assignment, the two clean-up helpers and
// the pure virtual trap.
#include "tests/harness/harness.h"
#include "tests/cxxrt/frame_fixture.h"
#include "cxxrt/handlers.h"
#include <stdlib.h>
#include <string.h>
#include <malloc.h>

extern "C" {
// The storage argument decides the layout. With null, `__vec__new` allocates, and a destructor
// adds an 8-byte prefix in front of the elements. With the caller's storage it builds in place and
// writes no prefix. The tests below check both forms.
void *__vec__new(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));
void *__vec__new__place(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));
void __vec__debug__delete(void *, const char *, unsigned int, long, unsigned long, void (*)(void *, int));
void *__vec__copy(void *, void *, long, unsigned long, void (*)(void *, void *), void (*)(void *, int));
void *__vec__assign(void *, void *, long, unsigned long, void (*)(void *, void *));
void __PureVirtualCalled(void);
void __cxa_pure_virtual(void);
}

// Every callback below appends here, so a test clears it just before the calls whose order it
// compares.
TLog g_log;

namespace {

// Elements of 12 bytes; the log gets the index of each element built ('c'
// then digit) or destroyed (digit), so the order shows.
struct El { char *base; int index; int value; };
// Address of element 0 of the array under test. The callbacks receive only an element's address,
// so this must be set before any operation that runs them.
char *g_base;
// -1 matches no element, so by default nothing throws.
int g_throw_at = -1;     // index whose constructor (or copy) throws
int g_dtor_throw_at = -1;
int g_flag_bad;
const _TypeDescriptor kIntT = {0, nullptr, "i:0"};

// Byte offset divided by the 12-byte element size: an element 24 bytes past `g_base` has index 2.
int IndexOf(void *p) { return (int)(((char *)p - g_base) / (long)sizeof(El)); }

// The throw comes before the logging, so an element whose construction fails leaves no 'c' entry.
// It must not show up among the destroyed ones either.
void Ctor(void *p) {
    int i = IndexOf(p);
    if (i == g_throw_at) {
        int v = 3;
        TThrow(&kIntT, &v);
    }
    ((El *)p)->index = i;
    g_log.Add('c');
    g_log.Add((char)('0' + i));
}
// Expects flag 2 on each call and counts any other value. Unlike the constructor it logs before it
// throws, so the index of the failing element is in the log.
void Dtor(void *p, int flag) {
    if (flag != 2) ++g_flag_bad;
    int i = IndexOf(p);
    g_log.Add((char)('0' + i));
    if (i == g_dtor_throw_at) {
        int v = 4;
        TThrow(&kIntT, &v);
    }
}
// The index comes from the destination, so `g_base` must point at the target array, not the
// source. The log gets a bare 'k' without an index.
void CopyCtor(void *d, void *s) {
    int i = IndexOf(d);
    if (i == g_throw_at) {
        int v = 5;
        TThrow(&kIntT, &v);
    }
    ((El *)d)->value = ((El *)s)->value;
    g_log.Add('k');
}
// The factor of ten tells an assigned value from a copied one.
void Assign(void *d, void *s) { ((El *)d)->value = ((El *)s)->value * 10; }

const unsigned long kSig = 0x1010BEEFul;

// A count of zero or less gives back the pointer passed in, not moved past a prefix, although a
// destructor is given.
TEST(vec_new_count_zero_returns_storage_unchanged) {
    char buf[32];
    EXPECT_EQ(__vec__new(nullptr, 0, sizeof(El), Ctor, Dtor), (void *)nullptr);
    EXPECT_EQ(__vec__new(buf, 0, sizeof(El), Ctor, Dtor), (void *)buf);
    EXPECT_EQ(__vec__new(buf, -3, sizeof(El), Ctor, Dtor), (void *)buf);
}

TEST(array_with_destructor_has_prefix_and_is_released_by_count_minus_one) {
    g_flag_bad = 0;
    El *a = (El *)__vec__new(nullptr, 4, sizeof(El), nullptr, Dtor);
    EXPECT_TRUE(a != nullptr);
    // The prefix is two 4-byte words: the count 8 bytes before the first element, the signature 4
    // bytes before it.
    unsigned long *prefix = (unsigned long *)a - 2;
    EXPECT_EQ(prefix[0], 4ul);
    EXPECT_EQ(prefix[1], kSig);
    EXPECT_TRUE(_msize(prefix) >= 4 * sizeof(El) + 8);
    g_base = (char *)a;
    g_log.Clear();
    __vec__delete(a, -1, sizeof(El), Dtor);
    EXPECT_STREQ(g_log.text, "3210");
    EXPECT_EQ(g_flag_bad, 0);
    // The whole block, prefix included, went back to the heap.
    void *again = malloc(4 * sizeof(El) + 8);
    // Relies on the heap handing the block just freed to the next request of the same size, here 4
    // * 12 + 8 = 56 bytes.
    EXPECT_EQ(again, (void *)prefix);
    free(again);
}

TEST(construction_ascending_and_deletion_last_first) {
    El storage[5];
    g_base = (char *)storage;
    g_log.Clear();
    EXPECT_EQ(__vec__new(storage, 5, sizeof(El), Ctor, Dtor), (void *)storage);
    EXPECT_STREQ(g_log.text, "c0c1c2c3c4");
    // An explicit count destroys and releases nothing.
    g_log.Clear();
    __vec__delete(storage, 5, sizeof(El), Dtor);
    EXPECT_STREQ(g_log.text, "43210");
    // Neither a null destructor nor a null array does anything, even with count -1, which would
    // otherwise look for a prefix. The log therefore stays as it was.
    __vec__delete(storage, 5, sizeof(El), nullptr);
    __vec__delete(nullptr, -1, sizeof(El), Dtor);
    __vec__debug__delete(nullptr, "f.cpp", 1, -1, sizeof(El), Dtor);
    EXPECT_STREQ(g_log.text, "43210");
}

TEST(array_without_destructor_has_no_prefix) {
    El *a = (El *)__vec__new(nullptr, 3, sizeof(El), nullptr, nullptr);
    EXPECT_TRUE(a != nullptr);
    EXPECT_NE(((unsigned long *)a)[-1], kSig);
    g_log.Clear();
    __vec__delete(a, -1, sizeof(El), Dtor);   // no prefix: nothing at all
    EXPECT_STREQ(g_log.text, "");
    EXPECT_TRUE(_msize(a) >= 3 * sizeof(El));   // still allocated
    free(a);
}

TEST(placement_writes_the_prefix_whatever_the_count) {
    // Two prefix words and three elements of three words each: 44 bytes.
    unsigned long buf[2 + 3 * 3];
    memset(buf, 0, sizeof buf);
    // The result is the address of the elements, two words past the start of the buffer, even when
    // there are none. Null storage, below, yields null instead.
    EXPECT_EQ(__vec__new__place(buf, 0, sizeof(El), Ctor, Dtor), (void *)(buf + 2));
    EXPECT_EQ(buf[0], 0ul);
    EXPECT_EQ(buf[1], kSig);
    EXPECT_EQ(__vec__new__place(nullptr, 3, sizeof(El), Ctor, Dtor), (void *)nullptr);
    g_base = (char *)(buf + 2);
    g_log.Clear();
    EXPECT_EQ(__vec__new__place(buf, 3, sizeof(El), Ctor, Dtor), (void *)(buf + 2));
    EXPECT_EQ(buf[0], 3ul);
    EXPECT_STREQ(g_log.text, "c0c1c2");
    g_log.Clear();
    // Takes the element address, not the start of the buffer. The count must be explicit because
    // the buffer is on the stack and -1 would release it.
    __vec__debug__delete(buf + 2, "f.cpp", 9, 3, sizeof(El), Dtor);   // explicit count: no release
    EXPECT_STREQ(g_log.text, "210");
}

TEST(debug_delete_releases_with_count_minus_one) {
    El *a = (El *)__vec__new(nullptr, 2, sizeof(El), nullptr, Dtor);
    g_base = (char *)a;
    g_log.Clear();
    __vec__debug__delete(a, "f.cpp", 9, -1, sizeof(El), Dtor);
    EXPECT_STREQ(g_log.text, "10");
}

// ---- recovery, through a catching frame of the compiled-code layout ----

const struct { unsigned long sig, count; _CleanupEntry e[1]; } kTryOnly = {
    _CLEANUP_SIGNATURE, 1, {TryEntry(0)}};

int g_caught_value;
// Logs 'H' on entry, so its place in the log shows that the elements were destroyed before the
// handler ran. A value of -1 means the exception was not matched as an int.
bool CatchInt(TFrame *, char *) {
    int *v = (int *)__CatchMatch("i");
    g_caught_value = v ? *v : -1;
    g_log.Add('H');
    return v != nullptr;
}

// Runs body in a frame whose try region catches int.
int CatchAround(TBody body) {
    TFrame f = {};
    f.table = &kTryOnly;
    // Makes the table's one entry, the try region, the active one while the body runs.
    f.state = 1;
    f.body = body;
    f.handler = CatchInt;
    return TFramed(&f);
}

// Static, so the elements outlive the frames that an exception leaves.
El g_five[5];
void BuildFive(TFrame *, char *) { __vec__new(g_five, 5, sizeof(El), Ctor, Dtor); }

El g_src[4], g_dst[4];
void CopyFour(TFrame *, char *) { __vec__copy(g_dst, g_src, 4, sizeof(El), CopyCtor, Dtor); }
void DeleteFour(TFrame *, char *) { __vec__delete(g_five, 4, sizeof(El), Dtor); }

TEST(copy_and_assign) {
    for (int i = 0; i < 4; ++i) g_src[i].value = i + 1;
    g_base = (char *)g_dst;
    g_log.Clear();
    EXPECT_EQ(__vec__copy(g_dst, g_src, 4, sizeof(El), CopyCtor, Dtor), (void *)g_dst);
    EXPECT_STREQ(g_log.text, "kkkk");
    EXPECT_EQ(g_dst[3].value, 4);
    EXPECT_EQ(__vec__assign(g_dst, g_src, 4, sizeof(El), Assign), (void *)g_dst);
    // Source element 2 holds 3, and `Assign` stores 3 * 10.
    EXPECT_EQ(g_dst[2].value, 30);
}

// An element operation throws; the exception reaches a catching frame.
TEST(element_operation_throwing_is_recovered_and_reaches_the_caller) {
    // The expected value tells which callback threw: 3 the constructor, 5 the copy constructor, 4
    // the destructor. In the first row the constructor of element 3 throws unlogged after
    // "c0c1c2", the undo adds "210", and the handler adds "H".
    static const struct {
        const char *name;
        TBody       body;
        El         *base;
        int         throw_at, dtor_throw_at;
        const char *log;
        int         value;
    } cases[] = {
        // construction of element 3 of 5: 2, 1 and 0 are destroyed
        {"constructor", BuildFive, g_five, 3, -1, "c0c1c2210H", 3},
        // the copy of element 2: the copies 1 and 0 go
        {"copy constructor", CopyFour, g_dst, 2, -1, "kk10H", 5},
        // the destructor of element 2 of 4: 1 and 0 are still destroyed
        {"destructor", DeleteFour, g_five, -1, 2, "3210H", 4},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].name, i);
        g_base = (char *)cases[i].base;
        g_throw_at = cases[i].throw_at;
        g_dtor_throw_at = cases[i].dtor_throw_at;
        g_log.Clear();
        EXPECT_EQ(CatchAround(cases[i].body), 1);
        EXPECT_STREQ(g_log.text, cases[i].log);
        EXPECT_EQ(g_caught_value, cases[i].value);
        // Once the handler has finished, no exception may remain current.
        EXPECT_EQ((void *)*__CurrentException(), (void *)nullptr);
    }
    CASE(nullptr, -1);
    // Later tests use the same callbacks. If the destructor index stayed at 2, destroying three
    // elements in `invoke_helpers` would throw.
    g_throw_at = g_dtor_throw_at = -1;
}

// ---- the clean-up helpers ----

void *g_del_p;
long g_del_extra;
void DelFn(void *p, long extra) { g_del_p = p; g_del_extra = extra; }

TEST(invoke_helpers) {
    g_base = (char *)g_five;
    g_log.Clear();
    // Count 1 with size 0 describes a single object, so the address passed is the object itself.
    _CleanupEntry one = {0, (void *)Dtor, 1, 0, 0, 0};
    __Invoke__Destructor(&one, &g_five[1]);
    EXPECT_STREQ(g_log.text, "1");
    // An array member: destroyed last first, not released.
    _CleanupEntry three = {0, (void *)Dtor, 3, sizeof(El), 0, 0};
    g_log.Clear();
    __Invoke__Destructor(&three, g_five);
    EXPECT_STREQ(g_log.text, "210");
    // For a delete action the fourth field is handed to the function as its second argument, here
    // 24.
    _CleanupEntry del = {0, (void *)DelFn, CK_DELETE, 24, 0, 0};
    void *ptr = &g_five[4];
    // Takes the address of the pointer variable. The function receives the pointer stored in it,
    // not that address.
    __Invoke__Delete(&del, &ptr);
    EXPECT_EQ(g_del_p, (void *)&g_five[4]);
    EXPECT_EQ(g_del_extra, 24L);
}

// ---- ends through terminate ----

void Mark() {
    unsigned long n;
    HostWrite(1, "T", 1, &n);
}

// Element 3 fails to construct, element 2 is destroyed, then the destructor of element 1 throws
// during the undo. That ends in terminate, although the surrounding frame catches int.
void DtorThrowsWhileUndoing(void *) {
    set_terminate(Mark);
    static El five[5];
    g_base = (char *)five;
    g_throw_at = 3;
    g_dtor_throw_at = 1;
    // The lambda captures nothing, as conversion to a plain function pointer requires, and reaches
    // the array through `g_base`.
    CatchAround([](TFrame *, char *) { __vec__new(g_base, 5, sizeof(El), Ctor, Dtor); });
}
void InvokeDtorThrows(void *) {
    set_terminate(Mark);
    g_base = (char *)g_five;
    g_dtor_throw_at = 0;
    _CleanupEntry one = {0, (void *)Dtor, 1, 0, 0, 0};
    __Invoke__Destructor(&one, g_five);
}
// The pointer being deleted doubles as the address of the int to throw, so the caller must pass
// one that points to an int.
void DeleteFnThrows(void *p, long) { TThrow(&kIntT, p); }
void InvokeDeleteThrows(void *) {
    set_terminate(Mark);
    _CleanupEntry del = {0, (void *)DeleteFnThrows, CK_DELETE, 0, 0, 0};
    int v = 1;
    void *p = &v;
    __Invoke__Delete(&del, &p);
}
// Installs no handler, so the expected output is empty rather than "T".
void PureVirtual(void *) { __PureVirtualCalled(); }
void CxaPureVirtual(void *) { __cxa_pure_virtual(); }

TEST(terminate_ends_and_the_pure_virtual_trap) {
    static const TEndCase cases[] = {
        {"destructor throws while construction is undone", DtorThrowsWhileUndoing, "T"},
        {"destructor action throws", InvokeDtorThrows, "T"},
        {"delete action throws", InvokeDeleteThrows, "T"},
        {"__PureVirtualCalled", PureVirtual, ""},   // no message of its own
        {"__cxa_pure_virtual", CxaPureVirtual, ""},
    };
    ExpectAbortEnds(cases, sizeof cases / sizeof cases[0]);
}

} // namespace
