// Storage operators: zero-size requests, the single new-handler retry, the
// handler setters, the placement and debug forms, and the second names the
// operators are exported under.
#include "tests/harness/harness.h"
#include "host/host.h"
#include <new.h>
#include <stdlib.h>

new_handler _GetNewHandler();

namespace std {
typedef void (*new_handler)();
new_handler set_new_handler(new_handler) noexcept;
}

extern "C" {
void *__nw__FUi(unsigned int);
void __dl__FPv(void *);
void *__nw__FUiPv(unsigned int, void *);
void *__nw__FUiPCcUi(unsigned int, const char *, unsigned int);
void *__nw__FUiPCcUiPv(unsigned int, const char *, unsigned int, void *);
void __dl__FPvPCcUi(void *, const char *, unsigned int);
new_handler set_new_handler__FPFv_v(new_handler);
void *__vec__new(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));
}

namespace {

// Never available.  Null results are checked through the second names:
// the compiler takes operator new to succeed.
const unsigned kHuge = 0xFFFFFF00u;

int g_calls;
void CountOnly() { ++g_calls; }
void Other() {}
void Dtor(void *, int) {}

TEST(new_of_zero_gives_distinct_blocks) {
    void *a = operator new(0u);
    void *b = operator new(0u);
    EXPECT_TRUE(a != nullptr);
    EXPECT_TRUE(b != nullptr);
    EXPECT_TRUE(a != b);
    *(char *)a = 1;
    operator delete(a);
    operator delete(b);
    operator delete(nullptr);   // nothing
}

TEST(handler_that_frees_nothing_is_called_once_then_null) {
    EXPECT_EQ((void *)set_new_handler(CountOnly), (void *)nullptr);
    g_calls = 0;
    EXPECT_EQ(__nw__FUi(kHuge), (void *)nullptr);
    EXPECT_EQ(g_calls, 1);
    g_calls = 0;
    EXPECT_EQ(__nw__FUiPCcUi(kHuge, "f.cpp", 12u), (void *)nullptr);
    EXPECT_EQ(g_calls, 1);
    // Arrays allocate through the same operator.
    g_calls = 0;
    EXPECT_EQ(__vec__new(nullptr, 0x0FFFFFF0, 16, nullptr, Dtor), (void *)nullptr);
    EXPECT_EQ(g_calls, 1);
    // A size beyond 32 bits is a failed allocation, nothing is asked of the heap.
    g_calls = 0;
    EXPECT_EQ(__vec__new(nullptr, 0x10000000, 32, nullptr, nullptr), (void *)nullptr);
    EXPECT_EQ(g_calls, 0);
    EXPECT_EQ((void *)set_new_handler(nullptr), (void *)CountOnly);
    g_calls = 0;
    EXPECT_EQ(__nw__FUi(kHuge), (void *)nullptr);
    EXPECT_EQ(g_calls, 0);
}

// Fills the address space with big reservations, so that the next one
// fails; the handler gives one back.
void *g_blocks[1024];
int g_nblocks;
const unsigned kBig = 64u << 20;
void FreeOne() {
    ++g_calls;
    if (g_nblocks) free(g_blocks[--g_nblocks]);
}

void RetrySucceeds(void *) {
    while (g_nblocks < 1024 && (g_blocks[g_nblocks] = malloc(kBig)) != nullptr) ++g_nblocks;
    set_new_handler(FreeOne);
    void *p = __nw__FUi(kBig);
    const char *r = p && g_calls == 1 && g_nblocks > 0 ? "retried\n" : "no\n";
    unsigned long n;
    HostWrite(1, r, r[0] == 'r' ? 8 : 3, &n);
}

TEST(handler_that_frees_memory_lets_the_second_attempt_succeed) {
    vxh::Child c;
    vxh::RunChild(&c, RetrySucceeds);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_STREQ(c.out, "retried\n");
}

TEST(both_setters_share_one_handler) {
    EXPECT_EQ((void *)set_new_handler(CountOnly), (void *)nullptr);
    EXPECT_EQ((void *)std::set_new_handler(Other), (void *)CountOnly);
    EXPECT_EQ((void *)set_new_handler__FPFv_v(nullptr), (void *)Other);
    EXPECT_EQ((void *)_GetNewHandler(), (void *)nullptr);
}

TEST(placement_and_debug_forms) {
    char place[16];
    EXPECT_EQ(operator new(100u, (void *)place), (void *)place);
    EXPECT_EQ(operator new(100u, "f.cpp", 3u, (void *)place), (void *)place);
    void *d = operator new(0u, "f.cpp", 3u);
    EXPECT_TRUE(d != nullptr);
    operator delete(d, "f.cpp", 3u);
}

TEST(operators_under_the_compiler_familys_names) {
    EXPECT_EQ((void *)__nw__FUi, (void *)(void *(*)(unsigned int))operator new);
    EXPECT_EQ((void *)__dl__FPv, (void *)(void (*)(void *))operator delete);
    char place[4];
    EXPECT_EQ(__nw__FUiPv(4u, place), (void *)place);
    EXPECT_EQ(__nw__FUiPCcUiPv(4u, "f", 1u, place), (void *)place);
    void *p = __nw__FUiPCcUi(8u, "f", 1u);
    EXPECT_TRUE(p != nullptr);
    __dl__FPvPCcUi(p, "f", 1u);
    p = __nw__FUi(0u);
    EXPECT_TRUE(p != nullptr);
    __dl__FPv(p);
}

} // namespace
