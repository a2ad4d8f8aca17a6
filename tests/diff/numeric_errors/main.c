/* Math errors as a C program sees them: the results and errno of domain and
   range errors, the in-place forms of sqrt, floor and ceil, and (on vxrt) a
   matherr hook that supplies one result.  Values are printed by class. */
#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#ifdef __VXRT__
/* Accepts the error of log(-1) with its own result; declines the rest. */
int matherr(struct exception *e)
{
    if (strcmp(e->name, "log") == 0 && e->arg1 == -1) {
        e->retval = 42;
        return 1;
    }
    return 0;
}
#endif

static void show(const char *what, double v)
{
    unsigned char b[8];
    const char *err = errno == EDOM ? "EDOM" : errno == ERANGE ? "ERANGE" : errno == 0 ? "0" : "other";
    memcpy(b, &v, 8);
    if (v != v) printf("%s = %snan errno=%s\n", what, (b[7] & 0x80) ? "-" : "", err);
    else if (v == HUGE_VAL || v == -HUGE_VAL) printf("%s = %sinf errno=%s\n", what, v < 0 ? "-" : "", err);
    else if (v == 0) printf("%s = %s0 errno=%s\n", what, (b[7] & 0x80) ? "-" : "", err);
    else printf("%s = %.15g errno=%s\n", what, v, err);
    errno = 0;
}

int main(void)
{
    volatile double m1 = -1, m4 = -4, zero = 0, half = 0.5, big = 1e300, two = 2;
    int e;
    double ip;
    errno = 0;
    show("sqrt(2)", sqrt(two));
    show("sqrt(-4)", sqrt(m4));
    show("(sqrt)(-4)", (sqrt)(m4));
    show("sqrt(-0)", sqrt(-zero));
    show("floor(-0.5)", floor(-half));
    show("ceil(-0.5)", ceil(-half));
    show("floor(2.5)", floor(2 + half));
    show("ceil(2.5)", ceil(2 + half));
    show("log(0)", log(zero));
    show("log(-1)", log(m1));
    show("log10(-1)", log10(m1));
    show("exp(1000)", exp(1000 * two));
    show("exp(-1000)", exp(-1000 * two));
    show("pow(-2,3)", pow(-two, 3));
    show("pow(-8,1/3)", pow(-8 * two / 2, 1.0 / 3));
    show("pow(0,0)", pow(zero, zero));
    show("pow(0,-1)", pow(zero, m1));
    show("pow(10,400)", pow(10 * half * 2, 400));
    show("sin(1e300)", sin(big));
    show("asin(2)", asin(two));
    show("atan2(0,0)", atan2(zero, zero));
    show("fmod(1,0)", fmod(two / 2, zero));
    show("cosh(1000)", cosh(1000 * two));
    show("ldexp(1,2000)", ldexp(two / 2, 2000));
    show("frexp(8)", frexp(8 * two / 2, &e));
    printf("  exponent %d\n", e);
    show("modf(-3.5)", modf(-3.5 * two / 2, &ip));
    printf("  integer part %g\n", ip);
    show("hypot(3,4)", hypot(3 * two / 2, 4));
    show("lgamma(0)", lgamma(zero));
    show("erfc(30)", erfc(30 * two / 2));
    show("y0(0)", y0(zero));
    return 0;
}
