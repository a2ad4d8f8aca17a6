// The formatted input engine over the string source: literals, directive
// parsing, every conversion, widths, null destinations and the result rules.
#include "tests/harness/harness.h"
#include "format/scan.h"
#include "startup/startup.h"
#include <stdio.h>
#include <stdlib.h>
#include <errno.h>

// The formats below use this library's own directives (width 0, sets
// without a closing bracket, %F as a literal) that the compiler's checks
// for its own scanf reject.
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-extra-args"
#pragma GCC diagnostic ignored "-Wnonnull"

namespace {

unsigned long long Bits(double d) {
    unsigned long long u;
    __builtin_memcpy(&u, &d, 8);
    return u;
}
unsigned Bits(float f) {
    unsigned u;
    __builtin_memcpy(&u, &f, 4);
    return u;
}

// One integer directive over one input: the result, the value stored and
// the characters consumed (by a trailing %n).
struct IntCase { const char *input; const char *format; int result; long value; int consumed; };

TEST(integer_fields) {
    static const IntCase cases[] = {
        {"42", "%d%n", 1, 42, 2},
        {"  -17 ", "%d%n", 1, -17, 5},
        {"+5", "%d%n", 1, 5, 2},
        {"0x1f", "%i%n", 1, 31, 4},
        {"017", "%i%n", 1, 15, 3},
        {"0", "%i%n", 1, 0, 1},
        {"09", "%i%n", 1, 0, 1},              // octal: the 9 is not a digit
        {"-0x10", "%i%n", 1, -16, 5},
        {"0", "%x%n", 1, 0, 1},
        {"0x", "%x%n", 0, 0, 0},              // 0x alone is no number
        {"0X7fz", "%x%n", 1, 127, 4},
        {"ff", "%X%n", 1, 255, 2},
        {"777", "%o%n", 1, 511, 3},
        {"8", "%o%n", 0, 0, 0},
        {"-12", "%2d%n", 1, -1, 2},           // the width includes the sign
        {"12345", "%3d%n", 1, 123, 3},
        {"0x12", "%1x%n", 1, 0, 1},           // no room for the x: the 0 alone
        {"0x12", "%2x%n", 0, 0, 0},           // 0x fits, then the width is spent
        {"0x12", "%3x%n", 1, 1, 3},
        {"0x12", "%2i%n", 0, 0, 0},
        {"-", "%d%n", 0, 0, 0},
        {"-x", "%d%n", 0, 0, 0},
        {"99999999999", "%d%n", 1, 2147483647, 11},
        {"-99999999999", "%d%n", 1, -2147483647 - 1, 12},
        {"4294967295", "%u%n", 1, (long)4294967295UL, 10},
        {"-1", "%u%n", 1, (long)4294967295UL, 2},
        {"123456789", "%x%n", 1, (long)4294967295UL, 9},  // more than 32 bits
        {"00000000000000000042", "%d%n", 1, 42, 20},      // leading zeros are not digits stored
        {"1A2B", "%p%n", 1, 0x1A2B, 4},
        {"12", "%0d%n", 1, 0, 0},             // width 0: zero, nothing read
        {"", "%d", -1, 0, 0},
        {"   ", "%d", -1, 0, 0},
        {"x", "%d", 0, 0, 0},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const IntCase &c = cases[i];
        CASE(c.input, i);
        long v = 0;
        int n = 0;
        EXPECT_EQ(sscanf(c.input, c.format, &v, &n), c.result);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ(n, c.consumed);
    }
    CASE(nullptr, -1);
}

TEST(integer_sizes_and_errno) {
    short h = 0;
    long rest = 7;
    EXPECT_EQ(sscanf("70000", "%hd", &h), 1);
    EXPECT_EQ(h, (short)4464);
    EXPECT_EQ(sscanf("-1", "%hu", &h), 1);
    EXPECT_EQ(h, (short)-1);
    errno = 0;
    long v = 0;
    EXPECT_EQ(sscanf("99999999999", "%ld", &v), 1);
    EXPECT_EQ(v, 2147483647L);
    EXPECT_EQ(errno, ERANGE);
    // %hd stores 16 bits only.
    struct { short a; short b; } pair = {1, 2};
    EXPECT_EQ(sscanf("3", "%hd", &pair.a), 1);
    EXPECT_EQ(pair.b, (short)2);
    EXPECT_EQ(rest, 7L);
}

TEST(floating_fields) {
    struct Case { const char *input; const char *format; int result; unsigned long long bits; int consumed; };
    static const Case cases[] = {
        {".5", "%lf%n", 1, 0x3FE0000000000000ULL, 2},
        {" -1.5e3x", "%lf%n", 1, 0xC097700000000000ULL, 7},
        {"1e", "%lf%n", 0, 0, 0},                          // e consumed, matching failure
        {"1e+", "%lf%n", 0, 0, 0},
        {"1.2.3", "%lf%n", 1, 0x3FF3333333333333ULL, 3},
        {"0000.25", "%lg%n", 1, 0x3FD0000000000000ULL, 7},
        {"12345", "%3lf%n", 1, 0x405EC00000000000ULL, 3},  // 123
        {"-5", "%1lf", 0, 0, 0},
        {"+", "%lf", 0, 0, 0},
        {".", "%lf", 0, 0, 0},
        {"", "%lf", -1, 0, 0},
        {"e5", "%lf", 0, 0, 0},
        {"0e5", "%le%n", 1, 0, 3},
        {"1E-2", "%lE%n", 1, 0x3F847AE147AE147BULL, 4},
        {"1e400", "%lf%n", 1, 0x7FF0000000000000ULL, 5},
        {"inf", "%lf", 0, 0, 0},                           // no words outside the ieee forms
        {"F3", "%lF", 0, 0, 0},                            // F is a literal there
        {"7", "%0lf%n", 1, 0, 0},                          // width 0: +0.0
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &c = cases[i];
        CASE(c.input, i);
        double d = 0;
        int n = 0;
        EXPECT_EQ(sscanf(c.input, c.format, &d, &n), c.result);
        EXPECT_EQ(Bits(d), c.bits);
        EXPECT_EQ(n, c.consumed);
    }
    CASE(nullptr, -1);
    float f = 0;
    EXPECT_EQ(sscanf(".5", "%f", &f), 1);
    EXPECT_EQ(Bits(f), 0x3F000000u);
    EXPECT_EQ(sscanf("0.1", "%e", &f), 1);
    EXPECT_EQ(Bits(f), 0x3DCCCCCDu);
    long double ld = 0;
    EXPECT_EQ(sscanf("0.1", "%Lf", &ld), 1);
    EXPECT_TRUE(ld == strtold("0.1", nullptr));
    EXPECT_TRUE(ld != (long double)0.1);
}

TEST(floating_narrow_stores_do_not_trap) {
    // The default control word leaves underflow and overflow unmasked.
    unsigned short before, after;
    __asm__ volatile("fnstcw %0" : "=m"(before));
    EXPECT_EQ(before & 0x3F, 0x22);
    double d = 0;
    float f = 0;
    EXPECT_EQ(sscanf("1e-310 1e300", "%lf%f", &d, &f), 2);
    EXPECT_EQ(Bits(d), 0x000012688B70E62BULL);
    EXPECT_EQ(Bits(f), 0x7F800000u);
    __asm__ volatile("fnstcw %0" : "=m"(after));
    EXPECT_EQ(before, after);
    // strtod hands its denormal back without storing it under this control
    // word (a store would trap).
    EXPECT_TRUE(strtod("1e-310", nullptr) > 0.0);
    EXPECT_TRUE(strtold("1e-4940", nullptr) > 0.0L);
}

TEST(ieee_words) {
    struct Case { const char *input; int result; unsigned long long bits; const char *rest; };
    static const Case cases[] = {
        {"-inf", 1, 0xFFF0000000000000ULL, ""},
        {"infinity", 1, 0x7FF0000000000000ULL, ""},
        {"INFx", 1, 0x7FF0000000000000ULL, "x"},
        {"nan", 1, 0x7FF8000000000000ULL, ""},
        {"-NaN(", 1, 0xFFF8000000000000ULL, "("},
        {"infinite", 0, 0, "e"},      // INFINIT then e: matching failure, e pushed back
        {"inx", 0, 0, "x"},
        {"na", 0, 0, ""},
        {"2.5", 1, 0x4004000000000000ULL, ""},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &c = cases[i];
        CASE(c.input, i);
        double d = 0;
        char rest[8] = "";
        int r = _sscanfieee(c.input, "%lf%7c", &d, rest);
        EXPECT_EQ(r > 0 ? 1 : r, c.result);
        EXPECT_EQ(Bits(d), c.bits);
        if (c.result == 1) EXPECT_STREQ(rest, c.rest);
    }
    CASE(nullptr, -1);
    // The failing case leaves the offending character unread.
    char rest[8] = "";
    EXPECT_EQ(_sscanfieee("infinite", "%*f%n", nullptr), 0);
    float f = 0;
    EXPECT_EQ(_sscanfieee("-inf", "%f", &f), 1);
    EXPECT_EQ(Bits(f), 0xFF800000u);
    long double ld = 0;
    EXPECT_EQ(_sscanfieee("nan", "%LF", &ld), 1);
    unsigned long long m;
    unsigned short e;
    __builtin_memcpy(&m, &ld, 8);
    __builtin_memcpy(&e, (char *)&ld + 8, 2);
    EXPECT_EQ(m, 0xC000000000000000ULL);
    EXPECT_EQ(e, (unsigned short)0x7FFF);
    // The ansi forms: no words, and F is a literal.
    double d = 1;
    EXPECT_EQ(_sscanf_ansi("inf", "%lf", &d), 0);
    int v = 0;
    EXPECT_EQ(_sscanf_ansi("F3", "%F%d", &v), 1);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(sscanf("F3", "%F%d", &v), 1);
    EXPECT_EQ(_sscanfieee("4.5", "%lF", &d), 1);
    EXPECT_EQ(Bits(d), 0x4012000000000000ULL);
    (void)rest;
}

TEST(strings_chars_sets) {
    char a[16], b[16];
    int v = 0, n = 0;
    EXPECT_EQ(sscanf("12abc", "%d%s", &v, a), 2);
    EXPECT_EQ(v, 12);
    EXPECT_STREQ(a, "abc");
    EXPECT_EQ(sscanf("  hello world", "%3s%s%n", a, b, &n), 2);
    EXPECT_STREQ(a, "hel");
    EXPECT_STREQ(b, "lo");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(sscanf("   ", "%s", a), -1);

    __builtin_memset(a, 'z', sizeof a);
    EXPECT_EQ(sscanf("abc", "%5c", a), 1);           // input ended early
    EXPECT_MEMEQ(a, "abczz", 5);
    EXPECT_EQ(sscanf(" x", "%c%c", a, a + 1), 2);    // white space included
    EXPECT_MEMEQ(a, " x", 2);
    EXPECT_EQ(sscanf("", "%c", a), -1);

    EXPECT_EQ(sscanf("abc]d", "%[]abc]", a), 1);
    EXPECT_STREQ(a, "abc]");
    EXPECT_EQ(sscanf("abcd", "%[^c]", a), 1);
    EXPECT_STREQ(a, "ab");
    EXPECT_EQ(sscanf("]]x", "%[^]x]%n", a, &n), 0); // ] at the start of a ^ set
    EXPECT_EQ(sscanf("ab]x", "%[^]x]%n", a, &n), 1);
    EXPECT_STREQ(a, "ab");
    // No ranges: a-c is the three bytes a, '-' and c.
    EXPECT_EQ(sscanf("a-cb", "%[a-c]%s", a, b), 2);
    EXPECT_STREQ(a, "a-c");
    EXPECT_STREQ(b, "b");
    EXPECT_EQ(sscanf("abcabc", "%4[abc]%s", a, b), 2);
    EXPECT_STREQ(a, "abca");
    EXPECT_EQ(sscanf("xyz", "%[abc]", a), 0);
    EXPECT_EQ(sscanf("", "%[abc]", a), -1);
    // A set without its closing bracket runs to the end of the format.
    EXPECT_EQ(sscanf("ab", "%[ab", a), 1);
    EXPECT_STREQ(a, "ab");
}

// A width bounds what is stored: width bytes (and the NUL for %s and sets),
// nothing beyond; the string source stops at its NUL, whatever follows it.
TEST(stores_stay_within_width_and_input) {
    struct Case { const char *input; unsigned size; const char *format; int result; const char *stored; unsigned len; bool ieee; };
    static const char after_nul[] = "ab\0cd";
    static const char number_nul[] = "12\0" "34";
    static const char word_nul[] = "in\0f";
    static const Case cases[] = {
        {"abcdef", 7, "%3s", 1, "abc", 4, false},
        {"abcdef", 7, "%3[abcdef]", 1, "abc", 4, false},
        {"abcdef", 7, "%3[^x]", 1, "abc", 4, false},
        {"abcdef", 7, "%3c", 1, "abc", 3, false},
        {"ab cd", 6, "%s", 1, "ab", 3, false},
        {after_nul, sizeof after_nul, "%5c", 1, "ab", 2, false},
        {after_nul, sizeof after_nul, "%5s", 1, "ab", 3, false},
        {after_nul, sizeof after_nul, "%5[abcd]", 1, "ab", 3, false},
        {number_nul, sizeof number_nul, "%*d%s", -1, "", 0, false},
        {word_nul, sizeof word_nul, "%*f%s", 0, "", 0, true},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &c = cases[i];
        CASE(c.format, i);
        char in[8], out[8];
        __builtin_memcpy(in, c.input, c.size);
        __builtin_memset(out, 'z', sizeof out);
        int r = c.ieee ? _sscanfieee(in, c.format, out) : sscanf(in, c.format, out);
        EXPECT_EQ(r, c.result);
        EXPECT_MEMEQ(out, c.stored, c.len);
        EXPECT_EQ(out[c.len], 'z');
    }
    CASE(nullptr, -1);
    wchar_t w[4] = {9, 9, 9, 9};
    EXPECT_EQ(sscanf("abc", "%2ls", w), 1);
    EXPECT_EQ((int)w[1], 'b');
    EXPECT_EQ((int)w[2], 0);
    EXPECT_EQ((int)w[3], 9);
}

TEST(width_zero_and_null_destinations) {
    char s[4] = "zzz";
    int v = 5, n = -1;
    // Width 0: numbers store 0, strings and sets store "", %c reads nothing;
    // all count.
    EXPECT_EQ(sscanf("abc", "%0s%0[abc]%0c%0d%n", s, s + 1, s + 2, &v, &n), 4);
    EXPECT_EQ(s[0], 0);
    EXPECT_EQ(s[1], 0);
    EXPECT_EQ(s[2], 'z');
    EXPECT_EQ(v, 0);
    EXPECT_EQ(n, 0);
    // A null number destination stores nothing and does not count; a null
    // string destination reads and counts.
    EXPECT_EQ(sscanf("1 2 abc 3", "%d%d%s%d%n", (int *)nullptr, &v, (char *)nullptr, (int *)nullptr, &n), 2);
    EXPECT_EQ(v, 2);
    EXPECT_EQ(n, 9);
    EXPECT_EQ(sscanf("1", "%n%d", (int *)nullptr, &v), 1);
}

TEST(literals_and_results) {
    int a = 0, b = 0, n = 0;
    EXPECT_EQ(sscanf("1,2", "%d,%d", &a, &b), 2);
    EXPECT_EQ(sscanf("1 ,2", "%d ,%d", &a, &b), 2);
    EXPECT_EQ(sscanf("1,2", "%d ,%d", &a, &b), 2);      // a space matches none too
    EXPECT_EQ(sscanf("1;2", "%d,%d", &a, &b), 1);       // matching failure
    EXPECT_EQ(sscanf("1", "%d,%d", &a, &b), 1);         // input ended after an assignment
    EXPECT_EQ(sscanf("", "x"), -1);
    EXPECT_EQ(sscanf("y", "x"), 0);
    EXPECT_EQ(sscanf("abc", "abc%n", &n), 0);            // %n does not count
    EXPECT_EQ(n, 3);
    EXPECT_EQ(sscanf("7 8", "%*d%d", &a), 1);
    EXPECT_EQ(a, 8);
    EXPECT_EQ(sscanf("5 % 6", "%d %% %d", &a, &b), 2);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(sscanf("5x6", "%d%%%d", &a, &b), 1);
    EXPECT_EQ(sscanf("5", "%d%%", &a), 1);
    short hn = 0;
    EXPECT_EQ(sscanf("abcd", "ab%hn", &hn), 0);
    EXPECT_EQ(hn, (short)2);
    // Not a conversion: the letter is matched literally.
    EXPECT_EQ(sscanf("q9", "%q%d", &a), 1);
    EXPECT_EQ(a, 9);
    EXPECT_EQ(sscanf("9", "%d%", &a), 1);
    EXPECT_EQ(sscanf("^x", "%^x%n", &n), 0);              // ^ alone is no set
    EXPECT_EQ(n, 2);
    // Null format and null source.
    EXPECT_EQ(sscanf("1", nullptr), 0);
    EXPECT_EQ(sscanf(nullptr, "%d", &a), -1);
}

// With lead bytes 0x81-0x9F: wide %lc and %ls take double-byte characters.
struct LeadBytes {
    unsigned char *saved;
    unsigned char ranges[16] = {0x81, 0x9F, 0, 0};
    LeadBytes() : saved(_PGLOBAL_PTR->dbcs_ranges) { _PGLOBAL_PTR->dbcs_ranges = ranges; }
    ~LeadBytes() { _PGLOBAL_PTR->dbcs_ranges = saved; }
};

TEST(wide_conversions) {
    wchar_t w[8];
    int n = 0;
    EXPECT_EQ(sscanf("ab c", "%ls%n", w, &n), 1);
    EXPECT_EQ((int)w[0], 'a');
    EXPECT_EQ((int)w[1], 'b');
    EXPECT_EQ((int)w[2], 0);
    EXPECT_EQ(n, 2);
    {
        LeadBytes lb;
        __builtin_memset(w, 0x55, sizeof w);
        EXPECT_EQ(sscanf(" \x81\x40x\x9f\x41 z", "%ls%n", w, &n), 1);
        EXPECT_EQ((int)w[0], 0x8140);
        EXPECT_EQ((int)w[1], 'x');
        EXPECT_EQ((int)w[2], 0x9F41);
        EXPECT_EQ((int)w[3], 0);
        EXPECT_EQ(n, 6);
        EXPECT_EQ(sscanf("\x81\x40x\x9f\x41", "%2ls%n", w, &n), 1);  // width in characters
        EXPECT_EQ((int)w[1], 'x');
        EXPECT_EQ((int)w[2], 0);
        EXPECT_EQ(n, 3);
        __builtin_memset(w, 0x55, sizeof w);
        EXPECT_EQ(sscanf("\x81\x40 q", "%3lc%n", w, &n), 1);
        EXPECT_EQ((int)w[0], 0x8140);
        EXPECT_EQ((int)w[1], ' ');
        EXPECT_EQ((int)w[2], 'q');
        EXPECT_EQ((int)w[3], 0x5555);                                // no terminator
        EXPECT_EQ(n, 4);
        // A lead byte at the end of input is left unread.
        char rest[4] = "";
        EXPECT_EQ(sscanf("a\x81", "%ls%n%s", w, &n, rest), 2);
        EXPECT_EQ(n, 1);
        EXPECT_STREQ(rest, "\x81");
        EXPECT_EQ(sscanf("\x81", "%lc", w), -1);
    }
    {
        // No lead-byte ranges at all: every non-NUL byte is rejected.
        unsigned char *saved = _PGLOBAL_PTR->dbcs_ranges;
        _PGLOBAL_PTR->dbcs_ranges = nullptr;
        int r = sscanf("abc", "%ls", w);
        _PGLOBAL_PTR->dbcs_ranges = saved;
        EXPECT_EQ(r, 0);
    }
}

} // namespace
