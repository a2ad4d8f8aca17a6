/* -fstack-protector-strong: functions with arrays and address-taken locals
   carry canaries and return normally when nothing is overrun. */
#include <stdio.h>
#include <string.h>

static int sum_digits(const char *s) {
    char buf[32];
    int total = 0;
    strncpy(buf, s, sizeof buf - 1);
    buf[sizeof buf - 1] = 0;
    for (char *p = buf; *p; ++p)
        if (*p >= '0' && *p <= '9') total += *p - '0';
    return total;
}

static void fill(int *out) { *out = 17; }

static int address_taken(void) {
    int v = 0;
    fill(&v);
    return v;
}

int main(void) {
    printf("%d %d\n", sum_digits("a1b2c3d4e5"), address_taken());
    return 0;
}
