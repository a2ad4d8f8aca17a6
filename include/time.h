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
#ifdef _VX_LEGACY_NAMES
#define CLK_TCK CLOCKS_PER_SEC
#endif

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

#if defined(_VX_C11_VISIBLE) || defined(_VX_POSIX_VISIBLE)
#ifndef _VX_TIMESPEC_DEFINED
#define _VX_TIMESPEC_DEFINED
struct timespec {
    time_t tv_sec;
    long tv_nsec;               /* 0 to 999999999 */
};
#endif
#endif
#ifdef _VX_C11_VISIBLE
#define TIME_UTC 1
#endif

_VX_BEGIN
time_t time(time_t *t);
clock_t clock(void);
double difftime(time_t t1, time_t t0);
time_t mktime(struct tm *tm);
struct tm *gmtime(const time_t *t);
/* The result points to storage a later conversion may overwrite, so copy it to keep it. */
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

/* The same conversions into the caller's storage (buf: 26 bytes). */
#ifdef _VX_POSIX_VISIBLE
struct tm *gmtime_r(const time_t *t, struct tm *result);
struct tm *localtime_r(const time_t *t, struct tm *result);
char *asctime_r(const struct tm *tm, char *buf);
char *ctime_r(const time_t *t, char *buf);
#endif
#ifdef _VX_C11_VISIBLE
/* The calendar time to the millisecond the host gives; TIME_UTC, or 0 for
   any other base. */
int timespec_get(struct timespec *ts, int base);
#endif
_VX_END

_VX_BEGIN
/* The unprefixed names are the same objects (not macros, which would
   rename the timezone member of struct timeb). */
#if defined(_VX_POSIX_VISIBLE) || defined(_VX_LEGACY_NAMES)
void tzset(void);
extern char *tzname[2] __asm__("_tzname");
#endif
#if defined(_VX_XOPEN_VISIBLE) || defined(_VX_LEGACY_NAMES)
extern long timezone __asm__("_timezone");
extern int daylight __asm__("_daylight");
#endif
#ifdef _VX_LEGACY_NAMES
char *strdate(char *buf);
char *strtime(char *buf);
#endif
_VX_END

/* ---- POSIX clocks ----------------------------------------------------- */
#ifdef _VX_POSIX_VISIBLE
#ifndef _VX_CLOCKID_T_DEFINED
#define _VX_CLOCKID_T_DEFINED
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
