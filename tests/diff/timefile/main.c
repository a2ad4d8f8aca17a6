/* Time and temporary files as log rotators and benchmarks use them: fixed
   calendar times broken down with gmtime_r and localtime_r (TZ fixed by the
   fixture) and formatted with every C99 strftime conversion, mktime back
   again, clocks read with clock_gettime/clock_getres/gettimeofday and only
   their differences judged (never printed); then a scratch file made with
   mkstemp, wrapped with fdopen, written as fixed records, walked with
   fseeko/ftello (off_t), truncated with ftruncate and removed. */
#define _POSIX_C_SOURCE 200809L
#include <errno.h>
#include <inttypes.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/types.h>
#include <time.h>
#include <unistd.h>

/* Control characters shown as C escapes, so %n and %t stay on one line. */
static const char *visible(const char *s) {
    /* The result lives in one static buffer that the next call overwrites, so it must be used at
       once. */
    static char out[512];
    size_t n = 0;
    /* Keeps room for a two-character escape and the terminator; longer input is cut short. */
    for (; *s && n + 3 < sizeof out; ++s) {
        if (*s == '\n' || *s == '\t') {
            out[n++] = '\\';
            out[n++] = *s == '\n' ? 'n' : 't';
        } else {
            out[n++] = *s;
        }
    }
    out[n] = 0;
    return out;
}

/* Prints four lines for t: common UTC fields, the C99 conversions, local time, and a trip back
   through mktime. */
static void show(const char *what, time_t t) {
    struct tm g, l;
    char buf[256];
    /* The _r forms fill the caller's own structures, so the UTC and local fields can exist side by
       side. */
    if (!gmtime_r(&t, &g) || !localtime_r(&t, &l)) {
        printf("%s: cannot convert\n", what);
        return;
    }
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S | %a %A %b %B %h | %j %U %W %w | %p %I %y %C", &g);
    printf("%s gmt   %s\n", what, buf);
    strftime(buf, sizeof buf, "%D %e %F %R %T %u %V %G %g | %n|%t|%%", &g);
    /* The format holds %n and %t, whose raw output would break the line. */
    printf("%s c99   %s\n", what, visible(buf));
    strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S yday %j wday %w", &l);
    printf("%s local %s isdst %s\n", what, buf, l.tm_isdst > 0 ? "yes" : "no");
    /* Works on a copy because mktime rewrites its argument. mktime takes the fields as local time,
       but these are the UTC ones, so the result equals t only where the local offset is zero. */
    struct tm back = g;
    back.tm_isdst = 0;
    time_t again = mktime(&back);
    printf("%s mktime of the local fields: %s\n", what,
           again == (time_t)-1 ? "refused" : again == t ? "same time" : "other time");
}

/* Positive when b is later. The nanosecond part may be negative: from 1.9 s to 2.1 s it adds
   1000000000 and -800000000, giving 200000000. The cast comes before the multiplication to keep it
   in 64 bits. */
static int64_t ns_between(const struct timespec *a, const struct timespec *b) {
    return (int64_t)(b->tv_sec - a->tv_sec) * 1000000000 + (b->tv_nsec - a->tv_nsec);
}

int main(void) {
    /* localtime_r need not read TZ by itself, so the zone is loaded before the first conversion. */
    tzset();
    /* Calendar times: the epoch, a leap day, year ends, ISO week edges. */
    static const struct { const char *name; time_t t; } when[] = {
        { "epoch", 0 },
        { "leap-day", 951782400 },      /* 2000-02-29 */
        { "y2k-eve", 946684799 },       /* 1999-12-31 23:59:59 */
        { "week-53", 1104537600 },      /* 2005-01-01, ISO week 53 of 2004 */
        { "monday", 1230768000 },       /* 2009-01-01, a Thursday */
        { "noon", 1700000000 },         /* 2023-11-14 22:13:20 */
        { "late", 2147483647 },         /* the last second of 32 bits */
    };
    for (size_t i = 0; i < sizeof when / sizeof when[0]; ++i) show(when[i].name, when[i].t);

    /* Years count from 1900 and months from 0, so this is 30 February 2024. With 29 days in that
       month, it becomes 1 March, day 061. */
    struct tm tm = { .tm_year = 124, .tm_mon = 1, .tm_mday = 30, .tm_hour = 12 };
    time_t norm = mktime(&tm); /* Feb 30 becomes Mar 1 */
    char buf[64];
    /* Must follow mktime, which put the corrected date and day of the year into tm. */
    strftime(buf, sizeof buf, "%Y-%m-%d %H:%M yday %j", &tm);
    printf("normalised: %s (%s)\n", buf, norm == (time_t)-1 ? "refused" : "converted");
    /* The date needs 11 bytes with its terminator, so strftime returns 0. The contents of buf are
       then unspecified and are not read again. */
    printf("strftime into a short buffer: %zu\n", strftime(buf, 5, "%Y-%m-%d", &tm));
    printf("difftime(100, 40) = %.1f\n", difftime((time_t)100, (time_t)40));

    /* Clocks: judged, not printed. */
    struct timespec res, m0, m1, r0;
    /* res is read only after the call has succeeded. */
    int ok = clock_getres(CLOCK_MONOTONIC, &res) == 0 && res.tv_sec == 0 && res.tv_nsec > 0;
    printf("monotonic resolution positive and under a second: %s\n", ok ? "yes" : "no");
    clock_gettime(CLOCK_MONOTONIC, &m0);
    /* Stays 0 unless a later reading is smaller than the one before it. */
    int64_t worst = 0;
    for (int i = 0; i < 1000; ++i) {
        struct timespec a, b;
        clock_gettime(CLOCK_MONOTONIC, &a);
        clock_gettime(CLOCK_MONOTONIC, &b);
        if (ns_between(&a, &b) < worst) worst = ns_between(&a, &b);
    }
    printf("monotonic never goes back: %s\n", worst >= 0 ? "yes" : "no");
    struct timespec nap = { 0, 20 * 1000000 };
    nanosleep(&nap, NULL);
    clock_gettime(CLOCK_MONOTONIC, &m1);
    /* Only a lower bound is tested, as a sleep may overrun. The span starts at m0, so it includes
       the loop above. */
    printf("20 ms nap seen by the monotonic clock: %s\n", ns_between(&m0, &m1) >= 20000000 ? "yes" : "no");
    clock_gettime(CLOCK_REALTIME, &r0);
    struct timeval tv;
    gettimeofday(&tv, NULL);
    time_t now = time(NULL);
    /* The clocks are read one after another and may straddle a second boundary, hence the
       tolerance of one second. */
    printf("realtime, gettimeofday and time agree: %s\n",
           llabs((long long)r0.tv_sec - now) <= 1 && llabs((long long)tv.tv_sec - now) <= 1 &&
           tv.tv_usec >= 0 && tv.tv_usec < 1000000 && r0.tv_nsec >= 0 && r0.tv_nsec < 1000000000
               ? "yes" : "no");
    /* Cleared first so that an older EINVAL cannot pass for this call's result. */
    errno = 0;
    printf("clock_gettime of a bad clock: %s\n",
           clock_gettime((clockid_t)12345, &r0) == -1 && errno == EINVAL ? "EINVAL" : "accepted");
    /* Nanoseconds must lie within 0 to 999999999, so this is the first value out of range. */
    struct timespec bad = { 0, 1000000000 };
    errno = 0;
    printf("nanosleep of 1e9 ns: %s\n", nanosleep(&bad, NULL) == -1 && errno == EINVAL ? "EINVAL" : "slept");

    /* A scratch file of fixed records. */
    char name[] = "scratch-XXXXXX";
    /* Replaces the X's in name itself, which must therefore be a writable array; remove needs the
       resulting name later. */
    int fd = mkstemp(name);
    if (fd < 0) {
        perror("mkstemp");
        return 1;
    }
    printf("mkstemp: name %s the template's length, X's replaced: %s\n",
           strlen(name) == 14 ? "keeps" : "changes", strstr(name, "XXXXXX") ? "no" : "yes");
    /* The stream takes over the descriptor, so fclose closes both. */
    FILE *f = fdopen(fd, "w+");
    if (!f) {
        perror("fdopen");
        return 1;
    }
    /* SIZE is the exact length of one line: 6 + 1 + 20 + 1 + 3 + 1. Record i therefore starts at
       byte i * 32, and 500 records make 16000 bytes. */
    enum { RECORDS = 500, SIZE = 32 };
    for (int i = 0; i < RECORDS; ++i) {
        char rec[SIZE + 1];
        snprintf(rec, sizeof rec, "%06d %-20.20s %3d\n", i, i % 3 ? "entry" : "checkpoint", i % 7);
        /* Writes 32 bytes without the terminator, which would shift every later record. */
        if (fwrite(rec, 1, SIZE, f) != SIZE) return 1;
    }
    off_t end = ftello(f);
    printf("written %jd bytes\n", (intmax_t)end);
    /* Visits records 499, 402, 305, 208, 111 and 14. The seek before each read is also what allows
       the stream to change from writing to reading. */
    for (int i = RECORDS - 1; i >= 0; i -= 97) {
        char rec[SIZE + 1] = { 0 };
        if (fseeko(f, (off_t)i * SIZE, SEEK_SET) != 0 || fread(rec, 1, SIZE, f) != SIZE) {
            printf("record %d unreadable\n", i);
            continue;
        }
        /* Drops the newline so that the bracketed text stays on one line. */
        rec[strcspn(rec, "\n")] = 0;
        printf("record %3d at %6jd: [%s], now at %jd\n", i, (intmax_t)i * SIZE, rec,
               (intmax_t)ftello(f));
    }
    /* 32 bytes before the end at 16000 is 15968; the relative step below then reaches 15978. */
    fseeko(f, -(off_t)SIZE, SEEK_END);
    printf("from the end: %jd\n", (intmax_t)ftello(f));
    fseeko(f, 10, SEEK_CUR);
    printf("relative: %jd\n", (intmax_t)ftello(f));
    /* Byte 100 lies in record 3, which covers 96 to 127, so the patch survives the cut to ten
       records. */
    fseeko(f, 100, SEEK_SET);
    fputs("PATCHED", f);
    /* ftruncate acts on the descriptor, so the stream's buffered bytes must reach the file first. */
    fflush(f);
    if (ftruncate(fileno(f), (off_t)SIZE * 10) != 0) perror("ftruncate");
    struct stat st;
    fstat(fileno(f), &st);
    printf("after ftruncate: %jd bytes\n", (intmax_t)st.st_size);
    rewind(f);
    char head[4 * SIZE];
    /* Four records are 128 bytes, enough to include the patch at 100 to 106. */
    size_t got = fread(head, 1, 4 * SIZE, f);
    printf("first records back: %zu bytes, patch %s\n", got,
           memcmp(head + 100, "PATCHED", 7) == 0 ? "present" : "missing");
    errno = 0;
    printf("fseeko before the start: %s\n", fseeko(f, -1, SEEK_SET) == -1 && errno == EINVAL ? "EINVAL" : "moved");
    fclose(f);
    /* Kept in a variable because the order in which arguments are evaluated is unspecified; two
       remove calls in one printf could run either way round. */
    int first = remove(name);
    printf("remove: %d, again: %s\n", first, remove(name) == 0 ? "removed" : "gone");
    char bad_template[] = "nothing-here";
    errno = 0;
    printf("mkstemp of a template without XXXXXX: %s\n",
           mkstemp(bad_template) == -1 && errno == EINVAL ? "EINVAL" : "made");
    return 0;
}
