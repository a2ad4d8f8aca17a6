/* Type-generic math: each name picks the float, double, long double or
   complex function by its arguments' types (the compiler's
   __builtin_tgmath). */
#ifndef _TGMATH_H_VX
#define _TGMATH_H_VX
#include <math.h>
#include <complex.h>

#ifndef __cplusplus
/* The compiler picks one of the three functions by the argument types, an integer counting as
   double. cbrt(x) becomes __builtin_tgmath(cbrtf, cbrt, cbrtl, x), so a float x calls cbrtf and an
   int x calls cbrt. */
#define _VX_TG(fn, ...) __builtin_tgmath(fn##f, fn, fn##l, __VA_ARGS__)
/* Adds the complex versions by pasting a leading c, so sqrt of a float complex reaches csqrtf
   while sqrt of a float still reaches sqrtf. */
#define _VX_TGC(fn, ...) __builtin_tgmath(fn##f, fn, fn##l, c##fn##f, c##fn, c##fn##l, __VA_ARGS__)
#define _VX_TGCO(fn, ...) __builtin_tgmath(c##fn##f, c##fn, c##fn##l, __VA_ARGS__)

#undef sqrt
#undef floor
#undef ceil
#define acos(x) _VX_TGC(acos, x)
#define asin(x) _VX_TGC(asin, x)
#define atan(x) _VX_TGC(atan, x)
#define acosh(x) _VX_TGC(acosh, x)
#define asinh(x) _VX_TGC(asinh, x)
#define atanh(x) _VX_TGC(atanh, x)
#define cos(x) _VX_TGC(cos, x)
#define sin(x) _VX_TGC(sin, x)
#define tan(x) _VX_TGC(tan, x)
#define cosh(x) _VX_TGC(cosh, x)
#define sinh(x) _VX_TGC(sinh, x)
#define tanh(x) _VX_TGC(tanh, x)
#define exp(x) _VX_TGC(exp, x)
#define log(x) _VX_TGC(log, x)
#define pow(x, y) _VX_TGC(pow, x, y)
#define sqrt(x) _VX_TGC(sqrt, x)
/* Written out because the complex counterpart is cabs, and pasting would give cfabs; the double
   complex case goes to __vx_cabs. */
#define fabs(x) __builtin_tgmath(fabsf, fabs, fabsl, cabsf, __vx_cabs, cabsl, x)

#define atan2(y, x) _VX_TG(atan2, y, x)
#define cbrt(x) _VX_TG(cbrt, x)
#define ceil(x) _VX_TG(ceil, x)
#define copysign(x, y) _VX_TG(copysign, x, y)
#define erf(x) _VX_TG(erf, x)
#define erfc(x) _VX_TG(erfc, x)
#define exp2(x) _VX_TG(exp2, x)
#define expm1(x) _VX_TG(expm1, x)
#define fdim(x, y) _VX_TG(fdim, x, y)
#define floor(x) _VX_TG(floor, x)
#define fma(x, y, z) _VX_TG(fma, x, y, z)
#define fmax(x, y) _VX_TG(fmax, x, y)
#define fmin(x, y) _VX_TG(fmin, x, y)
#define fmod(x, y) _VX_TG(fmod, x, y)
#define frexp(x, e) _VX_TG(frexp, x, e)
#define hypot(x, y) _VX_TG(hypot, x, y)
#define ilogb(x) _VX_TG(ilogb, x)
#define ldexp(x, n) _VX_TG(ldexp, x, n)
#define lgamma(x) _VX_TG(lgamma, x)
#define llrint(x) _VX_TG(llrint, x)
#define llround(x) _VX_TG(llround, x)
#define log10(x) _VX_TG(log10, x)
#define log1p(x) _VX_TG(log1p, x)
#define log2(x) _VX_TG(log2, x)
#define logb(x) _VX_TG(logb, x)
#define lrint(x) _VX_TG(lrint, x)
#define lround(x) _VX_TG(lround, x)
#define nearbyint(x) _VX_TG(nearbyint, x)
#define nextafter(x, y) _VX_TG(nextafter, x, y)
/* y is long double in all three functions, so x alone decides which one is called. */
#define nexttoward(x, y) __builtin_tgmath(nexttowardf, nexttoward, nexttowardl, x, y)
#define remainder(x, y) _VX_TG(remainder, x, y)
#define remquo(x, y, q) _VX_TG(remquo, x, y, q)
#define rint(x) _VX_TG(rint, x)
#define round(x) _VX_TG(round, x)
#define scalbn(x, n) _VX_TG(scalbn, x, n)
#define scalbln(x, n) _VX_TG(scalbln, x, n)
#define tgamma(x) _VX_TG(tgamma, x)
#define trunc(x) _VX_TG(trunc, x)

/* The name is given without its c, which _VX_TGCO pastes on: arg becomes cargf, carg and cargl. A
   real argument is converted to complex. */
#define carg(z) _VX_TGCO(arg, z)
#define cimag(z) _VX_TGCO(imag, z)
/* conj already carries its c, so pasting another would give cconj. */
#define conj(z) __builtin_tgmath(conjf, conj, conjl, z)
#define cproj(z) _VX_TGCO(proj, z)
#define creal(z) _VX_TGCO(real, z)
#endif
#endif
