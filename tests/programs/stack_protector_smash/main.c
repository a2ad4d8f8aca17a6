/* A function that overruns its own array under -fstack-protector-all: the
   overwritten canary is reported as a bad-stack fault and the program ends
   there, before anything after the call runs. */
#include <stdio.h>
#include <string.h>

__attribute__((noinline)) static void smash(const char *s) {
    char buf[8];
    strcpy(buf, s);
    fprintf(stderr, "copied %d bytes\n", (int)strlen(buf));
}

int main(int argc, char **argv) {
    (void)argv;
    fprintf(stderr, "before\n");
    smash(argc > 5 ? "short" : "far too long for an eight-byte buffer, past the canary");
    fprintf(stderr, "returned\n");
    return 0;
}
