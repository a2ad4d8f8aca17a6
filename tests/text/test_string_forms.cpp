// Both forms of the hot block and string functions (scalar and SSE2), called
// directly, whichever the processor would pick: every length to past 64
// bytes, every 16-byte alignment, overlaps both ways, differences and
// terminators at every position, and strings whose terminator is the last
// byte before an inaccessible page.
#include "tests/harness/harness.h"
#include "host/host.h"
#include "text/string_fast.h"
#include "tests/text/edge_page.h"
#include <stdlib.h>

namespace {

using strfast::Kernels;

struct Form { const char *name; const Kernels *k; };
const Form kForms[] = { { "scalar", &strfast::kScalar }, { "sse2", &strfast::kSse2 } };

// The SSE2 form runs only where the processor has the unit.
bool Runs(const Form &f) { return f.k != &strfast::kSse2 || strfast::HaveSse2(); }

const unsigned kLens[] = { 0, 1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 63, 64,
                           65, 79, 80, 95, 96, 97, 127, 128, 129, 200, 255, 256, 257, 1000, 4096 };

unsigned char Pattern(unsigned i) { return (unsigned char)(i * 7 + (i >> 3) + 1); }

int Sign(int v) { return v < 0 ? -1 : v > 0; }

TEST(block_copies_and_fills_at_every_alignment) {
    static unsigned char src[4096 + 64], dst[4096 + 128], want[4096 + 128];
    for (unsigned i = 0; i < sizeof src; ++i) src[i] = Pattern(i);
    for (const Form &f : kForms) {
        if (!Runs(f)) continue;
        CASE(f.name, -1);
        for (unsigned n : kLens)
            for (unsigned da = 0; da < 16; da += (n > 300 ? 5 : 1))
                for (unsigned sa = 0; sa < 16; sa += 3) {
                    CASE(f.name, (long)(n * 256 + da * 16 + sa));
                    for (unsigned i = 0; i < sizeof dst; ++i) dst[i] = want[i] = 0xEE;
                    for (unsigned i = 0; i < n; ++i) want[32 + da + i] = src[sa + i];
                    EXPECT_TRUE(f.k->memcpy(dst + 32 + da, src + sa, n) == dst + 32 + da);
                    EXPECT_MEMEQ(dst, want, sizeof dst);
                    for (unsigned i = 0; i < n; ++i) want[32 + da + i] = (unsigned char)(0x80 + sa);
                    EXPECT_TRUE(f.k->memset(dst + 32 + da, 0x80 + (int)sa + 0x100, n) == dst + 32 + da);
                    EXPECT_MEMEQ(dst, want, sizeof dst);
                }
    }
    CASE(nullptr, -1);
}

TEST(overlapping_moves_both_ways) {
    static unsigned char buf[1200], want[1200];
    for (const Form &f : kForms) {
        if (!Runs(f)) continue;
        for (unsigned n : kLens) {
            if (n > 1000) continue;
            for (int shift = -40; shift <= 40; shift += (shift > -18 && shift < 18 ? 1 : 11)) {
                for (unsigned a = 0; a < 16; a += 5) {
                    CASE(f.name, (long)(n * 1000 + (shift + 50) * 10 + a));
                    for (unsigned i = 0; i < sizeof buf; ++i) buf[i] = want[i] = Pattern(i);
                    unsigned s = 64 + a, d = (unsigned)((int)s + shift);
                    for (unsigned i = 0; i < n; ++i) want[d + i] = Pattern(s + i);
                    EXPECT_TRUE(f.k->memmove(buf + d, buf + s, n) == buf + d);
                    EXPECT_MEMEQ(buf, want, sizeof buf);
                }
            }
        }
    }
    CASE(nullptr, -1);
}

TEST(block_comparison_and_search) {
    static unsigned char a[1100], b[1100];
    for (const Form &f : kForms) {
        if (!Runs(f)) continue;
        for (unsigned n : kLens) {
            if (n > 1000) continue;
            for (unsigned al = 0; al < 16; al += 5) {
                // No byte of the fill is one that memchr looks for below.
                for (unsigned i = 0; i < sizeof a; ++i) a[i] = b[i] = Pattern(i) % 0xE0;
                CASE(f.name, (long)(n * 16 + al));
                EXPECT_EQ(f.k->memcmp(a + al, b + 3, 0), 0);
                for (unsigned i = 0; i < n; ++i) b[3 + i] = a[al + i];
                EXPECT_EQ(f.k->memcmp(a + al, b + 3, n), 0);
                // A difference at every position (high bytes order above low
                // ones), and nothing after the count matters.
                for (unsigned p = 0; p < n; p += (n > 70 ? 7 : 1)) {
                    CASE(f.name, (long)(n * 10000 + al * 1000 + p));
                    unsigned char keep = b[3 + p];
                    b[3 + p] = (unsigned char)(a[al + p] ^ 0x80);
                    int want = a[al + p] < b[3 + p] ? -1 : 1;
                    EXPECT_EQ(f.k->memcmp(a + al, b + 3, n), want);
                    EXPECT_EQ(f.k->memcmp(b + 3, a + al, n), -want);
                    EXPECT_EQ(f.k->memcmp(a + al, b + 3, p), 0);
                    b[3 + p] = keep;
                    // memchr: the first match, or none within the count.
                    unsigned char c = (unsigned char)(0xF0 + p % 7);
                    a[al + p] = c;
                    EXPECT_TRUE(f.k->memchr(a + al, c, n) == a + al + p);
                    EXPECT_TRUE(f.k->memchr(a + al, c, p) == nullptr);
                    EXPECT_TRUE(f.k->memchr(a + al, c + 0x100, p + 1) == a + al + p);
                    a[al + p] = Pattern(al + p) % 0xE0;
                }
            }
        }
    }
    CASE(nullptr, -1);
}

struct EdgePage : EdgePageBase {
    // A text of length n whose terminator is the page's last byte.
    char *Place(unsigned n, unsigned seed) {
        char *s = base + 4096 - n - 1;
        for (unsigned i = 0; i < n; ++i) s[i] = (char)(0x61 + (i + seed) % 26 + (i % 11 == 10 ? 0x40 : 0));
        s[n] = 0;
        return s;
    }
};

TEST(strings_at_page_ends_and_every_relative_alignment) {
    EdgePage pa, pb;
    EXPECT_TRUE(pa.base && pb.base);
    if (!pa.base || !pb.base) return;
    static char out[4200], mid[4200];
    for (const Form &f : kForms) {
        if (!Runs(f)) continue;
        for (unsigned n = 0; n < 100; ++n) {
            CASE(f.name, (long)n);
            char *s = pa.Place(n, 0);
            EXPECT_EQ(f.k->strlen(s), (size_t)n);
            EXPECT_TRUE(f.k->strchr(s, '#') == nullptr);
            EXPECT_TRUE(f.k->strchr(s, 0) == s + n);
            if (n) {
                EXPECT_TRUE(f.k->strchr(s, s[n - 1] + 0x100) == f.k->memchr(s, s[n - 1], n));
            }
            EXPECT_TRUE(f.k->memchr(s, 0, 100000) == s + n);
            for (unsigned o = 0; o < 16; ++o) {
                CASE(f.name, (long)(n * 100 + o));
                for (unsigned i = 0; i < n + 40; ++i) out[o + i] = '~';
                EXPECT_TRUE(f.k->strcpy(out + o, s) == out + o);
                EXPECT_MEMEQ(out + o, s, n + 1);
                EXPECT_EQ(out[o + n + 1], '~');
                // The same text in the other page and in the middle of memory at
                // every alignment: equal, then a difference at each position.
                for (unsigned m = n; m < n + 2; ++m) {
                    char *t = pb.Place(m, 0);
                    EXPECT_EQ(Sign(f.k->strcmp(s, t)), m == n ? 0 : -1);
                    EXPECT_EQ(Sign(f.k->strcmp(t, s)), m == n ? 0 : 1);
                }
                char *u = mid + 100 + o;
                for (unsigned i = 0; i <= n; ++i) u[i] = s[i];
                EXPECT_EQ(f.k->strcmp(u, s), 0);
                EXPECT_EQ(f.k->strcmp(s, u), 0);
                // strncmp stops at the count or the terminator; memcmp reads
                // the block that ends with the page's last byte.
                EXPECT_EQ(f.k->strncmp(u, s, n + 1), 0);
                EXPECT_EQ(f.k->strncmp(s, u, 100000), 0);
                EXPECT_EQ(f.k->memcmp(s, u, n + 1), 0);
                for (unsigned p = 0; p < n; p += (n > 40 ? 5 : 1)) {
                    char keep = u[p];
                    u[p] = (char)0xC1;
                    EXPECT_EQ(f.k->strcmp(u, s), 0xC1 - (unsigned char)s[p]);
                    EXPECT_EQ(f.k->strcmp(s, u), (unsigned char)s[p] - 0xC1);
                    EXPECT_EQ(f.k->strncmp(u, s, p), 0);
                    EXPECT_EQ(f.k->strncmp(u, s, p + 1), 1);
                    EXPECT_EQ(f.k->strncmp(s, u, n + 7), -1);
                    EXPECT_EQ(f.k->memcmp(s, u, p), 0);
                    EXPECT_EQ(f.k->memcmp(s + p, u + p, n + 1 - p), -1);
                    EXPECT_EQ(f.k->memcmp(u, s, n + 1), 1);
                    u[p] = 0;
                    EXPECT_EQ(f.k->strcmp(u, s), -(unsigned char)s[p]);
                    EXPECT_EQ(f.k->strcmp(s, u), (unsigned char)s[p]);
                    EXPECT_EQ(f.k->strncmp(u, s, n + 1), -1);
                    EXPECT_EQ(f.k->strncmp(s, u, p + 1), 1);
                    u[p] = keep;
                }
            }
        }
    }
    CASE(nullptr, -1);
}

TEST(the_public_functions_use_the_chosen_form) {
    // With the fast paths turned off the scalar forms are chosen; after the
    // first call the table holds one of the two sets whole.
    const char *setting = getenv("VXRT_FASTPATH");
    if (setting && setting[0] == '0' && !setting[1]) {
        EXPECT_EQ(HostQueryFastPaths(), 0ul);
        EXPECT_FALSE(strfast::HaveSse2());
    }
    char buf[8];
    EXPECT_EQ(strfast::g_kernels.strlen("abc"), (size_t)3);
    strfast::g_kernels.memcpy(buf, "xyz", 4);
    const Kernels &want = strfast::HaveSse2() ? strfast::kSse2 : strfast::kScalar;
    EXPECT_TRUE(strfast::g_kernels.memcpy == want.memcpy);
    EXPECT_TRUE(strfast::g_kernels.strcmp == want.strcmp);
    EXPECT_TRUE(strfast::g_kernels.strcpy == want.strcpy);
    EXPECT_TRUE(strfast::g_kernels.strncmp == want.strncmp);
    EXPECT_EQ(strfast::g_kernels.strcmp(buf, "xyz"), 0);
}

} // namespace
