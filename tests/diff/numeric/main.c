/* Numeric kernels: a table of function values over a grid, a projectile
   with air drag integrated by Runge-Kutta, option prices from the normal
   distribution, a loan schedule and binomial probabilities through log-gamma.
   Every value is printed with %.15g. */
#include <math.h>
#include <stdio.h>

typedef double (*F1)(double);

/* Prints n + 1 rows with both ends included; n must not be 0. Each x is computed from i rather
   than by adding a step, so rounding errors do not pile up. For 0 to 100 with n = 20 the rows are
   5 apart. */
static void table(const char *name, F1 f, double lo, double hi, int n)
{
    int i;
    for (i = 0; i <= n; ++i) {
        double x = lo + (hi - lo) * i / n;
        printf("%s(%.15g) = %.15g\n", name, x, f(x));
    }
}

/* projectile: state (x, y, vx, vy), drag proportional to speed squared */
static void deriv(const double *s, double *d)
{
    const double k = 0.02, g = 9.80665;
    /* Multiplying each velocity component by the speed gives a drag of size k * v * v against the
       motion. For velocity (3, 4), v is 5 and the drag is (-0.3, -0.4), of size 0.5. */
    double v = sqrt(s[2] * s[2] + s[3] * s[3]);
    d[0] = s[2];
    d[1] = s[3];
    d[2] = -k * v * s[2];
    d[3] = -g - k * v * s[3];
}

static void projectile(double speed, double degrees)
{
    /* atan2(1, 1) is a quarter of pi, so dividing by 45 turns degrees into radians. */
    double a = degrees * atan2(1.0, 1.0) / 45.0, h = 0.001, t = 0, top = 0;
    double s[4], k1[4], k2[4], k3[4], k4[4], tmp[4];
    int i;
    s[0] = 0;
    s[1] = 0;
    s[2] = speed * cos(a);
    s[3] = speed * sin(a);
    /* The height starts at 0, so the test must accept equality. The loop ends after the first step
       below ground, so range and time belong to that step, not to the exact landing point. */
    while (s[1] >= 0) {
        deriv(s, k1);
        /* Every trial state starts from the unchanged s; s moves only once all four slopes are
           known. */
        for (i = 0; i < 4; ++i) tmp[i] = s[i] + h / 2 * k1[i];
        deriv(tmp, k2);
        for (i = 0; i < 4; ++i) tmp[i] = s[i] + h / 2 * k2[i];
        deriv(tmp, k3);
        for (i = 0; i < 4; ++i) tmp[i] = s[i] + h * k3[i];
        deriv(tmp, k4);
        for (i = 0; i < 4; ++i) s[i] += h / 6 * (k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i]);
        t += h;
        if (s[1] > top) top = s[1];
    }
    printf("projectile %g m/s at %g deg: range %.15g m, height %.15g m, time %.15g s\n",
           speed, degrees, s[0], top, t);
}

/* Using erfc keeps small lower-tail values accurate, where 1 + erf would cancel. */
static double ncdf(double x) { return 0.5 * erfc(-x / sqrt(2.0)); }

static void black_scholes(double S, double K, double r, double sigma, double T)
{
    /* S, K, sigma and T must be positive. For S = K = 100, r = 0.05, sigma = 0.2 and T = 1, d1 is
       0.07 / 0.2 = 0.35 and d2 is 0.15. */
    double d1 = (log(S / K) + (r + sigma * sigma / 2) * T) / (sigma * sqrt(T));
    double d2 = d1 - sigma * sqrt(T);
    double call = S * ncdf(d1) - K * exp(-r * T) * ncdf(d2);
    double put = K * exp(-r * T) * ncdf(-d2) - S * ncdf(-d1);
    printf("option S=%g K=%g r=%g sigma=%g T=%g: call %.15g put %.15g\n", S, K, r, sigma, T, call, put);
}

static void loan(double principal, double rate, int years)
{
    double i = rate / 12, n = years * 12;
    /* Level monthly payment; a rate of 0 would give 0 / 0. For 30 years at 0.045, i is 0.00375 and
       n is 360. */
    double pay = principal * i / (1 - pow(1 + i, -n));
    double cont = principal * exp(rate * years);
    printf("loan %g at %g for %d years: payment %.15g, total %.15g, continuous growth %.15g, doubling %.15g years\n",
           principal, rate, years, pay, pay * n, cont, log(2.0) / log(1 + rate));
}

static void binomial(int n, int k, double p)
{
    /* lgamma(n + 1) is the logarithm of n!. Working in logarithms avoids overflow, as 1000! is far
       beyond a double. p must lie strictly between 0 and 1 for both logarithms to be finite. */
    double lc = lgamma(n + 1.0) - lgamma(k + 1.0) - lgamma(n - k + 1.0);
    double pr = exp(lc + k * log(p) + (n - k) * log(1 - p));
    printf("binomial n=%d k=%d p=%g: %.15g\n", n, k, p, pr);
}

/* pow gives NaN for a negative base with a fractional exponent, so the sign is taken out first and
   put back. */
static double cbrt_(double x) { return x < 0 ? -pow(-x, 1.0 / 3) : pow(x, 1.0 / 3); }
/* The result takes the sign of x: -10 gives -1, not 2. */
static double fmod3(double x) { return fmod(x, 3.0); }
static double floor_(double x) { return floor(x); }
static double ceil_(double x) { return ceil(x); }
static double sqrt_(double x) { return sqrt(x); }
static double hyp(double x) { return hypot(x, 2.5); }
/* The negative second argument puts the angle beyond a quarter turn, so the result jumps from near
   -pi to pi as x reaches 0 from below. */
static double atan2_(double x) { return atan2(x, -1.5); }
static double ld(double x) { return ldexp(x, 7); }

int main(void)
{
    table("sqrt", sqrt_, 0, 100, 20);
    table("log", log, 0.125, 64, 20);
    table("log10", log10, 0.5, 5000, 20);
    table("exp", exp, -30, 30, 24);
    table("sin", sin, -10, 10, 40);
    table("cos", cos, -10, 10, 40);
    /* The range stays just inside half of pi, where the tangent has its poles. */
    table("tan", tan, -1.5, 1.5, 24);
    table("asin", asin, -1, 1, 16);
    table("acos", acos, -1, 1, 16);
    table("atan", atan, -50, 50, 20);
    table("atan2", atan2_, -4, 4, 16);
    table("sinh", sinh, -5, 5, 20);
    table("cosh", cosh, -5, 5, 20);
    table("tanh", tanh, -3, 3, 24);
    table("floor", floor_, -3.5, 3.5, 14);
    table("ceil", ceil_, -3.5, 3.5, 14);
    table("fmod3", fmod3, -10, 10, 20);
    table("hypot", hyp, -10, 10, 20);
    table("ldexp7", ld, -1, 1, 8);
    table("cbrt", cbrt_, -27, 27, 18);
    table("erf", erf, -3, 3, 24);
    table("erfc", erfc, -2, 6, 16);
    table("lgamma", lgamma, 0.25, 20, 20);
    table("j0", j0, 0, 20, 20);
    table("j1", j1, 0, 20, 20);
    /* y0 and y1 go to minus infinity at 0, so their grids start at 0.5. */
    table("y0", y0, 0.5, 20, 20);
    table("y1", y1, 0.5, 20, 20);
    projectile(50, 45);
    projectile(120, 30);
    black_scholes(100, 100, 0.05, 0.2, 1);
    black_scholes(42, 40, 0.1, 0.2, 0.5);
    loan(250000, 0.045, 30);
    loan(10000, 0.07, 5);
    binomial(100, 50, 0.5);
    binomial(1000, 10, 0.01);
    return 0;
}
