/* Mathematics: the double functions of the x87 unit, the math-error record
   and its hook, the error functions, gamma and Bessel functions. */
#ifndef _MATH_H_VX
#define _MATH_H_VX
#include <_vxdefs.h>

_VX_BEGIN

#define HUGE_VAL (__builtin_huge_val())

/* The math-error record given to the hook _matherr. */
struct exception {
    int type;       /* DOMAIN ... PLOSS, OTHER */
    char *name;     /* the function's name */
    double arg1;    /* first argument */
    double arg2;    /* second argument, 0.0 for one-argument functions */
    double retval;  /* the result returned when the hook accepts the error */
};
#define DOMAIN    1
#define SING      2
#define OVERFLOW  3
#define UNDERFLOW 4
#define TLOSS     5
#define PLOSS     6
#define OTHER     7

/* The argument of _cabs. */
struct complex {
    double x, y;
};

/* The program may define its own _matherr: a nonzero return accepts the
   record's retval as the function's result and leaves errno alone. */
int _matherr(struct exception *);

double sqrt(double);
double fabs(double);
double log(double);
double log10(double);
double exp(double);
double pow(double, double);
double sin(double);
double cos(double);
double tan(double);
double asin(double);
double acos(double);
double atan(double);
double atan2(double, double);
double sinh(double);
double cosh(double);
double tanh(double);
double ldexp(double, int);
double frexp(double, int *);
double modf(double, double *);
double ceil(double);
double floor(double);
double fmod(double, double);

double _hypot(double, double);
double _cabs(struct complex);
double _erf(double);
double _erfc(double);
double _gamma(double);
double _j0(double);
double _j1(double);
double _jn(int, double);
double _y0(double);
double _y1(double);
double _yn(int, double);

#if defined(_VX_LEGACY_NAMES)
/* The traditional names without the leading underscore. */
double hypot(double, double) __asm__("_hypot");
double cabs(struct complex) __asm__("_cabs");
double erf(double) __asm__("_erf");
double erfc(double) __asm__("_erfc");
double gamma(double) __asm__("_gamma");
double lgamma(double) __asm__("_gamma");
double j0(double) __asm__("_j0");
double j1(double) __asm__("_j1");
double jn(int, double) __asm__("_jn");
double y0(double) __asm__("_y0");
double y1(double) __asm__("_y1");
double yn(int, double) __asm__("_yn");
#define matherr _matherr
#endif

#if !defined(_VX_STRICT) && (defined(_VX_LEGACY_NAMES) || \
    (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L) || \
    (defined(__cplusplus) && __cplusplus >= 201103L))
/* C99 names that are plain aliases of the functions above. */
#ifndef _VX_LEGACY_NAMES
double hypot(double, double) __asm__("_hypot");
double erf(double) __asm__("_erf");
double erfc(double) __asm__("_erfc");
double lgamma(double) __asm__("_gamma");
#endif
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))
#endif

#if defined(__GNUC__) && !defined(__cplusplus) && !defined(_VX_NO_INLINE_MATH)
/* sqrt, floor and ceil expanded in place where they cannot fail: the same
   results as the functions (which (sqrt)(x) and their addresses still reach);
   a negative or NaN argument to sqrt goes to the function and its error. */
static __inline__ double _vx_sqrt_inline(double __x) {
    /* The unit's 64-bit root rounds correctly to a double unless it lies
       exactly halfway between two (low 11 bits 0x400): the function settles
       that case. */
    union { long double __l; unsigned __w[3]; } __r;
    double __d;
    if (__builtin_expect(__builtin_isgreaterequal(__x, 0.0), 1)) {
        __asm__("fsqrt" : "=t"(__r.__l) : "0"(__x));
        if (__builtin_expect((__r.__w[0] & 0x7FF) != 0x400, 1)) {
            __d = (double)__r.__l;
            __asm__("" : "+m"(__d));    /* a double, not the 64-bit root */
            return __d;
        }
    }
    return (sqrt)(__x);
}
static __inline__ double _vx_floor_inline(double __x) {
    /* x rounded in the current mode, less 1 when that passed x */
    double __r;
    __asm__("frndint" : "=t"(__r) : "0"(__x));
    return __builtin_isgreater(__r, __x) ? __r - 1 : __r;
}
static __inline__ double _vx_ceil_inline(double __x) {
    return -_vx_floor_inline(-__x);
}
#define sqrt(x) _vx_sqrt_inline(x)
#define floor(x) _vx_floor_inline(x)
#define ceil(x) _vx_ceil_inline(x)
#endif

#ifndef M_PI
#define M_E        2.7182818284590452354
#define M_LOG2E    1.4426950408889634074
#define M_LOG10E   0.43429448190325182765
#define M_LN2      0.69314718055994530942
#define M_LN10     2.30258509299404568402
#define M_PI       3.14159265358979323846
#define M_PI_2     1.57079632679489661923
#define M_PI_4     0.78539816339744830962
#define M_1_PI     0.31830988618379067154
#define M_2_PI     0.63661977236758134308
#define M_2_SQRTPI 1.12837916709551257390
#define M_SQRT2    1.41421356237309504880
#define M_SQRT1_2  0.70710678118654752440
#endif

_VX_END
#endif
