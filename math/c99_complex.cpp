// <complex.h>: the C99 complex functions, computed in extended precision on
// the real functions and rounded once per part.
#include <math.h>
#include "math/c99int.h"

using namespace c99;

namespace {

// Working type of the helpers below; a double or float result is narrowed only at the end, by ToD
// or ToF.
typedef __complex__ long double CL;

// The parts are stored one by one, because building re + im·i by arithmetic could turn an infinite
// part into a NaN or lose a zero's sign.
inline CL Make(L re, L im) { CL z; __real__ z = re; __imag__ z = im; return z; }
inline L kInfL() { return __builtin_huge_vall(); }

L SinL(L x) { return sinl(x); }
L CosL(L x) { return cosl(x); }

CL Exp(CL z) {
    L x = __real__ z, y = __imag__ z;
    // With x = +inf the general form would give inf · sin 0 = NaN; returning y also keeps the
    // zero's sign.
    if (y == 0) return Make(expl(x), y);
    // No angle exists here, so +inf gives an infinite real part and a NaN (y - y), while -inf
    // gives 0 whatever the angle.
    if (IsInf(x) && !IsFinite(y)) return x > 0 ? Make(x, y - y) : Make(0, 0);
    L e = expl(x);
    return Make(e * CosL(y), e * SinL(y));
}
CL Log(CL z) {
    L x = __real__ z, y = __imag__ z;
    // hypotl avoids the overflow of squaring the parts. A zero y still counts by its sign: -1+0i
    // gives +πi, -1-0i gives -πi.
    return Make(logl(hypotl(x, y)), atan2l(y, x));
}
CL Sqrt(CL z) {
    L x = __real__ z, y = __imag__ z;
    // Must come before the NaN test: an infinite y makes the result infinite even when x is NaN.
    if (IsInf(y)) return Make(kInfL(), y);
    if (IsNaN(x)) return Make(x, y + x);
    if (IsInf(x)) {
        if (x > 0) return Make(x, IsNaN(y) ? y : copysignl(0, y));
        return Make(IsNaN(y) ? y : 0, copysignl(-x, y));
    }
    // Without this t would be 0 and y / (2 * t) would be 0/0.
    if (x == 0 && y == 0) return Make(0, y);
    // t is the larger part of the root; using |x| avoids cancellation, and the other part follows
    // from y = 2·re·im. For -3+4i, hypotl is 5, t = 2, and the root is 4/4 + 2i = 1+2i.
    L t = sqrtl((fabsl(x) + hypotl(x, y)) * 0.5L);
    if (x >= 0) return Make(t, y / (2 * t));
    return Make(fabsl(y) / (2 * t), copysignl(t, y));
}
CL Mul(CL a, CL b) {
    L ar = __real__ a, ai = __imag__ a, br = __real__ b, bi = __imag__ b;
    return Make(ar * br - ai * bi, ar * bi + ai * br);
}
CL Div(CL a, CL b) {
    L ar = __real__ a, ai = __imag__ a, br = __real__ b, bi = __imag__ b;
    L d = br * br + bi * bi;
    return Make((ar * br + ai * bi) / d, (ai * br - ar * bi) / d);
}
CL Sinh(CL z) {
    L x = __real__ z, y = __imag__ z;
    // Keeps the zero's sign and avoids inf · 0 when coshl(x) is infinite.
    if (y == 0) return Make(sinhl(x), y);
    return Make(sinhl(x) * CosL(y), coshl(x) * SinL(y));
}
CL Cosh(CL z) {
    L x = __real__ z, y = __imag__ z;
    if (y == 0) return Make(coshl(x), x == 0 ? y * copysignl(1, x) : sinhl(x) * y);
    return Make(coshl(x) * CosL(y), sinhl(x) * SinL(y));
}
CL Tanh(CL z) {
    L x = __real__ z, y = __imag__ z;
    if (y == 0) return Make(tanhl(x), y);
    // For large x both sinhl(2x) and d overflow and their quotient is NaN, so the limits are
    // returned: ±1, and a zero with the sign of sin 2y.
    if (fabsl(x) > 23) return Make(copysignl(1, x), copysignl(0, SinL(2 * y)));
    L d = coshl(2 * x) + CosL(2 * y);
    return Make(sinhl(2 * x) / d, SinL(2 * y) / d);
}
// the functions of z through their hyperbolic twins: f(z) = -i·g(i·z)
CL TimesI(CL z) { return Make(-__imag__ z, __real__ z); }
// Undoes TimesI. Both only swap the parts and flip one sign, so they add no rounding.
CL TimesMinusI(CL z) { return Make(__imag__ z, -__real__ z); }
CL Asinh(CL z) {
    L x = __real__ z, y = __imag__ z;
    if (y == 0 && IsFinite(x)) return Make(asinhl(x), y);
    // log(z + sqrt(z² + 1)), for z in the right half plane (odd function)
    bool neg = LSign(x);
    // On the left the sum would cancel: near z = -1000 it is about -1000 + 1000.0005.
    if (neg) z = Make(-x, -y);
    CL w = Log(z + Sqrt(Mul(z, z) + Make(1, 0)));
    return neg ? Make(-__real__ w, -__imag__ w) : w;
}
CL Acosh(CL z) {
    // Two roots, not one of z² - 1, choose the right branch. For -2+0i they are i and i√3, product
    // -√3, so the log of -3.732 gives 1.317+πi; a single root +√3 would give real part -1.317.
    CL w = Log(z + Mul(Sqrt(z + Make(1, 0)), Sqrt(z - Make(1, 0))));
    return w;
}
CL Atanh(CL z) {
    L x = __real__ z, y = __imag__ z;
    // Also takes ±1, where 1 - z or 1 + z would be zero below.
    if (y == 0 && fabsl(x) <= 1) return Make(atanhl(x), y);
    CL w = Log(Div(Make(1, 0) + z, Make(1, 0) - z));
    return Make(0.5L * __real__ w, 0.5L * __imag__ w);
}
CL Pow(CL z, CL w) {
    // Tested first, so a zero exponent gives 1 for any base, zero and NaN included.
    if (__real__ w == 0 && __imag__ w == 0) return Make(1, 0);
    // Log of a zero base has real part -inf, and Mul would then form inf · 0.
    if (__real__ z == 0 && __imag__ z == 0 && __imag__ w == 0 && __real__ w > 0) return Make(0, 0);
    return Exp(Mul(w, Log(z)));
}
CL Proj(CL z) {
    // Every infinity maps to one point, even when the other part is NaN; only the sign of the
    // imaginary part survives.
    if (IsInf(__real__ z) || IsInf(__imag__ z)) return Make(kInfL(), copysignl(0, __imag__ z));
    return z;
}

typedef __complex__ double CD;
typedef __complex__ float CF;
inline CD ToD(CL w) { CD r; __real__ r = Round<double>(__real__ w); __imag__ r = Round<double>(__imag__ w); return r; }
inline CF ToF(CL w) { CF r; __real__ r = Round<float>(__real__ w); __imag__ r = Round<float>(__imag__ w); return r; }
inline CL ToL(CL w) { return w; }
inline CL From(CD z) { return Make(__real__ z, __imag__ z); }
inline CL From(CF z) { return Make(__real__ z, __imag__ z); }
inline CL From(CL z) { return z; }

} // namespace

// expr is pasted as text into all three functions and must refer to the widened argument as z.
#define C99_C1(name, expr) \
    extern "C" __complex__ double name(__complex__ double a) { CL z = From(a); return ToD(expr); } \
    extern "C" __complex__ float name##f(__complex__ float a) { CL z = From(a); return ToF(expr); } \
    extern "C" __complex__ long double name##l(__complex__ long double a) { CL z = From(a); return ToL(expr); }

C99_C1(cexp, Exp(z))
// clog's double form links as __clog: the name clog is the iostream
// library's log stream.
extern "C" __complex__ double __clog(__complex__ double a) { return ToD(Log(From(a))); }
extern "C" __complex__ float clogf(__complex__ float a) { return ToF(Log(From(a))); }
extern "C" __complex__ long double clogl(__complex__ long double a) { return ToL(Log(From(a))); }
// Below, the circular functions turn z by i and the result back by -i; ccos needs no turn back, as
// cos z = cosh(iz), and cacos is π/2 minus the arcsine.
C99_C1(csqrt, Sqrt(z))
C99_C1(csinh, Sinh(z))
C99_C1(ccosh, Cosh(z))
C99_C1(ctanh, Tanh(z))
C99_C1(csin, TimesMinusI(Sinh(TimesI(z))))
C99_C1(ccos, Cosh(TimesI(z)))
C99_C1(ctan, TimesMinusI(Tanh(TimesI(z))))
C99_C1(casinh, Asinh(z))
C99_C1(cacosh, Acosh(z))
C99_C1(catanh, Atanh(z))
C99_C1(casin, TimesMinusI(Asinh(TimesI(z))))
C99_C1(catan, TimesMinusI(Atanh(TimesI(z))))
C99_C1(cacos, Make(1.57079632679489661923132169163975144L - __real__ TimesMinusI(Asinh(TimesI(z))), -__imag__ TimesMinusI(Asinh(TimesI(z)))))
C99_C1(conj, Make(__real__ z, -__imag__ z))
C99_C1(cproj, Proj(z))

extern "C" {
// Written out because C99_C1 makes functions of one argument.
__complex__ double cpow(__complex__ double a, __complex__ double b) { return ToD(Pow(From(a), From(b))); }
__complex__ float cpowf(__complex__ float a, __complex__ float b) { return ToF(Pow(From(a), From(b))); }
__complex__ long double cpowl(__complex__ long double a, __complex__ long double b) { return ToL(Pow(From(a), From(b))); }
// C99's cabs, of a complex double (<math.h>'s traditional cabs is _cabs).
double CabsOfComplex(__complex__ double z) __asm__("cabs");
// In extended precision the squares of double parts stay in range; only the final Round can
// overflow.
double CabsOfComplex(__complex__ double z) { return Round<double>(hypotl(__real__ z, __imag__ z)); }
float cabsf(__complex__ float z) { return hypotf(__real__ z, __imag__ z); }
long double cabsl(__complex__ long double z) { return hypotl(__real__ z, __imag__ z); }
double carg(__complex__ double z) { return Round<double>(atan2l(__imag__ z, __real__ z)); }
float cargf(__complex__ float z) { return atan2f(__imag__ z, __real__ z); }
long double cargl(__complex__ long double z) { return atan2l(__imag__ z, __real__ z); }
double creal(__complex__ double z) { return __real__ z; }
float crealf(__complex__ float z) { return __real__ z; }
long double creall(__complex__ long double z) { return __real__ z; }
double cimag(__complex__ double z) { return __imag__ z; }
float cimagf(__complex__ float z) { return __imag__ z; }
long double cimagl(__complex__ long double z) { return __imag__ z; }
}
