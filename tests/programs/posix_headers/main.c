/* A strict C99 POSIX program: every POSIX header of the library compiles
   under _POSIX_C_SOURCE and declares what such a program uses. */
#include <alloca.h>
#include <dirent.h>
#include <errno.h>
#include <fnmatch.h>
#include <getopt.h>
#include <libgen.h>
#include <limits.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/times.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <utime.h>

/* n must be at least 1: the last byte is the terminator, so n of 100 gives a string of length 99. */
static void fill(char *p, size_t n) { memset(p, 'z', n - 1); p[n - 1] = 0; }

int main(int argc, char **argv) {
    int c, verbose = 0;
    const char *out = "-";
    char *buf;
    ssize_t ss = -1;
    pid_t pid = getpid();
    mode_t mode = S_IRUSR | S_IWUSR | S_IRGRP;
    struct timespec ts;
    char path[PATH_MAX];
    /* An array rather than a pointer to a literal, because POSIX lets basename modify its
       argument. */
    char tmp[] = "dir/base.c";

    /* The colon makes -o take a value, delivered in optarg; afterwards optind indexes the first
       operand. */
    while ((c = getopt(argc, argv, "vo:")) != -1) {
        if (c == 'v') ++verbose;
        else if (c == 'o') out = optarg;
    }
    buf = alloca(100);
    fill(buf, 100);
    printf("verbose %d out %s rest %d\n", verbose, out, argc - optind);
    printf("alloca %d path_max %d\n", (int)strlen(buf), PATH_MAX >= 4096);
    printf("mode %o ssize %d pid %d\n", (unsigned)mode, (int)ss, pid > 0);
    printf("clock %d\n", clock_gettime(CLOCK_MONOTONIC, &ts) == 0 && ts.tv_nsec < 1000000000L);
    /* A wait status holds the exit code in bits 8 to 15, with zero low bits for a normal exit, so
       3 << 8 yields 1 and 3. */
    printf("wait %d %d\n", WIFEXITED(3 << 8), WEXITSTATUS(3 << 8));
    printf("fnmatch %d base %s\n", fnmatch("*.c", "base.c", 0), basename(tmp));
    printf("signals %d\n", SIGHUP != SIGPIPE && SIGALRM != SIGCHLD && SIGBUS != SIGUSR1);
    printf("getcwd %d\n", getcwd(path, sizeof path) != NULL);
    sprintf(path, "posix_headers_dir.%d", (int)pid);
    /* The result is stored first because argument evaluation order is unspecified, and rmdir must
       run after mkdir. */
    c = mkdir(path, 0755);
    printf("mkdir %d %d\n", c, rmdir(path));
    return 0;
}
