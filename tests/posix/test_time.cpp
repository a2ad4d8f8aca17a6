// Clocks, sleeping, processor times, resource limits and system values.
#include "tests/harness/harness.h"
#include "host/linux/sys.h"
#include <errno.h>
#include <time.h>
#include <unistd.h>
#include <sys/time.h>
#include <sys/times.h>
#include <sys/resource.h>

namespace {

// Checks the time and system calls against the kernel's own answers, fetched through lx, or
// against bounds on elapsed and processor time, and checks that bad arguments are refused. Ns
// makes one nanosecond count of a timespec so that times can be compared and subtracted; it widens
// the seconds first, as a 32-bit product would overflow after 2 seconds. The limits test changes
// the process's own limit and has to put it back.
long long Ns(const timespec &t) { return (long long)t.tv_sec * 1000000000ll + t.tv_nsec; }

TEST(clocks_agree_with_the_kernel) {
    struct { clockid_t id; long kernel; } rows[] = { { CLOCK_REALTIME, 0 }, { CLOCK_MONOTONIC, 1 } };
    for (auto &r : rows) {
        CASE("clock", r.id);
        timespec a, b;
        lx::timespec32 k;
        EXPECT_EQ(clock_gettime(r.id, &a), 0);
        // The kernel's reading is taken between two library readings, so it must lie between them
        // if both use the same clock.
        lx::sys2(lx::NR_clock_gettime, r.kernel, (long)&k);
        EXPECT_EQ(clock_gettime(r.id, &b), 0);
        long long kn = (long long)k.tv_sec * 1000000000ll + k.tv_nsec;
        EXPECT_TRUE(Ns(a) <= kn && kn <= Ns(b));
        EXPECT_TRUE(a.tv_nsec >= 0 && a.tv_nsec < 1000000000);
        timespec res;
        EXPECT_EQ(clock_getres(r.id, &res), 0);
        EXPECT_TRUE(Ns(res) > 0 && Ns(res) <= 10000000);
    }
    CASE(nullptr, -1);
    timeval tv;
    EXPECT_EQ(gettimeofday(&tv, nullptr), 0);
    EXPECT_TRUE(tv.tv_usec >= 0 && tv.tv_usec < 1000000);
    long diff = tv.tv_sec - time(nullptr);
    // The two clocks are read one after the other and may fall on either side of a full second.
    EXPECT_TRUE(diff >= -1 && diff <= 1);
    // bad clocks and arguments
    timespec t;
    struct { int got; int want; } bad[] = {
        { clock_gettime(99, &t), EINVAL }, { clock_gettime(CLOCK_REALTIME, nullptr), EINVAL },
        { clock_getres(-1, &t), EINVAL },
    };
    for (auto &b : bad) EXPECT_EQ(b.got, -1);
    errno = 0;
    clock_gettime(99, &t);
    EXPECT_EQ(errno, EINVAL);
}

TEST(sleeps_wait_as_long_as_asked) {
    timespec a, b;
    clock_gettime(CLOCK_MONOTONIC, &a);
    timespec req = { 0, 30000000 }, rem = { 5, 5 };
    EXPECT_EQ(nanosleep(&req, &rem), 0);
    EXPECT_EQ(usleep(20000), 0);
    clock_gettime(CLOCK_MONOTONIC, &b);
    // 30 ms and 20 ms make 50000000 ns. Only the lower bound is checked, as the system may wake a
    // sleeper late.
    EXPECT_TRUE(Ns(b) - Ns(a) >= 50000000ll);
    EXPECT_EQ(sleep(0), 0u);
    // Nanoseconds must lie between 0 and 999999999, so the first request is one too high.
    timespec bad[] = { { 0, 1000000000 }, { -1, 0 }, { 0, -1 } };
    for (unsigned i = 0; i < 3; ++i) {
        CASE("bad request", (long)i);
        errno = 0;
        EXPECT_EQ(nanosleep(&bad[i], nullptr), -1);
        EXPECT_EQ(errno, EINVAL);
    }
    CASE(nullptr, -1);
    errno = 0;
    EXPECT_EQ(nanosleep(nullptr, nullptr), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST(processor_times_grow_with_work) {
    tms t0, t1;
    clock_t c0 = times(&t0);
    // volatile keeps the compiler from removing the additions, which exist only to use processor
    // time.
    volatile unsigned long x = 0;
    timespec a, b;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &a);
    // The loop is bounded by processor time, not by the clock on the wall, so a busy machine makes
    // it longer but not weaker.
    do {
        for (int i = 0; i < 1000000; ++i) x += (unsigned long)i * 7;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &b);
    } while (Ns(b) - Ns(a) < 60000000ll);
    clock_t c1 = times(&t1);
    EXPECT_TRUE(c1 >= c0 && c0 != (clock_t)-1);
    // At 100 ticks a second, 60 ms is about 6 ticks; asking for 3 allows for rounding in the
    // counters.
    EXPECT_TRUE(t1.tms_utime + t1.tms_stime >= t0.tms_utime + t0.tms_stime + 3);
    rusage ru;
    EXPECT_EQ(getrusage(RUSAGE_SELF, &ru), 0);
    EXPECT_TRUE(ru.ru_utime.tv_sec * 1000000L + ru.ru_utime.tv_usec >= 50000L);
    EXPECT_EQ(getrusage(RUSAGE_CHILDREN, &ru), 0);
    errno = 0;
    EXPECT_EQ(getrusage(5, &ru), -1);
    EXPECT_EQ(errno, EINVAL);
}

TEST(resource_limits_round_trip) {
    rlimit l;
    EXPECT_EQ(getrlimit(RLIMIT_NOFILE, &l), 0);
    lx::rlimit32 k;
    lx::sys2(lx::NR_ugetrlimit, 7, (long)&k);
    EXPECT_EQ(l.rlim_cur, k.cur);
    EXPECT_EQ(sysconf(_SC_OPEN_MAX), (long)l.rlim_cur);
    // Only the soft limit is lowered. A process without privileges could not raise a lowered hard
    // limit again, and the restore below would fail.
    rlimit lower = { l.rlim_cur - 1, l.rlim_max };
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &lower), 0);
    rlimit now;
    getrlimit(RLIMIT_NOFILE, &now);
    EXPECT_EQ(now.rlim_cur, l.rlim_cur - 1);
    EXPECT_EQ(setrlimit(RLIMIT_NOFILE, &l), 0);
    // A soft limit of 10 above a hard limit of 5 is invalid.
    rlimit inverted = { 10, 5 };
    struct { int got; } bad[] = { { getrlimit(-1, &l) }, { getrlimit(RLIMIT_CPU, nullptr) },
                                  { setrlimit(RLIMIT_NOFILE, &inverted) }, { setrlimit(99, &l) } };
    for (auto &b : bad) EXPECT_EQ(b.got, -1);
}

TEST(system_values) {
    EXPECT_EQ(sysconf(_SC_PAGESIZE), 4096L);
    EXPECT_EQ(sysconf(_SC_CLK_TCK), 100L);
    EXPECT_TRUE(sysconf(_SC_NPROCESSORS_ONLN) >= 1);
    EXPECT_TRUE(sysconf(_SC_ARG_MAX) >= 131072);
    errno = 0;
    EXPECT_EQ(sysconf(12345), -1L);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ((long)getuid(), lx::sys0(lx::NR_getuid32));
    EXPECT_EQ((long)geteuid(), lx::sys0(lx::NR_geteuid32));
    EXPECT_EQ((long)getppid(), lx::getppid());
    char name[256];
    EXPECT_EQ(gethostname(name, sizeof name), 0);
    EXPECT_TRUE(name[0] != 0);
    char tiny[1];
    errno = 0;
    // One byte has room for the NUL alone, so no name that isn't empty can fit.
    EXPECT_EQ(gethostname(tiny, sizeof tiny), -1);
    EXPECT_EQ(errno, ENAMETOOLONG);
    EXPECT_EQ(gethostname(nullptr, 10), -1);
}

} // namespace
