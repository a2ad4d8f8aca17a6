/* A date and time report over fixed timestamps (never the clock), in the
   zone named by TZ (set by the test: US Eastern time with daylight saving
   from the first Sunday of April to the last Sunday of October).
   Standard input holds one request a line:
     t SECONDS                      a calendar time: gmtime, localtime,
                                    asctime, ctime, strftime, mktime back
     mk YEAR MON MDAY HOUR MIN SEC ISDST
                                    mktime of local fields (MON from 1;
                                    any field may be out of range)
     diff SECONDS SECONDS           difftime
   Each broken-down time is printed field by field, then formatted. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static void fields(const char *label, const struct tm *tm) {
    printf("  %-6s %04d-%02d-%02d %02d:%02d:%02d wday %d yday %3d isdst %d\n", label,
           tm->tm_year + 1900, tm->tm_mon + 1, tm->tm_mday, tm->tm_hour, tm->tm_min, tm->tm_sec,
           tm->tm_wday, tm->tm_yday, tm->tm_isdst);
}

static void formats(const struct tm *tm) {
    static const char *const fmts[] = {
        "%a %A %b %B", "%d/%m/%Y %H:%M:%S", "%I %p", "day %j week %U/%W wday %w", "%y %Z",
        "[%c]", "[%x]", "[%X]", "100%% %Y",
    };
    char buf[128];
    size_t i, n;
    for (i = 0; i < sizeof fmts / sizeof fmts[0]; ++i) {
        n = strftime(buf, sizeof buf, fmts[i], tm);
        printf("  strftime %-28s %2lu \"%s\"\n", fmts[i], (unsigned long)n, n ? buf : "");
    }
    /* The result and its NUL must fit: a size one short gives 0. */
    n = strftime(buf, 11, "%Y-%m-%d", tm);
    printf("  strftime into 11 bytes: %lu, into 10: %lu\n", (unsigned long)n,
           (unsigned long)strftime(buf, 10, "%Y-%m-%d", tm));
}

static void calendar(long seconds) {
    time_t t = (time_t)seconds, back;
    struct tm utc, loc, copy;
    struct tm *p;
    printf("t %ld\n", seconds);
    p = gmtime(&t);
    if (!p) {
        printf("  gmtime: none\n");
        return;
    }
    utc = *p;
    fields("utc", &utc);
    printf("  asctime %s", asctime(&utc));
    p = localtime(&t);
    if (!p) {
        printf("  localtime: none\n");
        return;
    }
    loc = *p;
    fields("local", &loc);
    printf("  ctime   %s", ctime(&t));
    formats(&loc);
    copy = loc;
    back = mktime(&copy);
    printf("  mktime back %ld (%s)\n", (long)back, back == t ? "same" : "DIFFERENT");
}

static void make(int year, int mon, int mday, int hour, int min, int sec, int isdst) {
    struct tm tm;
    time_t t;
    memset(&tm, 0, sizeof tm);
    tm.tm_year = year - 1900;
    tm.tm_mon = mon - 1;
    tm.tm_mday = mday;
    tm.tm_hour = hour;
    tm.tm_min = min;
    tm.tm_sec = sec;
    tm.tm_isdst = isdst;
    printf("mk %d %d %d %02d:%02d:%02d isdst %d\n", year, mon, mday, hour, min, sec, isdst);
    t = mktime(&tm);
    printf("  mktime %ld\n", (long)t);
    if (t != (time_t)-1) {
        fields("norm", &tm);
        printf("  asctime %s", asctime(&tm));
    }
}

int main(void) {
    char line[128];
    tzset();
    printf("zone: %s/%s, %ld seconds west, daylight %s\n", tzname[0], tzname[1], (long)timezone,
           daylight ? "yes" : "no");
    while (fgets(line, sizeof line, stdin)) {
        long a, b;
        int y, mo, d, h, mi, s, dst;
        if (sscanf(line, "t %ld", &a) == 1) {
            calendar(a);
        } else if (sscanf(line, "mk %d %d %d %d %d %d %d", &y, &mo, &d, &h, &mi, &s, &dst) == 7) {
            make(y, mo, d, h, mi, s, dst);
        } else if (sscanf(line, "diff %ld %ld", &a, &b) == 2) {
            printf("difftime %ld %ld = %.1f\n", a, b, difftime((time_t)a, (time_t)b));
        }
    }
    return 0;
}
