// erf, erfc, lgamma (with signgam) and tgamma in extended precision; the
// float and long double forms, and the double lgamma and tgamma.
#include <math.h>
#include "math/c99int.h"

using namespace c99;

extern "C" { int signgam; }

namespace c99 {
extern const L kEulerGamma, kLgammaSeries[70];
extern const L kTwoOverSqrtPiHi, kTwoOverSqrtPiLo, kInvSqrtPiHi, kInvSqrtPiLo;
extern const L kHalfLn2PiHi, kHalfLn2PiLo, kPiHi, kPiLo;
extern const L kLgammaZeros[396];
extern const L kLgammaSeries2[48], kLgamma1Hi[8], kLgamma1Lo[8], kLgamma2Hi[8], kLgamma2Lo[8];
}

namespace {

const L kInf = __builtin_huge_vall();
const L kSqrtPiInv = 0.564189583547756286948079451560772586L;   // 1/sqrt(pi)
const L kHalfLn2Pi = 0.918938533204672741780329736405617640L;   // ln sqrt(2 pi)
const L kPi = 3.14159265358979323846264338327950288L;

// e^-a² = 2^k·(h + l), a² formed exactly.
int ExpMinusSquare(L a, L &h, L &l) {
    L s, se;
    TwoProd(a, a, s, se);
    return ExpPair(-s, -se, h, l);
}

// erf a = h + l for 0 < a < 3: e^-a²·Σ 2^n a^(2n+1)/(1·3·…·(2n+1)), every
// term positive, the terms and their sum in pairs while they matter (above
// 2^62·stop of the sum), then plain until a term falls below stop of the
// sum (2^-76 for erf, 2^-92 for erfc = 1 - erf, which needs the far digits).
void ErfPair(L a, L &h, L &l, L stop) {
    L zh, zl;
    TwoProd(a, a, zh, zl);
    zh *= 2;
    zl *= 2;
    L th = a, tl = 0, sh = a, sl = 0, plain = stop * 0x1p62L;
    int n = 1;
    for (; n < 200; ++n) {
        if (th < sh * plain) break;   // the rest, far below the sum, plain
        L p, pe, d = (L)(2 * n + 1);
        TwoProd(th, zh, p, pe);
        pe += th * zl + tl * zh;
        L q = p / d, u, ue;
        TwoProd(q, d, u, ue);
        L ql = (((p - u) - ue) + pe) / d;
        th = q + ql;
        tl = ql - (th - q);
        L s, se;
        TwoSum(sh, th, s, se);
        sl += se + tl;
        sh = s;
    }
    L rest = 0;
    for (; n < 200 && th >= sh * stop; ++n) {
        th *= zh / (L)(2 * n + 1);
        rest += th;
    }
    sl += rest;
    L s = sh + sl;
    sl -= s - sh;
    sh = s;
    L eh, el, mh, ml;
    int k = ExpMinusSquare(a, eh, el);
    MulPair(sh, sl, eh, el, mh, ml);
    MulPair(mh, ml, kTwoOverSqrtPiHi, kTwoOverSqrtPiLo, h, l);
    h = Ldexp(h, k);
    l = Ldexp(l, k);
}

// erfc a for a >= 2.5: e^-a²/(sqrt(pi)·f), f the continued fraction
// a + (1/2)/(a + 1/(a + (3/2)/(a + ...))) evaluated backwards, its last
// step and the rest in pairs; the scale by 2^k last (a subnormal result is
// rounded once).
L ErfcLarge(L a) {
    int n = a < 3 ? 400 : a < 6 ? 90 : a < 20 ? 40 : 12;
    L g = a;
    for (int k = n; k >= 2; --k) g = a + (k * 0.5L) / g;
    L q = 0.5L / g, u, ue;
    TwoProd(q, g, u, ue);
    L ql = (((0.5L - u) - ue)) / g;
    L fh, fl;
    TwoSum(a, q, fh, fl);
    fl += ql;
    L eh, el, vh, vl, rh, rl;
    int k = ExpMinusSquare(a, eh, el);
    DivPair(eh, el, fh, fl, vh, vl);
    MulPair(vh, vl, kInvSqrtPiHi, kInvSqrtPiLo, rh, rl);
    return Scale(rh + rl, (L)k);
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
    L a = Fabs(x), h, l;
    bool neg = LSign(x);
    if (!complement) {
        if (a < 0x1p-33L) return x * 1.12837916709551257389615890312154517L;
        L r;
        if (a >= 6.5L) r = 1 - 0x1p-70L;
        else if (a < 3) { ErfPair(a, h, l, 0x1p-76L); r = h + l; }
        else r = 1 - ErfcLarge(a);
        return neg ? -r : r;
    }
    if (IsInf(x)) return neg ? 2 : 0;
    if (a < 0x1p-66L) return 1 - x;
    if (neg || a < 2.5L) {
        // 1 ∓ erf a from erf a in a pair
        if (a >= 6.5L) return neg ? 2 - 0x1p-70L : ErfcLarge(a);
        L s, se;
        if (a < 3) ErfPair(a, h, l, 0x1p-92L);
        else { h = 1; l = -ErfcLarge(a); }
        if (neg) TwoSum(1, h, s, se);
        else { TwoSum(1, -h, s, se); l = -l; }
        return s + (se + l);
    }
    if (a > 107) return 0x1p-16382L * 0x1p-70L;
    return ErfcLarge(a);
}

// Stirling's series less its first terms: ln Γ(y) - ((y - 1/2) ln y - y +
// ln sqrt(2 pi)) = h + l, y >= 12, its first term 1/12y in a pair.
void StirlingTail(L y, L &h, L &l) {
    L iy = 1 / y, iy2 = iy * iy;
    L ser = -1.0L / 360 + iy2 * (1.0L / 1260 + iy2 * (-1.0L / 1680 + iy2 * (1.0L / 1188 +
            iy2 * (-691.0L / 360360 + iy2 * (1.0L / 156 + iy2 * (-3617.0L / 122400 + iy2 * (43867.0L / 244188 +
            iy2 * (-174611.0L / 125400 + iy2 * (77683.0L / 5796 + iy2 * (-236364091.0L / 1506960))))))))));
    L p, pe, q, qh, ql;
    TwoProd(12, y, p, pe);
    DivPair(1, 0, p, pe, qh, ql);
    q = ser * iy * iy2;
    h = qh + q;
    l = (q - (h - qh)) + ql;
}

// Σ c[k] t^k, k >= 1, t = th + tl: the series of ln Γ(1 + t) or ln Γ(2 + t)
// about their zeros, c[1] .. c[8] in pairs (hi, lo), the rest plain
// (tail[k] = c[k + 2]), in Horner's order.
void SeriesPair(L th, L tl, const L *hi, const L *lo, const L *tail, int n, L &h, L &l) {
    L s = 0;
    for (int k = n - 1; k >= 7; --k) s = s * th + tail[k];
    h = s;
    l = 0;
    for (int i = 7; i >= 0; --i) {
        L p, pl, e;
        MulPair(h, l, th, tl, p, pl);
        TwoSum(hi[i], p, h, e);
        e += pl + lo[i];
        L v = h + e;
        l = e - (v - h);
        h = v;
    }
    MulPair(h, l, th, tl, h, l);
}

// ln Γ(xh + xl) = h + l for x > 0, to about 2^-85 of its terms.
void LgammaPair(L xh, L xl, L &h, L &l) {
    L lh, ll;
    if (xh < 0.5L) {
        // ln Γ(1 + x) - ln x
        SeriesPair(xh, xl, kLgamma1Hi, kLgamma1Lo, kLgammaSeries, 70, h, l);
        LogPair(xh, xl, lh, ll);
        AddPair(h, l, -lh, -ll, h, l);
    } else if (xh < 1.5L) {
        SeriesPair(xh - 1, xl, kLgamma1Hi, kLgamma1Lo, kLgammaSeries, 70, h, l);
    } else if (xh < 2.5L) {
        SeriesPair(xh - 2, xl, kLgamma2Hi, kLgamma2Lo, kLgammaSeries2, 48, h, l);
    } else if (xh < 16) {   // Stirling's series from 16 (its first term left out is 2^-89 there)
        // down to [1.5, 2.5): ln((x-1)(x-2)…(t+2)) + ln Γ(t + 2), each x - i exact
        L ph = 1, pl = 0, y = xh;
        while (y >= 2.5L) { y -= 1; MulPair(ph, pl, y, xl, ph, pl); }
        SeriesPair(y - 2, xl, kLgamma2Hi, kLgamma2Lo, kLgammaSeries2, 48, h, l);
        LogPair(ph, pl, lh, ll);
        AddPair(h, l, lh, ll, h, l);
    } else {
        // (x - 1/2) ln x - x + ln sqrt(2 pi) + the tail
        L a, ae, th, tl, sh, se;
        LogPair(xh, xl, lh, ll);
        TwoSum(xh, -0.5L, a, ae);
        ae += xl;
        TwoProd(a, lh, th, tl);
        tl += a * ll + ae * lh;
        TwoSum(th, -xh, sh, se);
        se += tl - xl * (1 + 1 / (12 * xh * xh));   // the tail moves by -x_l/12x²
        L sth, stl;
        StirlingTail(xh, sth, stl);
        AddPair(sh, se, kHalfLn2PiHi, kHalfLn2PiLo, h, l);
        AddPair(h, l, sth, stl, h, l);
    }
}

// |sin(pi·x)| = h + l for x not an integer, |x| < 2^63, in pairs.
void SinPiPair(L x, L &h, L &l) {
    L g = Fabs(x - Rint(x)), u, ul;
    bool cosine = g > 0.25L;
    if (cosine) g = 0.5L - g;             // exact
    TwoProd(kPiHi, g, u, ul);
    ul += kPiLo * g;
    L v = u + ul, zh, zl;
    ul -= v - u;
    TwoProd(v, v, zh, zl);
    zl += 2 * v * ul;
    if (cosine) NestedPair(zh, zl, 0, 5, h, l);
    else { NestedPair(zh, zl, 1, 5, h, l); MulPair(v, ul, h, l, h, l); }
}

// ln|Γ(x)| with the sign of Γ(x) in *sign.
L LgammaCore(L x, int *sign) {
    *sign = 1;
    if (IsNaN(x)) return x + x;
    if (IsInf(x)) return kInf;
    if (x <= 0 && Rint(x) == x) { volatile L z = 0; return 1 / z; }
    if (x == 1 || x == 2) return 0;
    L h, l;
    if (x < 0) {
        // reflection: ln|Γ(x)| = ln(pi/|sin(pi x)|) - ln Γ(1 - x)
        if (x < -0x1p63L) return kInf;
        L f = Rint(x);
        if (f > x) f -= 1;
        if (Rint(f * 0.5L) != f * 0.5L) *sign = -1;   // Γ < 0 where floor x is odd
        if (x > -0x1p-66L) return -Y2(-x, Ln2());
        if (x > -20 && f <= -3) {
            // near a zero z the reflection's terms cancel: the series about z
            const L *c = kLgammaZeros + 22 * (int)(-f - 3);
            for (int i = 0; i < 2; ++i, c += 11) {
                L dh, dl, p, pe;
                TwoSum(x - c[0], -c[1], dh, dl);   // x - c[0] exact
                if (Fabs(dh) >= c[3]) continue;
                dl -= c[2];
                TwoProd(c[4], dh, p, pe);
                L t = dh * dh * (c[6] + dh * (c[7] + dh * (c[8] + dh * (c[9] + dh * c[10]))));
                return p + (pe + (c[4] * dl + c[5] * dh + t));
            }
        }
        L sh, sl, qh, ql, lh, ll, yh, yl, gh, gl;
        SinPiPair(x, sh, sl);
        DivPair(kPiHi, kPiLo, sh, sl, qh, ql);
        LogPair(qh, ql, lh, ll);
        TwoSum(1, -x, yh, yl);
        LgammaPair(yh, yl, gh, gl);
        AddPair(lh, ll, -gh, -gl, h, l);
        return h + l;
    }
    if (x < 0x1p-66L) return -Y2(x, Ln2());
    LgammaPair(x, 0, h, l);
    return h + l;
}

// Γ(yh + yl) = 2^k·(h + l) for yh >= 12, |yl| below an ulp of yh: Stirling's
// series, its exponent in a pair; yl enters by ψ(y) ≈ ln y - 1/2y - 1/12y².
int GammaLargePair(L yh, L yl, L &h, L &l) {
    L lh, ll, th, tl, sh, se, e1, x1;
    LogPair(yh, 0, lh, ll);
    TwoProd(yh - 0.5L, lh, th, tl);
    tl += (yh - 0.5L) * ll;
    TwoSum(th, -yh, sh, se);
    TwoSum(sh, kHalfLn2PiHi, x1, e1);
    L sth, stl;
    StirlingTail(yh, sth, stl);
    L low = e1 + (se + tl + kHalfLn2PiLo + sth + stl + yl * (lh - 0.5L / yh - 1 / (12 * yh * yh)));
    L xh = x1 + low, xl = low - (xh - x1);
    return ExpPair(xh, xl, h, l);
}

// Γ(x) for x >= 12 in one rounding.
L GammaLarge(L y) {
    L h, l;
    int k = GammaLargePair(y, 0, h, l);
    return Scale(h + l, (L)k);
}

// Γ(x) for -40 < x < 12, x not an integer below 1: Γ(x + n)/(x(x+1)…(x+n-1))
// with x + n >= 12, every sum exact in a pair and the product in pairs.
L GammaByRecurrence(L x) {
    L ph = 1, pl = 0, yh = x, yl = 0;
    while (yh < 12) {
        MulPair(ph, pl, yh, yl, ph, pl);
        L s, e;
        TwoSum(yh, 1, s, e);
        e += yl;
        yh = s + e;
        yl = e - (yh - s);
    }
    L gh, gl, rh, rl;
    int k = GammaLargePair(yh, yl, gh, gl);
    DivPair(gh, gl, ph, pl, rh, rl);
    return Scale(rh + rl, (L)k);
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
    if (x < -40) {
        // Γ(x) = pi/(sin(pi x)·Γ(1-x))
        if (x < -1800) { L s = SinPiX(x); volatile L tiny = 0x1p-16382L; L r = tiny * tiny; return s < 0 ? -r : r; }
        L s = SinPiX(x);
        L g = TgammaCore(1 - x);
        if (IsInf(g)) { volatile L tiny = 0x1p-16382L; L r = tiny * tiny; return s < 0 ? -r : r; }
        return kPi / (s * g);
    }
    if (x >= 12) return GammaLarge(x);
    return GammaByRecurrence(x);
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
