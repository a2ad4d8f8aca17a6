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

/* The argument of _cabs (<complex.h> may have made complex a macro). */
#pragma push_macro("complex")
#undef complex
struct complex {
    double x, y;
};

/* The program may define its own _matherr: a nonzero return accepts the
   record's retval as the function's result and leaves errno alone. */
int _matherr(struct exception *);

/* The plain prototypes must stay ahead of the function-like macros sqrt, floor and ceil at the end
   of the header, which would otherwise rewrite these lines into declarations of the inline
   helpers. */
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
/* Must stand before the pop_macro: a restored complex macro would replace the struct tag here. */
double _cabs(struct complex);
#pragma pop_macro("complex")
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
#ifndef _COMPLEX_H_VX
#pragma push_macro("complex")
#undef complex
/* Declared only when <complex.h> has not come first, since C99 gives cabs an argument of the
   built-in complex type, which would conflict with this struct form. */
double cabs(struct complex) __asm__("_cabs");
#pragma pop_macro("complex")
#define _VX_LEGACY_CABS 1
#endif
/* The asm label binds the name to the symbol _erf, so both names reach one function with no
   wrapper between them. */
double erf(double) __asm__("_erf");
double erfc(double) __asm__("_erfc");
double gamma(double) __asm__("_gamma");
double j0(double) __asm__("_j0");
double j1(double) __asm__("_j1");
double jn(int, double) __asm__("_jn");
double y0(double) __asm__("_y0");
double y1(double) __asm__("_y1");
double yn(int, double) __asm__("_yn");
/* A program that defines matherr thereby defines _matherr, the hook declared above. */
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
#endif
/* These overflow values are infinities of type float and long double; INFINITY and NAN are float
   constants that widen without change. */
#define HUGE_VALF (__builtin_huge_valf())
#define HUGE_VALL (__builtin_huge_vall())
#define INFINITY (__builtin_inff())
#define NAN (__builtin_nanf(""))
#endif

#if defined(_VX_C99_VISIBLE)
/* C99: the float and long double forms and the functions C99 added. */
#if defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 0
typedef float float_t;
typedef double double_t;
#elif defined(__FLT_EVAL_METHOD__) && __FLT_EVAL_METHOD__ == 1
/* Method 1 evaluates float expressions in double, so only float_t widens. */
typedef double float_t;
typedef double double_t;
#else
typedef long double float_t;
/* Reached for method 2, usual with the x87 unit, where intermediate results are held in long
   double. An unknown or undefined method also lands here. */
typedef long double double_t;
#endif

#define FP_NAN       0
#define FP_INFINITE  1
#define FP_ZERO      2
#define FP_SUBNORMAL 3
#define FP_NORMAL    4
/* Zero and NaN share one value, so the result of ilogb alone cannot tell them apart; test the
   argument instead. */
#define FP_ILOGB0    (-2147483647 - 1)
#define FP_ILOGBNAN  (-2147483647 - 1)
#define MATH_ERRNO     1
#define MATH_ERREXCEPT 2
/* The value is 1 | 2 = 3: errors are reported both through errno and through the floating-point
   exception flags. */
#define math_errhandling (MATH_ERRNO | MATH_ERREXCEPT)

#ifndef __cplusplus
/* The builtin expects the classes in this fixed order, which is not their numeric order; swapping
   two would misname results. For 0.0 it picks the fifth argument, FP_ZERO, and yields 2. */
#define fpclassify(x) __builtin_fpclassify(FP_NAN, FP_INFINITE, FP_NORMAL, FP_SUBNORMAL, FP_ZERO, x)
#define isfinite(x) __builtin_isfinite(x)
#define isinf(x) __builtin_isinf(x)
#define isnan(x) __builtin_isnan(x)
#define isnormal(x) __builtin_isnormal(x)
#define signbit(x) __builtin_signbit(x)
/* Unlike the plain operators, these comparisons raise no invalid exception for a quiet NaN. With a
   NaN operand they give 0, while isunordered gives 1. */
#define isgreater(x, y) __builtin_isgreater(x, y)
#define isgreaterequal(x, y) __builtin_isgreaterequal(x, y)
#define isless(x, y) __builtin_isless(x, y)
#define islessequal(x, y) __builtin_islessequal(x, y)
#define islessgreater(x, y) __builtin_islessgreater(x, y)
#define isunordered(x, y) __builtin_isunordered(x, y)
#endif

/* Shared state: lgamma leaves the sign of gamma here, so a later call overwrites it. The lgamma_r
   forms store the sign through their pointer instead. */
extern int signgam;

float acosf(float);
long double acosl(long double);
float asinf(float);
long double asinl(long double);
float atanf(float);
long double atanl(long double);
float cosf(float);
long double cosl(long double);
float sinf(float);
long double sinl(long double);
float tanf(float);
long double tanl(long double);
double acosh(double);
float acoshf(float);
long double acoshl(long double);
double asinh(double);
float asinhf(float);
long double asinhl(long double);
double atanh(double);
float atanhf(float);
long double atanhl(long double);
float coshf(float);
long double coshl(long double);
float sinhf(float);
long double sinhl(long double);
float tanhf(float);
long double tanhl(long double);
float expf(float);
long double expl(long double);
double exp2(double);
float exp2f(float);
long double exp2l(long double);
/* Keeps the digits that exp(x) - 1 loses near zero: for x = 1e-20 the subtraction in double gives
   0, while this gives about 1e-20. log1p does the same for log(1 + x). */
double expm1(double);
float expm1f(float);
long double expm1l(long double);
float logf(float);
long double logl(long double);
float log10f(float);
long double log10l(long double);
double log1p(double);
float log1pf(float);
long double log1pl(long double);
double log2(double);
float log2f(float);
long double log2l(long double);
double logb(double);
float logbf(float);
long double logbl(long double);
double cbrt(double);
float cbrtf(float);
long double cbrtl(long double);
float fabsf(float);
long double fabsl(long double);
float sqrtf(float);
long double sqrtl(long double);
float erff(float);
long double erfl(long double);
float erfcf(float);
long double erfcl(long double);
double lgamma(double);
float lgammaf(float);
long double lgammal(long double);
double tgamma(double);
float tgammaf(float);
long double tgammal(long double);
float ceilf(float);
long double ceill(long double);
float floorf(float);
long double floorl(long double);
double nearbyint(double);
float nearbyintf(float);
long double nearbyintl(long double);
/* Rounds in the current mode, like nearbyint, but may raise the inexact exception. In the default
   mode 2.5 gives 2, whereas round takes halves away from zero and gives 3. */
double rint(double);
float rintf(float);
long double rintl(long double);
double round(double);
float roundf(float);
long double roundl(long double);
double trunc(double);
float truncf(float);
long double truncl(long double);
float atan2f(float, float);
long double atan2l(long double, long double);
float fmodf(float, float);
long double fmodl(long double, long double);
float powf(float, float);
long double powl(long double, long double);
/* Uses the quotient rounded to nearest, so the result can be negative for positive arguments:
   remainder(5, 3) is 5 - 2*3 = -1, where fmod(5, 3) is 2. */
double remainder(double, double);
float remainderf(float, float);
long double remainderl(long double, long double);
double copysign(double, double);
float copysignf(float, float);
long double copysignl(long double, long double);
double nextafter(double, double);
float nextafterf(float, float);
long double nextafterl(long double, long double);
double fdim(double, double);
float fdimf(float, float);
long double fdiml(long double, long double);
/* When just one argument is a NaN the other is returned, so a NaN does not spread through fmax or
   fmin. */
double fmax(double, double);
float fmaxf(float, float);
long double fmaxl(long double, long double);
double fmin(double, double);
float fminf(float, float);
long double fminl(long double, long double);
int ilogb(double);
double scalbn(double, int);
double scalbln(double, long);
/* long is 32 bits here, so a rounded value beyond LONG_MAX has no meaningful result; the llrint
   and llround forms reach 64 bits. */
long lrint(double);
long long llrint(double);
long lround(double);
long long llround(double);
double remquo(double, double, int *);
double nan(const char *);
double nexttoward(double, long double);
double fma(double, double, double);
float hypotf(float, float);
float frexpf(float, int *);
float ldexpf(float, int);
float modff(float, float *);
int ilogbf(float);
float scalbnf(float, int);
float scalblnf(float, long);
long lrintf(float);
long long llrintf(float);
long lroundf(float);
long long llroundf(float);
float remquof(float, float, int *);
float nanf(const char *);
float nexttowardf(float, long double);
float fmaf(float, float, float);
long double hypotl(long double, long double);
long double frexpl(long double, int *);
long double ldexpl(long double, int);
long double modfl(long double, long double *);
int ilogbl(long double);
long double scalbnl(long double, int);
long double scalblnl(long double, long);
long lrintl(long double);
long long llrintl(long double);
long lroundl(long double);
long long llroundl(long double);
long double remquol(long double, long double, int *);
long double nanl(const char *);
long double nexttowardl(long double, long double);
long double fmal(long double, long double, long double);

#if defined(_VX_GNU_VISIBLE) || defined(_VX_DEFAULT_SOURCE)
/* Common extensions. */
double exp10(double);
float exp10f(float);
long double exp10l(long double);
void sincos(double, double *, double *);
void sincosf(float, float *, float *);
void sincosl(long double, long double *, long double *);
double lgamma_r(double, int *);
float lgammaf_r(float, int *);
long double lgammal_r(long double, int *);
double drem(double, double);
float dremf(float, float);
double scalb(double, double);
float scalbf(float, float);
float j0f(float);
float j1f(float);
float jnf(int, float);
float y0f(float);
float y1f(float);
float ynf(int, float);
#endif

#if defined(_VX_POSIX_VISIBLE) || defined(_VX_XOPEN_VISIBLE)
/* With _VX_LEGACY_NAMES also defined these repeat earlier declarations, which is allowed as long
   as the types and asm labels stay identical. */
double j0(double) __asm__("_j0");
double j1(double) __asm__("_j1");
double jn(int, double) __asm__("_jn");
double y0(double) __asm__("_y0");
double y1(double) __asm__("_y1");
double yn(int, double) __asm__("_yn");
#endif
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
    /* The quiet comparison is false for a NaN and for negative values, which then fall through to
       the function. -0.0 compares equal to 0.0 and stays inline. */
    if (__builtin_expect(__builtin_isgreaterequal(__x, 0.0), 1)) {
        /* The operand and the result share the top of the x87 stack, and the root is kept there in
           extended format. */
        __asm__("fsqrt" : "=t"(__r.__l) : "0"(__x));
        /* A double keeps 53 of the 64 significand bits, so the low 11 are rounded away. 0x400 is
           exactly half of 0x800: 0x3FF rounds down and 0x401 up, but at 0x400 the first rounding
           may have hidden which side the true root lies on. */
        if (__builtin_expect((__r.__w[0] & 0x7FF) != 0x400, 1)) {
            __d = (double)__r.__l;
            /* The memory operand forces the value out to a 64-bit slot and back; otherwise it
               could stay in a register with extra precision. */
            __asm__("" : "+m"(__d));    /* a double, not the 64-bit root */
            return __d;
        }
    }
    /* Takes negative, NaN and halfway cases. The parentheses keep this a real call even where a
       macro sqrt exists. */
    return (sqrt)(__x);
}
static __inline__ double _vx_floor_inline(double __x) {
    /* x rounded in the current mode, less 1 when that passed x */
    double __r;
    /* In nearest mode 2.7 becomes 3, which passed x, so the result is 2; -2.5 becomes -2 and then
       -3. For a NaN the comparison is false and the NaN is returned. */
    __asm__("frndint" : "=t"(__r) : "0"(__x));
    return __builtin_isgreater(__r, __x) ? __r - 1 : __r;
}
static __inline__ double _vx_ceil_inline(double __x) {
    /* Mirrors floor: 2.3 is negated to -2.3, floored to -3 and negated to 3. The sign of zero
       survives, so -0.3 gives -0.0. */
    return -_vx_floor_inline(-__x);
}
/* Only a name directly followed by a parenthesis is replaced, so taking the address of sqrt still
   works. The argument is evaluated once and converted to double. */
#define sqrt(x) _vx_sqrt_inline(x)
#define floor(x) _vx_floor_inline(x)
#define ceil(x) _vx_ceil_inline(x)
#endif

#ifndef M_PI
/* M_PI alone decides for the whole group: if it is already defined, none of these constants is
   added. */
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
