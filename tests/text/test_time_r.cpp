// The conversions into the caller's storage (gmtime_r, localtime_r,
// asctime_r, ctime_r) give what the shared-result forms give and leave the
// shared results alone; timespec_get agrees with time.
#include "tests/harness/harness.h"
#include <time.h>
#include <string.h>
#include <errno.h>

namespace {

bool SameTm(const struct tm &a, const struct tm &b) { return memcmp(&a, &b, sizeof a) == 0; }

} // namespace

TEST(reentrant_conversions_match_the_shared_forms) {
    // 0, 2000-02-29, a July time (daylight under the built-in zone), a
    // January time, the last representable second
    const time_t times[] = { 86400, 951782400, 932036400, 916000000, 0x7FFFFFFF - 86400 };
    for (unsigned i = 0; i < sizeof times / sizeof times[0]; ++i) {
        CASE("time", (long)times[i]);
        struct tm mine;
        memset(&mine, 0x55, sizeof mine);
        EXPECT_TRUE(gmtime_r(&times[i], &mine) == &mine);
        EXPECT_TRUE(SameTm(mine, *gmtime(&times[i])));
        EXPECT_TRUE(localtime_r(&times[i], &mine) == &mine);
        struct tm *shared = localtime(&times[i]);
        EXPECT_TRUE(shared && SameTm(mine, *shared));
        char b[26];
        memset(b, 'x', sizeof b);
        EXPECT_TRUE(ctime_r(&times[i], b) == b);
        EXPECT_STREQ(b, ctime(&times[i]));
    }
    CASE(nullptr, -1);
    struct tm g;
    time_t t = 951782400;
    gmtime_r(&t, &g);
    EXPECT_EQ(g.tm_year, 100);
    EXPECT_EQ(g.tm_mon, 1);
    EXPECT_EQ(g.tm_mday, 29);
    // the shared result keeps what the last shared call gave
    time_t zero = 0;
    struct tm *shared = gmtime(&zero);
    struct tm other;
    gmtime_r(&t, &other);
    EXPECT_EQ(shared->tm_year, 70);
    EXPECT_EQ(shared->tm_wday, 4);
}

TEST(asctime_r_layout_and_bad_input) {
    struct tm tm;
    memset(&tm, 0, sizeof tm);
    tm.tm_year = 95; tm.tm_mon = 0; tm.tm_mday = 5; tm.tm_wday = 4;
    tm.tm_hour = 10; tm.tm_min = 7; tm.tm_sec = 3;
    char b[26];
    EXPECT_TRUE(asctime_r(&tm, b) == b);
    EXPECT_MEMEQ(b, "Thu Jan  5 10:07:03 1995\n", 26);
    // fields out of range stay inside the 26 bytes
    tm.tm_wday = 9; tm.tm_mon = -1; tm.tm_year = 20000;
    char guard[40];
    memset(guard, 'g', sizeof guard);
    EXPECT_TRUE(asctime_r(&tm, guard) == guard);
    EXPECT_EQ(strlen(guard), 25u);
    EXPECT_EQ(guard[26], 'g');
    EXPECT_TRUE(asctime_r(nullptr, b) == nullptr);
    EXPECT_TRUE(asctime_r(&tm, nullptr) == nullptr);

    // null arguments: null and EINVAL
    time_t zero = 0;
    struct tm out;
    const struct { const time_t *t; struct tm *r; } nulls[] = {
        { nullptr, &out }, { &zero, nullptr }, { nullptr, nullptr } };
    for (unsigned i = 0; i < 3; ++i) {
        CASE("null", i);
        errno = 0;
        EXPECT_TRUE(gmtime_r(nulls[i].t, nulls[i].r) == nullptr);
        EXPECT_EQ(errno, EINVAL);
        errno = 0;
        EXPECT_TRUE(localtime_r(nulls[i].t, nulls[i].r) == nullptr);
        EXPECT_EQ(errno, EINVAL);
    }
    EXPECT_TRUE(ctime_r(nullptr, b) == nullptr);
    EXPECT_TRUE(ctime_r(&zero, nullptr) == nullptr);
    CASE(nullptr, -1);
    // times that do not convert: -1, and before the epoch once the zone
    // (5 hours west) is applied
    time_t bad[] = { -1, -100, 3600 };
    for (unsigned i = 0; i < 3; ++i) {
        CASE("unconvertible", (long)bad[i]);
        errno = 0;
        if (i < 2) {
            EXPECT_TRUE(gmtime_r(&bad[i], &out) == nullptr);
            EXPECT_EQ(errno, EOVERFLOW);
        }
        errno = 0;
        EXPECT_TRUE(localtime_r(&bad[i], &out) == nullptr);
        EXPECT_EQ(errno, EOVERFLOW);
        EXPECT_TRUE(ctime_r(&bad[i], b) == nullptr);
    }
}

TEST(timespec_get_agrees_with_time) {
    struct timespec ts;
    time_t before = time(nullptr);
    EXPECT_EQ(timespec_get(&ts, TIME_UTC), TIME_UTC);
    time_t after = time(nullptr);
    EXPECT_TRUE(ts.tv_sec >= before && ts.tv_sec <= after);
    EXPECT_TRUE(ts.tv_nsec >= 0 && ts.tv_nsec < 1000000000L);
    EXPECT_EQ(ts.tv_nsec % 1000000L, 0L);   // the host clock counts hundredths
    EXPECT_EQ(timespec_get(&ts, 0), 0);
    EXPECT_EQ(timespec_get(&ts, 2), 0);
    EXPECT_EQ(timespec_get(nullptr, TIME_UTC), 0);
}
