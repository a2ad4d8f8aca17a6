// The common extensions beside C99: exp10, sincos, drem, scalb and the
// float Bessel functions (over the double ones, with C99's errors).
#include <math.h>
#include "math/c99int.h"

using namespace c99;

namespace {

const L kLn10Hi = 0x935d8dddaaa8ac17p-62L;    // ln 10 = kLn10Hi + kLn10Lo
const L kLn10Lo = -5.41519863142024412664893076688L * 0x1p-68L;

L Exp10Core(L x) {
    if (IsNaN(x)) return x + x;
    if (x > 4933) return IsInf(x) ? x : Exp2Part(x * 4, 0);      // overflows
    if (x < -4951) return IsInf(x) ? 0.0L : Exp2Part(x * 4, 0);   // underflows
    // e^(x ln 10), x ln 10 in a pair, scaled once
    L h, e, rh, rl;
    TwoProd(x, kLn10Hi, h, e);
    e += x * kLn10Lo;
    int k = ExpPair(h, e, rh, rl);
    return Scale(rh + rl, (L)k);
}

// The Bessel functions for |x| > 2^52, where the asymptotic form's first
// term is exact to the float: sqrt(2/(pi x))·cos(x - (2n+1)pi/4) (J) or
// ·sin(...) (Y), from sin x and cos x reduced exactly.
L BesselLarge(int n, L x, bool second) {
    L a = Fabs(x), hi, lo;
    int q;
    Rem2Pi(a, hi, lo, q);
    L s = SinPoly(hi) + lo, c = CosPoly(hi) - lo * hi;
    L sn, cs;
    switch (q) {
    case 0: sn = s; cs = c; break;
    case 1: sn = c; cs = -s; break;
    case 2: sn = -s; cs = -c; break;
    default: sn = -c; cs = s; break;
    }
    // cos(a - pi/4) = (cos a + sin a)/√2, and each further order turns by -pi/2
    L cm = (cs + sn), sm = (sn - cs);
    int k = ((n % 4) + 4) % 4;
    L v;
    L c2 = second ? sm : cm, s2 = second ? -cm : sm;
    switch (k) {
    case 0: v = c2; break;
    case 1: v = s2; break;
    case 2: v = -c2; break;
    default: v = -s2; break;
    }
    v *= Sqrt(1 / (Pi() * a));
    if (!second && LSign(x) && (n & 1)) v = -v;
    return v;
}

template <class T> T Bessel(int n, T x, bool second) {
    Guard g;
    L a = x;
    if (IsNaN(a)) return g.Done<T>(a + a);
    if (second) {
        if (a < 0) { volatile L z = 0; return g.Done<T>(z / z); }
        if (a == 0) { volatile L z = 0; return g.Done<T>(-1 / z); }
        if (IsInf(a)) return g.Done<T>(0);
    } else if (IsInf(a)) {
        return g.Done<T>(0);
    }
    L r;
    if (Fabs(a) > 0x1p52L) r = BesselLarge(n, a, second);
    else {
        double d = (double)a;
        if (!second) r = n == 0 ? _j0(d) : n == 1 ? _j1(d) : _jn(n, d);
        else r = n == 0 ? _y0(d) : n == 1 ? _y1(d) : _yn(n, d);
    }
    return g.Done<T>(r);
}

} // namespace

extern "C" {

double exp10(double x) { Guard g; L a = x; return g.Done<double>(Exp10Core(a)); }
float exp10f(float x) { Guard g; L a = x; return g.Done<float>(Exp10Core(a)); }
long double exp10l(long double x) { Guard g; return g.Done<L>(Exp10Core(x)); }

void sincos(double x, double *s, double *c) { *s = sin(x); *c = cos(x); }
void sincosf(float x, float *s, float *c) { *s = sinf(x); *c = cosf(x); }
void sincosl(long double x, long double *s, long double *c) { *s = sinl(x); *c = cosl(x); }

double drem(double x, double y) { return remainder(x, y); }
float dremf(float x, float y) { return remainderf(x, y); }

// scalb(x, n) for a floating n: an integral n scales, any other is invalid.
double scalb(double x, double n) {
    if (NaNOf(n) || NaNOf(x)) { Guard g; L a = x, b = n; return g.Done<double>(a * b); }
    if (IsInf(n)) {
        // x·2^±inf: exact for the other x, invalid for 0·inf and inf·0
        Guard g;
        L a = x;
        if (n > 0) return g.Done<double>(a == 0 ? a * (L)n : copysignl(__builtin_huge_vall(), a));
        return g.Done<double>(IsInf(a) ? a * 0 : copysignl(0, a));
    }
    if (rint(n) != n) { Guard g; volatile L z = 0; return g.Done<double>(z / z); }
    if (n > 70000) n = 70000;
    if (n < -70000) n = -70000;
    return scalbn(x, (int)n);
}
float scalbf(float x, float n) {
    if (NaNOf(n) || NaNOf(x)) { Guard g; L a = x, b = n; return g.Done<float>(a * b); }
    if (IsInf(n)) {
        // x·2^±inf: exact for the other x, invalid for 0·inf and inf·0
        Guard g;
        L a = x;
        if (n > 0) return g.Done<float>(a == 0 ? a * (L)n : copysignl(__builtin_huge_vall(), a));
        return g.Done<float>(IsInf(a) ? a * 0 : copysignl(0, a));
    }
    if (rintf(n) != n) { Guard g; volatile L z = 0; return g.Done<float>(z / z); }
    if (n > 70000) n = 70000;
    if (n < -70000) n = -70000;
    return scalbnf(x, (int)n);
}

float j0f(float x) { return Bessel(0, x, false); }
float j1f(float x) { return Bessel(1, x, false); }
float jnf(int n, float x) { return Bessel(n, x, false); }
float y0f(float x) { return Bessel(0, x, true); }
float y1f(float x) { return Bessel(1, x, true); }
float ynf(int n, float x) { return Bessel(n, x, true); }

}
