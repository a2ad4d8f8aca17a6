/* The time of day in microseconds and setting a file's times. */
#ifndef _SYS_TIME_H_VX
#define _SYS_TIME_H_VX
#include <_vxdefs.h>
#include <sys/types.h>
#include <time.h>

#ifndef _TIMEVAL_DEFINED
#define _TIMEVAL_DEFINED
struct timeval {
    time_t      tv_sec;
    long        tv_usec;   /* suseconds_t */
};
#endif

struct timezone {
    int tz_minuteswest;
    int tz_dsttime;
};

#define timerisset(t) ((t)->tv_sec || (t)->tv_usec)
#define timerclear(t) ((t)->tv_sec = (t)->tv_usec = 0)
#define timercmp(a, b, op) \\
    ((a)->tv_sec == (b)->tv_sec ? (a)->tv_usec op (b)->tv_usec : (a)->tv_sec op (b)->tv_sec)
#define timeradd(a, b, r) \\
    do { (r)->tv_sec = (a)->tv_sec + (b)->tv_sec; (r)->tv_usec = (a)->tv_usec + (b)->tv_usec; \\
         if ((r)->tv_usec >= 1000000) { ++(r)->tv_sec; (r)->tv_usec -= 1000000; } } while (0)
#define timersub(a, b, r) \\
    do { (r)->tv_sec = (a)->tv_sec - (b)->tv_sec; (r)->tv_usec = (a)->tv_usec - (b)->tv_usec; \\
         if ((r)->tv_usec < 0) { --(r)->tv_sec; (r)->tv_usec += 1000000; } } while (0)

_VX_BEGIN
/* UTC; a time-zone record, when given, gets the library's current zone. */
int gettimeofday(struct timeval *tv, void *tz);
/* times[0] access, times[1] modification; null: now. */
int utimes(const char *path, const struct timeval times[2]);
_VX_END
#endif
