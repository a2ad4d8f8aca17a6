/* Math benchmark, one phase per run (the phase is the first argument): each
   function over an array of arguments from its usual domain, many times.
   The results are summed; the sum's integer part (stable against last-bit
   differences between the libraries) gives the exit status.
   BENCH_PHASES: sin cos exp log pow sqrt floor fmod atan2
   BENCH_SYSTEM_LIBS: -lm */
#include <math.h>
#include <string.h>

#define N 1024
#define ROUNDS 3000

static double a[N], b[N];

static unsigned long rng_state = 0x2545F491UL;
static double uniform(double lo, double hi)
{
    unsigned long x = rng_state;
    x ^= (x << 13) & 0xFFFFFFFFUL;
    x ^= x >> 17;
    x ^= (x << 5) & 0xFFFFFFFFUL;
    rng_state = x;
    return lo + (hi - lo) * (double)x / 4294967296.0;
}

static void fill(double lo, double hi, double lo2, double hi2)
{
    int i;
    for (i = 0; i < N; ++i) {
        a[i] = uniform(lo, hi);
        b[i] = uniform(lo2, hi2);
    }
}

int main(int argc, char **argv)
{
    const char *p = argc > 1 ? argv[1] : "sin";
    double s = 0;
    int r, i;
    if (!strcmp(p, "sin") || !strcmp(p, "cos")) fill(-10, 10, 0, 1);
    else if (!strcmp(p, "exp")) fill(-50, 50, 0, 1);
    else if (!strcmp(p, "log") || !strcmp(p, "sqrt")) fill(0.001, 1000, 0, 1);
    else if (!strcmp(p, "pow")) fill(0.1, 10, -5, 5);
    else if (!strcmp(p, "floor")) fill(-1e6, 1e6, 0, 1);
    else if (!strcmp(p, "fmod")) fill(-1e4, 1e4, 0.5, 50);
    else fill(-10, 10, -10, 10);
    for (r = 0; r < ROUNDS; ++r) {
        if (!strcmp(p, "sin")) for (i = 0; i < N; ++i) s += sin(a[i]);
        else if (!strcmp(p, "cos")) for (i = 0; i < N; ++i) s += cos(a[i]);
        else if (!strcmp(p, "exp")) for (i = 0; i < N; ++i) s += exp(a[i]) * 1e-18;
        else if (!strcmp(p, "log")) for (i = 0; i < N; ++i) s += log(a[i]);
        else if (!strcmp(p, "pow")) for (i = 0; i < N; ++i) s += pow(a[i], b[i]) * 1e-3;
        else if (!strcmp(p, "sqrt")) for (i = 0; i < N; ++i) s += sqrt(a[i]);
        else if (!strcmp(p, "floor")) for (i = 0; i < N; ++i) s += floor(a[i]);
        else if (!strcmp(p, "fmod")) for (i = 0; i < N; ++i) s += fmod(a[i], b[i]);
        else for (i = 0; i < N; ++i) s += atan2(a[i], b[i]);
    }
    return (int)((long long)s & 0x7F);
}
