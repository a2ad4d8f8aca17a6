// Clocks, sleeping, processor times and resource limits.
#include "posix/posix.h"
#include <time.h>
#include <sys/time.h>
#include <sys/times.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The host's clock for a clock id, or -1.
long HostClock(clockid_t c) {
    return c == CLOCK_REALTIME ? 0 : c == CLOCK_MONOTONIC ? 1 : c == CLOCK_PROCESS_CPUTIME_ID ? 2 : -1;
}

// sysconf returns its own literal 100 for _SC_CLK_TCK, so the two must be changed together.
const long kTicksPerSecond = 100;   // sysconf(_SC_CLK_TCK)

// One tick is 10000 microseconds and the rest is cut off: 25000 gives 2.
clock_t Ticks(unsigned long long usec) { return (clock_t)(usec / (1000000ull / kTicksPerSecond)); }

} // namespace

VX_POSIX int clock_gettime(clockid_t c, struct timespec *ts) {
    long hc = HostClock(c);
    if (hc < 0 || !ts) { errno = EINVAL; return -1; }
    long s, ns;
    APIRET rc = HostQueryClock((unsigned long)hc, &s, &ns);
    if (rc) return _PosixFail(rc);
    ts->tv_sec = s;
    ts->tv_nsec = ns;
    return 0;
}

// res may be null, which still checks the clock id and queries the host.
VX_POSIX int clock_getres(clockid_t c, struct timespec *res) {
    long hc = HostClock(c);
    if (hc < 0) { errno = EINVAL; return -1; }
    long s, ns;
    APIRET rc = HostQueryClockResolution((unsigned long)hc, &s, &ns);
    if (rc) return _PosixFail(rc);
    if (res) { res->tv_sec = s; res->tv_nsec = ns; }
    return 0;
}

VX_POSIX int gettimeofday(struct timeval *tv, void *tz) {
    if (tv) {
        long s, ns;
        APIRET rc = HostQueryClock(0, &s, &ns);
        if (rc) return _PosixFail(rc);
        tv->tv_sec = s;
        // Nanoseconds are cut, not rounded, to microseconds: 1999 gives 1.
        tv->tv_usec = ns / 1000;
    }
    if (tz) {
        int *z = (int *)tz;   // struct timezone: minutes west, daylight flag
        // _timezone counts seconds west of UTC, so 18000 becomes 300 minutes.
        z[0] = (int)(_timezone / 60);
        z[1] = _daylight;
    }
    return 0;
}

VX_POSIX int nanosleep(const struct timespec *req, struct timespec *rem) {
    if (!req) { errno = EINVAL; return -1; }
    long left[2] = { 0, 0 };
    APIRET rc = HostSleep(req->tv_sec, req->tv_nsec, left);
    // rem is written only when the sleep was interrupted; after a full sleep or another error it
    // keeps its old contents.
    if (rc == HOSTERR_INTERRUPT && rem) { rem->tv_sec = left[0]; rem->tv_nsec = left[1]; }
    return _PosixResult(rc);
}

VX_POSIX unsigned int sleep(unsigned int seconds) {
    long left[2] = { 0, 0 };
    // The host takes a signed count, so larger requests are capped at the greatest 32-bit signed
    // value.
    long s = seconds > 0x7FFFFFFFu ? 0x7FFFFFFF : (long)seconds;
    // A started second counts as a whole one: 2 seconds and 1 nanosecond left return 3, so a
    // remainder below one second is not reported as 0.
    if (HostSleep(s, 0, left) == HOSTERR_INTERRUPT) return (unsigned)left[0] + (left[1] > 0);
    return 0;
}

VX_POSIX int usleep(useconds_t us) {
    // 2500000 microseconds are passed as 2 seconds and 500000000 nanoseconds.
    return _PosixResult(HostSleep((long)(us / 1000000u), (long)(us % 1000000u) * 1000, nullptr));
}

VX_POSIX clock_t times(struct tms *buf) {
    unsigned long long t[4];
    APIRET rc = HostQueryProcessTimes(t);
    if (rc) return (clock_t)_PosixFail(rc);
    if (buf) {
        buf->tms_utime = Ticks(t[0]);
        buf->tms_stime = Ticks(t[1]);
        buf->tms_cutime = Ticks(t[2]);
        buf->tms_cstime = Ticks(t[3]);
    }
    long s, ns;
    rc = HostQueryClock(1, &s, &ns);
    if (rc) return (clock_t)_PosixFail(rc);
    // The result is the monotonic clock in ticks, so only the difference between two calls has
    // meaning: 12 s and 345000000 ns give 1200 + 34 = 1234.
    return (clock_t)(s * kTicksPerSecond + ns / (1000000000l / kTicksPerSecond));
}

VX_POSIX int getrusage(int who, struct rusage *ru) {
    if ((who != RUSAGE_SELF && who != RUSAGE_CHILDREN) || !ru) { errno = EINVAL; return -1; }
    unsigned long long t[4];
    APIRET rc = HostQueryProcessTimes(t);
    if (rc) return _PosixFail(rc);
    unsigned char *p = (unsigned char *)ru;
    // Only the two times are known here; clearing the whole structure first makes all other fields
    // read as zero.
    for (unsigned i = 0; i < sizeof *ru; ++i) p[i] = 0;
    // t holds user and system time of the process, then the same pair for its children, so k
    // selects the pair's start.
    int k = who == RUSAGE_SELF ? 0 : 2;
    ru->ru_utime.tv_sec = (time_t)(t[k] / 1000000u);
    ru->ru_utime.tv_usec = (suseconds_t)(t[k] % 1000000u);
    ru->ru_stime.tv_sec = (time_t)(t[k + 1] / 1000000u);
    ru->ru_stime.tv_usec = (suseconds_t)(t[k + 1] % 1000000u);
    return 0;
}

VX_POSIX int getrlimit(int resource, struct rlimit *l) {
    if (resource < 0 || resource >= RLIM_NLIMITS || !l) { errno = EINVAL; return -1; }
    unsigned long cur, max;
    APIRET rc = HostQueryLimit((unsigned long)resource, &cur, &max);
    if (rc) return _PosixFail(rc);
    l->rlim_cur = cur;
    l->rlim_max = max;
    return 0;
}

VX_POSIX int setrlimit(int resource, const struct rlimit *l) {
    // A soft limit above the hard one is refused here, before the host is asked.
    if (resource < 0 || resource >= RLIM_NLIMITS || !l || l->rlim_cur > l->rlim_max) {
        errno = EINVAL;
        return -1;
    }
    APIRET rc = HostSetLimit((unsigned long)resource, l->rlim_cur, l->rlim_max);
    // Callers expect EPERM when raising a hard limit is refused, so this error bypasses the
    // general mapping.
    if (rc == HOSTERR_ACCESS_DENIED) { errno = EPERM; return -1; }
    return _PosixResult(rc);
}
