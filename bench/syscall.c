/* System-call benchmark: the costs that are the kernel's entry and exit more
   than any work of the library: unbuffered one-byte writes, lseek to the
   current position, stat of a file, time() and clock().  Built against vxrt
   and against the system C library; the same calls either way.
   BENCH_PHASES: write lseek stat time clock */
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <fcntl.h>
#include <sys/stat.h>
#ifdef __GLIBC__
#include <unistd.h>
#else
#include <io.h>
#endif

#define NAME "vxbench_syscall.tmp"
#define CALLS 200000u

static unsigned phase_write(void) {
    unsigned i, sum = 0;
    char c = 'x';
    int fd = open(NAME, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    for (i = 0; i < CALLS; ++i) sum += (unsigned)write(fd, &c, 1);
    close(fd);
    return sum;
}

static unsigned phase_lseek(void) {
    unsigned i, sum = 0;
    int fd = open(NAME, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    write(fd, "abc", 3);
    for (i = 0; i < CALLS; ++i) sum += (unsigned)lseek(fd, 0, SEEK_CUR);
    close(fd);
    return sum;
}

static unsigned phase_stat(void) {
    unsigned i, sum = 0;
    struct stat st;
    int fd = open(NAME, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 1;
    write(fd, "abcde", 5);
    close(fd);
    for (i = 0; i < CALLS / 4; ++i) sum += stat(NAME, &st) == 0 ? (unsigned)st.st_size : 1000;
    return sum;
}

static unsigned phase_time(void) {
    unsigned i, sum = 0;
    time_t first = time(0), t = first;
    for (i = 0; i < CALLS * 5; ++i) {
        t = time(0);
        if (t < first) ++sum;
    }
    return sum + (t - first > 100);
}

static unsigned phase_clock(void) {
    unsigned i, sum = 0;
    clock_t first = clock(), c = first;
    for (i = 0; i < CALLS * 5; ++i) {
        c = clock();
        if (c < first) ++sum;
    }
    return sum + (c < first);
}

int main(int argc, char **argv) {
    const char *p = argc > 1 ? argv[1] : "";
    unsigned sum;
    if (!strcmp(p, "write")) sum = phase_write();
    else if (!strcmp(p, "lseek")) sum = phase_lseek();
    else if (!strcmp(p, "stat")) sum = phase_stat();
    else if (!strcmp(p, "time")) sum = phase_time();
    else if (!strcmp(p, "clock")) sum = phase_clock();
    else sum = phase_write() + phase_lseek() + phase_stat() + phase_time() + phase_clock();
    remove(NAME);
    return (int)(sum % 251);
}
