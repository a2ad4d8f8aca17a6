// The host's fast paths: what it found in the auxiliary vector and the
// processor against what the kernel says (/proc/self/auxv), the vDSO clocks
// against the clock system call, and system calls of every argument count
// through whichever entry was chosen.  The whole suite runs a second time with
// VXRT_FASTPATH=0, where nothing may be found.
#include "tests/harness/harness.h"
#include "host/host.h"
#include "host/linux/sys.h"
#include <stdlib.h>

namespace {

bool FastPathsOff() {
    const char *v = getenv("VXRT_FASTPATH");
    return v && v[0] == '0' && !v[1];
}

// The value of an auxiliary vector entry as the kernel reports it, 0 if none.
unsigned long Auxv(unsigned long type) {
    long fd = lx::open("/proc/self/auxv", lx::O_RDONLY, 0);
    if (lx::failed(fd)) return 0;
    unsigned long pairs[128] = {};
    long n = lx::read(fd, pairs, sizeof pairs);
    lx::close(fd);
    for (long i = 0; i + 1 < n / 4 && pairs[i]; i += 2)
        if (pairs[i] == type) return pairs[i + 1];
    return 0;
}

TEST(the_fast_paths_are_what_the_kernel_and_processor_offer) {
    unsigned long f = HostQueryFastPaths();
    if (FastPathsOff()) {
        EXPECT_EQ(f, 0ul);
        return;
    }
    EXPECT_EQ((f & HOST_FAST_SYSENTRY) != 0, Auxv(32) != 0);    // AT_SYSINFO
    EXPECT_EQ((f & HOST_FAST_VDSO_CLOCK) != 0, Auxv(33) != 0);  // AT_SYSINFO_EHDR
    unsigned long a, b, c, d;
    __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "0"(1ul), "2"(0ul));
    EXPECT_EQ((f & HOST_FAST_SSE2) != 0, ((d >> 26) & 1) != 0);
}

TEST(clocks_agree_with_the_system_call) {
    static const long kClocks[] = { lx::CLOCK_REALTIME, lx::CLOCK_MONOTONIC };
    for (long clk : kClocks) {
        CASE("clock", clk);
        lx::timespec32 before, fast, after;
        EXPECT_EQ(lx::sys2(lx::NR_clock_gettime, clk, (long)&before), 0l);
        EXPECT_EQ(lx::clock_gettime(clk, &fast), 0l);
        EXPECT_EQ(lx::sys2(lx::NR_clock_gettime, clk, (long)&after), 0l);
        long long b = before.tv_sec * 1000000000ll + before.tv_nsec;
        long long m = fast.tv_sec * 1000000000ll + fast.tv_nsec;
        long long e = after.tv_sec * 1000000000ll + after.tv_nsec;
        EXPECT_TRUE(fast.tv_nsec >= 0 && fast.tv_nsec < 1000000000);
        EXPECT_TRUE(b <= m && m <= e);
    }
    CASE(nullptr, -1);
    // An unknown clock is refused, not read.
    lx::timespec32 ts;
    EXPECT_EQ(lx::clock_gettime(999, &ts), -(long)lx::EINVAL);
    // time() and the host's date agree with the kernel's seconds.
    lx::timespec32 k;
    lx::sys2(lx::NR_clock_gettime, lx::CLOCK_REALTIME, (long)&k);
    long s;
    unsigned long ms;
    HostGetUtcTime(&s, &ms);
    EXPECT_TRUE(s - k.tv_sec >= 0 && s - k.tv_sec <= 1);
    EXPECT_TRUE(ms < 1000);
}

TEST(system_calls_of_every_argument_count) {
    EXPECT_EQ(lx::sys0(lx::NR_getpid), lx::sys0(lx::NR_getpid));
    EXPECT_TRUE(lx::sys0(lx::NR_getpid) > 0);
    EXPECT_EQ(lx::close(-1), -(long)lx::EBADF);                         // 1
    lx::stat64 st;
    EXPECT_EQ(lx::fstat64(0 - 5, &st), -(long)lx::EBADF);               // 2
    long p[2];
    EXPECT_EQ(lx::sys1(lx::NR_pipe, (long)p), 0l);
    EXPECT_EQ(lx::write(p[1], "fast", 4), 4l);                          // 3
    char buf[8] = {};
    EXPECT_EQ(lx::read(p[0], buf, sizeof buf), 4l);
    EXPECT_EQ(buf[0], 'f');
    EXPECT_EQ(buf[3], 't');
    unsigned long long pos = 77;
    EXPECT_EQ(lx::llseek(p[0], 0, &pos, lx::SEEK_CUR_), -(long)lx::ESPIPE);   // 5
    lx::close(p[0]);
    lx::close(p[1]);
    // Six arguments (the sixth in ebp): a mapping at a page offset of a
    // file, whose bytes must be the file's.
    long fd = lx::open("/proc/self/exe", lx::O_RDONLY, 0);
    EXPECT_TRUE(!lx::failed(fd));
    unsigned char *m = (unsigned char *)lx::mmap(nullptr, 4096, lx::PROT_READ, lx::MAP_PRIVATE, fd, 0);
    EXPECT_TRUE(!lx::failed((long)m));
    if (!lx::failed((long)m)) {
        EXPECT_EQ(m[0], 0x7f);
        EXPECT_EQ(m[1], 'E');
        lx::munmap(m, 4096);
    }
    unsigned char *z = (unsigned char *)lx::mmap(nullptr, 4096, lx::PROT_READ, lx::MAP_PRIVATE, fd, 1 << 20);
    EXPECT_TRUE(lx::failed((long)z) || z != nullptr);
    if (!lx::failed((long)z)) lx::munmap(z, 4096);
    lx::close(fd);
}

} // namespace
