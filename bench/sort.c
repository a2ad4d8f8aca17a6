/* Sorting and searching: qsort of 1,000,000 ints, qsort of 200,000 strings
   (an array of pointers compared with strcmp), and 2,000,000 bsearch
   lookups in a sorted array of 1,000,000 ints, half of them misses.  The
   input comes from a fixed generator, so both builds do the same work.
   BENCH_PHASES: ints strings bsearch */
#include <stdlib.h>
#include <string.h>

static unsigned long rng = 2463534242ul;
static unsigned next(void) { rng = rng * 1664525ul + 1013904223ul; return (unsigned)(rng >> 1); }

static int cmp_int(const void *a, const void *b) {
    int x = *(const int *)a, y = *(const int *)b;
    return x < y ? -1 : x > y;
}
static int cmp_str(const void *a, const void *b) {
    return strcmp(*(char *const *)a, *(char *const *)b);
}

static unsigned bench_ints(void) {
    enum { N = 1000000 };
    int *a = malloc(N * sizeof *a);
    unsigned i, sum = 0;
    for (i = 0; i < N; ++i) a[i] = (int)(next() % 4000000u);
    qsort(a, N, sizeof *a, cmp_int);
    for (i = 1; i < N; ++i) if (a[i - 1] > a[i]) return 1;
    for (i = 0; i < N; i += 997) sum += (unsigned)a[i];
    free(a);
    return sum;
}

static unsigned bench_strings(void) {
    enum { N = 200000 };
    char **p = malloc(N * sizeof *p);
    char *text = malloc(N * 16);
    unsigned i, sum = 0;
    for (i = 0; i < N; ++i) {
        char *s = text + i * 16;
        unsigned v = next(), k, len = 4 + v % 10;
        for (k = 0; k < len; ++k) { s[k] = (char)('a' + v % 26); v = v / 26 + next() % 7; }
        s[len] = 0;
        p[i] = s;
    }
    qsort(p, N, sizeof *p, cmp_str);
    for (i = 1; i < N; ++i) if (strcmp(p[i - 1], p[i]) > 0) return 1;
    for (i = 0; i < N; i += 101) sum += (unsigned char)p[i][0] + (unsigned char)p[i][1];
    free(text);
    free(p);
    return sum;
}

static unsigned bench_bsearch(void) {
    enum { N = 1000000, LOOKUPS = 2000000 };
    int *a = malloc(N * sizeof *a);
    unsigned i, found = 0;
    for (i = 0; i < N; ++i) a[i] = (int)(2 * i);
    for (i = 0; i < LOOKUPS; ++i) {
        int key = (int)(next() % (2u * N));
        if (bsearch(&key, a, N, sizeof *a, cmp_int)) ++found;
    }
    free(a);
    return found;
}

int main(int argc, char **argv) {
    const char *phase = argc > 1 ? argv[1] : "ints";
    unsigned r;
    if (!strcmp(phase, "strings")) r = bench_strings();
    else if (!strcmp(phase, "bsearch")) r = bench_bsearch();
    else r = bench_ints();
    return (int)(r % 251u);
}
