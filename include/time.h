#ifndef _TIME_H_VX
#define _TIME_H_VX
#include <_vxdefs.h>

#ifndef _TIME_T_DEFINED
#define _TIME_T_DEFINED
typedef long time_t;            /* seconds since 1970-01-01 00:00:00 UTC */
#endif
#ifndef _CLOCK_T_DEFINED
#define _CLOCK_T_DEFINED
typedef long clock_t;
#endif
#define CLOCKS_PER_SEC 1000
#define CLK_TCK CLOCKS_PER_SEC

struct tm {
    int tm_sec;
    int tm_min;
    int tm_hour;
    int tm_mday;
    int tm_mon;                 /* 0-11 */
    int tm_year;                /* years since 1900 */
    int tm_wday;                /* 0 = Sunday */
    int tm_yday;                /* 0-365 */
    int tm_isdst;
};

_VX_BEGIN
time_t time(time_t *t);
clock_t clock(void);
double difftime(time_t t1, time_t t0);
time_t mktime(struct tm *tm);
struct tm *gmtime(const time_t *t);
struct tm *localtime(const time_t *t);
char *asctime(const struct tm *tm);
char *ctime(const time_t *t);
size_t strftime(char *s, size_t max, const char *format, const struct tm *tm);

char *_strdate(char *buf);
char *_strtime(char *buf);
void _tzset(void);
extern long _timezone;          /* seconds west of UTC */
extern int _daylight;           /* nonzero when the zone has a daylight name */
extern char *_tzname[2];        /* standard and daylight names */
_VX_END

#ifdef _VX_LEGACY_NAMES
void tzset(void);
#define timezone _timezone
#define daylight _daylight
#define tzname _tzname
char *strdate(char *buf);
char *strtime(char *buf);
#endif

/* ---- POSIX clocks ----------------------------------------------------- */
#ifdef _VX_POSIX_VISIBLE
#ifndef _TIMESPEC_DEFINED
#define _TIMESPEC_DEFINED
struct timespec {
    time_t tv_sec;
    long   tv_nsec;
};
#endif
#ifndef _POSIX_IDS_DEFINED
typedef int clockid_t;
#endif
#define CLOCK_REALTIME           0
#define CLOCK_MONOTONIC          1
#define CLOCK_PROCESS_CPUTIME_ID 2
_VX_BEGIN
int clock_gettime(clockid_t clock, struct timespec *ts);
int clock_getres(clockid_t clock, struct timespec *res);
/* errno EINTR when a signal ends the wait early (the rest in remaining). */
int nanosleep(const struct timespec *request, struct timespec *remaining);
_VX_END
#endif
/* ---- end of POSIX clocks ---------------------------------------------- */
#endif
