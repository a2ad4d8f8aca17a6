// Strings and memory blocks: every routine against a plain reference on a
// deterministic random table of lengths, alignments, overlaps and byte values;
// strings that end right before an inaccessible page; the result forms and
// the extensions' edge cases.
#include "tests/harness/harness.h"
#include "host/host.h"
#include "text/ctype_table.h"
#include "tests/text/edge_page.h"
#include <string.h>
#include <stdlib.h>

namespace {

// Calls go through a volatile pointer so that the compiler cannot fold or
// expand them itself: every check exercises the library's routine.
template <class F> F *Lib(F *f) {
    F *volatile p = f;
    return p;
}
#define LIB(f) Lib(&f)

// Each test starts from a fixed seed, so a failing round number names the same data on every run.
// Adding or reordering draws changes all the data that follows.
struct Rng {
    unsigned s;
    // Unsigned overflow wraps by definition. The low 8 bits are dropped because in a generator of
    // this kind they repeat after short periods; with a 32-bit unsigned the result stays below
    // 2^24.
    unsigned Next() { return (s = s * 1103515245u + 12345u) >> 8; }
    // n must not be 0, since it is the divisor.
    unsigned Below(unsigned n) { return Next() % n; }
    // Lengths: mostly short, sometimes long enough for the string instructions.
    unsigned Len() { return Below(4) ? Below(40) : Below(330); }
};

// Bytes of every kind: NULs and bytes >= 0x80 both common.
void FillBytes(unsigned char *p, unsigned n, Rng &r) {
    for (unsigned i = 0; i < n; ++i) {
        // One byte in eight is forced to zero and one in eight to 0x80 or above; the others take
        // any value.
        unsigned k = r.Below(8);
        p[i] = (unsigned char)(k == 0 ? 0 : k == 1 ? 0x80 + r.Below(128) : r.Below(256));
    }
}
// Nonzero bytes from a small alphabet (so that searches hit), plus high bytes.
void FillText(unsigned char *p, unsigned n, Rng &r) {
    static const unsigned char alpha[] = "abcABC,; \x80\xA4\xFF";
    // The -1 keeps the literal's own NUL out of the draw, so the text has exactly n bytes before
    // its terminator. The caller's buffer needs n + 1 bytes.
    for (unsigned i = 0; i < n; ++i) p[i] = alpha[r.Below(sizeof alpha - 1)];
    p[n] = 0;
}
int Sign(int v) { return (v > 0) - (v < 0); }

// ---- reference routines -------------------------------------------------
unsigned RefLen(const unsigned char *s) { unsigned n = 0; while (s[n]) ++n; return n; }
// Returns the difference of the first unequal bytes taken as unsigned, so "ab" against "abc" gives
// 0 - 'c'. The strcmp checks compare this exact value, not just its sign.
int RefCmp(const unsigned char *a, const unsigned char *b) {
    while (*a == *b && *a) ++a, ++b;
    return *a - *b;
}
// Unlike RefCmp this yields only -1, 0 or 1, the form that strncmp is held to. Equal strings end
// the loop at their NUL even when n is larger.
int RefNCmp(const unsigned char *a, const unsigned char *b, unsigned n) {
    for (; n; --n, ++a, ++b) {
        if (*a != *b) return *a < *b ? -1 : 1;
        if (!*a) return 0;
    }
    return 0;
}
// NUL bytes do not end the comparison; only n does.
int RefMemCmp(const unsigned char *a, const unsigned char *b, unsigned n) {
    for (unsigned i = 0; i < n; ++i)
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    return 0;
}
const unsigned char *RefChr(const unsigned char *s, unsigned char c) {
    for (;; ++s) {
        // The match is tested before the end, so searching for 0 finds the terminator instead of
        // returning null.
        if (*s == c) return s;
        if (!*s) return nullptr;
    }
}
const unsigned char *RefRChr(const unsigned char *s, unsigned char c) {
    const unsigned char *last = nullptr;
    for (;; ++s) {
        // As in RefChr, the terminator itself can match, so a search for 0 returns the end of the
        // string.
        if (*s == c) last = s;
        if (!*s) return last;
    }
}
bool RefIn(unsigned char c, const unsigned char *set) {
    for (; *set; ++set) if (*set == c) return true;
    return false;
}
// With in true this counts leading bytes that belong to the set, as strspn does; with in false it
// counts those that do not, as strcspn does. An empty set gives 0 and the full length.
unsigned RefSpn(const unsigned char *s, const unsigned char *set, bool in) {
    unsigned n = 0;
    while (s[n] && RefIn(s[n], set) == in) ++n;
    return n;
}
const unsigned char *RefStr(const unsigned char *s, const unsigned char *p) {
    unsigned m = RefLen(p);
    for (;; ++s) {
        // An empty pattern has m equal to 0 and matches at once. RefNCmp stops at the text's NUL,
        // so a pattern longer than the remaining text reads nothing beyond it.
        if (RefNCmp(s, p, m) == 0) return s;
        if (!*s) return nullptr;
    }
}

const int kRounds = 4000;

TEST(block_copies_and_fills_agree_with_reference) {
    Rng r{12345};
    // Len() gives at most 329. The furthest use is the memmove part, 63 + 329 = 392 bytes, which
    // fits in 400.
    static unsigned char src[400], dst[400], want[400];
    for (int round = 0; round < kRounds; ++round) {
        CASE("round", round);
        // Separate source and destination offsets from 0 to 7 cover every pair of alignments
        // within 8 bytes.
        unsigned n = r.Len(), so = r.Below(8), dof = r.Below(8);
        FillBytes(src, sizeof src, r);
        unsigned char bg = (unsigned char)r.Next();
        memset(dst, bg, sizeof dst);   // background for both copies
        for (unsigned i = 0; i < sizeof want; ++i) want[i] = bg;
        for (unsigned i = 0; i < n; ++i) want[dof + i] = src[so + i];
        EXPECT_TRUE(LIB(memcpy)(dst + dof, src + so, n) == dst + dof);
        // The whole array is compared, not just the n copied bytes, so a write before or after the
        // target shows up against the background.
        EXPECT_MEMEQ(dst, want, sizeof dst);

        // memset: any int, only its low byte is stored.
        int c = (int)r.Next() - (1 << 22);
        // c ranges from -4194304 to 12582911, so negative values and values with high bits set
        // both occur.
        for (unsigned i = 0; i < n; ++i) want[dof + i] = (unsigned char)c;
        EXPECT_TRUE(LIB(memset)(dst + dof, c, n) == dst + dof);
        EXPECT_MEMEQ(dst, want, sizeof dst);

        // memmove inside one block, overlapping either way (or not at all).
        unsigned a = r.Below(64), b = r.Below(64);
        for (unsigned i = 0; i < sizeof want; ++i) want[i] = src[i];
        // The expected result is built from the untouched src, so overlap cannot disturb it,
        // whichever way the blocks lie.
        for (unsigned i = 0; i < n; ++i) want[b + i] = src[a + i];
        for (unsigned i = 0; i < sizeof dst; ++i) dst[i] = src[i];
        EXPECT_TRUE(LIB(memmove)(dst + b, dst + a, n) == dst + b);
        EXPECT_MEMEQ(dst, want, sizeof dst);
    }
    CASE(nullptr, -1);
}

TEST(comparisons_agree_with_reference) {
    Rng r{777};
    static unsigned char a[400], b[400];
    for (int round = 0; round < kRounds; ++round) {
        CASE("round", round);
        unsigned n = r.Len(), ao = r.Below(8), bo = r.Below(8);
        // memcmp: equal blocks, then one byte changed (NULs inside the range).
        FillBytes(a + ao, n, r);
        for (unsigned i = 0; i < n; ++i) b[bo + i] = a[ao + i];
        // Three rounds in four replace one byte. The new value may equal the old one, so the
        // reference decides whether the blocks still match.
        if (n && r.Below(4)) b[bo + r.Below(n)] = (unsigned char)r.Next();
        EXPECT_EQ(LIB(memcmp)(a + ao, b + bo, n), RefMemCmp(a + ao, b + bo, n));

        // strcmp / strncmp: a text, and a copy changed, cut short or extended.
        FillText(a + ao, n, r);
        for (unsigned i = 0; i <= n; ++i) b[bo + i] = a[ao + i];
        unsigned k = r.Below(4);
        // The replacement is 1 to 255, never 0, so this case changes a byte without shortening the
        // text. k equal to 2 cuts the text, 3 adds a 'z', and 0 leaves the copies equal.
        if (n && k == 1) b[bo + r.Below(n)] = (unsigned char)(1 + r.Below(255));
        if (n && k == 2) b[bo + r.Below(n)] = 0;
        if (k == 3) { b[bo + n] = 'z'; b[bo + n + 1] = 0; }
        const unsigned char *x = a + ao, *y = b + bo;
        EXPECT_EQ(LIB(strcmp)((const char *)x, (const char *)y), RefCmp(x, y));
        // Swapping the arguments tests the opposite sign and exchanges the two alignments.
        EXPECT_EQ(LIB(strcmp)((const char *)y, (const char *)x), RefCmp(y, x));
        // The limit runs from 0 to n + 2, so it can fall before, on or past the terminator.
        unsigned m = r.Below(n + 3);
        EXPECT_EQ(LIB(strncmp)((const char *)x, (const char *)y, m), RefNCmp(x, y, m));
    }
    CASE(nullptr, -1);
}

TEST(searches_agree_with_reference) {
    Rng r{4242};
    static unsigned char s[400], set[8], pat[8];
    for (int round = 0; round < kRounds; ++round) {
        CASE("round", round);
        unsigned n = r.Len(), so = r.Below(8);
        unsigned char *p = s + so;
        FillText(p, n, r);
        EXPECT_EQ(LIB(strlen)((const char *)p), (size_t)n);

        // A byte of the text, the terminator, or one that is absent; passed
        // with stray high bits, which the search ignores.
        unsigned char c = n && r.Below(3) ? p[r.Below(n)] : r.Below(2) ? 0 : 'q';
        int ci = c + 256 * (int)r.Below(3);
        EXPECT_TRUE(LIB(strchr)((const char *)p, ci) == (const char *)RefChr(p, c));
        EXPECT_TRUE(LIB(strrchr)((const char *)p, ci) == (const char *)RefRChr(p, c));

        // memchr over a range with NULs in it.
        FillBytes(p, n, r);
        unsigned char want_c = n && r.Below(2) ? p[r.Below(n)] : (unsigned char)r.Next();
        const unsigned char *hit = nullptr;
        for (unsigned i = 0; i < n && !hit; ++i) if (p[i] == want_c) hit = p + i;
        EXPECT_TRUE(LIB(memchr)(p, want_c + 512, n) == hit);

        // Sets and patterns drawn from the same alphabet.
        FillText(p, n, r);
        FillText(set, r.Below(4), r);
        EXPECT_EQ(LIB(strspn)((const char *)p, (const char *)set), (size_t)RefSpn(p, set, true));
        EXPECT_EQ(LIB(strcspn)((const char *)p, (const char *)set), (size_t)RefSpn(p, set, false));
        // The strpbrk result follows from the strcspn count: if the count stops on the terminator
        // no byte of the set occurs and null is expected, otherwise the address at that index.
        unsigned brk = RefSpn(p, set, false);
        EXPECT_TRUE(LIB(strpbrk)((const char *)p, (const char *)set) ==
                    (p[brk] ? (const char *)p + brk : nullptr));
        // Patterns have 0 to 2 bytes from the same small alphabet, so empty patterns, hits and
        // near misses all turn up often.
        FillText(pat, r.Below(3), r);
        EXPECT_TRUE(LIB(strstr)((const char *)p, (const char *)pat) == (const char *)RefStr(p, pat));
    }
    CASE(nullptr, -1);
}

TEST(string_copies_agree_with_reference) {
    Rng r{99};
    // The largest case is an offset of 7, three texts of 329 bytes and a NUL, 995 bytes in all.
    static unsigned char src[400], dst[1024], want[1024];   // room for three copies
    for (int round = 0; round < kRounds; ++round) {
        CASE("round", round);
        unsigned n = r.Len(), so = r.Below(8), dof = r.Below(8);
        FillText(src + so, n, r);
        for (unsigned i = 0; i < sizeof dst; ++i) dst[i] = want[i] = 0xEE;
        for (unsigned i = 0; i <= n; ++i) want[dof + i] = src[so + i];
        char *d = (char *)dst + dof;
        const char *s = (const char *)src + so;
        EXPECT_TRUE(LIB(strcpy)(d, s) == d);
        EXPECT_MEMEQ(dst, want, sizeof dst);

        // strcat onto what is there; then strncat and strncpy with a limit.
        for (unsigned i = 0; i <= n; ++i) want[dof + n + i] = src[so + i];
        EXPECT_TRUE(LIB(strcat)(d, s) == d);
        EXPECT_MEMEQ(dst, want, sizeof dst);
        unsigned m = r.Below(n + 4), k = m < n ? m : n;
        for (unsigned i = 0; i < k; ++i) want[dof + 2 * n + i] = src[so + i];
        // strncat adds a terminator even when the limit cuts the text: with n = 5 and m = 3 it
        // writes three bytes and then the NUL.
        want[dof + 2 * n + k] = 0;
        EXPECT_TRUE(LIB(strncat)(d, s, m) == d);
        EXPECT_MEMEQ(dst, want, sizeof dst);
        // strncpy pads with zeros up to m when the text is shorter, but adds no NUL when m <= n,
        // so the old bytes from m onward must remain.
        for (unsigned i = 0; i < m; ++i) want[dof + i] = i < n ? src[so + i] : 0;
        EXPECT_TRUE(LIB(strncpy)(d, s, m) == d);
        EXPECT_MEMEQ(dst, want, sizeof dst);
    }
    CASE(nullptr, -1);
}

struct EdgePage : EdgePageBase {
    // The text of length n ending at the page end; bytes from fill.
    char *Place(unsigned n, const char *fill) {
        // The terminator lands on the last byte before End(), so reading one byte further touches
        // the guarded page. Each call overwrites the previous text on that page, which is why
        // comparing two edge strings takes two pages.
        char *s = End() - n - 1;
        // The fill repeats as often as needed. It must not be empty, because its length is the
        // divisor.
        for (unsigned i = 0; i < n; ++i) s[i] = fill[i % RefLen((const unsigned char *)fill)];
        s[n] = 0;
        return s;
    }
};

// The volatile access keeps the compiler from dropping a read whose value is unused.
void TouchGuard(void *arg) { (void)*(volatile char *)arg; }

TEST(strings_ending_before_an_unmapped_page_do_not_fault) {
    EdgePage a, b;
    EXPECT_TRUE(a.base && b.base);
    if (!a.base || !b.base) return;
    vxh::Child c;
    // The read happens in a child process, so the expected fault ends the child and not the test
    // run.
    vxh::RunChild(&c, TouchGuard, a.End());
    EXPECT_NE(c.signal, 0);           // the fixture really guards the page

    static char out[128];
    for (unsigned n = 0; n < 40; ++n) {
        CASE("length", (long)n);
        char *s = a.Place(n, "abcdefgh\x80");
        EXPECT_EQ(LIB(strlen)(s), (size_t)n);
        EXPECT_TRUE(LIB(strchr)(s, 'z') == nullptr);
        EXPECT_TRUE(LIB(strchr)(s, 0) == s + n);
        EXPECT_TRUE(LIB(strrchr)(s, 'z') == nullptr);
        // A count of n + 1 includes the terminator and ends exactly at the page end; since 'z' is
        // absent, the whole range must be scanned.
        EXPECT_TRUE(LIB(memchr)(s, 'z', n + 1) == nullptr);
        // A count past the terminator's page: the search stops at the byte.
        EXPECT_TRUE(LIB(memchr)(s, 0, 1000) == s + n);
        EXPECT_TRUE(LIB(memccpy)(out, s, 0, 1000) == out + n + 1);
        EXPECT_EQ(LIB(strspn)(s, "abcdefgh\x80"), (size_t)n);
        EXPECT_EQ(LIB(strcspn)(s, "z"), (size_t)n);
        EXPECT_TRUE(LIB(strstr)(s, "zz") == nullptr);
        EXPECT_TRUE(LIB(strcpy)(out, s) == out);
        EXPECT_EQ(LIB(strlen)(out), (size_t)n);
        // Equal texts at the ends of both pages, with every relative alignment.
        for (unsigned m = n; m < n + 4; ++m) {
            char *t = b.Place(m, "abcdefgh\x80");
            EXPECT_EQ(Sign(LIB(strcmp)(s, t)), m == n ? 0 : -1);
            EXPECT_EQ(Sign(LIB(strcmp)(t, s)), m == n ? 0 : 1);
            EXPECT_EQ(LIB(strncmp)(s, t, 1000), m == n ? 0 : -1);
            EXPECT_EQ(Sign(LIB(stricmp)(s, t)), m == n ? 0 : -1);
        }
        // The same text elsewhere at every alignment against the one at the
        // page end: the second string's words are not in step with the
        // first's 8-byte blocks.
        for (unsigned o = 0; o < 8; ++o) {
            CASE("length*8+offset", (long)(n * 8 + o));
            LIB(strcpy)(out + 8 + o, s);
            EXPECT_EQ(LIB(strcmp)(out + 8 + o, s), 0);
            EXPECT_EQ(LIB(strcmp)(s, out + 8 + o), 0);
        }
        // The wide text reuses page a and overwrites the narrow one, so s must not be used after
        // this. It takes n + 1 units, again ending at the page end.
        wchar_t *w = (wchar_t *)a.End() - n - 1;
        for (unsigned i = 0; i < n; ++i) w[i] = (wchar_t)('a' + i % 7);
        w[n] = 0;
        EXPECT_EQ(LIB(wcslen)(w), (size_t)n);
        EXPECT_TRUE(LIB(wcschr)(w, L'z') == nullptr);
    }
    CASE(nullptr, -1);
}

TEST(standard_result_forms) {
    // strcmp is held to the exact unsigned byte difference, 0xFF - 0x01 = 0xFE, while strncmp and
    // memcmp below must return -1, 0 or 1.
    EXPECT_EQ(LIB(strcmp)("a\xff", "a\x01"), 0xFE);
    EXPECT_EQ(LIB(strcmp)("ab", "abc"), -'c');
    EXPECT_EQ(LIB(strncmp)("abz", "abc", 3), 1);
    EXPECT_EQ(LIB(strncmp)("abz", "abc", 2), 0);
    EXPECT_EQ(LIB(strncmp)("a", "a\x80", 5), -1);
    EXPECT_EQ(LIB(memcmp)("\x80", "\x7f", 1), 1);
    EXPECT_EQ(LIB(memcmp)("ab\0c", "ab\0d", 4), -1);
    // The first difference is at index 4, past the first four-byte word, and 0x90 must rank above
    // 0x10 as an unsigned byte.
    EXPECT_EQ(LIB(memcmp)("abcd\x90xyz", "abcd\x10xyz", 8), 1);
    EXPECT_EQ(LIB(memcmp)(nullptr, nullptr, 0), 0);
    const char *s = "hello";
    EXPECT_TRUE(LIB(strchr)(s, 0) == s + 5);
    EXPECT_TRUE(LIB(strrchr)(s, 0) == s + 5);
    EXPECT_TRUE(LIB(strrchr)(s, 'l') == s + 3);
    EXPECT_TRUE(LIB(strstr)(s, "") == s);
    EXPECT_TRUE(LIB(strstr)("", "") != nullptr);
    EXPECT_TRUE(LIB(strstr)(s, "llo") == s + 2);
    EXPECT_TRUE(LIB(strstr)("aaab", "aab") != nullptr);
    EXPECT_TRUE(LIB(strpbrk)(s, "xyz") == nullptr);
    char buf[8];
    LIB(memset)(buf, 'x', sizeof buf);
    LIB(strncpy)(buf, "ab", 6);
    EXPECT_MEMEQ(buf, "ab\0\0\0\0xx", 8);
    LIB(strncpy)(buf, "abcdefgh", 3);
    // A count of 3 ends before the source does, so no NUL is written; the zeros at 3 to 5 are
    // padding from the previous call.
    EXPECT_MEMEQ(buf, "abc\0\0\0xx", 8);
    LIB(strncat)(buf, "123", 2);
    EXPECT_MEMEQ(buf, "abc12\0xx", 8);
}

TEST(strtok_walks_tokens_and_keeps_its_place) {
    char text[] = ";;ab,c;;;def,";
    EXPECT_STREQ(LIB(strtok)(text, ";,"), "ab");
    EXPECT_STREQ(LIB(strtok)(nullptr, ";,"), "c");
    // The saved place is just after the NUL that replaced the ';' behind "c". With only ',' as
    // delimiter, the two remaining semicolons become part of the token.
    EXPECT_STREQ(LIB(strtok)(nullptr, ","), ";;def");   // delimiters may change
    EXPECT_TRUE(LIB(strtok)(nullptr, ";,") == nullptr);
    EXPECT_TRUE(LIB(strtok)(nullptr, ";,") == nullptr);   // stays at the end
    // Only the delimiter that ends a token is overwritten with NUL; skipped ones stay in the text.
    EXPECT_MEMEQ(text, ";;ab\0c\0;;def\0", 14);
    char only[] = ",,,";
    EXPECT_TRUE(LIB(strtok)(only, ",") == nullptr);
    char again[] = "x y";
    EXPECT_STREQ(LIB(strtok)(again, " "), "x");
    EXPECT_STREQ(LIB(strtok)(nullptr, " "), "y");
}

TEST(strdup_makes_a_heap_copy) {
    char src[] = "copy \x90 me";
    char *d = LIB(strdup)(src);
    EXPECT_TRUE(d != nullptr && d != src);
    if (d) EXPECT_STREQ(d, src);
    free(d);
    // An empty string still needs a block for its terminator, so the result is not null.
    char *e = LIB(strdup)("");
    EXPECT_TRUE(e != nullptr && e[0] == 0);
    free(e);
}

TEST(case_insensitive_comparisons) {
    EXPECT_TRUE(LIB(stricmp)("ABC", "abd") < 0);
    EXPECT_EQ(LIB(stricmp)("abc", "ABC"), 0);
    // The result is the difference of the lowercased bytes, here 0 - 'c' = -99.
    EXPECT_EQ(LIB(stricmp)("ab", "abc"), -99);
    EXPECT_EQ(LIB(stricmp)("abc", "ab"), 99);
    EXPECT_EQ(LIB(strcmpi)("Hello", "hELLO"), 0);
    EXPECT_EQ(LIB(stricmp)("\xC4", "\xE4"), 0xC4 - 0xE4);   // built-in table: no case above 127
    EXPECT_EQ(LIB(strnicmp)("ABCx", "abcy", 3), 0);
    EXPECT_EQ(LIB(strnicmp)("ABCx", "abcy", 4), 'x' - 'y');
    EXPECT_EQ(LIB(strnicmp)("ab", "AB", 10), 0);
    EXPECT_EQ(LIB(strnicmp)(nullptr, nullptr, 0), 0);     // reads neither string
    // A NUL does not end memicmp: the bytes after it are still compared and give the result.
    EXPECT_EQ(LIB(memicmp)("A\0x", "a\0y", 3), 'x' - 'y');
    EXPECT_EQ(LIB(memicmp)("A\0x", "a\0y", 2), 0);
    EXPECT_EQ(LIB(memicmp)(nullptr, nullptr, 0), 0);
}

// A character type in which 0xC4 and 0xE4 are a case pair: the comparisons
// and case changes follow whatever table _ctype points at.
TEST(case_operations_follow_the_current_table) {
    static unsigned short block[CT_BLOCK_ENTRIES];
    // The block begins one entry before the one _ctype points at, so that index -1 is valid. That
    // shift is why the map entries below are reached with 1 + and why _ctype is set to block + 1.
    for (int i = 0; i < CT_BLOCK_ENTRIES; ++i) block[i] = _ctype[i - 1];
    block[1 + CT_LOWER_MAP + 0xC4] = 0xE4;
    block[1 + CT_UPPER_MAP + 0xE4] = 0xC4;
    unsigned short *saved = _ctype;
    _ctype = block + 1;
    // Results are collected first and checked only after _ctype is restored, so the checks do not
    // run under the altered table.
    int eq = LIB(stricmp)("x\xC4y", "X\xE4Y");
    int meq = LIB(memicmp)("\xC4", "\xE4", 1);
    char up[] = "a\xE4z", lo[] = "A\xC4Z";
    LIB(strupr)(up);
    LIB(strlwr)(lo);
    _ctype = saved;
    EXPECT_EQ(eq, 0);
    EXPECT_EQ(meq, 0);
    EXPECT_STREQ(up, "A\xC4Z");
    EXPECT_STREQ(lo, "a\xE4z");
}

TEST(case_change_fill_and_reversal) {
    char s[] = "Mixed Case 123 \x80\xE4!";
    EXPECT_TRUE(LIB(strupr)(s) == s);
    EXPECT_STREQ(s, "MIXED CASE 123 \x80\xE4!");
    EXPECT_TRUE(LIB(strlwr)(s) == s);
    EXPECT_STREQ(s, "mixed case 123 \x80\xE4!");
    char f[] = "abc";
    EXPECT_TRUE(LIB(strset)(f, '*') == f);
    EXPECT_MEMEQ(f, "***", 4);
    char g[] = "abc";
    EXPECT_TRUE(LIB(strnset)(g, 'z', 10) == g);
    EXPECT_MEMEQ(g, "zzz", 4);
    char h[] = "abcd";
    LIB(strnset)(h, 'z', 2);
    EXPECT_STREQ(h, "zzcd");
    // The byte after the terminator must survive, which shows that neither fill writes beyond the
    // end of an empty string.
    char empty[] = "\0x";
    LIB(strnset)(empty, 'z', 5);
    LIB(strset)(empty, 'z');
    EXPECT_MEMEQ(empty, "\0x", 2);
    // Even and odd lengths both occur, so the reversal is tried with and without a middle byte.
    // "\x81" is split from "dcba" because those letters are hex digits and would extend the
    // escape.
    static const char *const rev[][2] = {
        {"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"abcd\x81", "\x81" "dcba"}};
    for (unsigned i = 0; i < sizeof rev / sizeof rev[0]; ++i) {
        CASE("reverse", (long)i);
        char b[8];
        LIB(strcpy)(b, rev[i][0]);
        EXPECT_TRUE(LIB(strrev)(b) == b);
        EXPECT_STREQ(b, rev[i][1]);
    }
    CASE(nullptr, -1);
}

TEST(memccpy_stops_after_the_byte) {
    char d[8];
    LIB(memset)(d, '.', 8);
    EXPECT_TRUE(LIB(memccpy)(d, "abcdef", 'c', 3) == d + 3);    // c is the last allowed byte
    EXPECT_MEMEQ(d, "abc.....", 8);
    LIB(memset)(d, '.', 8);
    // Null means the byte was not met within the count, although the two allowed bytes have been
    // copied.
    EXPECT_TRUE(LIB(memccpy)(d, "abcdef", 'c', 2) == nullptr);
    EXPECT_MEMEQ(d, "ab......", 8);
    EXPECT_TRUE(LIB(memccpy)(d, "a\0\xF0z", 0xF0, 4) == d + 3);  // past NULs, high byte
    EXPECT_MEMEQ(d, "a\0\xF0.....", 8);
    EXPECT_TRUE(LIB(memccpy)(d, "abc", 'a', 0) == nullptr);
}

TEST(swab_swaps_pairs) {
    // With an odd count the last source byte is dropped and a zero is stored in its place: "abc"
    // with 3 gives 'b', 'a', 0.
    static const struct { const char *src; int n; const char *want; } cases[] = {
        {"abc", 3, "ba\0"}, {"abcd", 4, "badc"}, {"ab", 1, "\0......"},
        {"ab", 0, "......."}, {"ab", -3, "......."}, {"abcdefg", 7, "badcfe\0"}};
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("swab", (long)i);
        char d[8];
        LIB(memset)(d, '.', 8);
        LIB(_swab)((char *)cases[i].src, d, cases[i].n);
        // For a zero or negative count nothing may be written, so seven bytes are checked to be
        // still dots.
        int n = cases[i].n > 0 ? cases[i].n : 7;
        EXPECT_MEMEQ(d, cases[i].want, (unsigned long)n);
    }
    CASE(nullptr, -1);
    char inplace[] = "1234";
    // Source and destination are the same here, so both bytes of a pair must be read before either
    // is stored.
    LIB(_swab)(inplace, inplace, 4);
    EXPECT_STREQ(inplace, "2143");
}

TEST(wide_strings) {
    wchar_t buf[16];
    const wchar_t *w = L"ab\x8140z";
    EXPECT_EQ(LIB(wcslen)(w), (size_t)4);
    EXPECT_EQ(LIB(wcslen)(L""), (size_t)0);
    EXPECT_TRUE(LIB(wcscpy)(buf, w) == buf);
    EXPECT_EQ(LIB(wcscmp)(buf, w), 0);
    EXPECT_TRUE(LIB(wcscat)(buf, L"yy") == buf);
    EXPECT_EQ(LIB(wcscmp)(buf, L"ab\x8140zyy"), 0);
    // The units compare as unsigned 16-bit values: 0xFFFF - 0x0001 = 0xFFFE.
    EXPECT_EQ(LIB(wcscmp)(L"a\xFFFF", L"a\x0001"), 0xFFFE);   // unsigned units
    EXPECT_EQ(LIB(wcscmp)(L"ab", L"abc"), -'c');
    EXPECT_EQ(LIB(wcsncmp)(L"abX", L"abY", 2), 0);
    EXPECT_EQ(LIB(wcsncmp)(L"abX", L"abY", 3), 'X' - 'Y');
    for (wchar_t &c : buf) c = 0x5555;
    LIB(wcsncpy)(buf, L"ab", 5);
    // wcsncpy pads with zeros through index 4, the end of its count of 5, and leaves index 5
    // unchanged.
    EXPECT_TRUE(buf[0] == L'a' && buf[1] == L'b' && buf[2] == 0 && buf[4] == 0 && buf[5] == 0x5555);
    LIB(wcsncat)(buf, L"cdef", 2);
    EXPECT_EQ(LIB(wcscmp)(buf, L"abcd"), 0);
    EXPECT_TRUE(LIB(wcschr)(w, 0x8140) == w + 2);
    EXPECT_TRUE(LIB(wcschr)(w, 0) == w + 4);
    EXPECT_TRUE(LIB(wcschr)(w, L'q') == nullptr);
    EXPECT_TRUE(LIB(wcsrchr)(L"abab", L'a') != nullptr);
    const wchar_t *abab = L"abab";
    EXPECT_TRUE(LIB(wcsrchr)(abab, L'b') == abab + 3);
    EXPECT_TRUE(LIB(wcsrchr)(abab, 0) == abab + 4);
    // The count stops at the first 'x', index 3, even though another 'a' follows it.
    EXPECT_EQ(LIB(wcsspn)(L"aabxa", L"ab"), (size_t)3);
    EXPECT_EQ(LIB(wcscspn)(L"aabxa", L"x"), (size_t)3);
    EXPECT_TRUE(LIB(wcspbrk)(abab, L"xb") == abab + 1);
    EXPECT_TRUE(LIB(wcspbrk)(abab, L"xy") == nullptr);
    const wchar_t *aab = L"aab";
    EXPECT_TRUE(LIB(wcswcs)(aab, L"ab") == aab + 1);
    EXPECT_TRUE(LIB(wcswcs)(aab, L"") == aab);
    EXPECT_TRUE(LIB(wcswcs)(aab, L"abc") == nullptr);
    const wchar_t *aaab = L"aaab";
    // The match at index 1 overlaps the failed attempt at index 0, so the search must resume one
    // unit after its last start, not after the units it had matched.
    EXPECT_TRUE(LIB(wcswcs)(aaab, L"aab") == aaab + 1);
}

} // namespace
