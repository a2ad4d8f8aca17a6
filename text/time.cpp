// Calendar time, local time with daylight saving, asctime and ctime, the
// processor clock, and the host clock's local-time rule.
#include <time.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <sys/timeb.h>
#include "host/host.h"
#include "startup/startup.h"
#include "text/locale.h"
#include "text/timeconv.h"
#include "startup/legacy_alias.h"

// struct tm: nine 32-bit fields in ISO C order; time_t is signed 32-bit.
static_assert(sizeof(struct tm) == 36, "struct tm size");
static_assert(__builtin_offsetof(struct tm, tm_sec) == 0 && __builtin_offsetof(struct tm, tm_isdst) == 32,
              "struct tm fields");
static_assert(sizeof(time_t) == 4 && (time_t)-1 < 0, "time_t");

extern "C" {
long _timezone = 18000;
int _daylight = 1;
}

namespace {

// Day numbers count from 1904-01-01 (day 0, a Friday); 1970-01-01 is day 24107.
enum { kDay1970 = 24107, kDaySecs = 86400 };

const int kMonthStart[2][13] = {
    {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365},
    {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366},
};

// The day number of 1 January of year index y (years since 1904), minus one.
long Base(long y) { return 365 * y + (y - 1) / 4; }

// Day of year (0-based) on which a rule edge falls, for the year with base B
// and month table M.  week 0: day is a day of the month; n > 0: days after the
// n-th Sunday; n < 0: days after the n-th last Sunday.
long RuleDay(long month, long week, long day, long B, const int *M) {
    if (week == 0) return M[month - 1] + day - 1;
    if (week > 0) {
        long w = (B + M[month - 1] + 6) % 7;                // weekday of the 1st
        long first_sunday = M[month - 1] + (7 - w) % 7;
        return first_sunday + 7 * (week - 1) + day;
    }
    long v = (B + M[month] + 5) % 7;                        // weekday of the last day
    long last_sunday = M[month] - 1 - v;
    return last_sunday - 7 * (-week - 1) + day;
}

// Daylight status of standard-time second T of day d: 2 daylight time, 1 the
// first shift after the change to daylight time, 3 the repeated interval at
// its end (when allowed), 0 standard time.
int Status(long d, long T, long S, long E, const _TzRecord &z, bool allow_repeat) {
    bool between = S <= E ? (S < d && d < E) : (d > S || d < E);
    if (between) return 2;
    if (d == S && T >= z.start_time + z.shift) return 2;
    if (d == E && T < z.end_time - z.shift) return 2;
    if (d == S && z.start_time <= T && T < z.start_time + z.shift) return 1;
    if (d == E && z.end_time - z.shift <= T && T < z.end_time) return allow_repeat ? 3 : 0;
    return 0;
}

struct Split {
    long N, y, yday, sec;
    const int *M;
};

void SplitSeconds(long long s, Split *p) {
    p->N = (long)(s / kDaySecs) + kDay1970;
    p->y = 4 * p->N / 1461;
    p->yday = p->N - Base(p->y) - 1;
    p->sec = (long)(s % kDaySecs);
    p->M = kMonthStart[p->y % 4 == 0];
}

// The local time of the rule's month fields is unusable when they are out of
// range (a rule kept from an earlier record): no daylight saving then.
bool RuleUsable(const _TzRecord &z) {
    return z.start_month >= 1 && z.start_month <= 12 && z.end_month >= 1 && z.end_month <= 12;
}

struct tm *g_tm;         // shared by gmtime and localtime
char *g_asc;             // shared by asctime and ctime

// Converts local broken-down time to calendar time; tm is normalised.  The
// caller's tm_isdst decides only the repeated hour: 0 standard time, anything
// else daylight time (4 is the host clock's marker).
long long MakeTime(struct tm *tm) {
    long long mon = tm->tm_mon, year = tm->tm_year;
    if (mon < 0) {
        long long m = -mon;
        year -= m / 12 + (m % 12 != 0);
        mon = m % 12 ? 12 - m % 12 : 0;
    } else if (mon > 11) {
        year += mon / 12;
        mon %= 12;
    }
    if (year + 1900 < 1970 || year + 1900 > 2037) return -1;
    long z = _ZoneOffset();
    long long days = kMonthStart[year % 4 == 0][mon] + (year - 70) * 365 + (year - 69) / 4;
    long long result = ((long long)tm->tm_mday - 1 + days) * kDaySecs + (long long)tm->tm_hour * 3600 +
                       (long long)tm->tm_min * 60 + tm->tm_sec + z;
    if (result < 0 || result > 0x7FFFFFFF) return -1;
    int given = tm->tm_isdst;
    if (!_TimeToTm((long)result, z, true, false, tm)) return -1;
    switch (tm->tm_isdst) {
    case -1: case 0: case 1: break;
    case 2: result -= _LocaleTz->shift; break;
    case 3:
        if (given == 0) {
            tm->tm_isdst = 0;
        } else {
            result -= _LocaleTz->shift;
            tm->tm_isdst = 2;
        }
        break;
    default: return -1;
    }
    // The daylight shift moved the value: check the range it ends in.
    return result >= 0 && result <= 0x7FFFFFFF ? result : -1;
}

// The host's local date and time as calendar time; the host's offset tells
// the two passes of the repeated hour apart.
long HostNow(int *isdst, unsigned *millis) {
    HostDateTime dt;
    if (HostGetDateTime(&dt)) return -1;
    struct tm tm;
    tm.tm_sec = dt.seconds;
    tm.tm_min = dt.minutes;
    tm.tm_hour = dt.hours;
    tm.tm_mday = dt.day;
    tm.tm_mon = dt.month - 1;
    tm.tm_year = dt.year - 1900;
    tm.tm_wday = tm.tm_yday = 0;
    tm.tm_isdst = (dt.timezone != -1 && dt.timezone * 60L == _ZoneOffset()) ? 0 : 4;
    long long t = MakeTime(&tm);
    if (isdst) *isdst = tm.tm_isdst;
    if (millis) *millis = dt.hundredths * 10u;
    return (long)t;
}

} // namespace

long _ZoneOffset() {
    _LocaleInit();
    long m = _LocaleTz->offset;
    return (m >= -1440 && m <= 1440) ? m * 60 : _PGLOBAL_PTR->tz_fallback;
}

bool _TimeToTm(long t, long z, bool dst, bool loc, struct tm *out) {
    if (!out || t == -1) return false;
    long long s = (long long)t - z;
    if (s < 0) return false;
    Split p;
    SplitSeconds(s, &p);
    int isdst = 0;
    if (dst) {
        _LocaleInit();
        const _TzRecord &r = *_LocaleTz;
        if (!r.dst_name[0]) {
            isdst = -1;
        } else if (RuleUsable(r)) {
            long B = Base(p.y);
            long S = RuleDay(r.start_month, r.start_week, r.start_day, B, p.M);
            long E = RuleDay(r.end_month, r.end_week, r.end_day, B, p.M);
            isdst = Status(p.yday, p.sec, S, E, r, !loc);
            if (isdst > 0 && (loc || isdst == 1)) {
                s += r.shift;
                if (s < 0) return false;
                SplitSeconds(s, &p);
            }
        }
    }
    out->tm_year = (int)(p.y + 4);
    out->tm_yday = (int)p.yday;
    int m = 11;
    while (p.M[m] > p.yday) --m;
    out->tm_mon = m;
    out->tm_mday = (int)(p.yday - p.M[m] + 1);
    out->tm_wday = (int)((p.N + 5) % 7);
    out->tm_hour = (int)(p.sec / 3600);
    out->tm_min = (int)(p.sec / 60 % 60);
    out->tm_sec = (int)(p.sec % 60);
    out->tm_isdst = isdst;
    return true;
}

long _LocalTimeRule(long utc) {
    struct tm tm;
    long z = _ZoneOffset();
    if (!_TimeToTm(utc, z, true, true, &tm)) return utc - z;
    return utc - z + (tm.tm_isdst > 0 ? _LocaleTz->shift : 0);
}

long _LocalToTime(struct tm *tm) { return tm ? (long)MakeTime(tm) : -1; }

bool _TimeToLocal(long t, struct tm *out) { return _TimeToTm(t, _ZoneOffset(), true, true, out); }

char *_TimeDigits(char *p, long v, int min_digits) {
    unsigned long u = v < 0 ? 0ul - (unsigned long)v : (unsigned long)v;
    char tmp[12];
    int n = 0;
    do tmp[n++] = (char)('0' + u % 10); while (u /= 10);
    if (v < 0) *p++ = '-';
    for (int i = n; i < min_digits; ++i) *p++ = '0';
    while (n) *p++ = tmp[--n];
    return p;
}

extern "C" {

// The conversion from the host's local time is the same for every call in
// one second under one zone rule: it is done once per second of the host's
// cheap seconds counter.  (A second that ticks during the conversion is not
// kept.)
time_t time(time_t *t) {
    static long key_second = -1, value;
    static unsigned long key_generation;
    const long now = HostGetUtcSeconds();
    long r;
    if (now == key_second && key_generation == _TzGeneration) {
        r = value;
    } else {
        r = HostNow(nullptr, nullptr);
        if (HostGetUtcSeconds() == now) {
            key_second = now;
            key_generation = _TzGeneration;
            value = r;
        }
    }
    if (t) *t = r;
    return r;
}

void _ftime(struct _timeb *tb) {
    int isdst = 0;
    unsigned ms = 0;
    tb->time = HostNow(&isdst, &ms);
    tb->millitm = (unsigned short)ms;
    tb->timezone = (short)(_timezone / 60);
    tb->dstflag = (short)isdst;
}

clock_t clock(void) {
    unsigned long ms = 0;
    HostQuerySysInfo(HOST_QSV_MS_COUNT, HOST_QSV_MS_COUNT, &ms, sizeof ms);
    return (clock_t)(ms - _PGLOBAL_PTR->start_msecs);
}

double difftime(time_t t1, time_t t0) {
    return (double)(long)((unsigned long)t1 - (unsigned long)t0);
}

time_t mktime(struct tm *tm) {
    if (!tm) return -1;
    return (time_t)MakeTime(tm);
}

struct tm *gmtime(const time_t *t) {
    if (!t) return nullptr;
    if (!g_tm && !(g_tm = (struct tm *)malloc(sizeof(struct tm)))) return nullptr;
    return _TimeToTm(*t, 0, false, false, g_tm) ? g_tm : nullptr;
}

struct tm *localtime(const time_t *t) {
    if (!t) return nullptr;
    if (!g_tm && !(g_tm = (struct tm *)malloc(sizeof(struct tm)))) return nullptr;
    return _TimeToTm(*t, _ZoneOffset(), true, true, g_tm) ? g_tm : nullptr;
}

// "Www Mmm dd hh:mm:ss yyyy\n": fixed English names, the day of the month
// with a space for a leading zero.  Fields outside their range cannot reach
// past the name table or the 26 bytes: names become "???", numbers keep
// their last digits.
char *asctime(const struct tm *tm) {
    if (!tm) return nullptr;
    if (!g_asc && !(g_asc = (char *)malloc(26))) return nullptr;
    return asctime_r(tm, g_asc);
}

char *asctime_r(const struct tm *tm, char *buf) {
    static const char kNames[] = "Sun Mon Tue Wed Thu Fri Sat Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec ";
    if (!tm || !buf) return nullptr;
    char *p = buf;
    auto name = [&](int i, int n) {
        const char *s = (i >= 0 && i < n) ? kNames + 4 * i : "??? ";
        memcpy(p, s, 4);
        p += 4;
    };
    auto digit = [](long v, unsigned long div) {
        unsigned long a = v < 0 ? 0ul - (unsigned long)v : (unsigned long)v;
        return (char)('0' + a / div % 10);
    };
    auto two = [&](long v, char sep) {
        *p++ = digit(v, 10);
        *p++ = digit(v, 1);
        *p++ = sep;
    };
    name(tm->tm_wday, 7);
    if (tm->tm_mon >= 0 && tm->tm_mon < 12) name(7 + tm->tm_mon, 19);
    else name(-1, 0);
    two(tm->tm_mday, ' ');
    if (buf[8] == '0') buf[8] = ' ';
    two(tm->tm_hour, ':');
    two(tm->tm_min, ':');
    two(tm->tm_sec, ' ');
    long y = tm->tm_year + 1900L;
    *p++ = digit(y, 1000);
    *p++ = digit(y, 100);
    *p++ = digit(y, 10);
    *p++ = digit(y, 1);
    *p++ = '\n';
    *p = 0;
    return buf;
}

char *ctime(const time_t *t) { return asctime(localtime(t)); }

// The conversions into the caller's storage.  A time they cannot convert
// (-1, or before the epoch once the zone is applied) gives null and
// EOVERFLOW; a null argument null and EINVAL.
struct tm *gmtime_r(const time_t *t, struct tm *result) {
    if (!t || !result) { errno = EINVAL; return nullptr; }
    if (_TimeToTm(*t, 0, false, false, result)) return result;
    errno = EOVERFLOW;
    return nullptr;
}

struct tm *localtime_r(const time_t *t, struct tm *result) {
    if (!t || !result) { errno = EINVAL; return nullptr; }
    if (_TimeToTm(*t, _ZoneOffset(), true, true, result)) return result;
    errno = EOVERFLOW;
    return nullptr;
}

char *ctime_r(const time_t *t, char *buf) {
    struct tm tm;
    return localtime_r(t, &tm) ? asctime_r(&tm, buf) : nullptr;
}

// The calendar time time() gives, with the host clock's hundredths.
int timespec_get(struct timespec *ts, int base) {
    if (!ts || base != TIME_UTC) return 0;
    unsigned ms = 0;
    long t = HostNow(nullptr, &ms);
    if (t == -1) return 0;
    ts->tv_sec = t;
    ts->tv_nsec = (long)ms * 1000000L;
    return base;
}

// mm/dd/yy and hh:mm:ss of the current local time, 8 characters and a NUL.
char *_strdate(char *buf) {
    time_t t = time(nullptr);
    struct tm *tm = localtime(&t);
    int v[3] = {0, 0, 0};
    if (tm) {
        v[0] = tm->tm_mon + 1;
        v[1] = tm->tm_mday;
        v[2] = tm->tm_year % 100;
    }
    char *p = buf;
    for (int i = 0; i < 3; ++i) {
        if (i) *p++ = '/';
        p = _TimeDigits(p, v[i], 2);
    }
    *p = 0;
    return buf;
}

char *_strtime(char *buf) {
    time_t t = time(nullptr);
    struct tm *tm = localtime(&t);
    int v[3] = {0, 0, 0};
    if (tm) {
        v[0] = tm->tm_hour;
        v[1] = tm->tm_min;
        v[2] = tm->tm_sec;
    }
    char *p = buf;
    for (int i = 0; i < 3; ++i) {
        if (i) *p++ = ':';
        p = _TimeDigits(p, v[i], 2);
    }
    *p = 0;
    return buf;
}

} // extern "C"

VX_LEGACY_ALIAS(strdate, _strdate);
VX_LEGACY_ALIAS(strtime, _strtime);
VX_LEGACY_ALIAS(ftime, _ftime);
