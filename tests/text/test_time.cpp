// Time and dates: conversions, daylight saving under the built-in rule and
// TZ rules, mktime's normalisation, the clock, asctime, strftime, _tzset.
#include "tests/harness/harness.h"
// the formats under test include ones the compiler would warn about
#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wformat-zero-length"
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <sys/timeb.h>
#include <time.h>
#include "host/host.h"
#include "startup/startup.h"
#include "text/locale.h"
#include "text/timeconv.h"

namespace {

// Two static buffers take turns, so the string passed to _putenv last time stays intact while the
// next is built; this matters wherever the environment keeps the pointer instead of a copy. A
// value may have at most 124 characters: 128 less "TZ=" and the NUL. _tzset comes last because it
// reads the variable just set.
void SetTz(const char *value) {
    static char env[2][128];
    static int which;
    char *e = env[which ^= 1];
    strcpy(e, "TZ=");
    strcat(e, value);
    _putenv(e);
    _tzset();
}

// Year and month are given as on a calendar and stored as struct tm counts them, 1995 as 95 and
// January as 0. Values are not range-checked, so the mktime tests can pass day 32 or minute -1.
// The default isdst of 0 means standard time; -1 leaves the choice to the zone's rule.
struct tm Make(int year, int mon, int mday, int hour, int min, int sec, int isdst = 0) {
    struct tm t;
    memset(&t, 0, sizeof t);
    t.tm_year = year - 1900;
    t.tm_mon = mon - 1;
    t.tm_mday = mday;
    t.tm_hour = hour;
    t.tm_min = min;
    t.tm_sec = sec;
    t.tm_isdst = isdst;
    return t;
}

bool SameDate(const struct tm *t, int year, int mon, int mday, int hour, int min, int sec) {
    return t && t->tm_year == year - 1900 && t->tm_mon == mon - 1 && t->tm_mday == mday &&
           t->tm_hour == hour && t->tm_min == min && t->tm_sec == sec;
}

// UTC seconds of a date, independent of the library.
long Utc(int year, int mon, int mday, int hour, int min, int sec) {
    static const int start[12] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    // (year - 1969) / 4 counts the leap days of finished years, and the last term adds this year's
    // once February is over. Taking every fourth year as leap holds from 1970 to 2099. For 29
    // February 2000: 10950 + 7 + 31 + 28 = 11016 days, or 951782400 seconds, the value
    // gmtime_dates uses.
    long days = (year - 1970) * 365L + (year - 1969) / 4 + start[mon - 1] + mday - 1 +
                (mon > 2 && year % 4 == 0);
    return days * 86400 + hour * 3600L + min * 60L + sec;
}

} // namespace

TEST(gmtime_dates) {
    time_t t = 0;
    struct tm *g = gmtime(&t);
    EXPECT_TRUE(SameDate(g, 1970, 1, 1, 0, 0, 0));
    EXPECT_EQ(g->tm_wday, 4);
    EXPECT_EQ(g->tm_yday, 0);
    EXPECT_EQ(g->tm_isdst, 0);
    t = 951782400;
    g = gmtime(&t);
    EXPECT_TRUE(SameDate(g, 2000, 2, 29, 0, 0, 0));
    EXPECT_EQ(g->tm_yday, 59);
    t = 0x7FFFFFFF;
    EXPECT_TRUE(SameDate(gmtime(&t), 2038, 1, 19, 3, 14, 7));
    t = -1;
    EXPECT_TRUE(gmtime(&t) == nullptr);
    t = -5;
    EXPECT_TRUE(gmtime(&t) == nullptr);
    EXPECT_TRUE(gmtime(nullptr) == nullptr);
    EXPECT_TRUE(gmtime(&t) == localtime(&t));   // both null
    t = 100000;
    EXPECT_TRUE(gmtime(&t) == localtime(&t));   // one shared result
}

TEST(builtin_zone_daylight_saving) {
    setlocale(LC_ALL, "C");
    SetTz("");
    time_t july = Utc(1995, 7, 15, 12, 0, 0), jan = Utc(1995, 1, 15, 12, 0, 0);
    struct tm *l = localtime(&july);
    // Noon UTC is 8:00 in July and 7:00 in January: five hours west, less one for daylight time.
    // Both results share one struct, so l is checked before the next call.
    EXPECT_TRUE(SameDate(l, 1995, 7, 15, 8, 0, 0));
    EXPECT_EQ(l->tm_isdst, 2);
    l = localtime(&jan);
    EXPECT_TRUE(SameDate(l, 1995, 1, 15, 7, 0, 0));
    EXPECT_EQ(l->tm_isdst, 0);
    // 1995: first Sunday of April is the 2nd; 1:00 standard becomes 2:00
    time_t t = Utc(1995, 4, 2, 6, 0, 0);
    // 06:00 UTC is 1:00 standard and reads 2:00 after the shift. The flag is 1 in this first hour
    // and 2 from 3:00 on, so both mean daylight time.
    l = localtime(&t);
    EXPECT_TRUE(SameDate(l, 1995, 4, 2, 2, 0, 0));
    EXPECT_EQ(l->tm_isdst, 1);
    t = Utc(1995, 4, 2, 5, 59, 59);
    EXPECT_TRUE(SameDate(localtime(&t), 1995, 4, 2, 0, 59, 59));
    t = Utc(1995, 4, 2, 7, 0, 0);
    l = localtime(&t);
    EXPECT_TRUE(SameDate(l, 1995, 4, 2, 3, 0, 0));
    EXPECT_EQ(l->tm_isdst, 2);
    // last Sunday of October 1995 is the 29th: 1:00-2:00 comes twice
    t = Utc(1995, 10, 29, 5, 30, 0);
    // 05:30 and 06:30 UTC both read 1:30; the flag, 2 and then 0, is what tells the two passes
    // apart.
    l = localtime(&t);
    EXPECT_TRUE(SameDate(l, 1995, 10, 29, 1, 30, 0));
    EXPECT_EQ(l->tm_isdst, 2);
    t = Utc(1995, 10, 29, 6, 30, 0);
    l = localtime(&t);
    EXPECT_TRUE(SameDate(l, 1995, 10, 29, 1, 30, 0));
    EXPECT_EQ(l->tm_isdst, 0);
    SetTz("GMT0");
    EXPECT_EQ(localtime(&july)->tm_isdst, -1);
    EXPECT_EQ(localtime(&july)->tm_hour, 12);
    SetTz("");
}

TEST(mktime_repeated_and_skipped_hours) {
    setlocale(LC_ALL, "C");
    SetTz("");
    // 1:30 alone fits two instants, so the tm_isdst passed in picks one: 0 the standard pass, 1 or
    // 4 the daylight pass. mktime then writes its own flag, 0 or 2, back.
    struct tm t = Make(1995, 10, 29, 1, 30, 0, 0);
    EXPECT_EQ(mktime(&t), Utc(1995, 10, 29, 6, 30, 0));     // standard: the second pass
    EXPECT_EQ(t.tm_isdst, 0);
    t = Make(1995, 10, 29, 1, 30, 0, 4);
    EXPECT_EQ(mktime(&t), Utc(1995, 10, 29, 5, 30, 0));     // the clock's marker: daylight
    EXPECT_EQ(t.tm_isdst, 2);
    t = Make(1995, 10, 29, 1, 30, 0, 1);
    EXPECT_EQ(mktime(&t), Utc(1995, 10, 29, 5, 30, 0));
    EXPECT_EQ(t.tm_isdst, 2);
    // 1:30 on the first Sunday of April does not exist: moved forward
    t = Make(1995, 4, 2, 1, 30, 0, -1);
    // Read as standard time, 1:30 is 06:30 UTC, which the local clock shows as 2:30; mktime writes
    // that back with flag 1.
    EXPECT_EQ(mktime(&t), Utc(1995, 4, 2, 6, 30, 0));
    EXPECT_EQ(t.tm_hour, 2);
    EXPECT_EQ(t.tm_isdst, 1);
}

TEST(mktime_normalises_and_refuses) {
    setlocale(LC_ALL, "C");
    SetTz("GMT0");
    struct tm t = Make(1969, 12, 31, 23, 0, 0);
    EXPECT_EQ(mktime(&t), -1L);
    // 2038 is refused from its first day, although gmtime accepts seconds up to 19 January of that
    // year.
    t = Make(2038, 1, 1, 0, 0, 0);
    EXPECT_EQ(mktime(&t), -1L);
    t = Make(1995, 1, 1, 0, 0, 0);
    // Months count from 0, so 13 is February of the next year. Below, -13 is December 1993 and -12
    // is exactly January 1994, the edge for rounding a negative quotient.
    t.tm_mon = 13;
    EXPECT_EQ(mktime(&t), Utc(1996, 2, 1, 0, 0, 0));
    EXPECT_TRUE(SameDate(&t, 1996, 2, 1, 0, 0, 0));
    t = Make(1995, 1, 1, 0, 0, 0);
    t.tm_mon = -1;
    EXPECT_EQ(mktime(&t), Utc(1994, 12, 1, 0, 0, 0));
    t = Make(1995, 1, 1, 0, 0, 0);
    t.tm_mon = -13;
    EXPECT_EQ(mktime(&t), Utc(1993, 12, 1, 0, 0, 0));
    t = Make(1995, 1, 1, 0, 0, 0);
    t.tm_mon = -12;
    EXPECT_EQ(mktime(&t), Utc(1994, 1, 1, 0, 0, 0));
    t = Make(1995, 1, 32, 0, 0, 0);
    EXPECT_EQ(mktime(&t), Utc(1995, 2, 1, 0, 0, 0));
    EXPECT_TRUE(SameDate(&t, 1995, 2, 1, 0, 0, 0));
    EXPECT_EQ(t.tm_wday, 3);
    EXPECT_EQ(t.tm_yday, 31);
    // Day 0 of March 1996 is 29 February; 25 hours lead to 1 March 01:00, minute -1 to 00:59, and
    // 3600 seconds to 01:59.
    t = Make(1996, 3, 0, 25, -1, 3600);
    EXPECT_EQ(mktime(&t), Utc(1996, 3, 1, 1, 59, 0));
    t = Make(1970, 1, 1, 0, 0, -1);
    EXPECT_EQ(mktime(&t), -1L);
    t = Make(2000, 1, 1, 0, 0, 0);
    t.tm_sec = 0x7FFFFFFF;
    EXPECT_EQ(mktime(&t), -1L);
    EXPECT_EQ(mktime(nullptr), -1L);
    SetTz("");
}

// Every hour of 1970-2037: localtime and mktime undo each other, and the
// local time moves by an hour, or by none or two at the edges of the rule.
static void RoundTrip(const char *label) {
    CASE(label, -1);
    long failures = 0;
    long prev_local = 0;
    for (long t = 0; t >= 0 && t < 0x7FFFFFFF - 3600; t += 3600) {
        struct tm *l = localtime(&t);
        if (!l) continue;                 // before the epoch in local time
        // mktime rewrites its argument and localtime's struct is shared between calls, so the
        // fields are copied first.
        struct tm copy = *l;
        // Reading the local fields as if they were UTC turns the local clock into a plain number,
        // so that consecutive hours can be subtracted: 3600 as a rule, 7200 where an hour is
        // skipped, 0 where one repeats.
        long local = Utc(copy.tm_year + 1900, copy.tm_mon + 1, copy.tm_mday, copy.tm_hour, copy.tm_min,
                         copy.tm_sec);
        long back = mktime(&copy);
        bool step_ok = prev_local == 0 || local - prev_local == 3600 || local - prev_local == 0 ||
                       local - prev_local == 7200;
        prev_local = local;
        // East of UTC the local year reaches 2038 before t runs out, and mktime refuses that year,
        // so the walk stops before the comparison.
        if (copy.tm_year + 1900 > 2037) break;
        if (back != t || !step_ok) {
            if (++failures <= 3) {
                CASE(label, t);
                EXPECT_EQ(back, t);
                EXPECT_TRUE(step_ok);
            }
        }
    }
    CASE(label, -1);
    EXPECT_EQ(failures, 0L);
}

// A daylight shift that moves the value out of range ends in -1, never in
// another negative time.
TEST(mktime_checks_the_shifted_value) {
    setlocale(LC_ALL, "C");
    // After the names and offset come month, week, weekday and second of the day for the start,
    // the same four for the end, and the shift in seconds. 12:00 is 17:00 UTC, 2130080400; taking
    // away a shift of -20000000 gives 2150080400, past 0x7FFFFFFF. With 3600 below, the same date
    // is in range at 16:00.
    SetTz("EST5EDT,4,1,0,3600,10,-1,0,7200,-20000000");
    struct tm t = Make(2037, 7, 1, 12, 0, 0);
    t.tm_isdst = -1;
    EXPECT_EQ(mktime(&t), -1L);
    SetTz("EST5EDT,4,1,0,3600,10,-1,0,7200,3600");
    t = Make(2037, 7, 1, 12, 0, 0);
    t.tm_isdst = -1;
    EXPECT_EQ(mktime(&t), Utc(2037, 7, 1, 16, 0, 0));
    SetTz("");
}

TEST(localtime_mktime_every_hour) {
    setlocale(LC_ALL, "C");
    SetTz("");
    RoundTrip("built-in EST5EDT");
    SetTz("PST8PDT,3,2,0,7200,11,1,0,7200,3600");
    RoundTrip("PST8PDT second Sunday of March");
    // southern hemisphere: daylight time spans the new year
    SetTz("AES-10AED,10,1,0,7200,4,1,0,10800,3600");
    RoundTrip("AES-10AED");
    // Midnight UTC is 10:00 in this zone in July and 11:00 in January, when daylight time is on.
    time_t jan = Utc(2001, 1, 15, 0, 0, 0), jul = Utc(2001, 7, 15, 0, 0, 0);
    EXPECT_EQ(localtime(&jan)->tm_isdst, 2);
    EXPECT_EQ(localtime(&jan)->tm_hour, 11);
    EXPECT_EQ(localtime(&jul)->tm_isdst, 0);
    EXPECT_EQ(localtime(&jul)->tm_hour, 10);
    SetTz("");
}

TEST(clock_time_is_utc) {
    static const char *const zones[] = {"", "JST-9", "AES-10AED,10,1,0,7200,4,1,0,10800,3600",
                                        "PST8PDT,3,2,0,7200,11,1,0,7200,3600"};
    for (int i = 0; i < 4; ++i) {
        CASE(zones[i], i);
        SetTz(zones[i]);
        long before, after;
        unsigned long ms;
        HostGetUtcTime(&before, &ms);
        time_t stored = 0;
        time_t now = time(&stored);
        HostGetUtcTime(&after, &ms);
        EXPECT_EQ(now, stored);
        EXPECT_TRUE(now >= before && now <= after + 1);
        struct _timeb tb;
        _ftime(&tb);
        EXPECT_TRUE(tb.time >= before && tb.time <= after + 2);
        EXPECT_TRUE(tb.millitm < 1000);
        EXPECT_EQ((long)tb.timezone, _timezone / 60);
        // the host's local time is the library's
        HostDateTime dt;
        HostGetDateTime(&dt);
        long host_local = Utc(dt.year, dt.month, dt.day, dt.hours, dt.minutes, dt.seconds);
        time_t t = now;
        struct tm *l = localtime(&t);
        EXPECT_TRUE(l != nullptr);
        if (!l) continue;
        long lib_local = Utc(l->tm_year + 1900, l->tm_mon + 1, l->tm_mday, l->tm_hour, l->tm_min, l->tm_sec);
        // The host was asked after time(), so its local time can be equal or a little later, not
        // earlier. An hour's disagreement over daylight time would show here.
        EXPECT_TRUE(host_local - lib_local >= 0 && host_local - lib_local <= 2);
    }
    SetTz("");
    EXPECT_TRUE(clock() >= 0);
    EXPECT_EQ(difftime(5, 10), -5.0);
    EXPECT_EQ(difftime(0x7FFFFFFF, -1), (double)(long)0x80000000u);
}

// A rule whose daylight time ends right now: time() is the clock's UTC in
// both passes of the repeated interval (the host's offset tells them apart).
TEST(time_in_the_repeated_interval) {
    long utc;
    unsigned long ms;
    HostGetUtcTime(&utc, &ms);
    time_t u = utc;
    struct tm g = *gmtime(&u);
    long T = g.tm_hour * 3600L + g.tm_min * 60L + g.tm_sec;
    // The rule's end is a time of today's date: in the last quarter hour of
    // the day it would fall on the next one, which the rule cannot name.
    if (T + 900 >= 86400L) return;
    // tm_mon counts from 0 and the rule from 1, so this is the month six away from now: October
    // (9) gives 4. Daylight time is thus on up to the end set below.
    int start_month = (g.tm_mon + 6) % 12 + 1;
    for (int pass = 0; pass < 2; ++pass) {
        CASE(pass ? "first pass (daylight)" : "second pass (standard)", pass);
        // shift 600: the interval is [end - 600, end) of standard time
        long end = pass ? T + 900 : T + 300;
        char rule[128], *p = rule;
        const char *head = "UTC0XDT,";
        while (*head) *p++ = *head++;
        // Week 0 makes the next field a day of the month: day 1 of the start month, today's date
        // for the end.
        long fields[9] = {start_month, 0, 1, 0, g.tm_mon + 1L, 0, g.tm_mday, end, 600};
        for (int i = 0; i < 9; ++i) {
            if (i) *p++ = ',';
            p = _TimeDigits(p, fields[i], 1);
        }
        *p = 0;
        SetTz(rule);
        // Confirms that the rule just built was accepted; a refused one would leave the previous
        // rule in place, and the flags below would test that instead.
        EXPECT_EQ(_LocaleTz->end_time, end);
        long before, after;
        HostGetUtcTime(&before, &ms);
        time_t now = time(nullptr);
        HostGetUtcTime(&after, &ms);
        EXPECT_TRUE(now >= before && now <= after + 1);
        struct tm *l = localtime(&now);
        EXPECT_EQ(l->tm_isdst, pass ? 2 : 0);
        // _ftime's flag is the status mktime gave the host's local time
        struct _timeb tb;
        _ftime(&tb);
        EXPECT_EQ((int)tb.dstflag, pass ? 2 : 0);
    }
    // an empty TZ keeps the rule; the category gives back the built-in one
    SetTz("");
    setlocale(LC_TIMEZONE, "C");
    EXPECT_EQ(_LocaleTz->shift, 3600L);
}

TEST(local_time_conversions) {
    SetTz("");
    struct tm t = Make(1999, 7, 4, 13, 45, 30, -1);
    long v = _LocalToTime(&t);
    EXPECT_EQ(v, Utc(1999, 7, 4, 17, 45, 30));
    struct tm back;
    EXPECT_TRUE(_TimeToLocal(v, &back));
    EXPECT_TRUE(SameDate(&back, 1999, 7, 4, 13, 45, 30));
    EXPECT_EQ(back.tm_isdst, 2);
    // the shared localtime result is left alone
    time_t z = 100000;
    struct tm *shared = localtime(&z);
    EXPECT_TRUE(_TimeToLocal(v, &back));
    EXPECT_EQ(shared->tm_year, 70);
    EXPECT_FALSE(_TimeToLocal(-1, &back));
    t = Make(1960, 1, 1, 0, 0, 0);
    EXPECT_EQ(_LocalToTime(&t), -1L);
}

TEST(asctime_text) {
    struct tm t = Make(1995, 1, 5, 10, 7, 3);
    t.tm_wday = 4;
    char *s = asctime(&t);
    EXPECT_STREQ(s, "Thu Jan  5 10:07:03 1995\n");
    EXPECT_EQ(strlen(s) + 1, 26u);
    t.tm_mday = 25;
    EXPECT_STREQ(asctime(&t), "Thu Jan 25 10:07:03 1995\n");
    t.tm_wday = 9;
    t.tm_mon = -1;
    EXPECT_STREQ(asctime(&t), "??? ??? 25 10:07:03 1995\n");
    EXPECT_TRUE(asctime(nullptr) == nullptr);
    SetTz("GMT0");
    time_t z = 0;
    EXPECT_STREQ(ctime(&z), "Thu Jan  1 00:00:00 1970\n");
    z = -1;
    EXPECT_TRUE(ctime(&z) == nullptr);
    SetTz("");
}

TEST(strftime_conversions) {
    setlocale(LC_ALL, "C");
    SetTz("");
    struct tm t = Make(1995, 1, 5, 10, 7, 3);
    t.tm_wday = 4;
    t.tm_yday = 4;
    // 5 January 1995 is a Thursday in a year that began on a Sunday, hence week 1 under %U and,
    // with Monday the 2nd, under %W. An unknown conversion yields its letter, and a lone % at the
    // end yields nothing.
    struct { const char *fmt, *want; } rows[] = {
        {"%a %A %b %B", "Thu Thursday Jan January"},
        {"%c", "95/01/05 10:07:03"},
        {"%x|%X", "01/05/95|10:07:03"},
        {"%d %H %I %j %m %M %p %S", "05 10 10 005 01 07 am 03"},
        {"%U %w %W %y %Y %Z %%", "01 4 01 95 1995 EST %"},
        {"%q", "q"},
        {"ab%", "ab"},
        {"", ""},
    };
    char buf[64];
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].fmt, (long)i);
        memset(buf, '#', sizeof buf);
        EXPECT_EQ(strftime(buf, sizeof buf, rows[i].fmt, &t), strlen(rows[i].want));
        EXPECT_STREQ(buf, rows[i].want);
    }
    CASE("", -1);
    t.tm_hour = 0;
    strftime(buf, sizeof buf, "%I %p", &t);
    EXPECT_STREQ(buf, "12 am");
    t.tm_hour = 23;
    strftime(buf, sizeof buf, "%I %p", &t);
    EXPECT_STREQ(buf, "11 pm");
    t.tm_isdst = 2;
    strftime(buf, sizeof buf, "%Z", &t);
    EXPECT_STREQ(buf, "EDT");
    t.tm_isdst = -1;
    EXPECT_EQ(strftime(buf, sizeof buf, "%Z", &t), 0u);
    // week numbers: 2001 starts on a Monday
    struct tm m = Make(2001, 1, 1, 0, 0, 0);
    mktime(&m);
    EXPECT_EQ(m.tm_wday, 1);
    // %U stays 0 until the first Sunday, the 7th, while %W is 1 from Monday the 1st; on the 7th
    // both are 1.
    strftime(buf, sizeof buf, "%U %W", &m);
    EXPECT_STREQ(buf, "00 01");
    m = Make(2001, 1, 7, 0, 0, 0);
    mktime(&m);
    strftime(buf, sizeof buf, "%U %W", &m);
    EXPECT_STREQ(buf, "01 01");
    // room: the result and its NUL must fit
    t = Make(1995, 1, 5, 10, 7, 3);
    // Eight characters need nine bytes; with eight the call gives 0 rather than the length of a
    // shortened text.
    EXPECT_EQ(strftime(buf, 8, "%H:%M:%S", &t), 0u);
    EXPECT_EQ(strftime(buf, 9, "%H:%M:%S", &t), 8u);
    EXPECT_EQ(strftime(buf, 17, "%c", &t), 0u);
    EXPECT_EQ(strftime(buf, 18, "%c", &t), 17u);
    EXPECT_EQ(strftime(buf, 3, "abc", &t), 0u);
    EXPECT_EQ(strftime(buf, 0, "", &t), 0u);
}

TEST(strftime_expansions_are_not_reentered) {
    setlocale(LC_ALL, "C");
    static const char *fmt[LT_ENTRIES];
    for (int i = 0; i < LT_ENTRIES; ++i) fmt[i] = _LocaleTime[i];
    fmt[LT_DATETIME_FMT] = "<%x %c>";
    fmt[LT_DATE_FMT] = "[%X %x]";
    fmt[LT_TIME_FMT] = "(%c %X %H)";
    char **saved = _LocaleTime;
    _LocaleTime = (char **)fmt;
    struct tm t = Make(1995, 1, 5, 10, 7, 3);
    char buf[64];
    EXPECT_NE(strftime(buf, sizeof buf, "%c", &t), 0u);
    // %c opens "<", and its %x opens "[", whose %X gives "(c X 10)": there %c and %X are already
    // being expanded, so each yields its bare letter, while %H is converted. Back in the date
    // format %x is likewise "x", and in the outer one %c is "c".
    EXPECT_STREQ(buf, "<[(c X 10) x] c>");
    // an expansion that yields nothing fails the call
    fmt[LT_DATE_FMT] = "";
    EXPECT_EQ(strftime(buf, sizeof buf, "a%xb", &t), 0u);
    _LocaleTime = saved;
}

TEST(strftime_double_byte_text) {
    unsigned char *r = _PGLOBAL_PTR->dbcs_ranges;
    EXPECT_TRUE(r != nullptr);
    if (!r) return;
    unsigned char saved[6];
    // The ranges are overwritten in place in the process's shared table, so the six bytes are kept
    // here and written back at the end.
    memcpy(saved, r, 6);
    static const unsigned char sjis[] = {0x81, 0x9F, 0xE0, 0xFC, 0, 0};
    memcpy(r, sjis, 6);
    const char *share = getenv("VXRT_SHARE");
    static char dpath[600];
    strcpy(dpath, "DPATH=");
    strcat(dpath, share ? share : "../share/vxrt");
    _putenv(dpath);
    EXPECT_STREQ(setlocale(LC_ALL, "JA"), "JA");
    struct tm t = Make(1995, 1, 5, 10, 7, 3);
    t.tm_wday = 4;
    char buf[64];
    EXPECT_EQ(strftime(buf, sizeof buf, "%x", &t), 14u);
    EXPECT_STREQ(buf, "1995\x94\x4E" "01\x8C\x8E" "05\x93\xFA");
    EXPECT_NE(strftime(buf, sizeof buf, "%c %p", &t), 0u);
    EXPECT_STREQ(buf, "1995\x94\x4E" "01\x8C\x8E" "05\x93\xFA(\x96\xD8) 10:07:03 \x8C\xDF\x91\x4F");
    EXPECT_STREQ(_tzname[0], "JST");
    EXPECT_EQ(_daylight, 0);
    // a second byte that looks like % is copied with its lead byte
    EXPECT_EQ(strftime(buf, sizeof buf, "\x81%\x81%Y", &t), 5u);
    EXPECT_STREQ(buf, "\x81%\x81%Y");
    EXPECT_EQ(strftime(buf, 5, "\x93\xFA\x93\xFA", &t), 4u);
    EXPECT_EQ(strftime(buf, 4, "\x93\xFA\x93\xFA", &t), 0u);
    EXPECT_EQ(strftime(buf, 4, "a\x93\xFA", &t), 3u);
    // a lead byte at the end of the format stands for itself
    EXPECT_EQ(strftime(buf, 4, "a\x93", &t), 2u);
    setlocale(LC_ALL, "C");
    memcpy(r, saved, 6);
}

TEST(tzset_rules) {
    setlocale(LC_ALL, "C");
    SetTz("PST8PDT");
    // Offsets count seconds west of UTC: 8 hours is 28800, and JST-9 gives -32400.
    EXPECT_EQ(_timezone, 28800L);
    EXPECT_EQ(_daylight, 1);
    EXPECT_STREQ(_tzname[0], "PST");
    EXPECT_STREQ(_tzname[1], "PDT");
    EXPECT_EQ(_LocaleTz->start_month, 4L);     // the rule is kept
    SetTz("JST-9");
    EXPECT_EQ(_timezone, -32400L);
    EXPECT_EQ(_daylight, 0);
    EXPECT_STREQ(_tzname[1], "");
    SetTz("AB");
    // "AB" is refused as a whole, so offset and names remain those of JST-9.
    EXPECT_EQ(_timezone, -32400L);
    EXPECT_STREQ(_tzname[0], "JST");
    SetTz("UTC");
    EXPECT_EQ(_timezone, 0L);
    EXPECT_EQ(_daylight, 0);
    SetTz("CET-1CES, 3, -1, 0, 7200, 10, -1, 0, 10800, 3600");
    EXPECT_EQ(_timezone, -3600L);
    EXPECT_EQ(_LocaleTz->start_month, 3L);
    EXPECT_EQ(_LocaleTz->start_week, -1L);
    EXPECT_EQ(_LocaleTz->end_time, 10800L);
    static const char *const bad[] = {
        "EST5EDT,13,1,0,3600,10,-1,0,7200,3600",   // month
        "EST5EDT,4,5,0,3600,10,-1,0,7200,3600",    // week
        "EST5EDT,4,,0,3600,10,-1,0,7200,3600",     // week missing
        "EST5EDT,4,0,0,3600,10,-1,0,7200,3600",    // day of month 0
        "EST5EDT,4,1,7,3600,10,-1,0,7200,3600",    // day after Sunday
        "EST5EDT,4,1,0,,10,-1,0,7200,3600",        // time missing
        "EST5EDT,4,1,0,3600,10,-1,0,7200",         // shift missing
        "EST5EDT,4,1,0,3600,10,-1,0,7200,3600,1",  // trailing field
        "EST5EDT,4,1,0,3600,10,-1,0,7200,3600x",
    };
    // Each string differs in one place from the accepted one after the loop. Its name and offset
    // still take effect (18000), but the rule goes in whole or not at all: month 3 and end 10800
    // are left from the CET-1CES setting, which therefore has to come first. A partly stored rule
    // would show other numbers.
    for (int i = 0; i < 9; ++i) {
        CASE(bad[i], i);
        SetTz(bad[i]);
        EXPECT_EQ(_timezone, 18000L);
        EXPECT_EQ(_LocaleTz->start_month, 3L);
        EXPECT_EQ(_LocaleTz->end_time, 10800L);
    }
    CASE("", -1);
    SetTz("EST5EDT,4,1,0,3600,10,-1,0,7200,3600");
    EXPECT_EQ(_LocaleTz->start_month, 4L);
    EXPECT_EQ(_LocaleTz->start_time, 3600L);
    SetTz("");
    EXPECT_STREQ(_tzname[0], "EST");
    EXPECT_EQ(_timezone, 18000L);
    EXPECT_EQ(_daylight, 1);
}

TEST(strdate_strtime) {
    char d[16], t[16];
    memset(d, '#', sizeof d);
    memset(t, '#', sizeof t);
    EXPECT_TRUE(_strdate(d) == d);
    EXPECT_TRUE(_strtime(t) == t);
    EXPECT_EQ(strlen(d), 8u);
    EXPECT_EQ(strlen(t), 8u);
    // The time of day moves on between calls, so _strtime is checked for its shape; the date is
    // compared with strftime's.
    EXPECT_TRUE(d[2] == '/' && d[5] == '/' && t[2] == ':' && t[5] == ':');
    time_t now = time(nullptr);
    struct tm *l = localtime(&now);
    char want[16];
    strftime(want, sizeof want, "%m/%d/%y", l);
    EXPECT_STREQ(d, want);
}
