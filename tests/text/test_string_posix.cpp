// The POSIX and GNU string functions: bounded lengths and copies, the
// reentrant tokenizers, the memory searches, case-insensitive comparison
// under the POSIX names.  Bounded functions are checked against a text that
// ends at an inaccessible page, so that a read past the bound faults.
#include "tests/harness/harness.h"
#include "tests/text/edge_page.h"
#include <string.h>
#include <strings.h>
#include <stdlib.h>
#include <errno.h>

namespace {

template <class F> F *Lib(F *f) {
    F *volatile p = f;
    return p;
}
#define LIB(f) Lib(&f)

// Places n bytes of text (no terminator) so that its last byte is the last
// accessible one.
struct Edge : EdgePageBase {
    char *Put(const char *text, size_t n) {
        char *p = End() - n;
        memcpy(p, text, n);
        return p;
    }
};

} // namespace

TEST(strnlen_and_strndup_stop_at_the_bound) {
    Edge e;
    EXPECT_TRUE(e.base != nullptr);
    if (!e.base) return;
    struct { const char *s; size_t n, max, want; } cases[] = {
        { "abc", 3, 3, 3 },        // unterminated: exactly the bound
        { "abc", 3, 2, 2 },
        { "ab\0", 3, 3, 2 },       // the NUL before the bound
        { "\0", 1, 1, 0 },
        { "abc", 3, 0, 0 },        // reads nothing
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("strnlen", i);
        char *p = e.Put(cases[i].s, cases[i].n);
        EXPECT_EQ(LIB(strnlen)(p, cases[i].max), cases[i].want);
        char *d = LIB(strndup)(p, cases[i].max);
        EXPECT_TRUE(d != nullptr);
        if (d) {
            EXPECT_EQ(strlen(d), cases[i].want);
            EXPECT_EQ(memcmp(d, p, cases[i].want), 0);
            free(d);
        }
    }
    CASE("", -1);
    // a huge bound on a terminated string
    EXPECT_EQ(LIB(strnlen)(e.Put("xy\0", 3), (size_t)-1), 2u);
}

TEST(stpcpy_and_stpncpy_return_the_end) {
    char b[16];
    memset(b, 'z', sizeof b);
    char *end = LIB(stpcpy)(b, "abc");
    EXPECT_EQ(end, b + 3);
    EXPECT_STREQ(b, "abc");
    EXPECT_EQ(LIB(stpcpy)(b, ""), b);
    struct { const char *src; size_t n; int end; const char *want; size_t wlen; } cases[] = {
        { "abc", 6, 3, "abc\0\0\0z", 7 },   // padded with NULs, end at the first
        { "abc", 3, 3, "abcz", 4 },         // no NUL written: dst + n
        { "abcdef", 2, 2, "abz", 3 },
        { "", 2, 0, "\0\0z", 3 },
        { "abc", 0, 0, "z", 1 },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("stpncpy", i);
        memset(b, 'z', sizeof b);
        EXPECT_EQ(LIB(stpncpy)(b, cases[i].src, cases[i].n), b + cases[i].end);
        EXPECT_MEMEQ(b, cases[i].want, cases[i].wlen);
    }
    // the source is read no further than n
    Edge e;
    if (e.base) {
        memset(b, 'z', sizeof b);
        EXPECT_EQ(LIB(stpncpy)(b, e.Put("abcd", 4), 4), b + 4);
        EXPECT_MEMEQ(b, "abcdz", 5);
    }
}

TEST(strtok_r_and_strsep_tokens) {
    // strtok_r: delimiter runs collapse; two walks interleave independently.
    char a[] = ",,ab,,cd,", b[] = "x y";
    char *sa = nullptr, *sb = nullptr;
    EXPECT_STREQ(LIB(strtok_r)(a, ",", &sa), "ab");
    EXPECT_STREQ(LIB(strtok_r)(b, " ", &sb), "x");
    EXPECT_STREQ(LIB(strtok_r)(nullptr, ",", &sa), "cd");
    EXPECT_STREQ(LIB(strtok_r)(nullptr, " ", &sb), "y");
    EXPECT_TRUE(LIB(strtok_r)(nullptr, ",", &sa) == nullptr);
    EXPECT_TRUE(LIB(strtok_r)(nullptr, ",", &sa) == nullptr);
    EXPECT_TRUE(LIB(strtok_r)(nullptr, " ", &sb) == nullptr);
    char only[] = ",,,";
    char *so = nullptr;
    EXPECT_TRUE(LIB(strtok_r)(only, ",", &so) == nullptr);
    char *none = nullptr;
    EXPECT_TRUE(LIB(strtok_r)(nullptr, ",", &none) == nullptr);   // nothing saved

    // strsep: every delimiter ends a token, empty ones included.
    char c[] = "a,,b;c";
    char *p = c;
    const char *want[] = { "a", "", "b", "c" };
    for (unsigned i = 0; i < 4; ++i) {
        CASE("strsep", i);
        EXPECT_STREQ(LIB(strsep)(&p, ",;"), want[i]);
    }
    CASE("", -1);
    EXPECT_TRUE(p == nullptr);
    EXPECT_TRUE(LIB(strsep)(&p, ",") == nullptr);
    char d[] = "";
    p = d;
    EXPECT_STREQ(LIB(strsep)(&p, ","), "");
    EXPECT_TRUE(p == nullptr);
}

TEST(memmem_and_memrchr_search) {
    static const char hay[] = "abcabcabd\0xy";
    struct { const char *pat; size_t m, n; long want; } cases[] = {
        { "abd", 3, 12, 6 },
        { "abc", 3, 12, 0 },
        { "\0x", 2, 12, 9 },       // NULs are bytes like any other
        { "xy", 2, 12, 10 },       // at the very end
        { "xy", 2, 11, -1 },       // one byte short
        { "", 0, 12, 0 },          // empty pattern: the start
        { "", 0, 0, 0 },
        { "a", 1, 0, -1 },         // empty haystack
        { "abcabcabd\0xyz", 13, 12, -1 },   // longer than the haystack
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("memmem", i);
        void *r = LIB(memmem)(hay, cases[i].n, cases[i].pat, cases[i].m);
        EXPECT_EQ(r ? (long)((const char *)r - hay) : -1L, cases[i].want);
    }
    struct { int c; size_t n; long want; } rc[] = {
        { 'a', 12, 6 }, { 'a', 6, 3 }, { 'a', 1, 0 }, { 'a', 0, -1 },
        { 0, 12, 9 }, { 'q', 12, -1 }, { 'y' + 256, 12, 11 },   // c taken as a byte
    };
    for (unsigned i = 0; i < sizeof rc / sizeof rc[0]; ++i) {
        CASE("memrchr", i);
        void *r = LIB(memrchr)(hay, rc[i].c, rc[i].n);
        EXPECT_EQ(r ? (long)((const char *)r - hay) : -1L, rc[i].want);
    }
    CASE("", -1);
    // memmem reads nothing past its n bytes
    Edge e;
    if (e.base) {
        char *p = e.Put("xxab", 4);
        EXPECT_TRUE(LIB(memmem)(p, 4, "ab", 2) == p + 2);
        EXPECT_TRUE(LIB(memmem)(p, 4, "abc", 3) == nullptr);
    }
}

TEST(strcasecmp_follows_the_character_table) {
    struct { const char *a, *b; size_t n; int sign, nsign; } cases[] = {
        { "Hello", "hELLO", 5, 0, 0 },
        { "abc", "ABD", 2, -1, 0 },
        { "ab", "abc", 3, -1, -1 },
        { "b", "A", 1, 1, 1 },
        { "", "", 0, 0, 0 },
        { "\xC4", "\xE4", 1, -1, -1 },   // no case above 127 in the built-in table
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("strcasecmp", i);
        int r = LIB(strcasecmp)(cases[i].a, cases[i].b);
        EXPECT_EQ(r < 0 ? -1 : r > 0, cases[i].sign);
        int rn = LIB(strncasecmp)(cases[i].a, cases[i].b, cases[i].n);
        EXPECT_EQ(rn < 0 ? -1 : rn > 0, cases[i].nsign);
        EXPECT_EQ(r, stricmp(cases[i].a, cases[i].b));
    }
}

TEST(strverscmp_orders_versions) {
    struct { const char *a, *b; int sign; } cases[] = {
        { "", "", 0 }, { "a", "a", 0 }, { "a", "b", -1 }, { "b", "a", 1 },
        { "000", "00", -1 }, { "00", "000", 1 }, { "a0", "a", 1 }, { "00", "01", -1 },
        { "01", "010", -1 }, { "010", "09", -1 }, { "09", "0", -1 }, { "9", "10", -1 },
        { "0a", "0", 1 }, { "foobar-1.1.2", "foobar-1.1.3", -1 },
        { "foobar-1.1.2", "foobar-1.01.3", 1 }, { "file9.txt", "file10.txt", -1 },
        { "v1.10", "v1.9", 1 }, { "x\xE9", "x", 1 },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("strverscmp", i);
        int r = LIB(strverscmp)(cases[i].a, cases[i].b);
        EXPECT_EQ(r < 0 ? -1 : r > 0, cases[i].sign);
    }
}
