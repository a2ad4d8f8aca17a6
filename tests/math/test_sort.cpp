// qsort: the order of comparison calls against a model of the algorithm,
// correctness over sizes, element sizes and duplicates, and the worst cases.
#include "tests/harness/harness.h"
#include "startup/errors.h"
#include <stdlib.h>
#include <string.h>

namespace {

// ---- recording the comparisons of the library's sort ----------------------
// An element is named by its index in the array, -1 for anything else (the
// sort's temporary element); each call is recorded with both names and the
// two values compared.
struct Call { int a, b, va, vb; bool operator==(const Call &o) const {
    return a == o.a && b == o.b && va == o.va && vb == o.vb; } };
enum { kMaxCalls = 4000 };
Call g_calls[kMaxCalls];
int g_ncalls;
const int *g_base;
int g_count;
unsigned long g_total_calls;

int NameOf(const void *p) {
    const int *q = (const int *)p;
    return (q >= g_base && q < g_base + g_count) ? (int)(q - g_base) : -1;
}
int RecordingCompare(const void *a, const void *b) {
    int va = *(const int *)a, vb = *(const int *)b;
    if (g_ncalls < kMaxCalls) g_calls[g_ncalls] = Call{NameOf(a), NameOf(b), va, vb};
    ++g_ncalls;
    return va < vb ? -1 : va > vb;
}

// ---- the model: the algorithm as written, over an array of ints ------------
struct Model {
    int *v;
    int tmp;
    Call calls[kMaxCalls];
    int ncalls;
    // Indices name array slots; kTmp names the temporary.
    enum { kTmp = -1 };
    int Val(int i) { return i == kTmp ? tmp : v[i]; }
    int Cmp(int a, int b) {
        int va = Val(a), vb = Val(b);
        if (ncalls < kMaxCalls) calls[ncalls] = Call{a, b, va, vb};
        ++ncalls;
        return va < vb ? -1 : va > vb;
    }
    void Run(int *array, int count) {
        v = array;
        ncalls = 0;
        if (count <= 1) return;
        int stack_lo[31], stack_hi[31], sp = 0;
        unsigned r = 0;
        int lo = 0, hi = count - 1;
        for (;;) {
            if (hi - lo < 8) {
                for (int x = lo + 1; x <= hi; ++x) {
                    int at = x;
                    while (at > lo && Cmp(at - 1, x) > 0) --at;
                    if (at != x) {
                        tmp = v[x];
                        for (int k = x; k > at; --k) v[k] = v[k - 1];
                        v[at] = tmp;
                    }
                }
                if (sp == 0) return;
                --sp;
                lo = stack_lo[sp];
                hi = stack_hi[sp];
                continue;
            }
            r = (r * 211 + 1663) % 7875;
            unsigned long long n = (unsigned)(hi - lo);
            int pivot = lo + (int)(n * r / 7875);
            tmp = v[pivot];
            v[pivot] = v[lo];
            int i = lo, j = hi, p;
            for (;;) {
                while (j >= i && Cmp(kTmp, j) < 0) --j;
                if (j <= i) { p = i; break; }
                v[i] = v[j];
                ++i;
                while (i <= j && Cmp(kTmp, i) > 0) ++i;
                if (j <= i) { p = j; break; }
                v[j] = v[i];
                --j;
            }
            v[p] = tmp;
            if (p - lo <= 1) lo = p + 1;
            else if (hi - p <= 1) hi = p - 1;
            else if (p - lo < hi - p || p - lo == hi - p) {
                stack_lo[sp] = p + 1; stack_hi[sp] = hi; ++sp; hi = p - 1;
            } else {
                stack_lo[sp] = lo; stack_hi[sp] = p - 1; ++sp; lo = p + 1;
            }
        }
    }
};
Model g_model;

unsigned long g_rng = 12345;
unsigned Next() { g_rng = g_rng * 69069ul + 1; return (unsigned)(g_rng >> 8); }

// Small arrays of every length up to 40, with distinct, duplicated and
// ordered contents: the library's calls and the model's must be the same.
TEST(qsort_calls_compare_in_the_model_order) {
    static int lib[64], mod[64];
    for (int n = 0; n <= 40; ++n) {
        for (int kind = 0; kind < 5; ++kind) {
            for (int i = 0; i < n; ++i) {
                switch (kind) {
                case 0: lib[i] = (int)(Next() % 1000); break;     // mostly distinct
                case 1: lib[i] = (int)(Next() % 3); break;        // many duplicates
                case 2: lib[i] = i; break;                        // sorted
                case 3: lib[i] = n - i; break;                    // reversed
                default: lib[i] = 7; break;                       // all equal
                }
                mod[i] = lib[i];
            }
            CASE("length*5+kind", n * 5 + kind);
            g_base = lib; g_count = n; g_ncalls = 0;
            qsort(lib, (size_t)n, sizeof(int), RecordingCompare);
            g_model.Run(mod, n);
            EXPECT_EQ(g_ncalls, g_model.ncalls);
            int m = g_ncalls < g_model.ncalls ? g_ncalls : g_model.ncalls;
            for (int k = 0; k < m && k < kMaxCalls; ++k) {
                if (!(g_calls[k] == g_model.calls[k])) {
                    EXPECT_EQ(k, -1);   // first differing call
                    EXPECT_EQ(g_calls[k].a, g_model.calls[k].a);
                    EXPECT_EQ(g_calls[k].b, g_model.calls[k].b);
                    EXPECT_EQ(g_calls[k].va, g_model.calls[k].va);
                    EXPECT_EQ(g_calls[k].vb, g_model.calls[k].vb);
                    break;
                }
            }
            EXPECT_MEMEQ(lib, mod, (unsigned long)n * sizeof(int));
        }
    }
    CASE(nullptr, -1);
}

// Eight elements are insertion-sorted (the temporary is never compared); nine
// are partitioned (the pivot, held in the temporary, is compared first).
TEST(qsort_partitions_from_nine_elements) {
    static int a[9];
    for (int n = 8; n <= 9; ++n) {
        for (int i = 0; i < n; ++i) a[i] = n - i;
        g_base = a; g_count = n; g_ncalls = 0;
        qsort(a, (size_t)n, sizeof(int), RecordingCompare);
        bool temp_used = false;
        for (int k = 0; k < g_ncalls; ++k) temp_used |= g_calls[k].a == -1;
        CASE("n", n);
        EXPECT_EQ(temp_used, n == 9);
        for (int i = 0; i < n; ++i) EXPECT_EQ(a[i], i + 1);
    }
    CASE(nullptr, -1);
}

int CountingCompare(const void *a, const void *b) {
    ++g_total_calls;
    int va = *(const int *)a, vb = *(const int *)b;
    return va < vb ? -1 : va > vb;
}

TEST(qsort_of_one_element_or_size_zero_calls_nothing) {
    int a[3] = {3, 2, 1};
    g_total_calls = 0;
    qsort(a, 1, sizeof(int), CountingCompare);
    qsort(a, 0, sizeof(int), CountingCompare);
    qsort(a, 3, 0, CountingCompare);
    EXPECT_EQ(g_total_calls, 0ul);
    EXPECT_EQ(a[0], 3);
}

// ---- correctness over element sizes ------------------------------------
// An element's key is its first min(size, 4) bytes read as a big-endian
// number; elements of 8 bytes and more carry their original index and a
// pattern derived from key and index, so a torn or mixed element shows.
size_t g_size;
unsigned KeyOf(const unsigned char *e) {
    unsigned k = 0;
    for (size_t i = 0; i < g_size && i < 4; ++i) k = k << 8 | e[i];
    return k;
}
int KeyCompare(const void *a, const void *b) {
    ++g_total_calls;
    unsigned ka = KeyOf((const unsigned char *)a), kb = KeyOf((const unsigned char *)b);
    return ka < kb ? -1 : ka > kb;
}
unsigned char Pattern(unsigned key, unsigned index, size_t byte) {
    return (unsigned char)(key * 7 + index * 13 + byte * 31);
}
void Fill(unsigned char *e, unsigned key, unsigned index) {
    for (size_t i = 0; i < g_size && i < 4; ++i) e[i] = (unsigned char)(key >> (8 * (g_size < 4 ? g_size - 1 - i : 3 - i)));
    if (g_size >= 8) {
        memcpy(e + 4, &index, 4);
        for (size_t i = 8; i < g_size; ++i) e[i] = Pattern(key, index, i);
    }
}
// An order-independent fingerprint of the elements' bytes.
unsigned long long Fingerprint(const unsigned char *a, size_t n) {
    unsigned long long sum = 0;
    for (size_t i = 0; i < n; ++i) {
        unsigned long long h = 1469598103934665603ull;
        for (size_t b = 0; b < g_size; ++b) h = (h ^ a[i * g_size + b]) * 1099511628211ull;
        sum += h * (h | 1);
    }
    return sum;
}

TEST(qsort_sorts_random_arrays_of_every_size) {
    static const size_t counts[] = {0, 1, 2, 3, 7, 8, 9, 1000, 100000};
    static const size_t sizes[] = {1, 2, 3, 4, 8, 12, 100};
    int label = 0;
    for (size_t s : sizes) {
        for (size_t n : counts) {
            for (int dup = 0; dup < 2; ++dup, ++label) {
                g_size = s;
                unsigned char *a = (unsigned char *)malloc(n * s + 1);
                // Keys from a narrow range give many duplicates.
                unsigned range = dup ? 5 : (s == 1 ? 256 : s == 2 ? 65536 : 0x7FFFFFFF);
                for (size_t i = 0; i < n; ++i) Fill(a + i * s, Next() % range, (unsigned)i);
                unsigned long long before = Fingerprint(a, n);
                qsort(a, n, s, KeyCompare);
                CASE("element size, count, duplicates", label);
                EXPECT_EQ(Fingerprint(a, n), before);
                size_t bad = 0;
                for (size_t i = 1; i < n; ++i)
                    if (KeyOf(a + (i - 1) * s) > KeyOf(a + i * s)) ++bad;
                if (s >= 8) {
                    for (size_t i = 0; i < n; ++i) {
                        unsigned char *e = a + i * s;
                        unsigned index;
                        memcpy(&index, e + 4, 4);
                        for (size_t b = 8; b < s; ++b)
                            if (e[b] != Pattern(KeyOf(e), index, b)) { ++bad; break; }
                    }
                }
                EXPECT_EQ(bad, (size_t)0);
                free(a);
            }
        }
    }
    CASE(nullptr, -1);
}

// Sorted, reversed and constant input of a million elements: the pending
// stack stays small and the work stays n log n.
TEST(qsort_worst_inputs_of_a_million) {
    const size_t n = 1000000;
    int *a = (int *)malloc(n * sizeof(int));
    for (int kind = 0; kind < 3; ++kind) {
        for (size_t i = 0; i < n; ++i) a[i] = kind == 0 ? (int)i : kind == 1 ? (int)(n - i) : 42;
        g_total_calls = 0;
        qsort(a, n, sizeof(int), CountingCompare);
        CASE("sorted, reversed, equal", kind);
        size_t bad = 0;
        for (size_t i = 1; i < n; ++i) bad += a[i - 1] > a[i];
        EXPECT_EQ(bad, (size_t)0);
        // log2(1e6) is about 20: a few times n log n at most.
        EXPECT_TRUE(g_total_calls < 3ul * 20 * n);
    }
    CASE(nullptr, -1);
    free(a);
}

// Elements above 256 bytes use a heap temporary: sorted when it is there,
// left alone with errno 13 when it is not.
TEST(qsort_large_elements_and_no_memory) {
    g_size = 300;
    static unsigned char a[20 * 300];
    for (unsigned i = 0; i < 20; ++i) Fill(a + i * 300, 20 - i, i);
    qsort(a, 20, 300, KeyCompare);
    for (unsigned i = 0; i < 20; ++i) EXPECT_EQ(KeyOf(a + i * 300), i + 1);
    // An element size no heap can give: nothing is touched or compared.
    errno = 0;
    g_total_calls = 0;
    qsort(a, 2, 0xFFFFFF00u, KeyCompare);
    EXPECT_EQ(errno, 13);
    EXPECT_EQ(g_total_calls, 0ul);
}

} // namespace
