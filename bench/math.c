/* Math benchmark, one phase per run (the phase is the first argument): each
   function over an array of arguments from its usual domain, many times.
   The results are summed; the sum's integer part (stable against last-bit
   differences between the libraries) gives the exit status.
   sinbig takes sin where the argument must be reduced (|x| to 1e6); sindown
   does the same rounding down (the x87 control word, set for both builds).
   BENCH_PHASES: sin cos exp log pow sqrt floor fmod atan2 sinbig sindown sqrtf sinf expf round lround fma log2 cbrt expl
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

/* One function per phase, so that each loop's sum is its own variable (the
   compiler then keeps it in a register in both builds). */
#define PHASE1(name, expr) \
    static double run_##name(void) { \
        double s = 0; \
        int r; \
        for (r = 0; r < ROUNDS; ++r) { \
            const double *x = a, *end = a + N; \
            while (x < end) { s += (expr); ++x; } \
        } \
        return s; \
    }
#define PHASE2(name, expr) \
    static double run_##name(void) { \
        double s = 0; \
        int r; \
        for (r = 0; r < ROUNDS; ++r) { \
            const double *x = a, *y = b, *end = a + N; \
            while (x < end) { s += (expr); ++x; ++y; } \
        } \
        return s; \
    }
PHASE1(sin, sin(*x))
PHASE1(sinbig, sin(*x))
PHASE1(cos, cos(*x))
PHASE1(exp, exp(*x) * 1e-18)
PHASE1(log, log(*x))
PHASE2(pow, pow(*x, *y) * 1e-3)
PHASE1(sqrt, sqrt(*x))
PHASE1(floor, floor(*x))
PHASE2(fmod, fmod(*x, *y))
PHASE2(atan2, atan2(*x, *y))
/* the float, long double and C99 phases */
PHASE1(sqrtf, sqrtf((float)*x))
PHASE1(sinf, sinf((float)*x))
PHASE1(expf, expf((float)*x) * 1e-18)
PHASE1(round, round(*x))
PHASE1(lround, (double)lround(*x))
PHASE2(fma, fma(*x, *y, *x))
PHASE1(log2, log2(*x))
PHASE1(cbrt, cbrt(*x))
PHASE1(expl, (double)(expl((long double)*x) * 1e-18L))

int main(int argc, char **argv)
{
    const char *p = argc > 1 ? argv[1] : "sin";
    double s;
    if (!strcmp(p, "sin") || !strcmp(p, "cos")) fill(-10, 10, 0, 1);
    else if (!strcmp(p, "exp")) fill(-50, 50, 0, 1);
    else if (!strcmp(p, "expf") || !strcmp(p, "expl")) fill(-50, 50, 0, 1);
    else if (!strcmp(p, "log") || !strcmp(p, "sqrt") || !strcmp(p, "sqrtf") || !strcmp(p, "log2")) fill(0.001, 1000, 0, 1);
    else if (!strcmp(p, "sinf")) fill(-10, 10, 0, 1);
    else if (!strcmp(p, "round") || !strcmp(p, "lround")) fill(-1e6, 1e6, 0, 1);
    else if (!strcmp(p, "cbrt")) fill(-1000, 1000, 0, 1);
    else if (!strcmp(p, "pow")) fill(0.1, 10, -5, 5);
    else if (!strcmp(p, "floor")) fill(-1e6, 1e6, 0, 1);
    else if (!strcmp(p, "fmod")) fill(-1e4, 1e4, 0.5, 50);
    else if (!strcmp(p, "sinbig") || !strcmp(p, "sindown")) fill(-1e6, 1e6, 0, 1);
    else fill(-10, 10, -10, 10);
    if (!strcmp(p, "sin")) s = run_sin();
    else if (!strcmp(p, "cos")) s = run_cos();
    else if (!strcmp(p, "exp")) s = run_exp();
    else if (!strcmp(p, "log")) s = run_log();
    else if (!strcmp(p, "pow")) s = run_pow();
    else if (!strcmp(p, "sqrt")) s = run_sqrt();
    else if (!strcmp(p, "floor")) s = run_floor();
    else if (!strcmp(p, "fmod")) s = run_fmod();
    else if (!strcmp(p, "sqrtf")) s = run_sqrtf();
    else if (!strcmp(p, "sinf")) s = run_sinf();
    else if (!strcmp(p, "expf")) s = run_expf();
    else if (!strcmp(p, "round")) s = run_round();
    else if (!strcmp(p, "lround")) s = run_lround();
    else if (!strcmp(p, "fma")) s = run_fma();
    else if (!strcmp(p, "log2")) s = run_log2();
    else if (!strcmp(p, "cbrt")) s = run_cbrt();
    else if (!strcmp(p, "expl")) s = run_expl();
    else if (!strcmp(p, "sinbig")) s = run_sinbig();
    else if (!strcmp(p, "sindown")) {
        unsigned short cw;
        __asm__ volatile("fnstcw %0" : "=m"(cw));
        cw = (unsigned short)((cw & ~0xC00) | 0x400);
        __asm__ volatile("fldcw %0" : : "m"(cw));
        s = run_sinbig();
    }
    else s = run_atan2();
    return (int)((long long)s & 0x7F);
}
