// Zone rules from TZ with the time conversions: _tzset never reads past the
// value's NUL (the value ends at the last byte before an inaccessible page),
// and whatever rule results, gmtime, localtime, mktime, strftime and asctime
// give values in range: mktime returns -1 or a time in 0 .. 2^31 - 1.
#include "tests/fuzz/fuzz.h"
#include <stdio.h>
#include <string.h>
#include <time.h>

namespace {

const char *const kNames[] = { "EST", "PST", "CET", "JST", "UTC", "GMT", "AB", "ABCD", "X", "" };

void Number(fuzz::Rng &r, char *out) {
    static const long kEdges[] = { 0, 1, -1, 7, 12, 13, 31, 86400, 86401, -86400, 2147483647, -2147483647,
                                   3600, 7200, -20000000, 99999999 };
    const long v = r.Chance(60) ? kEdges[r.Below(16)] : (long)r.Next() % 100000 - 50000;
    sprintf(out, r.Chance(10) ? " %+ld" : "%ld", v);
}

void Case(fuzz::Rng &r) {
    static vxh::GuardPage g;
    char tz[200] = "TZ=";
    strcat(tz, r.Pick(kNames, 10));
    if (r.Chance(80)) {
        char n[24];
        Number(r, n);
        strcat(tz, n);
    }
    if (r.Chance(70)) strcat(tz, r.Pick(kNames, 10));
    if (r.Chance(50)) {
        // a rule the parser takes, with any shift
        char n[24], rule[120];
        Number(r, n);
        sprintf(rule, ",%u,%d,%u,%u,%u,%d,%u,%u,%s", 1 + r.Below(12), (int)r.Below(9) - 4, r.Below(7),
                r.Below(86401), 1 + r.Below(12), (int)r.Below(9) - 4, r.Below(7), r.Below(86401), n);
        strcat(tz, rule);
    } else if (r.Chance(70)) {
        for (unsigned k = r.Chance(80) ? 9 : r.Below(12); k; --k) {
            char n[24];
            Number(r, n);
            strcat(tz, r.Chance(95) ? "," : ";");
            strcat(tz, n);
        }
    }
    if (r.Chance(10)) strcat(tz, "x");
    char *value = g.PlaceString(tz);
    CASE(value, (long)fuzz::g_case_seed);
    fuzz::Show("zone", value);
    _putenv(value);
    _tzset();
    for (int k = 0; k < 8; ++k) {
        // often near the end of the range, where a shift can carry past it
        time_t t = r.Chance(40) ? (time_t)(0x7FFFFFFF - (r.Next() & 0x1FFFFFF)) : (time_t)(r.Next() & 0x7FFFFFFF);
        struct tm *lt = localtime(&t);
        if (!lt) continue;
        struct tm copy = *lt;
        EXPECT_TRUE(copy.tm_mon >= 0 && copy.tm_mon < 12 && copy.tm_mday >= 1 && copy.tm_mday <= 31);
        char text[256];
        strftime(text, sizeof text, "%a %b %d %H:%M:%S %Y %Z %j %U %W %c %x %X %p", &copy);
        (void)asctime(&copy);
        copy.tm_isdst = (int)r.Below(6) - 1;
        copy.tm_hour += (int)r.Below(50) - 25;
        const time_t back = mktime(&copy);
        EXPECT_TRUE(back == (time_t)-1 || back >= 0);
        struct tm *gt = gmtime(&t);
        EXPECT_TRUE(gt && gt->tm_year >= 70 && gt->tm_year <= 138);
    }
    _putenv((char *)"TZ=");
}

TEST(zone_rules_and_conversions) { fuzz::Run(5, 8000, Case); }

} // namespace
