// erf, erfc, lgamma (with signgam) and tgamma in extended precision; the
// float and long double forms, and the double lgamma and tgamma.
#include <math.h>
#include "math/c99int.h"

using namespace c99;

extern "C" { int signgam; }

namespace c99 {
extern const L kEulerGamma, kLgammaSeries[70];
}

namespace {

const L kInf = __builtin_huge_vall();
const L kSqrtPiInv = 0.564189583547756286948079451560772586L;   // 1/sqrt(pi)
const L kHalfLn2Pi = 0.918938533204672741780329736405617640L;   // ln sqrt(2 pi)
const L kPi = 3.14159265358979323846264338327950288L;

// e^-(x²), x² formed exactly.
L ExpMinusSquare(L x) {
    L h, l;
    TwoProd(x, x, h, l);
    if (h > 11400) return 0;
    // e^-(h+l) = e^-h·(1 - l)
    return ExpCore(-h) * (1 - l);
}

L Erf(L a) {   // a >= 0, a < 3
    // e^-a²·Σ 2^n a^(2n+1)/(1·3·…·(2n+1)), every term positive
    L z = 2 * a * a, t = a, s = a;
    for (int n = 1; n < 200; ++n) {
        t *= z / (2 * n + 1);
        s += t;
        if (t < s * 0x1p-66L) break;
    }
    return 2 * kSqrtPiInv * s * ExpMinusSquare(a);
}

L ErfcLarge(L a) {   // a >= 1.5: the continued fraction, evaluated backwards
    int n = a < 2 ? 600 : a < 3 ? 250 : a < 6 ? 90 : a < 20 ? 40 : 12;
    L f = a;
    for (int k = n; k >= 1; --k) f = a + (k * 0.5L) / f;
    return kSqrtPiInv * ExpMinusSquare(a) / f;
}

// ln Γ(1 + t) for |t| <= 1/2 by its Taylor series.
L LgammaNear1(L t) {
    L s = 0;
    for (int k = 69; k >= 0; --k) s = s * t + kLgammaSeries[k];
    return t * (t * s - kEulerGamma);
}

// sin(pi·g) for |g| <= 1/2.
L SinPi(L g) {
    L a = Fabs(g), r;
    if (a <= 0.25L) r = SinPoly(kPi * a);
    else r = CosPoly(kPi * (0.5L - a));
    return LSign(g) ? -r : r;
}

// sin(pi·x), exactly reduced: x less its nearest integer n, the sign by n's parity.
L SinPiX(L x) {
    L n = Rint(x), g = x - n;
    L r = SinPi(g);
    return (Fabs(n) < 0x1p64L && Rint(n * 0.5L) != n * 0.5L) ? -r : r;
}

} // namespace

namespace c99 {

L ErfCore(L x, bool complement) {
    if (IsNaN(x)) return x + x;
    L a = Fabs(x);
    bool neg = LSign(x);
    if (!complement) {
        if (a < 0x1p-33L) return x * 1.12837916709551257389615890312154517L;
        L r = a >= 6.5L ? 1 - 0x1p-70L : a < 3 ? Erf(a) : 1 - ErfcLarge(a);
        return neg ? -r : r;
    }
    L c;
    if (IsInf(x)) return neg ? 2 : 0;
    if (a < 1.5L) c = 1 - Erf(a);
    else if (a > 107) c = neg ? 0 : 0x1p-16382L * 0x1p-70L;
    else c = ErfcLarge(a);
    return neg ? 2 - c : c;
}

// ln|Γ(x)| with the sign of Γ(x) in *sign.
L LgammaCore(L x, int *sign) {
    *sign = 1;
    if (IsNaN(x)) return x + x;
    if (IsInf(x)) return kInf;
    if (x <= 0 && Rint(x) == x) { volatile L z = 0; return 1 / z; }
    if (x < 0) {
        // reflection: Γ(x)Γ(1-x) = pi/sin(pi x)
        if (x < -0x1p63L) return kInf;
        L sp = SinPiX(x);
        if (sp < 0) *sign = -1, sp = -sp;
        int s1;
        L lg = LgammaCore(1 - x, &s1);
        return Y2(kPi / sp, Ln2()) - lg;
    }
    if (x == 1 || x == 2) return 0;
    if (x < 0.5L && x >= 0x1p-66L) return LgammaNear1(x) - Y2(x, Ln2());
    if (x >= 0.5L && x < 1.5L) return LgammaNear1(x - 1);
    if (x >= 1.5L && x < 2.5L) { L t = x - 2; return LgammaNear1(t) + Log1pCore(t); }
    if (x < 0x1p-66L) return -Y2(x, Ln2());
    // up to 12 by the recurrence, then Stirling's series
    L p = 1, y = x;
    while (y < 12) { p *= y; y += 1; }
    L iy = 1 / y, iy2 = iy * iy;
    L ser = 1.0L / 12 + iy2 * (-1.0L / 360 + iy2 * (1.0L / 1260 + iy2 * (-1.0L / 1680 + iy2 * (1.0L / 1188 +
            iy2 * (-691.0L / 360360 + iy2 * (1.0L / 156 + iy2 * (-3617.0L / 122400 + iy2 * (43867.0L / 244188 +
            iy2 * (-174611.0L / 125400 + iy2 * (77683.0L / 5796 + iy2 * (-236364091.0L / 1506960)))))))))));
    L ly = Y2(y, Ln2());
    L r = (y - 0.5L) * ly - y + kHalfLn2Pi + ser * iy;
    if (p != 1) r -= Y2(p, Ln2());
    return r;
}

// Γ(x) for x >= 12 by Stirling's series, its exponent carried in two parts.
L GammaLarge(L y) {
    L lh, ll, th, tl, sh, se;
    LogHiLo(y, lh, ll);
    TwoProd(y - 0.5L, lh, th, tl);
    tl += (y - 0.5L) * ll;
    TwoSum(th, -y, sh, se);
    L iy = 1 / y, iy2 = iy * iy;
    L ser = 1.0L / 12 + iy2 * (-1.0L / 360 + iy2 * (1.0L / 1260 + iy2 * (-1.0L / 1680 + iy2 * (1.0L / 1188 +
            iy2 * (-691.0L / 360360 + iy2 * (1.0L / 156 + iy2 * (-3617.0L / 122400 + iy2 * (43867.0L / 244188 +
            iy2 * (-174611.0L / 125400 + iy2 * (77683.0L / 5796 + iy2 * (-236364091.0L / 1506960)))))))))));
    L h, e;
    TwoSum(sh, kHalfLn2Pi, h, e);
    return Exp2Part(h, e + se + tl + ser * iy);
}

L TgammaCore(L x) {
    if (IsNaN(x)) return x + x;
    if (x == 0) { volatile L z = 0; L r = 1 / z; return LSign(x) ? -r : r; }
    if (IsInf(x)) { if (x > 0) return x; volatile L z = 0; return z / z; }
    if (x < 0 && Rint(x) == x) { volatile L z = 0; return z / z; }
    if (x > 1755.5L) { volatile L big = 0x1p16383L; return big * big; }
    if (x == Rint(x) && x <= 27) {
        L r = 1;
        for (L k = 2; k < x; k += 1) r *= k;
        return r;
    }
    if (Fabs(x) < 0x1p-66L) return 1 / x;
    if (x < 0) {
        // Γ(x) = pi/(sin(pi x)·Γ(1-x))
        if (x < -1800) { L s = SinPiX(x); volatile L tiny = 0x1p-16382L; L r = tiny * tiny; return s < 0 ? -r : r; }
        L s = SinPiX(x);
        L g = TgammaCore(1 - x);
        if (IsInf(g)) { volatile L tiny = 0x1p-16382L; L r = tiny * tiny; return s < 0 ? -r : r; }
        return kPi / (s * g);
    }
    if (x >= 12) return GammaLarge(x);
    L p = 1, y = x;
    while (y < 12) { p *= y; y += 1; }
    return GammaLarge(y) / p;
}

} // namespace c99

extern "C" {

float erff(float x) { Guard g; L a = x; return g.Done<float>(ErfCore(a, false)); }
long double erfl(long double x) { Guard g; return g.Done<L>(ErfCore(x, false)); }
float erfcf(float x) { Guard g; L a = x; return g.Done<float>(ErfCore(a, true)); }
long double erfcl(long double x) { Guard g; return g.Done<L>(ErfCore(x, true)); }

double lgamma(double x) { Guard g; L a = x; int s; L r = LgammaCore(a, &s); signgam = s; return g.Done<double>(r); }
float lgammaf(float x) { Guard g; L a = x; int s; L r = LgammaCore(a, &s); signgam = s; return g.Done<float>(r); }
long double lgammal(long double x) { Guard g; int s; L r = LgammaCore(x, &s); signgam = s; return g.Done<L>(r); }
double tgamma(double x) { Guard g; L a = x; return g.Done<double>(TgammaCore(a)); }
float tgammaf(float x) { Guard g; L a = x; return g.Done<float>(TgammaCore(a)); }
long double tgammal(long double x) { Guard g; return g.Done<L>(TgammaCore(x)); }

}

// The reentrant forms: the sign of Γ(x) through the pointer.
extern "C" {
double lgamma_r(double x, int *sign) { Guard g; L a = x; L r = LgammaCore(a, sign); return g.Done<double>(r); }
float lgammaf_r(float x, int *sign) { Guard g; L a = x; L r = LgammaCore(a, sign); return g.Done<float>(r); }
long double lgammal_r(long double x, int *sign) { Guard g; L r = LgammaCore(x, sign); return g.Done<L>(r); }
}
