/* Built by check.sh with the options makefiles and configure scripts hand
   to gcc; prints what the math library, thread-local storage and the stack
   protector give. */
#include <stdio.h>
#include <string.h>
#include <math.h>

static __thread int calls = 41;

static int digits(const char *s) {
    char buf[16];
    int n = 0;
    strncpy(buf, s, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    for (char *p = buf; *p; ++p) n += *p >= '0' && *p <= '9';
    return n;
}

int main(void) {
    ++calls;
    printf("%d %.1f %d\n", calls, sqrt(9.0) + floor(0.5), digits("a1b22c333"));
    return 0;
}
