// File times are true UTC seconds under any time-zone rule: _stat agrees
// with the kernel's own modification time, and _utime round-trips.
#include "tests/harness/harness.h"
#include "host/linux/sys.h"
#include <sys/stat.h>
#include <sys/utime.h>
#include <stdlib.h>
#include <time.h>
#include <io.h>
#include <fcntl.h>

namespace {

const char *kRules[] = { "EST5EDT", "GMT0", "AEST-10AEDT,10,1,0,7200,4,1,0,10800,3600", "JST-9" };

TEST(stat_times_are_utc_under_every_rule) {
    char path[256];
    const char *dir = vxh::ScratchDir();
    int n = 0;
    while (dir[n]) { path[n] = dir[n]; ++n; }
    const char *leaf = "/stamp.txt";
    for (int i = 0; leaf[i]; ++i) path[n++] = leaf[i];
    path[n] = 0;
    int h = _open(path, O_CREAT | O_WRONLY | O_TRUNC, S_IREAD | S_IWRITE);
    EXPECT_TRUE(h >= 0);
    _write(h, "x", 1);
    _close(h);
    static char tz[4][80];
    for (int r = 0; r < 4; ++r) {
        CASE(kRules[r], r);
        const char *p = "TZ=";
        int k = 0;
        for (; p[k]; ++k) tz[r][k] = p[k];
        for (int j = 0; kRules[r][j]; ++j) tz[r][k++] = kRules[r][j];
        tz[r][k] = 0;
        _putenv(tz[r]);
        _tzset();
        lx::stat64 ks;
        EXPECT_EQ(lx::stat64p(path, &ks), 0L);
        struct stat st;
        EXPECT_EQ(_stat(path, &st), 0);
        long diff = (long)st.st_mtime - (long)ks.st_mtime;
        EXPECT_TRUE(diff >= -2 && diff <= 0);      // stamps keep 2-second steps
        // a time set through _utime reads back as set (even seconds)
        struct utimbuf ut;
        ut.actime = ut.modtime = 1000000000L + r * 3600L * 24 * 100;
        EXPECT_EQ(_utime(path, &ut), 0);
        EXPECT_EQ(_stat(path, &st), 0);
        EXPECT_EQ((long)st.st_mtime, (long)ut.modtime);
        EXPECT_EQ(lx::stat64p(path, &ks), 0L);
        EXPECT_EQ((long)ks.st_mtime, (long)ut.modtime);
    }
}

} // namespace
