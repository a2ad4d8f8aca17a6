// The 64-bit and float conversions (strtoll, strtoull, atoll, strtof and
// the <inttypes.h> functions), the wide conversions, and the wide formatted
// functions; with null, empty, overflowing and unconvertible input.
#include "tests/harness/harness.h"
#include <errno.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

namespace {

const long long kMin = -0x7FFFFFFFFFFFFFFFLL - 1;

// What a wide character with no multibyte form sets.
const int kBadCharacter = EILSEQ;
const long long kMax = 0x7FFFFFFFFFFFFFFFLL;

// text, base, the result of strtoll and of strtoull, characters taken, and
// errno of each (0 untouched)
struct IntCase {
    const char *text;
    int base;
    long long sv;
    unsigned long long uv;
    int taken;
    int serr, uerr;
};
const IntCase kInts[] = {
    { "-9223372036854775808", 10, kMin, 0x8000000000000000ULL, 20, 0, 0 },
    { "9223372036854775807", 10, kMax, 0x7FFFFFFFFFFFFFFFULL, 19, 0, 0 },
    { "9223372036854775808", 10, kMax, 0x8000000000000000ULL, 19, ERANGE, 0 },
    { "-9223372036854775809", 10, kMin, 0x7FFFFFFFFFFFFFFFULL, 20, ERANGE, 0 },
    { "18446744073709551615", 10, kMax, ~0ULL, 20, ERANGE, 0 },
    { "18446744073709551616", 10, kMax, ~0ULL, 20, ERANGE, ERANGE },
    { "  +4294967296x", 10, 4294967296LL, 4294967296ULL, 13, 0, 0 },
    { "-1", 10, -1, ~0ULL, 2, 0, 0 },
    { "0x7FFFFFFFFFFFFFFF", 0, kMax, 0x7FFFFFFFFFFFFFFFULL, 18, 0, 0 },
    { "0xffffffffffffffff", 16, kMax, ~0ULL, 18, ERANGE, 0 },
    { "01777777777777777777777", 0, kMax, ~0ULL, 23, ERANGE, 0 },
    { "0x", 0, 0, 0, 1, 0, 0 },
    { "0xg", 16, 0, 0, 1, 0, 0 },
    { "zzzzzzzzzzzzz", 36, 0x7FFFFFFFFFFFFFFFLL, ~0ULL, 13, ERANGE, ERANGE },
    { "1y2p0ij32e8e7", 36, kMax, 0x7FFFFFFFFFFFFFFFULL, 13, 0, 0 },
    { "3w5e11264sgsf", 36, kMax, ~0ULL, 13, ERANGE, 0 },
    { "11111111111111111111111111111111111111111111111111111111111111111", 2, kMax, ~0ULL, 65,
      ERANGE, ERANGE },
    { "99999999999999999999999999999999999999", 10, kMax, ~0ULL, 38, ERANGE, ERANGE },
    { "", 10, 0, 0, 0, 0, 0 },
    { "   -", 10, 0, 0, 0, 0, 0 },
    { "12", 37, 0, 0, 0, EDOM, EDOM },
    { "12", 1, 0, 0, 0, EDOM, EDOM },
};

TEST(strtoll_and_strtoull) {
    for (unsigned i = 0; i < sizeof kInts / sizeof kInts[0]; ++i) {
        const IntCase &k = kInts[i];
        CASE(k.text, (long)i);
        char *end = nullptr;
        errno = 0;
        EXPECT_EQ(strtoll(k.text, &end, k.base), k.sv);
        EXPECT_EQ(end - k.text, k.taken);
        EXPECT_EQ(errno, k.serr);
        errno = 0;
        EXPECT_EQ(strtoimax(k.text, &end, k.base), (intmax_t)k.sv);
        EXPECT_EQ(errno, k.serr);
        errno = 0;
        EXPECT_EQ(strtoull(k.text, &end, k.base), k.uv);
        EXPECT_EQ(end - k.text, k.taken);
        EXPECT_EQ(errno, k.uerr);
        errno = 0;
        EXPECT_EQ(strtoumax(k.text, &end, k.base), (uintmax_t)k.uv);
        // the wide forms: the same values and end positions
        wchar_t w[80];
        unsigned n = 0;
        for (; k.text[n]; ++n) w[n] = (unsigned char)k.text[n];
        w[n] = 0;
        wchar_t *wend = nullptr;
        errno = 0;
        EXPECT_EQ(wcstoll(w, &wend, k.base), k.sv);
        EXPECT_EQ(wend - w, k.taken);
        EXPECT_EQ(errno, k.serr);
        EXPECT_EQ(wcstoull(w, &wend, k.base), k.uv);
        EXPECT_EQ(wcstoimax(w, &wend, k.base), (intmax_t)k.sv);
        EXPECT_EQ(wcstoumax(w, &wend, k.base), (uintmax_t)k.uv);
        EXPECT_EQ(wend - w, k.taken);
    }
    // atoll wraps as atol does and never touches errno
    errno = 0;
    EXPECT_EQ(atoll("  -9223372036854775808"), kMin);
    EXPECT_EQ(atoll("18446744073709551617"), 1);
    EXPECT_EQ(errno, 0);
}

TEST(intmax_helpers) {
    EXPECT_EQ(imaxabs(-5), 5);
    EXPECT_EQ(imaxabs(kMax), kMax);
    EXPECT_EQ(imaxabs(kMin), kMin);    // no magnitude: unchanged
    struct Case { intmax_t n, d, q, r; };
    static const Case cases[] = {
        { 7, 2, 3, 1 }, { -7, 2, -3, -1 }, { 7, -2, -3, 1 }, { kMin, -2, 0x4000000000000000LL, 0 },
        { kMax, 10, 922337203685477580LL, 7 },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("imaxdiv", (long)i);
        imaxdiv_t r = imaxdiv(cases[i].n, cases[i].d);
        EXPECT_EQ(r.quot, cases[i].q);
        EXPECT_EQ(r.rem, cases[i].r);
    }
}

unsigned FloatBits(float f) {
    unsigned u;
    memcpy(&u, &f, 4);
    return u;
}

// Runs a scope with the floating-point exceptions masked, so that the test
// itself can hold denormal results.
struct Masked {
    unsigned short saved;
    Masked() {
        __asm__ volatile("fnstcw %0" : "=m"(saved));
        unsigned short cw = (unsigned short)(saved | 0x3F);
        __asm__ volatile("fldcw %0" : : "m"(cw));
    }
    ~Masked() { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(saved)); }
};

TEST(strtof_rounds_once) {
    Masked m;
    struct Case { const char *text; unsigned bits; int taken; int err; };
    static const Case cases[] = {
        // just above the midpoint of 1 and the next float: the nearest double
        // is the midpoint itself, and rounding through it would give 1
        { "1.00000005960464478", 0x3F800001u, 19, 0 },
        { "1.00000005960464477", 0x3F800000u, 19, 0 },
        { "0.1", 0x3DCCCCCDu, 3, 0 },
        { "3.4028234663852886e38", 0x7F7FFFFFu, 21, 0 },
        { "3.4028236e38", 0x7F800000u, 12, ERANGE },
        { "1e39", 0x7F800000u, 4, ERANGE },
        { "-1e39", 0xFF800000u, 5, ERANGE },
        { "1e-46", 0x00000000u, 5, ERANGE },
        { "1.4e-45", 0x00000001u, 7, ERANGE },         // the smallest denormal
        { "1.17549435e-38", 0x00800000u, 14, 0 },      // the smallest normal
        { "  -2.5e+3z", 0xC51C4000u, 9, 0 },
        { "inf", 0x7F800000u, 3, 0 },
        { "-Infinity", 0xFF800000u, 9, 0 },
        { "nan", 0x7FC00000u, 3, 0 },
        { "0x1p3", 0x00000000u, 1, 0 },                // no hexadecimal form: stops after 0
        { "1e99999999999", 0x7F800000u, 13, ERANGE },
        { "", 0x00000000u, 0, 0 },
        { ".", 0x00000000u, 0, 0 },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &k = cases[i];
        CASE(k.text, (long)i);
        char *end = nullptr;
        errno = 0;
        EXPECT_EQ(FloatBits(strtof(k.text, &end)), k.bits);
        EXPECT_EQ(end - k.text, k.taken);
        EXPECT_EQ(errno, k.err);
        wchar_t w[40];
        unsigned n = 0;
        for (; k.text[n]; ++n) w[n] = (unsigned char)k.text[n];
        w[n] = 0;
        wchar_t *wend = nullptr;
        EXPECT_EQ(FloatBits(wcstof(w, &wend)), k.bits);
        EXPECT_EQ(wend - w, k.taken);
    }
    // wcstod and wcstold keep strtod's and strtold's rules
    wchar_t *wend;
    const wchar_t inf[] = { 'i', 'n', 'f', 0 };
    EXPECT_TRUE(wcstod(inf, &wend) == 0.0 && wend == inf);
    EXPECT_TRUE(wcstold(inf, &wend) > 1e4000L && wend == inf + 3);
}

TEST(wide_conversions_stop_at_a_double_byte_character) {
    // 0x8140 is no digit of any base: the number ends there
    const wchar_t w[] = { ' ', '4', '2', 0x8140, '7', 0 };
    wchar_t *end;
    EXPECT_EQ(wcstol(w, &end, 10), 42);
    EXPECT_EQ(end - w, 3);
    EXPECT_EQ(wcstoul(w, &end, 0), 42u);
    EXPECT_TRUE(wcstod(w, &end) == 42.0 && end == w + 3);
    const wchar_t lead[] = { 0x3042, '1', 0 };
    EXPECT_EQ(wcstol(lead, &end, 10), 0);
    EXPECT_TRUE(end == lead);
    // a number longer than the conversions' short copy
    wchar_t longer[400];
    for (int i = 0; i < 300; ++i) longer[i] = ' ';
    longer[300] = '-';
    for (int i = 301; i < 319; ++i) longer[i] = '9';
    longer[319] = 0;
    errno = 0;
    EXPECT_EQ(wcstoll(longer, &end, 10), -999999999999999999LL);
    EXPECT_EQ(end - longer, 319);
    EXPECT_EQ(errno, 0);
}

TEST(null_text) {
    char *end = (char *)1;
    errno = 0;
    EXPECT_EQ(strtoll(nullptr, &end, 10), 0);
    EXPECT_TRUE(end == nullptr);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(strtoull(nullptr, nullptr, 0), 0u);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_EQ(atoll(nullptr), 0);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_TRUE(strtof(nullptr, &end) == 0.0f && end == nullptr);
    EXPECT_EQ(errno, EINVAL);
    wchar_t *wend = (wchar_t *)1;
    errno = 0;
    EXPECT_EQ(wcstol(nullptr, &wend, 10), 0);
    EXPECT_TRUE(wend == nullptr);
    EXPECT_EQ(errno, EINVAL);
    errno = 0;
    EXPECT_TRUE(wcstod(nullptr, nullptr) == 0.0);
    EXPECT_EQ(errno, EINVAL);
}

// A wide text from a narrow one of single-byte characters.
struct W {
    wchar_t w[128];
    explicit W(const char *s) {
        unsigned i = 0;
        for (; s[i]; ++i) w[i] = (unsigned char)s[i];
        w[i] = 0;
    }
};

TEST(swprintf_formats_through_the_engine) {
    wchar_t out[64];
    EXPECT_EQ(swprintf(out, 64, W("[%5d|%-4s|%lld|%c]").w, 42, "ab", -5LL, 'x'), 17);
    EXPECT_TRUE(wcscmp(out, W("[   42|ab  |-5|x]").w) == 0);
    // %ls of a double-byte character counts as one wide character
    const wchar_t ds[] = { 'a', 0x8140, 'b', 0 };
    int r = swprintf(out, 64, W("%ls!").w, ds);
    // without lead bytes in the locale 0x8140 has no multibyte form
    if (r >= 0) {
        EXPECT_EQ(r, 4);
        EXPECT_TRUE(out[1] == 0x8140 && out[3] == '!' && out[4] == 0);
    }
    // too small: -1, and what fits is stored and terminated
    EXPECT_EQ(swprintf(out, 4, W("abcdef").w), -1);
    EXPECT_TRUE(wcscmp(out, W("abc").w) == 0);
    EXPECT_EQ(swprintf(out, 7, W("abcdef").w), 6);
    EXPECT_EQ(swprintf(out, 6, W("abcdef").w), -1);
    // a long output goes through the heap
    EXPECT_EQ(swprintf(out, 64, W("%600d|").w, 1), -1);
    EXPECT_EQ(out[63], 0);
    wchar_t big[700];
    EXPECT_EQ(swprintf(big, 700, W("%600d|").w, 1), 601);
    EXPECT_TRUE(big[599] == '1' && big[600] == '|' && big[601] == 0);
    // bad arguments
    errno = 0;
    EXPECT_EQ(swprintf(out, 64, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(swprintf(nullptr, 5, W("x").w), -1);
    EXPECT_EQ(swprintf(nullptr, 0, W("x").w), -1);
    EXPECT_EQ(swprintf(out, 0, W("").w), -1);
    // a format character with no multibyte form
    const wchar_t bad[] = { '%', 'd', 0x2140, 0 };
    out[0] = 'z';
    errno = 0;
    EXPECT_EQ(swprintf(out, 64, bad, 1), -1);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(errno, kBadCharacter);
    // and in the input of swscanf
    int v = 7;
    errno = 0;
    EXPECT_EQ(swscanf(bad, W("%d").w, &v), -1);
    EXPECT_EQ(v, 7);
    EXPECT_EQ(errno, kBadCharacter);
}

TEST(wide_streams_and_scanning) {
    FILE *f = fopen("wide", "w+b, type=memory");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    EXPECT_EQ(fwprintf(f, W("%s=%llu;").w, "n", 18446744073709551615ULL), 23);
    rewind(f);
    char got[40] = {};
    EXPECT_EQ(fread(got, 1, sizeof got - 1, f), 23u);
    EXPECT_STREQ(got, "n=18446744073709551615;");
    rewind(f);
    char name[8];
    unsigned long long v = 0;
    EXPECT_EQ(fwscanf(f, W("%[^=]=%llu;").w, name, &v), 2);
    EXPECT_STREQ(name, "n");
    EXPECT_EQ(v, 18446744073709551615ULL);
    fclose(f);
    EXPECT_EQ(fwprintf(nullptr, W("x").w), -1);

    int a = 0;
    wchar_t ws[8] = {};
    char s[8] = {};
    EXPECT_EQ(swscanf(W(" 12 ab cd").w, W("%d %ls %s").w, &a, ws, s), 3);
    EXPECT_EQ(a, 12);
    EXPECT_TRUE(ws[0] == 'a' && ws[1] == 'b' && ws[2] == 0);
    EXPECT_STREQ(s, "cd");
    EXPECT_EQ(swscanf(W("").w, W("%d").w, &a), -1);
    EXPECT_EQ(swscanf(nullptr, W("%d").w, &a), -1);
    EXPECT_EQ(swscanf(W("1").w, nullptr), 0);
}

} // namespace
