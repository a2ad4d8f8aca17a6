// The C99 transcendental functions in long double on the unit, and their
// float and double forms (and the double functions C99 added): each
// computes in extended precision and rounds once to its format.
#include <math.h>
#include "math/c99int.h"

namespace c99 {
extern const u32 kTwoOverPi[540];
extern const L kPio2_1, kPio2_2, kPio2_3, kPio2Hi, kPio2Lo, kLn2Hi, kLn2Lo;
extern const L kExp2Hi[32], kExp2Lo[32], kLn2_32Hi, kLn2_32Lo;
}

using namespace c99;

namespace {

const L kTwoPi = 0.636619772367581343075535053490057448L;   // 2/pi
const L kPio4 = 0.785398163397448309615660845819875721L;
const L kInf = __builtin_huge_vall();

struct InvTable {
    L v[41];
    constexpr InvTable() : v() { for (int k = 1; k < 41; ++k) v[k] = 1.0L / k; }
};
constexpr InvTable kInv;

// 2^-128 .. 2^127: a scale from memory the compiler did not just write
// (an extended built by integer stores waits on them when loaded).
struct Pow2Table {
    float v[256];
    constexpr Pow2Table() : v() {
        float p = 1;
        for (int i = 0; i < 128; ++i) p *= 0.5f;
        for (int i = 0; i < 256; ++i) { v[i] = p; if (i < 255) p *= 2; }
    }
};
constexpr Pow2Table kPow2;

inline L Overflow(bool neg) { volatile L big = 0x1p16383L; L r = big * big; return neg ? -r : r; }
inline L Underflow(bool neg) { volatile L tiny = 0x1p-16382L; L r = tiny * tiny; return neg ? -r : r; }
inline L Invalid() { volatile L z = 0; return z / z; }
inline L Pole(bool neg) { volatile L z = 0; L r = 1 / z; return neg ? -r : r; }

} // namespace

namespace c99 {
// e^(x + xl) for |xl| small against x: x = (32k + j)·ln2/32 + r with
// |r| <= ln2/64, e^x = 2^k·2^(j/32)·e^r, e^r - 1 by its series to r^8.
// The reduction and the series for |x| <= 11357.25: inlined where speed counts.
__attribute__((always_inline)) inline L ExpKernel(L x, L xl) {
    const L shifter = 0x1.8p63L;
    L t = x * 46.1662413084468290355175897920605486L + shifter;   // 32/ln2, rounded to an integer
    L fn = t - shifter;
    int n;
    __asm__("fistl %0" : "=m"(n) : "t"(fn));   // integral already: exact
    L r = (x - fn * kLn2_32Hi) - fn * kLn2_32Lo + xl;
    // to r^8/8! (the next term is below 2^-70 of the result), in pairs
    L r2 = r * r, r4 = r2 * r2;
    L p = r + r2 * ((0.5L + r * (1.0L / 6)) + r2 * (1.0L / 24 + r * (1.0L / 120))) +
          r4 * r2 * ((1.0L / 720 + r * (1.0L / 5040)) + r2 * (1.0L / 40320));
    int j = n & 31, k = n >> 5;
    L v = kExp2Hi[j] + (kExp2Hi[j] * p + kExp2Lo[j]);
    if (k >= -128 && k < 128) return v * kPow2.v[k + 128];
    if (k > -16300 && k < 16300) {
        LBits f;
        f.b.m = 0x8000000000000000ull;
        f.b.se = (unsigned short)(16383 + k);
        return v * f.v;
    }
    return Scale(v, (L)k);
}

L Exp2Part(L x, L xl) {
    if (IsNaN(x)) return x + x;
    if (x > 11357.25L) return IsInf(x) ? x : Overflow(false);
    if (x < -11432.0L) return IsInf(x) ? 0.0L : Underflow(false);
    return ExpKernel(x, xl);
}


L ExpCore(L x) { return Exp2Part(x, 0); }

L Expm1Core(L x) {
    if (IsNaN(x)) return x + x;
    L a = Fabs(x);
    if (a < 0x1p-65L) return x == 0 ? x : x + x * 0x1p-70L;   // x, inexact
    if (x > -0.5L && x < 2.5L) {
        // the series x + x^2/2! + ... to x^38/38!
        L s = 0;
        for (int k = 38; k >= 2; --k) s = (1 + x * s) * kInv.v[k];
        return x + x * x * s;
    }
    if (x > 11357.25L) return IsInf(x) ? x : Overflow(false);
    if (x < -46) return -1 + 0x1p-70L;   // -1, inexact
    L n = Rint(x * 1.44269504088896340735992468100189214L);
    L r = (x - n * kLn2Hi) - n * kLn2Lo;
    L f = F2xm1(r * 1.44269504088896340735992468100189214L);
    // 2^n(1 + f) - 1 = (2^n - 1) + 2^n·f, 2^n - 1 exact for |n| < 64
    L p = Scale(1, n);
    if (n > 64) return Scale(1 + f, n);
    return (p - 1) + p * f;
}

L Log1pCore(L x) {
    if (IsNaN(x)) return x + x;
    if (Fabs(x) < 0.29L) return Y2p1(x, Ln2());
    if (x == kInf) return x;
    L u = 1 + x;
    if (u <= 0) return Y2(u, Ln2());     // -1: pole; below: invalid
    // the rounding of 1 + x, put back to first order
    return Y2(u, Ln2()) + (x - (u - 1)) / u;
}

// x - q·pi/2 = hi + lo with |hi| about pi/4 at most.
void Rem2Pi(L x, L &hi, L &lo, int &q) {
    L a = Fabs(x);
    if (a <= kPio4) { hi = x; lo = 0; q = 0; return; }
    if (a < 0x1p28L) {
        L n = Rint(x * kTwoPi);
        L r = x - n * kPio2_1;          // exact
        L w = n * kPio2_2;              // exact
        L t, te, p, pe, u, ue;
        TwoSum(r, -w, t, te);
        TwoProd(n, kPio2_3, p, pe);
        TwoSum(t, -p, u, ue);
        L l = (te + ue) - pe;
        hi = u + l;
        lo = l - (hi - u);
        q = (int)(long long)n & 3;
        return;
    }
    // Payne and Hanek: the bits of 2/pi that matter for a's exponent
    LBits b;
    b.v = a;
    int e = (b.b.se & 0x7FFF) - 16383;  // a = m·2^(e-63)
    u64 m = b.b.m;
    int k0 = e >= 97 ? (e - 97) / 32 + 1 : 0;
    u32 w[6], p[8] = { 0 };
    for (int i = 0; i < 6; ++i) w[i] = kTwoOverPi[k0 + 5 - i];
    u32 m0 = (u32)m, m1 = (u32)(m >> 32);
    for (int i = 0; i < 6; ++i) {
        u64 c = 0;
        for (int j = 0; j < 2; ++j) {
            u64 t = (u64)(j ? m1 : m0) * w[i] + p[i + j] + c;
            p[i + j] = (u32)t;
            c = t >> 32;
        }
        for (int k = i + 2; c && k < 8; ++k) { u64 t = (u64)p[k] + c; p[k] = (u32)t; c = t >> 32; }
    }
    int s = 32 * (k0 + 6) + 63 - e;     // p's bit s weighs 1
    // bits [s-128, s+2) of p
    u32 g[5];
    for (int i = 0; i < 5; ++i) {
        int pos = s - 128 + 32 * i, wq = pos >> 5, bq = pos & 31;
        u32 lo32 = wq >= 0 && wq < 8 ? p[wq] : 0, hi32 = wq + 1 >= 0 && wq + 1 < 8 ? p[wq + 1] : 0;
        g[i] = bq ? (lo32 >> bq) | (hi32 << (32 - bq)) : lo32;
    }
    int quad = g[4] & 3;
    u64 fh = ((u64)g[3] << 32) | g[2], fl = ((u64)g[1] << 32) | g[0];
    bool neg = false;
    if (fh >> 63) {                      // fraction >= 1/2: take f - 1
        quad = (quad + 1) & 3;
        fl = ~fl + 1;
        fh = ~fh + (fl == 0 ? 1 : 0);
        neg = true;
    }
    L f1 = (L)fh * 0x1p-64L, f2 = (L)fl * 0x1p-128L;
    L ph, pe;
    TwoProd(f1, kPio2Hi, ph, pe);
    L l = pe + (f1 * kPio2Lo + f2 * kPio2Hi);
    hi = ph + l;
    lo = l - (hi - ph);
    if (neg) { hi = -hi; lo = -lo; }
    if (LSign(x)) { hi = -hi; lo = -lo; quad = -quad; }
    q = quad & 3;
}

} // namespace c99

namespace {

L SinCore(L x, bool cosine) {
    if (!IsFinite(x)) return IsNaN(x) ? x + x : Invalid();
    L hi, lo;
    int q;
    Rem2Pi(x, hi, lo, q);
    if (cosine) q = (q + 1) & 3;
    L r;
    if (q & 1) r = CosPoly(hi) - lo * hi;
    else r = lo == 0 ? SinPoly(hi) : SinPoly(hi) + lo;
    return q & 2 ? -r : r;
}

L TanCore(L x) {
    if (!IsFinite(x)) return IsNaN(x) ? x + x : Invalid();
    L hi, lo;
    int q;
    Rem2Pi(x, hi, lo, q);
    if (hi == 0) return q & 1 ? -1 / hi : hi;
    L t = Ftan(hi);
    t += lo * (1 + t * t);
    if (!(q & 1)) return t;
    // -1/t with the quotient's rounding error put back
    L r = -1 / t, p, pe;
    TwoProd(r, t, p, pe);
    return r - ((1 + p) + pe) / t;
}

L LogCore(L x, L c) {   // c·log2 x with c = ln 2, log10 2 or 1
    if (IsNaN(x)) return x + x;
    if (x > 0.71L && x < 1.41L) return Y2p1(x - 1, c);
    return Y2(x, c);
}

// sqrt(1 - x²) for |x| <= 1, from 1 - x² formed exactly.
L CoSqrt(L x) {
    L a = Fabs(x);
    L d, de;
    if (a >= 0.5L) {
        L u = 1 - a, s, se, p, pe, q, qe;   // 1 - a exact
        TwoSum(1, a, s, se);
        TwoProd(u, s, p, pe);
        TwoProd(u, se, q, qe);
        TwoSum(p, q, d, de);
        de += pe + qe;
    } else {
        L p, pe;
        TwoProd(a, a, p, pe);
        TwoSum(1, -p, d, de);
        de -= pe;
    }
    if (d == 0) return 0;
    L r = Sqrt(d);
    L rr, rre;
    TwoProd(r, r, rr, rre);
    return r + ((d - rr) - rre + de) / (2 * r);
}
L AsinCore(L x) {
    if (IsNaN(x)) return x + x;
    if (Fabs(x) > 1) return Invalid();
    return Atan2(x, CoSqrt(x));
}
L AcosCore(L x) {
    if (IsNaN(x)) return x + x;
    if (Fabs(x) > 1) return Invalid();
    return Atan2(CoSqrt(x), x);
}
L AtanCore(L x) {
    if (IsNaN(x)) return x + x;
    return Atan2(x, 1);
}
L Atan2Core(L y, L x) {
    if (IsNaN(x) || IsNaN(y)) return x + y;
    return Atan2(y, x);
}

L SinhCore(L x) {
    if (!IsFinite(x)) return x + x;
    L a = Fabs(x), r;
    if (a < 0x1p-33L) return x == 0 ? x : x + x * 0x1p-70L;
    if (a < 1) {
        // x + x^3/3! + ... to x^27/27!
        L z = x * x, s = 0;
        for (int k = 26; k >= 2; k -= 2) s = (1 + z * s) * kInv.v[k] * kInv.v[k + 1];
        return x + x * z * s;
    }
    if (a > 11355) {
        L h = Exp2Part(a * 0.5L, 0);
        r = h * (h * 0.5L);
    } else {
        L e = Expm1Core(a);
        r = 0.5L * (e + e / (e + 1));
    }
    return LSign(x) ? -r : r;
}
L CoshCore(L x) {
    if (!IsFinite(x)) return x * x;
    L a = Fabs(x);
    if (a > 11355) { L h = Exp2Part(a * 0.5L, 0); return h * (h * 0.5L); }
    if (a < 0.5L) { L e = Expm1Core(a); return 1 + e * e / (2 * (1 + e)); }
    L e = Exp2Part(a, 0);
    return 0.5L * e + 0.5L / e;
}
L TanhCore(L x) {
    if (IsNaN(x)) return x + x;
    L a = Fabs(x), r;
    if (a > 23) r = 1 - 0x1p-70L;
    else if (a < 0x1p-33L) return x == 0 ? x : x - x * 0x1p-70L;
    else { L e = Expm1Core(2 * a); r = e / (e + 2); }
    return LSign(x) ? -r : r;
}
L AsinhCore(L x) {
    if (!IsFinite(x)) return x + x;
    L a = Fabs(x), r;
    if (a < 0x1p-33L) return x == 0 ? x : x - x * 0x1p-70L;
    if (a > 0x1p33L) r = Y2(a, Ln2()) + Ln2();
    else r = Log1pCore(a + a * a / (1 + Sqrt(1 + a * a)));
    return LSign(x) ? -r : r;
}
L AcoshCore(L x) {
    if (IsNaN(x)) return x + x;
    if (x < 1) return Invalid();
    if (x > 0x1p33L) return IsInf(x) ? x : Y2(x, Ln2()) + Ln2();
    L t = x - 1;
    return Log1pCore(t + Sqrt(t * (x + 1)));
}
L AtanhCore(L x) {
    if (IsNaN(x)) return x + x;
    L a = Fabs(x), r;
    if (a > 1) return Invalid();
    if (a == 1) return Pole(LSign(x));
    if (a < 0x1p-33L) return x == 0 ? x : x + x * 0x1p-70L;
    if (a < 0.5L) {
        // x + x^3/3 + x^5/5 + ... to x^71/71
        L z = x * x, s = 0;
        for (int k = 35; k >= 1; --k) s = (s * z) + 1.0L / (2 * k + 1);
        return x + x * z * s;
    }
    r = 0.5L * Log1pCore(2 * a / (1 - a));
    return LSign(x) ? -r : r;
}

L Exp2Core(L x) {
    if (IsNaN(x)) return x + x;
    if (x >= 16384) return IsInf(x) ? x : Overflow(false);
    if (x < -16446) return IsInf(x) ? 0.0L : Underflow(false);
    L n = Rint(x);
    return Scale(1 + F2xm1(x - n), n);
}

L CbrtCore(L x, bool exact = true) {
    if (!IsFinite(x) || x == 0) return x + x;
    LBits b;
    b.v = Fabs(x);
    int ex = b.b.se & 0x7FFF;
    if (!ex) { b.v *= 0x1p64L; ex = (b.b.se & 0x7FFF) - 64; }
    int e = ex - 16383;                 // |x| = mant·2^e, mant in [1, 2)
    int r3 = ((e % 3) + 3) % 3, q = (e - r3) / 3;
    b.b.se = (unsigned short)(16383 + r3);
    L m = b.v;                          // [1, 8)
    // a first guess good to about 7 bits, then two Halley steps (cubic)
    L y = 0.70416199L + m * (0.34060036L + m * (-0.03689713L + m * 0.00183022L));
    L y3 = y * y * y;
    y = y * (y3 + 2 * m) / (2 * y3 + m);
    y3 = y * y * y;
    y = y * (y3 + 2 * m) / (2 * y3 + m);
    if (!exact) return Scale(LSign(x) ? -y : y, (L)q);
    // a last correction with the residual formed exactly
    L y2, y2e, y3e, t;
    TwoProd(y, y, y2, y2e);
    TwoProd(y2, y, y3, y3e);
    t = (y3 - m) + (y3e + y2e * y);
    y -= t / (3 * y2);
    y = Scale(y, (L)q);
    return LSign(x) ? -y : y;
}

L HypotCore(L x, L y) {
    if (IsInf(x) || IsInf(y)) return kInf;
    if (IsNaN(x) || IsNaN(y)) return x + y;
    x = Fabs(x);
    y = Fabs(y);
    if (x < y) { L t = x; x = y; y = t; }
    if (y == 0) return x;
    int e = LExp(x) - 16383;
    L sx = Scale(x, (L)-e), sy = Scale(y, (L)-e);
    L h, he, k, ke;
    TwoProd(sx, sx, h, he);
    TwoProd(sy, sy, k, ke);
    L s = h + k, se = (h - s) + k + he + ke;
    L r = Sqrt(s);
    r += (s - r * r + se) / (2 * r);
    return Scale(r, (L)e);
}

} // namespace

namespace c99 {
// ln x = hi + lo to about 80 bits, x finite and positive.
void LogHiLo(L x, L &hi, L &lo) {
    LBits b;
    b.v = x;
    int ex = b.b.se & 0x7FFF, adj = 0;
    if (!ex) { b.v *= 0x1p64L; adj = 64; ex = b.b.se & 0x7FFF; }
    int k = ex - 16383 - adj;
    b.b.se = 16383;
    L m = b.v;
    if (m > 1.41421356237309504880L) { m *= 0.5L; ++k; }
    L num = m - 1, dh = m + 1, dl = m - (dh - 1);
    L sh = num / dh, p, pe;
    TwoProd(sh, dh, p, pe);
    L sl = ((num - p) - pe - sh * dl) / dh;
    L s = sh + sl, z = s * s;
    L poly = 2.0L / 33;
    poly = poly * z + 2.0L / 31;
    poly = poly * z + 2.0L / 29;
    poly = poly * z + 2.0L / 27;
    poly = poly * z + 2.0L / 25;
    poly = poly * z + 2.0L / 23;
    poly = poly * z + 2.0L / 21;
    poly = poly * z + 2.0L / 19;
    poly = poly * z + 2.0L / 17;
    poly = poly * z + 2.0L / 15;
    poly = poly * z + 2.0L / 13;
    poly = poly * z + 2.0L / 11;
    poly = poly * z + 2.0L / 9;
    poly = poly * z + 2.0L / 7;
    poly = poly * z + 2.0L / 5;
    poly = poly * z + 2.0L / 3;
    L a = (L)k * kLn2Hi, h, e1;
    TwoSum(a, 2 * sh, h, e1);
    L l = e1 + ((L)k * kLn2Lo + 2 * sl + s * z * poly);
    hi = h + l;
    lo = l - (hi - h);
}
} // namespace c99

namespace {

bool IsInt(L y) { return Rint(y) == y; }
bool IsOdd(L y) { return IsInt(y) && Fabs(y) < 0x1p64L && !IsInt(y * 0.5L); }

L PowCore(L x, L y) {
    if (y == 0 || x == 1) return 1;
    if (IsNaN(x) || IsNaN(y)) return x + y;
    bool odd = IsOdd(y);
    if (IsInf(y)) {
        L a = Fabs(x);
        if (a == 1) return 1;
        return (a > 1) == (y > 0) ? kInf : 0.0L;
    }
    if (x == 0) {
        if (y < 0) return Pole(odd && LSign(x));
        return odd ? x : 0.0L;
    }
    if (IsInf(y)) {
        L a = Fabs(x);
        if (a == 1) return 1;
        return (a > 1) == (y > 0) ? kInf : 0.0L;
    }
    if (IsInf(x)) {
        bool neg = LSign(x) && odd;
        L r = y > 0 ? kInf : 0.0L;
        return neg ? -r : r;
    }
    bool neg = false;
    if (x < 0) {
        if (!IsInt(y)) return Invalid();
        neg = odd;
        x = -x;
    }
    if (y == 2) { L r = x * x; return neg ? -r : r; }
    L lh, ll, th, tl;
    LogHiLo(x, lh, ll);
    TwoProd(y, lh, th, tl);
    tl += y * ll;
    L r;
    if (th > 11357.25L) r = Overflow(false);
    else if (th < -11432.0L) r = Underflow(false);
    else r = Exp2Part(th, tl);
    return neg ? -r : r;
}

// log10 x = ln x / ln 10 with ln x in two parts.
L Log10Core(L x) {
    if (IsNaN(x) || !(x > 0) || IsInf(x)) return LogCore(x, Lg2());
    L h, l, p, pe;
    LogHiLo(x, h, l);
    const L kHi = 0xde5bd8a937287195p-65L;                   // 1/ln 10 = kHi + kLo
    const L kLo = 7689708756785412196.49131083594L * 0x1p-130L;
    TwoProd(h, kHi, p, pe);
    return p + (pe + l * kHi + h * kLo);
}

} // namespace

// The three forms of a one-argument function over its long double core.
#define C99_F_L(name, expr) \
    extern "C" float name##f(float x) { Guard g(false); L a = x; return g.Done<float>(expr); } \
    extern "C" long double name##l(long double x) { Guard g(false); L a = x; return g.Done<L>(expr); }
#define C99_D(name, expr) \
    extern "C" double name(double x) { Guard g(false); L a = x; return g.Done<double>(expr); }

C99_F_L(exp2, Exp2Core(a))
C99_F_L(expm1, Expm1Core(a))
C99_F_L(log, LogCore(a, Ln2()))
C99_F_L(log2, LogCore(a, 1))
C99_F_L(log10, Log10Core(a))
C99_F_L(log1p, Log1pCore(a))
C99_F_L(tan, TanCore(a))
C99_F_L(asin, AsinCore(a))
C99_F_L(acos, AcosCore(a))
C99_F_L(atan, AtanCore(a))
C99_F_L(sinh, SinhCore(a))
C99_F_L(cosh, CoshCore(a))
C99_F_L(tanh, TanhCore(a))
C99_F_L(asinh, AsinhCore(a))
C99_F_L(acosh, AcoshCore(a))
C99_F_L(atanh, AtanhCore(a))
C99_F_L(cbrt, CbrtCore(a))
C99_D(exp2, Exp2Core(a))
C99_D(expm1, Expm1Core(a))
C99_D(log1p, Log1pCore(a))
C99_D(asinh, AsinhCore(a))
C99_D(acosh, AcoshCore(a))
C99_D(atanh, AtanhCore(a))

extern "C" {

// log2 and cbrt in place under a plain word for the usual arguments.
double log2(double x) {
    u64 u = DBits(x);
    if (PlainCW(GetCW()) && (u >> 52) - 1 < 0x7FE && (u >> 52) < 0x7FF) {
        L a = x;
        return Round<double>(LogCore(a, 1));
    }
    Guard g;
    L a = x;
    return g.Done<double>(LogCore(a, 1));
}

double cbrt(double x) {
    u64 u = DBits(x);
    unsigned e = (unsigned)(u >> 52) & 0x7FF;
    if (PlainCW(GetCW()) && e - 1 < 0x7FE) return Round<double>(CbrtCore(x, false));
    Guard g;
    L a = x;
    return g.Done<double>(CbrtCore(a));
}

// In place for the usual arguments: the caller's direction and precision
// serve (a square root rounded to 53 or 64 bits and then to 24 is the
// square root rounded once), and only inexact can arise.
float sqrtf(float x) {
    u32 u = FBits(x);
    if (u - 1 < 0x7F7FFFFFu) return Round<float>(Sqrt(x));
    Guard g(true);
    L a = x;
    return g.Done<float>(Sqrt(a));
}
long double sqrtl(long double x) { Guard g(true); return g.Done<L>(Sqrt(x)); }

// exp, sin and cos in place under a plain word where the result cannot
// overflow or underflow.
float expf(float x) {
    u32 u = FBits(x);
    if ((u & 0x7FFFFFFF) < 0x42AE0000u && PlainCW(GetCW())) return Round<float>(ExpKernel(x, 0));   // |x| < 87
    Guard g;
    L a = x;
    return g.Done<float>(ExpCore(a));
}
// e^x for |x| < 2^-32: 1 + x rounded, with x²/2 breaking a tie (it is
// positive, and below the rest of an ulp).
L ExpTiny(L x) {
    L s = 1 + x, e = x - (s - 1);
    L u = s >= 1 ? 0x1p-63L : 0x1p-64L;
    if (e == u * 0.5L) return s + u;
    return s + (e + x * x * 0.5L);
}

long double expl(long double x) {
    L a = Fabs(x);
    if (__builtin_isless(a, 11350.0L) && PlainCW(GetCW())) {   // not a NaN: no ordered compare
        if (a < 0x1p-32L && x != 0) return ExpTiny(x);
        return ExpKernel(x, 0);
    }
    Guard g;
    return g.Done<L>(ExpCore(x));
}
// sin and cos of a float below 2^28 under a plain word: the three-part
// reduction in plain extended arithmetic (its error stays near 2^-64 of r
// for float arguments) and the series in pairs.
inline L SinEstrin(L r) {
    L z = r * r, z2 = z * z, z4 = z2 * z2;
    L s = (-1.0L / 6 + z * (1.0L / 120)) + z2 * (-1.0L / 5040 + z * (1.0L / 362880)) +
          z4 * ((-1.0L / 39916800 + z * (1.0L / 6227020800)) + z2 * (-1.0L / 1307674368000 + z * (1.0L / 355687428096000)));
    return r + r * z * s;
}
inline L CosEstrin(L r) {
    L z = r * r, z2 = z * z, z4 = z2 * z2;
    L c = (1.0L / 24 + z * (-1.0L / 720)) + z2 * (1.0L / 40320 + z * (-1.0L / 3628800)) +
          z4 * ((1.0L / 479001600 + z * (-1.0L / 87178291200)) + z2 * (1.0L / 20922789888000));
    L h = 0.5L * z;
    return (1 - h) + ((1 - (1 - h)) - h + z2 * c);
}
inline L SinCosFloat(L x, bool cosine) {
    L r = x;
    int q = 0;
    if (Fabs(x) > kPio4) {
        const L shifter = 0x1.8p63L;
        L n = (x * kTwoPi + shifter) - shifter;
        __asm__("fistl %0" : "=m"(q) : "t"(n));
        r = ((x - n * kPio2_1) - n * kPio2_2) - n * kPio2_3;
    }
    if (cosine) ++q;
    L v = (q & 1) ? CosEstrin(r) : SinEstrin(r);
    return (q & 2) ? -v : v;
}

float sinf(float x) {
    u32 u = FBits(x) & 0x7FFFFFFF;
    if (u - 0x0D000000u < 0x4D800000u - 0x0D000000u && PlainCW(GetCW())) return Round<float>(SinCosFloat(x, false));   // 2^-101 <= |x| < 2^28
    Guard g;
    L a = x;
    return g.Done<float>(SinCore(a, false));
}
float cosf(float x) {
    if ((FBits(x) & 0x7FFFFFFF) < 0x4D800000u && PlainCW(GetCW())) return Round<float>(SinCosFloat(x, true));
    Guard g;
    L a = x;
    return g.Done<float>(SinCore(a, true));
}
long double sinl(long double x) { Guard g; return g.Done<L>(SinCore(x, false)); }
long double cosl(long double x) { Guard g; return g.Done<L>(SinCore(x, true)); }

float atan2f(float y, float x) { Guard g; L a = y, b = x; return g.Done<float>(Atan2Core(a, b)); }
long double atan2l(long double y, long double x) { Guard g; return g.Done<L>(Atan2Core(y, x)); }
float hypotf(float x, float y) { Guard g; L a = x, b = y; return g.Done<float>(HypotCore(a, b)); }
long double hypotl(long double x, long double y) { Guard g; return g.Done<L>(HypotCore(x, y)); }
float powf(float x, float y) { Guard g; L a = x, b = y; return g.Done<float>(PowCore(a, b)); }
long double powl(long double x, long double y) { Guard g; return g.Done<L>(PowCore(x, y)); }

}
