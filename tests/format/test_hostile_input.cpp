// Parsers against hostile tables and values: a character table that gives the
// NUL the space or digit class, an empty decimal point, strings ending at the
// last byte before an inaccessible page, and 80-bit encodings the unit does
// not accept as numbers.
#include "tests/harness/harness.h"
#include "tests/harness/guard.h"
#include "text/ctype_table.h"
#include <errno.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

namespace {

// The tables repointed, as a program may do, with the NUL given the space,
// digit and hexadecimal-digit classes; restored when the scope ends.
struct NulClassTables {
    unsigned short table[CT_BLOCK_ENTRIES + 1];
    unsigned short *saved_ctype;
    const unsigned short *saved_num;
    NulClassTables() : saved_ctype(_ctype), saved_num(_NumCtype) {
        memcpy(table, _ctype - 1, sizeof table);
        table[1] |= CT_SPACE | CT_DIGIT | CT_XDIGIT;
        _ctype = table + 1;
        _NumCtype = table + 1;
    }
    ~NulClassTables() { _ctype = saved_ctype; _NumCtype = saved_num; }
};

// The decimal-point string emptied through localeconv, restored at the end.
struct EmptyPoint {
    char *point;
    char saved;
    EmptyPoint() : point(localeconv()->decimal_point), saved(point[0]) { point[0] = 0; }
    ~EmptyPoint() { point[0] = saved; }
};

const char kNulThenDigits[] = "\0" "42";
const char kDigitsNulDigits[] = "12\0" "345";

TEST(nul_with_space_or_digit_class_ends_the_number) {
    setlocale(LC_ALL, "C");
    NulClassTables t;
    char *end;
    errno = 0;
    EXPECT_EQ(strtol(kNulThenDigits, &end, 10), 0L);
    EXPECT_TRUE(end == kNulThenDigits);
    EXPECT_EQ(strtoul(kNulThenDigits, &end, 0), 0ul);
    EXPECT_TRUE(end == kNulThenDigits);
    EXPECT_EQ(strtol(kDigitsNulDigits, &end, 16), 0x12L);
    EXPECT_TRUE(end == kDigitsNulDigits + 2);
    EXPECT_EQ(atoi(kNulThenDigits), 0);
    EXPECT_EQ(atol(kDigitsNulDigits), 12L);
    EXPECT_TRUE(strtod(kNulThenDigits, &end) == 0.0);
    EXPECT_TRUE(end == kNulThenDigits);
    EXPECT_TRUE(strtod(kDigitsNulDigits, &end) == 12.0);
    EXPECT_TRUE(end == kDigitsNulDigits + 2);
    int n = -1;
    EXPECT_EQ(sscanf(kDigitsNulDigits, "%d", &n), 1);
    EXPECT_EQ(n, 12);
}

TEST(nul_with_digit_class_at_a_page_edge) {
    setlocale(LC_ALL, "C");
    vxh::GuardPage g;
    EXPECT_TRUE(g.ok());
    if (!g.ok()) return;
    NulClassTables t;
    char out[64];
    // the format's width runs up to its NUL, the last readable byte
    EXPECT_EQ(sprintf(out, g.PlaceString("%5")), 0);
    EXPECT_EQ(sprintf(out, g.PlaceString("x%5.3")), 1);
    EXPECT_EQ(strtol(g.PlaceString("  17"), nullptr, 10), 17L);
    EXPECT_TRUE(strtod(g.PlaceString("2.5"), nullptr) == 2.5);
    EXPECT_TRUE(strtod(g.PlaceString("2.5e1"), nullptr) == 25.0);
    // the zone's hours end at the NUL of "TZ=EST5"
    _putenv(g.PlaceString("TZ=EST5"));
    _tzset();
    EXPECT_EQ(_timezone, 5L * 3600);
    _putenv((char *)"TZ=");
    _tzset();
}

TEST(empty_decimal_point_is_never_the_terminator) {
    setlocale(LC_ALL, "C");
    vxh::GuardPage g;
    EXPECT_TRUE(g.ok());
    if (!g.ok()) return;
    EmptyPoint p;
    char *end;
    EXPECT_TRUE(strtod(kDigitsNulDigits, &end) == 12.0);
    EXPECT_TRUE(end == kDigitsNulDigits + 2);
    EXPECT_TRUE(atof(kDigitsNulDigits) == 12.0);
    EXPECT_TRUE(strtold(kDigitsNulDigits, &end) == 12.0L);
    EXPECT_TRUE(end == kDigitsNulDigits + 2);
    const char *empty = g.PlaceString("");
    EXPECT_TRUE(strtod(empty, &end) == 0.0);
    EXPECT_TRUE(end == empty);
    EXPECT_TRUE(strtold(empty, &end) == 0.0L);
    EXPECT_TRUE(end == empty);
    double d = -1;
    EXPECT_EQ(sscanf(g.PlaceString("7"), "%lf", &d), 1);
    EXPECT_TRUE(d == 7.0);
}

// 80-bit encodings: exponent bits, then the significand with its integer bit.
long double Ext(unsigned short se, unsigned long long mant) {
    long double v = 0;
    memcpy(&v, &mant, 8);
    memcpy((char *)&v + 8, &se, 2);
    return v;
}

TEST(unnormals_print_as_nans_under_the_default_control_word) {
    struct Case { unsigned short se; unsigned long long mant; };
    static const Case kUnnormals[] = {
        { 0x3FFF, 0x4000000000000000ull },   // 1.0's exponent, integer bit clear
        { 0xBFFF, 0x0000000000000001ull },   // negative
        { 0x7FFE, 0x7FFFFFFFFFFFFFFFull },   // the largest exponent
        { 0x0001, 0x0000000000000000ull },   // a zero significand
    };
    char out[64];
    for (unsigned i = 0; i < sizeof kUnnormals / sizeof kUnnormals[0]; ++i) {
        CASE("unnormal", (long)i);
        const long double v = Ext(kUnnormals[i].se, kUnnormals[i].mant);
        const bool neg = kUnnormals[i].se & 0x8000;
        _sprintfieee(out, "%Lg|%Le|%Lf|%LE", v, v, v, v);
        EXPECT_STREQ(out, neg ? "-nan|-nan|-nan|-NAN" : "nan|nan|nan|NAN");
        // the other forms print them as words too
        _sprintf_ansi(out, "%Lg|%Le|%.2Lf|%La", v, v, v, v);
        EXPECT_STREQ(out, neg ? "-nan|-nan|-nan|-nan" : "nan|nan|nan|nan");
        sprintf(out, "%Lg", v);
        EXPECT_STREQ(out, neg ? "-nan" : "nan");
    }
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    EXPECT_EQ(cw & 0x3F, 0x22);      // still the default: nothing was masked
}

} // namespace
