/* Starting a program and waiting for it, 1,000 times: vxrt's _spawnl in
   mode 0 against glibc's posix_spawn and waitpid.  Phase "true" starts
   /bin/true (the same child for both builds, so the difference is the
   starting and waiting); phase "self" starts this program again with the
   argument "child", which returns at once (each build starts its own kind
   of program, so it includes the run-time's start-up and exit).
   BENCH_PHASES: true self */
#include <stdlib.h>
#include <string.h>
#ifdef __VXRT__
#include <process.h>
#else
#include <spawn.h>
#include <sys/wait.h>
extern char **environ;
#endif

static int run(const char *path, const char *arg0, const char *arg1) {
#ifdef __VXRT__
    return _spawnl(P_WAIT, path, arg0, arg1, (char *)0);
#else
    char *argv[3];
    int pid, status;
    argv[0] = (char *)arg0;
    argv[1] = (char *)arg1;
    argv[2] = 0;
    if (posix_spawn(&pid, path, 0, 0, argv, environ) != 0) return -1;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
#endif
}

int main(int argc, char **argv) {
    int i, failures = 0;
    const char *phase = argc > 1 ? argv[1] : "true";
    if (!strcmp(phase, "child")) return 0;
    for (i = 0; i < 1000; ++i) {
        int r = !strcmp(phase, "self") ? run(argv[0], "spawn", "child") : run("/bin/true", "true", 0);
        if (r != 0) ++failures;
    }
    return failures;
}
