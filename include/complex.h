/* Complex arithmetic: the C99 functions in float, double and long double.
   The compiler's multiply and divide helpers come with it (libgcc). */
#ifndef _COMPLEX_H_VX
#define _COMPLEX_H_VX
#include <_vxdefs.h>

#ifndef __cplusplus
#define complex _Complex
#define _Complex_I (__extension__ 1.0iF)
#undef I
#define I _Complex_I
#define CMPLX(x, y) __builtin_complex((double)(x), (double)(y))
#define CMPLXF(x, y) __builtin_complex((float)(x), (float)(y))
#define CMPLXL(x, y) __builtin_complex((long double)(x), (long double)(y))

_VX_BEGIN

#define _VX_CPLX1(name) \
    double _Complex name(double _Complex); \
    float _Complex name##f(float _Complex); \
    long double _Complex name##l(long double _Complex);
_VX_CPLX1(cacos) _VX_CPLX1(casin) _VX_CPLX1(catan)
_VX_CPLX1(ccos) _VX_CPLX1(csin) _VX_CPLX1(ctan)
_VX_CPLX1(cacosh) _VX_CPLX1(casinh) _VX_CPLX1(catanh)
_VX_CPLX1(ccosh) _VX_CPLX1(csinh) _VX_CPLX1(ctanh)
_VX_CPLX1(cexp) _VX_CPLX1(csqrt) _VX_CPLX1(conj) _VX_CPLX1(cproj)
#undef _VX_CPLX1

/* The global name clog is the classic iostream library's log stream: the
   complex logarithm has its own link name. */
double _Complex clog(double _Complex) __asm__("__clog");
float _Complex clogf(float _Complex);
long double _Complex clogl(long double _Complex);

double _Complex cpow(double _Complex, double _Complex);
float _Complex cpowf(float _Complex, float _Complex);
long double _Complex cpowl(long double _Complex, long double _Complex);
double carg(double _Complex);
float cargf(float _Complex);
long double cargl(long double _Complex);
double cimag(double _Complex);
float cimagf(float _Complex);
long double cimagl(long double _Complex);
double creal(double _Complex);
float crealf(float _Complex);
long double creall(long double _Complex);
float cabsf(float _Complex);
long double cabsl(long double _Complex);
double __vx_cabs(double _Complex) __asm__("cabs");
#ifdef _VX_LEGACY_CABS
/* <math.h> gave cabs its traditional form (of a struct complex, the name
   of _cabs): C99's is reached by the macro. */
#define cabs(z) __vx_cabs(z)
#else
double cabs(double _Complex);
#endif

_VX_END
#endif
#endif
