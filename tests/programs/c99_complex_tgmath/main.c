/* <complex.h> and <tgmath.h>: values against their definitions, the
   branch cuts' signs, and tgmath's choice of function by type.  Each line
   is a check; the program ends with the count. */
#include <complex.h>
#include <math.h>
#include <stdio.h>
#include <tgmath.h>

/* Compares complex and type-generic math results with known identities, exact values and signs.
   Each check feeds one of two counters, which main prints at the end and turns into the exit
   status. Rounded results go through a tolerance; values that must be exact use ==. */
static int passed, failed;

static void check(const char *what, int ok)
{
    if (ok) ++passed;
    else { ++failed; printf("FAIL %s\n", what); }
}

static int near(double complex a, double complex b)
{
    double d = cabs(a - b), m = cabs(b);
    /* The tolerance is relative above modulus 1 and absolute below it: for z*z = -3+4i, modulus 5,
       it is 2e-15. A NaN fails the comparison. */
    return d <= 4e-16 * (m > 1 ? m : 1);
}

int main(void)
{
    /* volatile keeps the compiler from folding -one, so these calls get a run-time argument. */
    volatile double one = 1.0;
    double complex z = 1.0 + 2.0 * I;
    /* identities */
    check("cexp(clog z) = z", near(cexp(clog(z)), z));
    check("csqrt(z)^2 = z", near(csqrt(z) * csqrt(z), z));
    check("csin(z) = sin x cosh y + i cos x sinh y",
          near(csin(z), sin(1.0) * cosh(2.0) + I * cos(1.0) * sinh(2.0)));
    check("ccos(z)", near(ccos(z), cos(1.0) * cosh(2.0) - I * sin(1.0) * sinh(2.0)));
    /* 0.5+0.25i lies in the principal range of each inverse below, so the round trip must return w
       itself. */
    check("casin(csin w) = w", near(casin(csin(0.5 + 0.25 * I)), 0.5 + 0.25 * I));
    check("cacos(ccos w) = w", near(cacos(ccos(0.5 + 0.25 * I)), 0.5 + 0.25 * I));
    check("catan(ctan w) = w", near(catan(ctan(0.5 + 0.25 * I)), 0.5 + 0.25 * I));
    check("casinh(csinh w) = w", near(casinh(csinh(0.5 + 0.25 * I)), 0.5 + 0.25 * I));
    check("cacosh(ccosh w) = w", near(cacosh(ccosh(0.5 + 0.25 * I)), 0.5 + 0.25 * I));
    check("catanh(ctanh w) = w", near(catanh(ctanh(0.5 + 0.25 * I)), 0.5 + 0.25 * I));
    check("cpow(z, 2) = z*z", near(cpow(z, 2.0), z * z));
    check("cabs(3+4i) = 5", cabs(3.0 + 4.0 * I) == 5.0);
    check("carg(-1) = pi", carg(-one + 0.0 * I) == M_PI);
    /* exact parts and signs */
    check("csqrt(-4) = 2i", csqrt(-4.0 + 0.0 * I) == 2.0 * I);
    /* The sign of the zero picks the side of the branch cut; CMPLX stores -0.0 exactly as given. */
    check("csqrt(-4 - 0i) = -2i", cimag(csqrt(CMPLX(-4.0, -0.0))) == -2.0);
    check("clog(-1) = i pi", creal(clog(-one + 0.0 * I)) == 0 && cimag(clog(-one + 0.0 * I)) == M_PI);
    check("conj", cimag(conj(z)) == -2.0);
    check("cproj(inf + 3i) = inf + 0i", isinf(creal(cproj(CMPLX(INFINITY, 3.0)))) && cimag(cproj(CMPLX(INFINITY, 3.0))) == 0);
    check("cexp(x + 0i) stays real", cimag(cexp(CMPLX(2.0, 0.0))) == 0 && creal(cexp(CMPLX(2.0, 0.0))) == exp(2.0));
    check("float and long double forms", crealf(csqrtf(4.0f)) == 2.0f && creall(csqrtl(4.0L)) == 2.0L);
    /* tgmath */
    {
        float f = 2.0f;
        long double l = 2.0L;
        /* The imaginary part becomes +0, so the root is +2i. */
        double complex c = -4.0;
        int q;
        check("sqrt(float) is float", sizeof(sqrt(f)) == sizeof(float));
        check("sqrt(long double) is long double", sizeof(sqrt(l)) == sizeof(long double));
        check("sqrt(complex) is complex", sizeof(sqrt(c)) == sizeof(double complex) && cimag(sqrt(c)) == 2.0);
        /* An integer argument counts as double, which outranks the float. */
        check("pow(float, int) is double", sizeof(pow(f, 3)) == sizeof(double) && pow(f, 3) == 8.0);
        check("fabs(complex) is cabs", fabs(c) == 4.0);
        check("fma(float...) is float", sizeof(fma(f, f, f)) == sizeof(float) && fma(f, f, 1.0f) == 5.0f);
        /* sizeof does not evaluate the call, so q is never written. */
        check("remquo by type", sizeof(remquo(l, l, &q)) == sizeof(long double));
    }
    printf("%d passed, %d failed\n", passed, failed);
    return failed != 0;
}
