// Searches, pseudo-random numbers and the integer helpers.
#include "tests/harness/harness.h"
#include <stdlib.h>
#include <search.h>
#include <limits.h>

namespace {

// Count of comparisons made through IntCompare. A test zeroes it before a search and reads it
// afterwards, so a search added in between would spoil the count.
int g_calls;
int IntCompare(const void *a, const void *b) {
    ++g_calls;
    int x = *(const int *)a, y = *(const int *)b;
    // Comparing instead of subtracting keeps the sign right for operands far apart, where x - y
    // would overflow; equal values give 0 because x > y is then false.
    return x < y ? -1 : x > y;
}

typedef void *(*Bsearch)(const void *, const void *, size_t, size_t,
                         int (*)(const void *, const void *));
// bsearch as optimised code expands it from <stdlib.h>, and the library's
// own function.
void *InlineBsearch(const void *k, const void *b, size_t n, size_t s,
                    int (*c)(const void *, const void *)) {
    return bsearch(k, b, n, s, c);
}
// Volatile makes the compiler load the pointer at run time, so a call through it cannot be
// replaced by the inline expansion.
Bsearch volatile g_library_bsearch = bsearch;

// Every element of sorted arrays of each length up to 70 is found, and every
// gap (below, between, above) is missed, in at most log2(n) + 1 calls.
TEST(bsearch_finds_every_element_and_misses_every_gap) {
    static int a[70];
    for (int form = 0; form < 2; ++form)
    for (int n = 0; n <= 70; ++n) {
        Bsearch bs = form ? g_library_bsearch : InlineBsearch;
        // With values 1, 3, 5 and so on, an odd key is an element and an even key is a gap. For n
        // = 3 the keys 0 to 6 cover both ends.
        for (int i = 0; i < n; ++i) a[i] = 2 * i + 1;
        // The bound grows by one for each power of two not above n: it stays 1 for n = 0 and
        // reaches 8 for n = 70, since 64 <= 70 < 128.
        int limit = 1;
        while ((1 << (limit - 1)) <= n) ++limit;
        CASE("form*100+length", form * 100 + n);
        for (int key = 0; key <= 2 * n; ++key) {
            g_calls = 0;
            int *p = (int *)bs(&key, a, (size_t)n, sizeof(int), IntCompare);
            // An odd key 2i + 1 halves to its index i: key 5 belongs at a + 2.
            if (key % 2) EXPECT_TRUE(p == a + key / 2);
            else EXPECT_TRUE(p == nullptr);
            EXPECT_TRUE(g_calls <= limit);
        }
    }
    CASE(nullptr, -1);
    int k = 3;
    g_calls = 0;
    EXPECT_TRUE(bsearch(&k, nullptr, 0, sizeof(int), IntCompare) == nullptr);
    EXPECT_EQ(g_calls, 0);
    int odd[3] = {1, 3, 5}, five = 5, four = 4;
    EXPECT_TRUE(bsearch(&five, odd, 3, sizeof(int), IntCompare) == odd + 2);
    EXPECT_TRUE(bsearch(&four, odd, 3, sizeof(int), IntCompare) == nullptr);
}

const void *g_first_arg;
int KeyFirstCompare(const void *a, const void *b) {
    // Keeps the first call's argument alone, so it must be null before the search; it shows that
    // the key is passed first and the element second.
    if (!g_first_arg) g_first_arg = a;
    return IntCompare(a, b);
}

TEST(lfind_and_lsearch) {
    int a[6] = {4, 8, 4, 1};
    unsigned n = 4;
    int key = 4;
    g_first_arg = nullptr;
    // The value 4 sits at indexes 0 and 2, so getting a back shows that the first match wins.
    EXPECT_TRUE(_lfind(&key, a, &n, sizeof(int), KeyFirstCompare) == a);
    EXPECT_TRUE(g_first_arg == &key);
    key = 1;
    g_calls = 0;
    EXPECT_TRUE(_lfind(&key, a, &n, sizeof(int), IntCompare) == a + 3);
    EXPECT_EQ(g_calls, 4);
    key = 9;
    EXPECT_TRUE(_lfind(&key, a, &n, sizeof(int), IntCompare) == nullptr);
    EXPECT_EQ(n, 4u);
    // A missing key is appended; a present one is not.
    int *p = (int *)_lsearch(&key, a, &n, sizeof(int), IntCompare);
    // The append writes at a[n] and then raises n, so the caller must own a spare slot: a has six,
    // four in use.
    EXPECT_TRUE(p == a + 4);
    EXPECT_EQ(a[4], 9);
    EXPECT_EQ(n, 5u);
    EXPECT_TRUE(_lsearch(&key, a, &n, sizeof(int), IntCompare) == a + 4);
    EXPECT_EQ(n, 5u);
    unsigned zero = 0;
    EXPECT_TRUE(_lsearch(&key, a + 5, &zero, sizeof(int), IntCompare) == a + 5);
    EXPECT_EQ(zero, 1u);
    EXPECT_EQ(a[5], 9);
}

// The generator's sequence from its initial seed (the test program has not
// called rand before), after srand(1) and after srand(12345).
TEST(rand_sequences) {
    // Seed 1 gives 1103515245 + 12345 = 1103527590, and its bits 16 to 30 are 16838, the first
    // value.
    static const int from_start[] = {16838, 5758, 10113, 17515, 31051};
    for (int v : from_start) EXPECT_EQ(rand(), v);
    srand(1);
    for (int v : from_start) EXPECT_EQ(rand(), v);
    // seed 12345: 12345 * 1103515245 + 12345 = 0x... (mod 2^32), and so on.
    unsigned long s = 12345;
    srand(12345);
    for (int i = 0; i < 1000; ++i) {
        // The model's state must step once per rand call to stay level with the library.
        s = s * 1103515245ul + 12345ul;
        int want = (int)((s >> 16) & 0x7FFF);
        if (i < 3) EXPECT_EQ(want, i == 0 ? 21468 : i == 1 ? 9988 : 22117);
        int got = rand();
        if (got != want) { EXPECT_EQ(got, want); break; }
        EXPECT_TRUE(got >= 0 && got <= RAND_MAX);
    }
}

TEST(abs_div_and_rotations) {
    EXPECT_EQ(abs(-5), 5);
    EXPECT_EQ(abs(5), 5);
    // INT_MIN has no positive counterpart in an int, so the negation wraps back to itself.
    EXPECT_EQ(abs(INT_MIN), INT_MIN);
    EXPECT_EQ(labs(-7L), 7L);
    EXPECT_EQ(labs(LONG_MIN), LONG_MIN);
    // Quotients truncate toward zero and the remainder takes the numerator's sign: -7 = 2 * -3 +
    // -1. INT_MIN over -1 is absent because its quotient does not fit.
    static const struct { int n, d, q, r; } divs[] = {
        {-7, 2, -3, -1}, {7, -2, -3, 1}, {-7, -2, 3, -1}, {7, 2, 3, 1}, {0, 5, 0, 0},
        {INT_MIN, 1, INT_MIN, 0}, {INT_MAX, -1, -INT_MAX, 0},
    };
    int i = 0;
    for (auto &c : divs) {
        CASE("div", i++);
        div_t d = div(c.n, c.d);
        EXPECT_EQ(d.quot, c.q);
        EXPECT_EQ(d.rem, c.r);
        ldiv_t l = ldiv(c.n, c.d);
        EXPECT_EQ(l.quot, (long)c.q);
        EXPECT_EQ(l.rem, (long)c.r);
    }
    CASE(nullptr, -1);
    EXPECT_EQ(_rotl(0x80000001u, 1), 3u);
    // The count is taken modulo 32: 33 acts as 1, and -4 below acts as 28, the same as 4 to the
    // right.
    EXPECT_EQ(_rotl(0x80000001u, 33), 3u);
    EXPECT_EQ(_rotl(0x12345678u, 0), 0x12345678u);
    EXPECT_EQ(_rotl(0x12345678u, 32), 0x12345678u);
    EXPECT_EQ(_rotl(0x12345678u, -4), 0x81234567u);
    EXPECT_EQ(_rotr(0x80000001u, 1), 0xC0000000u);
    EXPECT_EQ(_rotr(0x12345678u, 36), 0x81234567u);
    EXPECT_EQ(_lrotl(0x80000001ul, 1), 3ul);
    EXPECT_EQ(_lrotr(3ul, 1), 0x80000001ul);
    EXPECT_EQ(_lrotr(0x12345678ul, 8), 0x78123456ul);
}

} // namespace
