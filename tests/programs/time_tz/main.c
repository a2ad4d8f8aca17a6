/* TZ takes effect at tzset; a southern-hemisphere rule spans the new year. */
#include <time.h>

int main(void) {
    time_t jan = 979516800L;  /* 2001-01-15 00:00:00 UTC */
    time_t jul = 995155200L;  /* 2001-07-15 00:00:00 UTC */
    struct tm *l;
    time_t now, back;
    if (timezone != 18000L || daylight != 1) return 1;
    tzset();
    if (timezone != -36000L || daylight != 1) return 2;
    if (tzname[0][0] != 'A' || tzname[1][2] != 'D') return 3;
    l = localtime(&jan);
    if (!l || l->tm_hour != 11 || l->tm_isdst != 2) return 4;
    l = localtime(&jul);
    if (!l || l->tm_hour != 10 || l->tm_isdst != 0) return 5;
    now = time(NULL);
    l = localtime(&now);
    back = mktime(l);
    if (now == -1 || back != now) return 6;
    return 0;
}
