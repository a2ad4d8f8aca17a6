// Text to number: the floating scanners' grammar, words, range flags and
// rounding; the integer scanners' bases, prefixes, limits and end positions.
#include "tests/harness/harness.h"
#include "format/scan.h"
#include <stdlib.h>
#include <errno.h>

namespace {

// The raw representation lets the tests tell -0.0 from +0.0 and match a NaN exactly, neither of
// which == on doubles can do.
unsigned long long Bits(double d) {
    unsigned long long u;
    __builtin_memcpy(&u, &d, 8);
    return u;
}

// The 80-bit x87 layout: a 64-bit significand whose top bit is the explicit integer bit, then 16
// bits of sign and biased exponent. 1.0 is 0x8000000000000000 with 0x3FFF; -2 has the same
// significand with 0xC000.
struct LdBits { unsigned long long mant; unsigned short exp; };
// Takes only the ten meaningful bytes, so padding after them in a long double can't make equal
// values compare unequal.
LdBits Bits(long double v) {
    LdBits b;
    __builtin_memcpy(&b.mant, &v, 8);
    __builtin_memcpy(&b.exp, (const char *)&v + 8, 2);
    return b;
}

// Runs a scope with the floating-point exceptions masked, so that results
// such as denormals can be stored by the test itself.
struct Masked {
    // The control word found on entry, put back when the scope ends.
    unsigned short saved;
    // The low six bits of the control word mask the six x87 exceptions. The precision and rounding
    // fields are kept, so results round as they would outside the scope.
    Masked() {
        __asm__ volatile("fnstcw %0" : "=m"(saved));
        unsigned short cw = (unsigned short)(saved | 0x3F);
        __asm__ volatile("fldcw %0" : : "m"(cw));
    }
    // The flags are cleared before the old word is loaded: a flag still set when its exception
    // becomes unmasked would trap at a later floating-point instruction.
    ~Masked() { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(saved)); }
};

// Infinity is an all-ones exponent with a zero fraction; the sign bit alone separates the two.
const unsigned long long kInf = 0x7FF0000000000000ULL, kNegInf = 0xFFF0000000000000ULL;
// The quiet NaN with a clear sign bit; "-NaN" is expected as the same pattern with the sign set.
const unsigned long long kNaN = 0x7FF8000000000000ULL;

// text, bits of the result, characters taken, errno afterwards (0 = untouched)
struct DoubleCase { const char *text; unsigned long long bits; int taken; int err; };

// Runs a table through either scanner, since strtod and _strtodieee share a signature. The end
// position is checked as an offset from the start of the text, so skipped blanks count as taken.
void RunDoubleCases(double (*fn)(const char *, char **), const DoubleCase *c, unsigned n) {
    Masked m;
    for (unsigned i = 0; i < n; ++i) {
        CASE(c[i].text, i);
        // A successful conversion leaves errno alone, so without this an ERANGE from one row would
        // show up in the next.
        errno = 0;
        char *end = nullptr;
        double v = fn(c[i].text, &end);
        EXPECT_EQ(Bits(v), c[i].bits);
        EXPECT_EQ((int)(end - c[i].text), c[i].taken);
        EXPECT_EQ(errno, c[i].err);
    }
    CASE(nullptr, -1);
}

// Without a valid number the end pointer returns to the very start, before any blanks: "  " takes
// 0. In "   -1.5e3x" three blanks and six characters give 9.
TEST(strtod_grammar) {
    static const DoubleCase cases[] = {
        {"   -1.5e3x", 0xC097700000000000ULL, 9, 0},    // -1500
        {"1e", 0x3FF0000000000000ULL, 1, 0},            // the exponent part needs a digit
        {"1e+", 0x3FF0000000000000ULL, 1, 0},
        {"1e-x", 0x3FF0000000000000ULL, 1, 0},
        {".5", 0x3FE0000000000000ULL, 2, 0},
        {".", 0, 0, 0},
        {"-.", 0, 0, 0},
        {"+.e1", 0, 0, 0},
        {"5.", 0x4014000000000000ULL, 2, 0},
        {"-0", 0, 2, 0},                                // all zeros: +0.0
        {"-0.000e5", 0, 8, 0},
        {"0x10", 0, 1, 0},
        {"", 0, 0, 0},
        {"  ", 0, 0, 0},
        {"- 1", 0, 0, 0},
        {"\t\n\v\f\r 7", 0x401C000000000000ULL, 7, 0},
        {"1.2.3", 0x3FF3333333333333ULL, 3, 0},
        {"12E2", 0x4092C00000000000ULL, 4, 0},
        {"1e0009", 0x41CDCD6500000000ULL, 6, 0},        // 1e9
        {"inf", 0, 0, 0},                               // no words in strtod
        {"nan", 0, 0, 0},
        {"1e400", kInf, 5, ERANGE},
        {"-1e400", kNegInf, 6, ERANGE},
        {"1e-400", 0, 6, ERANGE},
        {"-1e-600", 0x8000000000000000ULL, 7, ERANGE},  // sign applied after the conversion
        {"1e-310", 0x000012688B70E62BULL, 6, ERANGE},   // a denormal, still a range error
        {"4.9406564584124654e-324", 1, 23, ERANGE},
        {"1e999999999999", kInf, 14, ERANGE},           // exponent beyond the folding limit
        {"-1e-999999999999", 0, 16, ERANGE},            // +0.0: the sign is not applied
        {"-1e-107374181", 0x8000000000000000ULL, 13, ERANGE},  // below the folding limit
        {"-1e-107374182", 0, 13, ERANGE},                       // at it
        {"1.7976931348623157e308", 0x7FEFFFFFFFFFFFFFULL, 22, 0},
        {"1.7976931348623159e308", kInf, 22, ERANGE},
        {"2.2250738585072014e-308", 0x0010000000000000ULL, 23, 0},
        {"0.000000000000000000000001234", 0x3AF7DE78D736E961ULL, 29, 0},
        {"00000000000000000000000000000001", 0x3FF0000000000000ULL, 32, 0},
        {"9007199254740993", 0x4340000000000000ULL, 16, 0},   // 2^53 + 1: ties to even
        {"123456789012345678", 0x437B69B4BA630F35ULL, 18, 0},
    };
    RunDoubleCases(strtod, cases, sizeof cases / sizeof cases[0]);
}

TEST(strtod_keeps_twenty_digits) {
    Masked m;
    // Digits after the twentieth only scale the value: these agree up to the
    // twentieth digit and differ after it.
    double a = strtod("1234567890123456789012345", nullptr);
    double b = strtod("1234567890123456789099999", nullptr);
    // The text has 25 digits and 20 are kept, so the five dropped ones come back as a factor of
    // 1e5.
    double c = strtod("12345678901234567890", nullptr) * 1e5;
    EXPECT_EQ(Bits(a), Bits(b));
    EXPECT_EQ(Bits(a), Bits(c));
    // After the decimal point, dropped digits need no scaling at all, so the longer text must
    // equal the one cut at twenty digits.
    double f = strtod("0.1234567890123456789012345", nullptr);
    double g = strtod("0.12345678901234567890", nullptr);
    EXPECT_EQ(Bits(f), Bits(g));
    // 1e23 has no exact double and lies almost midway between two neighbours, so a small error in
    // scaling would give the pattern ending in F7.
    EXPECT_EQ(Bits(strtod("1e23", nullptr)), 0x44B52D02C7E14AF6ULL);
}

// A longer word that breaks off falls back to the short one: "INFINITE" takes only "INF", and
// "nan(1)" stops before the parenthesis. "in" is no word, so nothing is taken.
TEST(strtodieee_words) {
    static const DoubleCase cases[] = {
        {"-Infinity", kNegInf, 9, 0},
        {"INFINITE", kInf, 3, 0},
        {"inF", kInf, 3, 0},
        {"  +infinity!", kInf, 11, 0},
        {"nan(1)", kNaN, 3, 0},
        {"-NaN", 0xFFF8000000000000ULL, 4, 0},
        {"in", 0, 0, 0},
        {"na", 0, 0, 0},
        {"-2.5", 0xC004000000000000ULL, 4, 0},
    };
    RunDoubleCases(_strtodieee, cases, sizeof cases / sizeof cases[0]);
}

// The same out-of-range texts that make strtod set ERANGE must leave errno at 0 here, while the
// returned values are the same. Words are accepted by _atofieee only.
TEST(atof_forms) {
    Masked m;
    errno = 0;
    EXPECT_EQ(Bits(atof("1e400")), kInf);
    EXPECT_EQ(Bits(atof("1e-310")), 0x000012688B70E62BULL);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(Bits(atof("inf")), 0ULL);
    EXPECT_EQ(Bits(_atofieee("-inf")), kNegInf);
    EXPECT_EQ(Bits(_atofieee(" 3.25")), 0x400A000000000000ULL);
    EXPECT_EQ(errno, 0);
}

// Masked is left out on purpose, so the calls run under the control word the test was given. Both
// texts yield denormals, and the results are dropped so that the test itself never stores one.
TEST(conversion_leaves_control_word) {
    unsigned short before, after;
    __asm__ volatile("fnstcw %0" : "=m"(before));
    strtod("1e-310", nullptr);
    strtold("1e-4940", nullptr);
    __asm__ volatile("fnstcw %0" : "=m"(after));
    EXPECT_EQ(before, after);
}

// A stale underflow flag left by the caller's own arithmetic is no range
// error of the conversion.
TEST(strtold_ignores_callers_underflow_flag) {
    Masked m;
    // volatile keeps the multiplication at run time. The square, 1e-8000, is far below the
    // smallest extended value, so it underflows; Masked keeps that from trapping.
    volatile long double tiny = 1e-4000L;
    tiny = tiny * tiny;                    // raises the underflow flag
    unsigned short sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    // Bit 0x10 of the status word is the underflow flag. If it were not set here, the errno check
    // below would prove nothing.
    EXPECT_TRUE((sw & 0x10) != 0);
    errno = 0;
    EXPECT_EQ(Bits(strtold("1.5", nullptr)).exp, 0x3FFF);
    EXPECT_EQ(errno, 0);
}

// Unlike strtod, plain strtold takes the words. The limits are those of the extended format: 1e308
// is an ordinary value, while 1.2e4932 just passes the maximum of about 1.19e4932.
TEST(strtold_values) {
    Masked m;
    struct Case { const char *text; unsigned long long mant; unsigned short exp; int taken; int err; };
    static const Case cases[] = {
        {"1", 0x8000000000000000ULL, 0x3FFF, 1, 0},
        {"0.1", 0xCCCCCCCCCCCCCCCDULL, 0x3FFB, 3, 0},
        {"-2", 0x8000000000000000ULL, 0xC000, 2, 0},
        {"INF", 0x8000000000000000ULL, 0x7FFF, 3, 0},
        {"-infinity", 0x8000000000000000ULL, 0xFFFF, 9, 0},
        {"nan", 0xC000000000000000ULL, 0x7FFF, 3, 0},
        {"1.2e4932", 0x8000000000000000ULL, 0x7FFF, 8, ERANGE},
        {"1e5000", 0x8000000000000000ULL, 0x7FFF, 6, ERANGE},
        {"1e-5000", 0, 0, 7, ERANGE},
        {"1e308", 0x8E679C2F5E44FF8FULL, 0x43FE, 5, 0},
        {"1e-4940", 0x0000000663278E62ULL, 0, 7, ERANGE},  // extended denormal
        {"1e4931", 0xAC23C22116CBF8A4ULL, 0x7FFB, 6, 0},
        // A long mantissa with an exponent whose power of ten alone overflows.
        {"1234567890123456789e-4935", 0xA6FBD4D55BCF5B18ULL, 0x0031, 25, 0},
        {"1.", 0x8000000000000000ULL, 0x3FFF, 2, 0},
        {".", 0, 0, 0, 0},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].text, i);
        errno = 0;
        char *end;
        LdBits b = Bits(strtold(cases[i].text, &end));
        EXPECT_EQ(b.mant, cases[i].mant);
        EXPECT_EQ(b.exp, cases[i].exp);
        EXPECT_EQ((int)(end - cases[i].text), cases[i].taken);
        EXPECT_EQ(errno, cases[i].err);
    }
    CASE(nullptr, -1);
    errno = 0;
    // 0xFFFF is the sign bit with an all-ones exponent: minus infinity, without the ERANGE that
    // strtold reports.
    EXPECT_EQ(Bits(_atold("-1e5000")).exp, 0xFFFF);
    EXPECT_EQ(errno, 0);
}

// Signed results are listed as their 32-bit unsigned pattern, so -2147483648 appears as
// 0x80000000. Out-of-range values are clamped, yet all digits are still taken: twenty nines give
// 2147483647 and 20. An unsigned value in range is negated modulo 2^32, so "-0x10" gives
// 4294967280, but "-4294967296" stays at the maximum. A bad base sets EDOM and takes nothing.
TEST(strtol_strtoul) {
    struct Case { const char *text; int base; bool is_unsigned; unsigned long value; int taken; int err; };
    static const Case cases[] = {
        {"0x1A", 0, false, 26, 4, 0},
        {"0x", 0, false, 0, 1, 0},           // 0x without a hex digit: just the 0
        {"0xg", 16, false, 0, 1, 0},
        {"0X1f", 16, false, 31, 4, 0},
        {"012", 0, false, 10, 3, 0},
        {"08", 0, false, 0, 1, 0},
        {"z", 36, false, 35, 1, 0},
        {"Zz", 36, false, 35 * 36 + 35, 2, 0},
        {"z", 37, false, 0, 0, EDOM},
        {"1", 1, false, 0, 0, EDOM},
        {"1", -1, false, 0, 0, EDOM},
        {"  -2147483648", 10, false, 0x80000000UL, 13, 0},
        {"2147483648", 10, false, 2147483647UL, 10, ERANGE},
        {"-2147483649", 10, false, 0x80000000UL, 11, ERANGE},
        {"99999999999999999999", 10, false, 2147483647UL, 20, ERANGE},
        {"-", 10, false, 0, 0, 0},
        {" +x", 10, false, 0, 0, 0},
        {"101", 2, false, 5, 3, 0},
        {"1012", 2, false, 5, 3, 0},
        {"-1", 10, true, 4294967295UL, 2, 0},
        {"4294967295", 10, true, 4294967295UL, 10, 0},
        {"4294967296", 10, true, 4294967295UL, 10, ERANGE},
        {"-4294967296", 10, true, 4294967295UL, 11, ERANGE},
        {"ffffffff", 16, true, 4294967295UL, 8, 0},
        {"100000000", 16, true, 4294967295UL, 9, ERANGE},
        {"-0x10", 0, true, 4294967280UL, 5, 0},
        {"37777777777", 8, true, 4294967295UL, 11, 0},
        {"40000000000", 8, true, 4294967295UL, 11, ERANGE},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &c = cases[i];
        CASE(c.text, i);
        errno = 0;
        char *end = nullptr;
        unsigned long v = c.is_unsigned ? strtoul(c.text, &end, c.base)
                                        : (unsigned long)strtol(c.text, &end, c.base);
        EXPECT_EQ(v, c.value);
        EXPECT_EQ((int)(end - c.text), c.taken);
        EXPECT_EQ(errno, c.err);
    }
    CASE(nullptr, -1);
    // The end pointer may be null when the caller doesn't need the position.
    EXPECT_EQ(strtol("42", nullptr, 10), 42L);
}

// Overflow wraps instead of clamping: 4294967297 is 2^32 + 1 and gives 1, with errno untouched.
// The base is fixed at ten, so "0x10" stops at the x.
TEST(atoi_atol) {
    errno = 0;
    EXPECT_EQ(atoi("4294967297"), 1);
    EXPECT_EQ(atoi("  -12x"), -12);
    EXPECT_EQ(atol("+7"), 7L);
    EXPECT_EQ(atoi("0x10"), 0);
    // Written as a subtraction because 2147483648 doesn't fit a 32-bit long before the minus is
    // applied.
    EXPECT_EQ(atol("-2147483648"), -2147483647L - 1);
    EXPECT_EQ(atoi(""), 0);
    EXPECT_EQ(errno, 0);
}

} // namespace
