/* The child that the program-execution tests start.  It reports what it was
   given, or does what it is asked:
     (no arguments)     prints its arguments
     args ...           prints its arguments, one per line in brackets
     env NAME ...       prints the value of each variable, or "(unset)"
     fds                prints the handles it has open
     pid                prints its process id
     exit N             ends with exit code N
     fault              ends by an access violation
     write H TEXT       writes TEXT to handle H */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <io.h>
#include <process.h>

int main(int argc, char **argv) {
    int i;
    const char *what = argc > 1 ? argv[1] : "args";
    if (!strcmp(what, "env")) {
        for (i = 2; i < argc; ++i) {
            const char *v = getenv(argv[i]);
            printf("%s=%s\n", argv[i], v ? v : "(unset)");
        }
    } else if (!strcmp(what, "fds")) {
        for (i = 0; i < 1024; ++i)
            if (_is_fd_open(i)) printf("%d ", i);
        printf("\n");
    } else if (!strcmp(what, "pid")) {
        printf("%d\n", _getpid());
    } else if (!strcmp(what, "exit") && argc > 2) {
        return atoi(argv[2]);
    } else if (!strcmp(what, "fault")) {
        *(volatile int *)0 = 1;
    } else if (!strcmp(what, "write") && argc > 3) {
        _write(atoi(argv[2]), argv[3], (unsigned)strlen(argv[3]));
    } else {
        printf("argc=%d\n", argc);
        for (i = 1; i < argc; ++i) printf("[%s]\n", argv[i]);
    }
    return 0;
}
