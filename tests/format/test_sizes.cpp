// The C99 length modifiers (hh, ll, j, z, t, and L on integers) in every
// printf and scanf form, %n at every width, and %a/%A.
#include "tests/format/printf_check.h"
#include <inttypes.h>
#include <errno.h>
#include <stddef.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <iostream.h>

namespace {

// The minimum is built as the negated maximum minus 1 because 9223372036854775808 does not fit a
// long long, and the minus sign would be applied only after the literal is read.
const long long kMin = -0x7FFFFFFFFFFFFFFFLL - 1;
const long long kMax = 0x7FFFFFFFFFFFFFFFLL;
const unsigned long long kUMax = ~0ULL;

// One 64-bit argument through one directive; what glibc prints.
struct Int64Case { const char *fmt; long long v; const char *want; };
// Unsigned values are cast to long long so that one table can hold them; the 64 bits passed stay
// the same and the conversion decides how they read. Zero padding goes between sign and digits:
// the minimum takes 20 characters, so %024lld inserts four zeros after the minus. A precision of 0
// with the value 0 prints no digits at all.
const Int64Case kInt64[] = {
    { "%lld", kMin, "-9223372036854775808" },
    { "%lld", kMax, "9223372036854775807" },
    { "%llu", (long long)kUMax, "18446744073709551615" },
    { "%llx", (long long)kUMax, "ffffffffffffffff" },
    { "%#llX", (long long)kUMax, "0XFFFFFFFFFFFFFFFF" },
    { "%llo", (long long)kUMax, "1777777777777777777777" },
    { "%#llo", 8, "010" },
    { "%lli", -1, "-1" },
    { "%+lld", 4294967296LL, "+4294967296" },
    { "% lld", 999999999LL, " 999999999" },
    { "%lld", 1000000000LL, "1000000000" },
    { "%lld", 1000000000000000000LL, "1000000000000000000" },
    { "%llu", (long long)10000000000000000000ULL, "10000000000000000000" },
    { "%lld", 4294967295LL, "4294967295" },
    { "%024lld", kMin, "-00009223372036854775808" },
    { "%-22lld|", -5, "-5                    |" },
    { "%.25llu", 123, "0000000000000000000000123" },
    { "%.0lld", 0, "" },
    { "%jd", kMin, "-9223372036854775808" },
    { "%jx", 0x123456789ALL, "123456789a" },
};

TEST(sixty_four_bit_integers_in_every_form) {
    for (unsigned i = 0; i < sizeof kInt64 / sizeof kInt64[0]; ++i) {
        const Int64Case &k = kInt64[i];
        CASE(k.fmt, (long)i);
        EXPECT_OUT(Ansi(k.fmt, k.v), k.want);
        EXPECT_OUT(Ieee(k.fmt, k.v), k.want);
        char b[8];
        // The result is the full length the output needs, even though only 7 characters and the
        // NUL fit in b. The next check therefore compares just those 7.
        EXPECT_EQ(snprintf(b, sizeof b, k.fmt, k.v), Len(k.want));
        EXPECT_EQ(strncmp(b, k.want, sizeof b - 1), 0);
        // the argument after a 64-bit one is read from its own slot
        char f[32];
        // f and want must hold the longest table row plus the appended text, so a longer format or
        // result added to the table may need larger arrays here.
        strcpy(f, k.fmt);
        strcat(f, " %s");
        char want[64];
        strcpy(want, k.want);
        strcat(want, " ok");
        EXPECT_OUT(Ansi(f, k.v, "ok"), want);
        // the stream classes' form formats through the same engine
        EXPECT_STREQ(form(f, k.v, "ok"), want);
    }
    // the crash that a missing ll caused: %s took the number's high word
    EXPECT_OUT(Ansi("%llu %s\n", 5ULL, "ok"), "5 ok\n");
}

// The narrower and the pointer-sized integers.
TEST(narrow_and_size_integers) {
    // The argument arrives as an int and is cut to its low 8 bits before printing: 200 becomes 200
    // - 256 = -56, 0x1ff becomes ff, and 128 becomes -128.
    EXPECT_OUT(Ansi("%hhd %hhu %hhx %hhi", 200, -1, 0x1ff, 128), "-56 255 ff -128");
    // Precision is applied before width: ff grows to 0ff for the 3 digits, then two spaces fill
    // the 5 columns.
    EXPECT_OUT(Ansi("%5.3hhx|%-4hhd|%+hhd", 511, -1, 127), "  0ff|-1  |+127");
    EXPECT_OUT(Ansi("%zu %zd %zx", (size_t)-1, (size_t)-1, (size_t)255), "4294967295 -1 ff");
    EXPECT_OUT(Ansi("%td %tu", (ptrdiff_t)-3, (ptrdiff_t)-3), "-3 4294967293");
    // 0x18000 keeps its low 16 bits, 0x8000, which is -32768, and 0x180 keeps 0x80, which is -128.
    // The final 7 shows that a narrow size still uses up a whole int argument.
    EXPECT_OUT(Ansi("%hd|%hhd|%d", 0x18000, 0x180, 7), "-32768|-128|7");
    // sizes on %p are ignored: it is always the pointer
    EXPECT_OUT(Ansi("%llp %s", (void *)0x1A2B, "ok"), "1A2B ok");
}

// %n stores the count in the directive's width and nothing beyond it.
TEST(count_at_every_width) {
    union { unsigned char b[8]; long long ll; } u;
    struct Case { const char *fmt; unsigned bytes; };
    static const Case cases[] = {
        { "abc%hhn", 1 }, { "abc%hn", 2 }, { "abc%n", 4 }, { "abc%ln", 4 }, { "abc%zn", 4 },
        { "abc%tn", 4 }, { "abc%lln", 8 }, { "abc%jn", 8 }, { "abc%Ln", 4 },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].fmt, (long)i);
        // The fill makes untouched bytes recognisable, since neither the count 3 nor its zero high
        // bytes can look like 0xEE.
        memset(u.b, 0xEE, sizeof u.b);
        EXPECT_OUT(Ansi(cases[i].fmt, u.b), "abc");
        EXPECT_EQ(u.b[0], 3);
        // The count is little-endian, so %hn must leave 3, 0 and then six bytes of 0xEE. A store
        // that is too narrow shows up as 0xEE where 0 is due, one too wide as 0 where 0xEE is due.
        for (unsigned j = 1; j < 8; ++j) EXPECT_EQ(u.b[j], j < cases[i].bytes ? 0 : 0xEE);
    }
}

// Hexadecimal floating output, as glibc prints it (ties to even).
struct HexCase { const char *fmt; double v; const char *want; };
// Rounding a double does not renormalise the leading digit: 1.5 is 0x1.8p+0, a tie between 1 and
// 2, and goes to the even 2, printed as 0x2p+0. In the same way 1.96875 is 0x1.f8p+0 and becomes
// 0x2.0p+0 with one digit.
const HexCase kHex[] = {
    { "%a", 1.0, "0x1p+0" },
    { "%a", 3.0, "0x1.8p+1" },
    { "%a", 0.1, "0x1.999999999999ap-4" },
    { "%A", -2.5, "-0X1.4P+1" },
    { "%a", 0.0, "0x0p+0" },
    { "%a", -0.0, "-0x0p+0" },
    { "%.0a", 1.5, "0x2p+0" },
    { "%.0a", 2.5, "0x1p+1" },
    { "%.1a", 1.03125, "0x1.0p+0" },
    { "%.1a", 1.96875, "0x2.0p+0" },
    { "%#.0a", 1.0, "0x1.p+0" },
    { "%.3a", 1.0, "0x1.000p+0" },
    { "%.15a", 1.0, "0x1.000000000000000p+0" },
    { "%012a", -3.0, "-0x0001.8p+1" },
    { "%+12.2a|", 3.0, "  +0x1.80p+1|" },
    { "%-12a|", 1.0, "0x1p+0      |" },
    { "%a", 2.2250738585072014e-308, "0x1p-1022" },
    { "%a", 1.7976931348623157e308, "0x1.fffffffffffffp+1023" },
};

TEST(hexadecimal_floating_output) {
    // denormals pass through the unit in the test itself
    unsigned short saved, cw;
    __asm__ volatile("fnstcw %0" : "=m"(saved));
    // The low six bits mask every x87 exception, so the values below set status flags instead of
    // trapping.
    cw = (unsigned short)(saved | 0x3F);
    __asm__ volatile("fldcw %0" : : "m"(cw));
    for (unsigned i = 0; i < sizeof kHex / sizeof kHex[0]; ++i) {
        CASE(kHex[i].fmt, (long)i);
        EXPECT_OUT(Ansi(kHex[i].fmt, kHex[i].v), kHex[i].want);
        EXPECT_OUT(Ieee(kHex[i].fmt, kHex[i].v), kHex[i].want);
    }
    // A denormal keeps a leading 0 and the exponent -1022. The last of its 13 hex digits is worth
    // 2 to the power -1022 - 52 = -1074, the smallest double.
    EXPECT_OUT(Ansi("%a", 4.9406564584124654e-324), "0x0.0000000000001p-1022");
    // A long double puts the top four mantissa bits in the leading digit, so 1.0 is 8 times 2 to
    // the -3. Here a carry out of that digit is renormalised: 1.9375 is 0xf.8p-3, the tie rounds
    // up to 16, and the output is 0x1p+1.
    EXPECT_OUT(Ansi("%La|%.1La|%.0La", 1.0L, 0.1L, 1.9375L), "0x8p-3|0xc.dp-7|0x1p+1");
    EXPECT_OUT(Ansi("%La|%LA", 0.0L, 3.0L), "0x0p+0|0XCP-2");
    // ll and j on a floating conversion read a long double, as L does
    EXPECT_OUT(Ansi("%llf|%jg|%s", 2.5L, 0.25L, "ok"), "2.500000|0.25|ok");
    // infinities and NaNs are the words of the other conversions
    EXPECT_OUT(Ansi("%a|%A|%5a", __builtin_inf(), -__builtin_inf(), __builtin_nan("")),
               "infinity|-INFINITY|  nan");
    // The flags must be cleared before the old control word returns; one still set would trap at
    // the next floating instruction once its exception is unmasked.
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(saved));
}

// scanf: each size stores its own width; the 64-bit ones are exact and
// saturate as strtoll and strtoull do.
struct ScanCase {
    const char *text;
    const char *fmt;
    unsigned bytes;            // stored width
    unsigned long long want;   // the stored bits
    int result;
    int err;                   // errno afterwards, 0 untouched
};
// Overflow saturates and sets ERANGE only at the 32 or 64-bit limit. The narrow sizes then just
// drop high bits, so 300 through %hhd stores 300 - 256 = 44 and leaves errno alone. Rows that
// assign nothing expect the fill pattern.
const ScanCase kScan[] = {
    { "-9223372036854775808", "%lld", 8, 0x8000000000000000ULL, 1, 0 },
    { "9223372036854775807", "%lld", 8, 0x7FFFFFFFFFFFFFFFULL, 1, 0 },
    { "9223372036854775808", "%lld", 8, 0x7FFFFFFFFFFFFFFFULL, 1, ERANGE },
    { "-99999999999999999999999", "%lld", 8, 0x8000000000000000ULL, 1, ERANGE },
    { "18446744073709551615", "%llu", 8, ~0ULL, 1, 0 },
    { "18446744073709551616", "%llu", 8, ~0ULL, 1, ERANGE },
    { "-1", "%llu", 8, ~0ULL, 1, 0 },
    { "ffffffffffffffff", "%llx", 8, ~0ULL, 1, 0 },
    { "0x10000000000000000", "%llx", 8, ~0ULL, 1, ERANGE },
    { "1777777777777777777777", "%llo", 8, ~0ULL, 1, 0 },
    { "0x7fffffffffffffff", "%lli", 8, 0x7FFFFFFFFFFFFFFFULL, 1, 0 },
    { "-0777", "%lli", 8, (unsigned long long)-511LL, 1, 0 },
    { "123456789012", "%5lld", 8, 12345, 1, 0 },
    { "-42", "%jd", 8, (unsigned long long)-42LL, 1, 0 },
    { "12345678901", "%Ld", 4, 0x7FFFFFFF, 1, ERANGE },
    { "-42", "%Ld", 4, 0xFFFFFFD6, 1, 0 },
    { "300", "%hhd", 1, 44, 1, 0 },
    { "-1", "%hhu", 1, 0xFF, 1, 0 },
    { "70000", "%hd", 2, 70000 & 0xFFFF, 1, 0 },
    { "4294967295", "%zu", 4, 0xFFFFFFFFULL, 1, 0 },
    { "-7", "%td", 4, 0xFFFFFFF9ULL, 1, 0 },
    { "99999999999", "%d", 4, 0x7FFFFFFF, 1, ERANGE },
    { "x", "%lld", 8, 0xEEEEEEEEEEEEEEEEULL, 0, 0 },
    { "", "%lld", 8, 0xEEEEEEEEEEEEEEEEULL, -1, 0 },
};

TEST(scanf_sizes) {
    for (unsigned i = 0; i < sizeof kScan / sizeof kScan[0]; ++i) {
        const ScanCase &k = kScan[i];
        CASE(k.text, (long)i);
        for (int form = 0; form < 4; ++form) {
            // The buffer is four bytes longer than the widest store, so an overrun is caught even
            // for the 64-bit rows.
            union { unsigned char b[12]; unsigned long long v; } u;
            memset(u.b, 0xEE, sizeof u.b);
            errno = 0;
            int r;
            if (form == 0) r = sscanf(k.text, k.fmt, u.b);
            else if (form == 1) r = _sscanfieee(k.text, k.fmt, u.b);
            else if (form == 2) r = _sscanf_ansi(k.text, k.fmt, u.b);
            else {
                // Both arrays must hold the longest text and format in the table with their
                // terminators.
                wchar_t wt[32], wf[8];
                mbstowcs(wt, k.text, 32);
                mbstowcs(wf, k.fmt, 8);
                if (!*k.text) wt[0] = 0;
                r = swscanf(wt, wf, u.b);
            }
            EXPECT_EQ(r, k.result);
            EXPECT_EQ(errno, k.err);
            unsigned long long got = 0;
            memcpy(&got, u.b, k.bytes);
            // Eight bytes are handled apart because shifting a 64-bit value by 64 is undefined.
            // For one byte the mask is (1 << 8) - 1 = 0xFF.
            unsigned long long want = k.bytes == 8 ? k.want : k.want & ((1ULL << (8 * k.bytes)) - 1);
            EXPECT_EQ(got, want);
            for (unsigned j = k.bytes; j < sizeof u.b; ++j) EXPECT_EQ(u.b[j], 0xEE);
        }
    }
}

TEST(scanf_count_at_every_width_and_argument_lists) {
    signed char c = 0;
    short h = 0;
    // Starting from -1 exposes a store of only 32 bits: the upper half would stay all ones and the
    // value would not equal 14.
    long long ll = -1;
    intmax_t j = -1;
    size_t z = 0;
    long long v = 0;
    // The count includes the skipped white space, 2 spaces and 12 digits, and stops before the
    // tail. The five %n forms do not add to the result of 1.
    EXPECT_EQ(sscanf("  123456789012 tail", "%lld%hhn%hn%lln%jn%zn", &v, &c, &h, &ll, &j, &z), 1);
    EXPECT_EQ(v, 123456789012LL);
    EXPECT_EQ(c, 14);
    EXPECT_EQ(h, 14);
    EXPECT_EQ(ll, 14);
    EXPECT_EQ(j, 14);
    EXPECT_EQ(z, 14u);
    // %a reads a floating number as %f does
    float f = 0;
    double d = 0;
    EXPECT_EQ(sscanf("1.5 2.25", "%a%la", &f, &d), 2);
    // Both values are exact in binary, so plain equality is enough.
    EXPECT_TRUE(f == 1.5f && d == 2.25);
}

// The macros of <inttypes.h> work with these formats, both ways.
TEST(inttypes_macros_round_trip) {
    char b[160];
    int8_t i8 = -100;
    uint16_t u16 = 65535;
    int32_t i32 = -2147483647 - 1;
    int64_t i64 = kMin;
    uint64_t u64 = kUMax;
    intmax_t im = kMax;
    uintptr_t up = 0xDEADBEEF;
    int_fast16_t f16 = -30000;
    int_least8_t l8 = 7;
    sprintf(b, "%" PRId8 " %" PRIu16 " %" PRIi32 " %" PRId64 " %" PRIx64 " %" PRIdMAX " %" PRIXPTR
            " %" PRIdFAST16 " %" PRIoLEAST8,
            i8, u16, i32, i64, u64, im, up, f16, l8);
    EXPECT_STREQ(b, "-100 65535 -2147483648 -9223372036854775808 ffffffffffffffff "
                    "9223372036854775807 DEADBEEF -30000 7");
    int8_t si8 = 0;
    uint16_t su16 = 0;
    int32_t si32 = 0;
    int64_t si64 = 0;
    uint64_t su64 = 0;
    intmax_t sim = 0;
    uintptr_t sup = 0;
    int_fast16_t sf16 = 0;
    int_least8_t sl8 = 0;
    // The text printed above is the input here, so both formats must list the same types in the
    // same order. The 7 survives the octal directives because it is written alike in octal and
    // decimal.
    EXPECT_EQ(sscanf(b, "%" SCNd8 " %" SCNu16 " %" SCNi32 " %" SCNd64 " %" SCNx64 " %" SCNdMAX
                        " %" SCNxPTR " %" SCNdFAST16 " %" SCNoLEAST8,
                     &si8, &su16, &si32, &si64, &su64, &sim, &sup, &sf16, &sl8),
              9);
    EXPECT_TRUE(si8 == i8 && su16 == u16 && si32 == i32 && si64 == i64 && su64 == u64);
    EXPECT_TRUE(sim == im && sup == up && sf16 == f16 && sl8 == l8);
}

} // namespace
