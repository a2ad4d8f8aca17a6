// Floating-point to text: the digit generator, _ecvt, _fcvt, _gcvt and the
// e, f and g layouts, with the half-up rounding and the significant-digit
// limits of this library.
#include "tests/harness/harness.h"
#include "tests/format/printf_check.h"
#include "format/format.h"
#include <float.h>
#include <stdio.h>
#include <stdlib.h>

namespace {
// The digits are read as 0.digits times ten to decpt, so 123.456 at five digits is "12346" with
// decpt 3. A nonzero sign means negative, and negative zero counts as negative.
struct CvtCase { double v; int n; const char *digits; int decpt; int sign; };
} // namespace

TEST(ecvt_and_fcvt) {
    // Here n is the number of significant digits. Rounding 9.999 to two digits carries out of the
    // nines, giving "10" and moving decpt from 1 to 2. A count of 0 gives no digits but still sets
    // decpt.
    static const CvtCase ecvt[] = {
        { 0.0, 5, "00000", 0, 0 },       { -0.0, 5, "00000", 0, 1 },
        { 9.999, 2, "10", 2, 0 },        { 123.456, 5, "12346", 3, 0 },
        { -0.00125, 2, "13", -2, 1 },    { 1.0, 0, "", 1, 0 },
        { 1e300, 3, "100", 301, 0 },
        { 0.1, 20, "10000000000000000000", 0, 0 },
        { 2.5e-308, 4, "2500", -307, 0 },
    };
    for (unsigned i = 0; i < sizeof ecvt / sizeof ecvt[0]; ++i) {
        CASE("ecvt", i);
        // No row expects 99, so a call that leaves decpt or sign unwritten fails the checks below.
        int decpt = 99, sign = 99;
        EXPECT_STREQ(_ecvt(ecvt[i].v, ecvt[i].n, &decpt, &sign), ecvt[i].digits);
        EXPECT_EQ(decpt, ecvt[i].decpt);
        EXPECT_EQ(sign, ecvt[i].sign);
    }
    // Here n counts places after the point, so about n + decpt digits come back. 9.96 at one place
    // asks for 1 + 1 digits, and the carry adds one more: "100" with decpt 2, which is 10.0. For
    // 0.06 the sum is 0, yet the leading 6 rounds up to a lone "1"; the 4 of 0.004 leaves an empty
    // string.
    static const CvtCase fcvt[] = {
        { 0.6, 0, "1", 1, 0 },     { 0.4, 0, "", 0, 0 },        { 0.06, 1, "1", 0, 0 },
        { 1.5, 2, "150", 1, 0 },   { 9.96, 1, "100", 2, 0 },    { 0.004, 2, "", -2, 0 },
        { 0.0, 3, "000", 0, 0 },   { -2.5, 0, "3", 1, 1 },      { 123.0, -2, "1", 3, 0 },
    };
    for (unsigned i = 0; i < sizeof fcvt / sizeof fcvt[0]; ++i) {
        CASE("fcvt", i);
        int decpt = 99, sign = 99;
        EXPECT_STREQ(_fcvt(fcvt[i].v, fcvt[i].n, &decpt, &sign), fcvt[i].digits);
        EXPECT_EQ(decpt, fcvt[i].decpt);
        EXPECT_EQ(sign, fcvt[i].sign);
    }
    CASE("", -1);
    int decpt, sign;
    // The smallest double denormal (built from its bits: storing one from a
    // wider value would raise the unmasked underflow exception).
    union { unsigned long long u; double d; } tiny = { 1 };
    // Bit pattern 1 is 2^-1074, about 4.94e-324, which is 0.494 times ten to -323.
    EXPECT_STREQ(_ecvt(tiny.d, 3, &decpt, &sign), "494");
    EXPECT_EQ(decpt, -323);
    EXPECT_STREQ(_ecvt(_infinity, 5, &decpt, &sign), "INFINITY");
    EXPECT_EQ(decpt, 0);
    EXPECT_STREQ(_ecvt(-_dposqnan, 5, &decpt, &sign), "NAN");
    EXPECT_EQ(sign, 1);
    EXPECT_EQ(decpt, 0);
    // 400 digits asked: 342 given, 16 significant, zeros after.
    const char *d = _ecvt(1.0 / 3.0, 400, &decpt, &sign);
    // The checks through d must come before the _fcvt call below, which writes into the same
    // buffer.
    EXPECT_EQ(Len(d), 342);
    EXPECT_MEMEQ(d, "33333333333333330000", 20);
    EXPECT_EQ(d[341], '0');
    // One buffer for the process: the next call overwrites it.
    EXPECT_EQ((const void *)_fcvt(2.0, 1, &decpt, &sign), (const void *)d);
}

TEST(gcvt_layouts) {
    // The exponent form appears once decpt reaches n: 123456 has decpt 6 with n 6, and 5.0 has 1
    // with 1, while 12.5 has 2 with 6 and stays fixed. Trailing zeros go but the point stays, as
    // in "100.".
    struct { double v; int n; const char *want; } cases[] = {
        { 100.0, 6, "100." },        { 123456.0, 6, "1.23456e+05" }, { 1e20, 6, "1.e+20" },
        { 0.5, 3, "0.5" },           { 5.0, 1, "5e+00" },           { 0.001234, 4, "1.234e-03" },
        { 0.0, 5, "0." },            { 0.0, 0, "0" },               { -2.5, 3, "-2.5" },
        { 1e-300, 2, "1.e-300" },    { 1.5e300, 2, "1.5e+300" },    { 12.5, 6, "12.5" },
        { -_infinity, 6, "-INFINITY" }, { 3.0, -1, "" },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("gcvt", i);
        char buf[64];
        EXPECT_EQ((void *)_gcvt(cases[i].v, cases[i].n, buf), (void *)buf);
        EXPECT_STREQ(buf, cases[i].want);
    }
}

TEST(fixed_layout) {
    // Exact ties tell half-up from half-to-even: 0.125, 0.5 and 2.5 would give 0.12, 0 and 2 under
    // the latter.
    EXPECT_OUT(Ansi("%.2f|%.3f|%.0f|%.0f|%.0f", 0.125, 0.0009, 0.5, 1.5, 2.5), "0.13|0.001|1|2|3");
    EXPECT_OUT(Ansi("%.0f", 1e20), "100000000000000000000");
    EXPECT_OUT(Ansi("%.30f", 0.001), "0.001000000000000000000000000000");
    EXPECT_OUT(Ansi("%f|%f|%f", 0.0, -0.0, 1.0), "0.000000|-0.000000|1.000000");
    // The double nearest 9.95 lies just below it and gives 9.9, while the one nearest 99.995 lies
    // just above and carries into a new integer digit.
    EXPECT_OUT(Ansi("%.2f|%.2f|%.1f|%.1f|%.2f", 0.0999, 0.999, 9.95, 9.96, 99.995),
               "0.10|1.00|9.9|10.0|100.00");
    // 0.0004 at three places has decpt -3, so 3 - 3 = 0 digits are wanted and the leading 4 does
    // not round up. The layout must supply every zero itself.
    EXPECT_OUT(Ansi("%.3f|%.1f", 0.0004, 0.04), "0.000|0.0");
    EXPECT_OUT(Ansi("%#.0f|%+.1f|% .1f", 3.0, 2.0, 2.0), "3.|+2.0| 2.0");
    EXPECT_OUT(Ansi("[%10.3f][%-10.3f][%010.3f][%+010.2f]", 3.14159, 3.14159, -3.14159, 2.5),
               "[     3.142][3.142     ][-00003.142][+000002.50]");
    // 16 significant digits, then zeros.
    EXPECT_OUT(Ansi("%.20f", 0.1), "0.10000000000000000000");
    EXPECT_OUT(Ansi("%f", 123456789012345678.0), "123456789012345700.000000");
    // The digit count is negative here, 1 - 4 = -3, so not even rounding can produce a digit.
    EXPECT_OUT(Ansi("%.1f", 1e-5), "0.0");
    EXPECT_OUT(Ansi("%.0f", 0.4), "0");
}

TEST(exponential_layout) {
    EXPECT_OUT(Ansi("%.2e|%e|%E", 12345.678, 0.0, 1.5e-10), "1.23e+04|0.000000e+00|1.500000E-10");
    // In the last item the carry from 9.96 must reach the exponent: two digits round to "10" and
    // the result is 1.0e+01, not 10.0e+00.
    EXPECT_OUT(Ansi("%.0e|%#.0e|%.1e", 2.5, 2.5, 9.96), "3e+00|3.e+00|1.0e+01");
    EXPECT_OUT(Ansi("%e|%e", 1e300, 2.2250738585072014e-308), "1.000000e+300|2.225074e-308");
    EXPECT_OUT(Ansi("%Le|%.3Le", 1e1000L, 1.5e-4000L), "1.000000e+1000|1.500e-4000");
    // 16 (19 with L) significant digits, then zeros.
    EXPECT_OUT(Ansi("%.20e", 1.0 / 3.0), "3.33333333333333300000e-01");
    EXPECT_OUT(Ansi("%.20Le", 1.0L / 3.0L), "3.33333333333333333300e-01");
    EXPECT_OUT(Ansi("[%12.2e][%-12.2e][%012.2e]", -1.0, 1.0, 1.0),
               "[   -1.00e+00][1.00e+00    ][00001.00e+00]");
}

TEST(general_layout) {
    // With the default precision of 6, exponents from -4 to 5 stay fixed. 0.0001 and 999999 sit on
    // the two edges; 0.00001 and 1000001 fall just outside.
    EXPECT_OUT(Ansi("%g|%g|%g|%g|%g", 0.0001, 0.00001, 999999.0, 1000001.0, 0.0),
               "0.0001|1e-05|999999|1e+06|0");
    // The # flag keeps trailing zeros. Zero gets six places after the point, whereas 1.5 gets five
    // because its leading 1 uses up one of the six significant digits.
    EXPECT_OUT(Ansi("%#g|%#g|%#.3g", 0.0, 1.5, 100.0), "0.000000|1.50000|100.");
    // Precision 0 acts as 1, so 25.0, whose exponent is 1, takes the exponent form and its tie
    // rounds up to 3e+01.
    EXPECT_OUT(Ansi("%g|%G|%.0g|%.1g|%.2g", 1e-10, 1e-10, 25.0, 0.25, 1234.0),
               "1e-10|1E-10|3e+01|0.3|1.2e+03");
    EXPECT_OUT(Ansi("%g|%g|%g", 100000.0, 123456.7, 0.000123456), "100000|123457|0.000123456");
    EXPECT_OUT(Ansi("%.20g|%.18g", 0.1, 123456789012345678.0), "0.1|123456789012345700");
    EXPECT_OUT(Ansi("%#.20g", 1.25), "1.2500000000000000000");
    EXPECT_OUT(Ansi("%Lg|%.19Lg", 1e4000L, 1.0L / 3.0L), "1e+4000|0.3333333333333333333");
    EXPECT_OUT(Ansi("[%8g][%-8g][%08g]", 1.5, 1.5, -1.5), "[     1.5][1.5     ][-00001.5]");
}

TEST(ieee_words) {
    EXPECT_OUT(Ieee("[%10F][%10f]", -_infinity, -_infinity), "[ -INFINITY][ -infinity]");
    // The 0 flag does not zero-fill a word: %05G pads NAN with spaces. The sign flags still apply,
    // and the letter's case picks the word's case.
    EXPECT_OUT(Ieee("[%-5g][%05G][%+e][% E]", _dposqnan, _dposqnan, _infinity, _infinity),
               "[nan  ][  NAN][+infinity][ INFINITY]");
    EXPECT_OUT(Ieee("[%Lf][%LG]", -(long double)_ldposinfi, (long double)_ldposqnan),
               "[-infinity][NAN]");
    EXPECT_OUT(Ieee("%.1f|%g", 2.25, 1e100), "2.3|1e+100");
}

// The plain forms make no special-value test: an infinity or a NaN lays out
// the digits of zero, and formatting ends -- also for a signalling NaN,
// which no floating-point comparison may touch.  The values travel as their
// bits so that the caller's code never loads them.
namespace {
// This mirrors an x87 extended value: a 64-bit significand, then sign and exponent. Passing it, or
// a 64-bit integer for a double, relies on variadic arguments lying on the stack by size, as on
// 32-bit x86.
struct ExtArg { unsigned long long mant; unsigned short se, pad; };
} // namespace

// The plain and _ansi forms print infinities and NaNs as the ieee forms do
// (they used to lay them out as the digits of zero).
TEST(plain_forms_print_non_finite_values_as_words) {
    struct Case { unsigned long long d; ExtArg x; const char *want; };
    static const Case cases[] = {
        { 0x7FF0000000000000ull, { 0x8000000000000000ull, 0xFFFF, 0 },
          "infinity|infinity|infinity|-INFINITY|infinity" },              // +inf, -inf
        { 0xFFF8000000000000ull, { 0xC000000000000000ull, 0x7FFF, 0 },
          "-nan|-nan|-nan|NAN|-nan" },                                     // quiet NaNs
        { 0x7FF0000000000001ull, { 0x8000000000000001ull, 0x7FFF, 0 },
          "nan|nan|nan|NAN|nan" },                                         // signalling NaNs
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("value", i);
        vxh::Child c;
        vxh::RunChild(&c, [](void *arg) {
            const Case *k = (const Case *)arg;
            int r = Ansi("%f|%e|%g|%LE|%a", k->d, k->d, k->d, k->x, k->d);
            printf("%s %d", out, r);
            fflush(stdout);
        }, (void *)&cases[i]);
        EXPECT_EQ(c.signal, 0);
        char want[64];
        sprintf(want, "%s %d", cases[i].want, Len(cases[i].want));
        EXPECT_STREQ(c.out, want);
    }
}

TEST(special_value_bits) {
    union { double d; unsigned long long u; } d;
    d.d = _infinity;
    EXPECT_EQ(d.u, 0x7FF0000000000000ull);
    d.d = _dposqnan;
    EXPECT_EQ(d.u, 0x7FF8000000000000ull);
    union { float f; unsigned u; } f;
    f.f = _fposinfi;
    EXPECT_EQ(f.u, 0x7F800000u);
    f.f = _fposqnan;
    EXPECT_EQ(f.u, 0x7FC00000u);
    union { long double v; struct { unsigned long long m; unsigned short se; } b; } x;
    x.v = _ldposinfi;
    // Unlike float and double, the extended format stores its leading integer bit. Infinity
    // therefore has the top significand bit set, and the quiet NaN the top two.
    EXPECT_EQ(x.b.m, 0x8000000000000000ull);
    EXPECT_EQ(x.b.se, (unsigned short)0x7FFF);
    x.v = _ldposqnan;
    EXPECT_EQ(x.b.m, 0xC000000000000000ull);
    EXPECT_EQ(x.b.se, (unsigned short)0x7FFF);
}

TEST(power_tables_are_nearest) {
    // Significands of 10^27, 10^64 and 10^4928 rounded to 64 bits.
    union { long double v; struct { unsigned long long m; unsigned short se; } b; } x;
    // 10^27 is the largest power of ten that is exact in 64 bits, since 5^27 fits and 5^28 does
    // not.
    x.v = _Pow10Small[27];
    EXPECT_EQ(x.b.m, 0xCECB8F27F4200F3Aull);
    x.v = _Pow10Large[1];
    EXPECT_EQ(x.b.m, 0xC2781F49FFCFA6D5ull);
    // 10^64 lies between 2^212 and 2^213, hence the exponent 212 over the bias 16383. Entries step
    // by 10^64, so index 77 below is 10^4928.
    EXPECT_EQ(x.b.se, (unsigned short)(16383 + 212));
    x.v = _Pow10Large[77];
    EXPECT_EQ(x.b.m, 0xB045626FB50A35E7ull);
}

TEST(digits_extended_and_denormal) {
    // The buffer must hold the 4969-character cap plus the terminator.
    char buf[5000];
    int dexp;
    // An extended denormal is scaled into range first.
    union { long double v; struct { unsigned long long m; unsigned short se; } b; } x;
    x.b.m = 1;
    x.b.se = 0;    // 2^-16445
    EXPECT_STREQ(_FloatDigits(x.v, 5, &dexp, false, buf, true), "36452");
    EXPECT_EQ(dexp, -4950);
    // Fixed mode caps at 4969 characters with 19 significant digits.
    _FloatDigits(1e10L, 5000, &dexp, true, buf, true);
    // 1e10 has decpt 11, so the request is 5000 + 11 = 5011 digits, cut to 4969.
    EXPECT_EQ(Len(buf), 4969);
    EXPECT_EQ(dexp, 11);
    EXPECT_MEMEQ(buf, "100000000000", 12);
    // Converting to integers raises no flag the caller can see: for 1.0 all
    // the other arithmetic is exact.
    _clear87();
    EXPECT_STREQ(_FloatDigits(1.0L, 3, &dexp, false, buf, false), "100");
    EXPECT_EQ(_status87() & 0x3F, 0u);
    // The caller's control word comes back unchanged, and no trap.
    unsigned cw = _control87(0, 0);
    _control87(RC_UP | PC_64, MCW_RC | MCW_PC);
    EXPECT_STREQ(_FloatDigits(2.75L, 3, &dexp, false, buf, false), "275");
    // Only the rounding field is replaced in the expected value, so this also relies on cw having
    // had 64-bit precision on entry.
    EXPECT_EQ(_control87(0, 0), (cw & ~MCW_RC) | RC_UP);
    // The mask covers the whole word, so upward rounding does not leak into code that runs later.
    _control87(cw, 0xFFFF);
}
