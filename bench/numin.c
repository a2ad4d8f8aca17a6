/* Text to number and formatted input: strtod, strtol and sscanf over a
   fixed set of generated texts.  Built against vxrt and against the system
   C library; the same work either way.  The exit status is a checksum of
   what both sides agree on (end positions, integer values, results), not of
   the last bits of the floating values.
   strtoll and sscanf64 read 64-bit integers of up to 19 digits.
   BENCH_PHASES: strtod strtol sscanf strtoll sscanf64 */
#include <stdlib.h>
#include <stdio.h>

#define N 2000
#define ROUNDS 50

static char texts[N][40];
static unsigned rng = 0x9E3779B9u;
static unsigned rnd(unsigned n) {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return rng % n;
}

static int same(const char *a, const char *b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

/* floating: 1 a floating number, 0 an integer of up to 9 digits, 2 one of
   up to 19 */
static void gen(int floating) {
    int i, k;
    for (i = 0; i < N; ++i) {
        char *p = texts[i];
        if (rnd(4) == 0) *p++ = ' ';
        if (rnd(3) == 0) *p++ = '-';
        for (k = 1 + (int)rnd(floating == 1 ? 16 : floating ? 19 : 9); k > 0; --k)
            *p++ = (char)('0' + rnd(10));
        if (floating == 1) {
            *p++ = '.';
            for (k = (int)rnd(8); k > 0; --k) *p++ = (char)('0' + rnd(10));
            if (rnd(2)) {
                int e = (int)rnd(600) - 300;
                *p++ = 'e';
                if (e < 0) { *p++ = '-'; e = -e; }
                if (e >= 100) *p++ = (char)('0' + e / 100);
                if (e >= 10) *p++ = (char)('0' + e / 10 % 10);
                *p++ = (char)('0' + e % 10);
            }
        }
        *p++ = ' ';
        *p++ = 'x';
        *p = 0;
    }
}

int main(int argc, char **argv) {
    const char *phase = argc > 1 ? argv[1] : "strtod";
    unsigned sum = 0;
    int r, i;
    /* Masked exceptions on both sides (denormal results are stored). */
    unsigned short cw = 0x037F;
    __asm__ volatile("fldcw %0" : : "m"(cw));
    if (same(phase, "strtod")) {
        gen(1);
        for (r = 0; r < ROUNDS; ++r)
            for (i = 0; i < N; ++i) {
                char *end;
                volatile double d = strtod(texts[i], &end);
                (void)d;
                sum += (unsigned)(end - texts[i]);
            }
    } else if (same(phase, "strtoll")) {
        gen(2);
        for (r = 0; r < 20 * ROUNDS; ++r)
            for (i = 0; i < N; ++i) {
                char *end;
                long long v = strtoll(texts[i], &end, 10);
                sum += (unsigned)v + (unsigned)(v >> 32) + (unsigned)(end - texts[i]);
            }
    } else if (same(phase, "sscanf64")) {
        gen(2);
        for (r = 0; r < 8 * ROUNDS; ++r)
            for (i = 0; i < N; ++i) {
                long long v = 0;
                int n = 0;
                sum += (unsigned)sscanf(texts[i], "%lld%n", &v, &n) + (unsigned)v + (unsigned)(v >> 32) +
                       (unsigned)n;
            }
    } else if (same(phase, "strtol")) {
        gen(0);
        for (r = 0; r < ROUNDS; ++r)
            for (i = 0; i < N; ++i) {
                char *end;
                sum += (unsigned)strtol(texts[i], &end, 10) + (unsigned)(end - texts[i]);
            }
    } else {
        gen(1);
        for (r = 0; r < ROUNDS / 5; ++r)
            for (i = 0; i < N; ++i) {
                double d;
                int a = 0, n = 0;
                char w[8];
                sum += (unsigned)sscanf(texts[i], "%lf %7s%n", &d, w, &n) + (unsigned)n;
                sum += (unsigned)sscanf(texts[i], "%d", &a) + (unsigned)a;
            }
    }
    return (int)(sum % 251);
}
