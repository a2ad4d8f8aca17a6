// The C99 transcendental functions in long double on the unit, and their
// float and double forms (and the double functions C99 added): each
// computes in extended precision and rounds once to its format.
#include <math.h>
#include "math/c99int.h"

namespace c99 {
extern const u32 kTwoOverPi[540];
extern const L kPio2_1, kPio2_2, kPio2_3, kPio2Hi, kPio2Lo, kLn2Hi, kLn2Lo, kLn2FullHi, kLn2FullLo, kLog2eHi, kLog2eLo,
    kAtanTabHi[65], kAtanTabLo[65];
extern const L kExp2Hi[32], kExp2Lo[32], kLn2_32Hi, kLn2_32Lo, kLogTabHi[193], kLogTabLo[193];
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
// 2^(32k), k = -11 .. 10.
struct Pow2_32Table {
    double v[22];
    constexpr Pow2_32Table() : v() {
        double p = 1;
        for (int i = 0; i < 352; ++i) p *= 0.5;
        for (int i = 0; i < 22; ++i) { v[i] = p; for (int j = 0; j < 32; ++j) p *= 2; }
    }
    double operator[](int i) const { return v[i]; }
};
constexpr Pow2_32Table kPow2_32;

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

// e^(xh + xl) = 2^k·(h + l) to about 2^-85, |xh| <= 11400, |xl| tiny
// against xh: the reduction and the first terms of e^r - 1 done in pairs.
int ExpPair(L xh, L xl, L &h, L &l) {
    const L shifter = 0x1.8p63L;
    L t = xh * 46.1662413084468290355175897920605486L + shifter;   // 32/ln2
    L fn = t - shifter;
    int n;
    __asm__("fistl %0" : "=m"(n) : "t"(fn));
    L r1 = xh - fn * kLn2_32Hi;         // both exact
    L ph, pl, rh, re;
    TwoProd(fn, kLn2_32Lo, ph, pl);
    TwoSum(r1, -ph, rh, re);
    L rl = (re - pl) + xl;
    // e^r - 1 = r + r²/2 + r³·(1/6 + ...), r² exact
    L q, qe;
    TwoProd(rh, rh, q, qe);
    L tail = rh * q * (1.0L / 6 + rh * (1.0L / 24 + rh * (1.0L / 120 + rh * (1.0L / 720 + rh * (1.0L / 5040 +
             rh * (1.0L / 40320 + rh * (1.0L / 362880 + rh * (1.0L / 3628800 + rh * (1.0L / 39916800)))))))));
    L s, se;
    TwoSum(rh, q * 0.5L, s, se);
    L sl = se + (rl + (qe * 0.5L + rh * rl * (1 + rh * 0.5L) + tail));   // rl·(e^rh - 1) to rh²
    int j = n & 31;
    L th = kExp2Hi[j], tl = kExp2Lo[j], m, me, e;
    TwoProd(th, s, m, me);
    TwoSum(th, m, h, e);
    L lo = e + (me + tl + th * sl + tl * s), hh = h + lo;
    l = lo - (hh - h);   // normalized: |l| within half an ulp of h
    h = hh;
    return n >> 5;
}

// e^x - 1 = h + l (|x| <= 46, not tiny) to about 2^-80 of the result.
void Expm1Pair(L x, L &h, L &l) {
    L eh, el;
    int k = ExpPair(x, 0, eh, el);
    eh = Ldexp(eh, k);
    el = Ldexp(el, k);
    L e;
    TwoSum(eh, -1, h, e);
    L s = h;
    TwoSum(s, e + el, h, l);
}

L Expm1Core(L x) {
    if (IsNaN(x)) return x + x;
    L a = Fabs(x);
    if (a < 0x1p-65L) return x == 0 ? x : x + x * 0x1p-70L;   // x, inexact
    if (x > 11357.25L) return IsInf(x) ? x : Overflow(false);
    if (x < -46) return -1 + 0x1p-70L;   // -1, inexact
    L h, l;
    if (x < 64) { Expm1Pair(x, h, l); return h + l; }
    int k = ExpPair(x, 0, h, l);
    return Scale(h + l, (L)k);   // -1 is below its last place
}

L Log1pCore(L x) {
    if (IsNaN(x)) return x + x;
    if (Fabs(x) < 0x1p-65L) return x == 0 ? x : x - x * 0x1p-70L;   // x, inexact
    if (x == kInf) return x;
    if (x <= -1) return Y2(1 + x, Ln2());     // -1: pole; below: invalid
    // ln of 1 + x formed exactly in a pair
    L u, ul, h, l;
    TwoSum(1, x, u, ul);
    LogPair(u, ul, h, l);
    return h + l;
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
    if (Fabs(hi) < 0x1p-32L) {
        // the series' first terms (keeps a zero's sign)
        if (q & 1) r = CosPoly(hi) - lo * hi;
        else r = lo == 0 ? SinPoly(hi) : SinPoly(hi) + lo;
    } else {
        // z = (hi + lo)² and the series in pairs
        L zh, zl, vh, vl;
        TwoProd(hi, hi, zh, zl);
        zl += 2 * hi * lo;
        NestedPair(zh, zl, q & 1 ? 0 : 1, 3, vh, vl);
        if (!(q & 1)) MulPair(hi, lo, vh, vl, vh, vl);
        r = vh + vl;
    }
    return q & 2 ? -r : r;
}

} // namespace

namespace c99 {
// 1/((2k-1+odd)(2k+odd)), k = 1 .. 11: the denominators of the nested series.
struct NestTable {
    L v[2][12];
    constexpr NestTable() : v() {
        for (int o = 0; o < 2; ++o)
            for (int k = 1; k < 12; ++k) v[o][k] = 1.0L / ((2 * k - 1 + o) * (2 * k + o));
    }
};
constexpr NestTable kNest;

// 1 - z/a1·(1 - z/a2·(1 - ...)), a_k = (2k)(2k+1) (sin r / r) or (2k-1)(2k)
// (cos r), z = r² = zh + zl <= (pi/4)²: the inner steps plain, the outer
// `pairs` in pairs (3: about 2^-78, 5: about 2^-90); the quotients by a_k
// through its inverse, their remainders formed exactly.
void NestedPair(L zh, L zl, int odd, int pairs, L &h, L &l) {
    L v = 1;
    for (int k = 11; k > pairs; --k) v = 1 - zh * v * kNest.v[odd][k];
    h = v;
    l = 0;
    for (int k = pairs; k >= 1; --k) {
        L a = (L)((2 * k - 1 + odd) * (2 * k + odd)), inv = kNest.v[odd][k], ph, pl, u, ue;
        MulPair(zh, zl, h, l, ph, pl);
        L q = ph * inv;
        TwoProd(q, a, u, ue);
        L ql = (((ph - u) - ue) + pl) * inv;
        AddPair(1, 0, -q, -ql, h, l);
    }
}

// sin(hi + lo) = sh + sl and cos(hi + lo) = ch + cl, normalized, for |hi|
// <= pi/4 or a little more, |lo| within an ulp of hi: z = (hi + lo)² and
// both series in pairs.
void SinCosPair(L hi, L lo, L &sh, L &sl, L &ch, L &cl) {
    L zh, zl, vh, vl;
    TwoProd(hi, hi, zh, zl);
    zl += 2 * hi * lo;
    NestedPair(zh, zl, 1, 3, vh, vl);
    MulPair(hi, lo, vh, vl, sh, sl);
    NestedPair(zh, zl, 0, 3, ch, cl);
}
} // namespace c99

namespace {

// tan(hi + lo) (q even) or -cot (q odd) from sin and cos in pairs, the
// quotient's error put back.
L TanCore(L x) {
    if (!IsFinite(x)) return IsNaN(x) ? x + x : Invalid();
    L hi, lo;
    int q;
    Rem2Pi(x, hi, lo, q);
    if (hi == 0) return q & 1 ? -1 / hi : hi;
    L sh, sl, ch, cl, t;
    SinCosPair(hi, lo, sh, sl, ch, cl);
    if (q & 1) { t = sh; sh = -ch; ch = t; t = sl; sl = -cl; cl = t; }
    L r = sh / ch, p, pe;
    TwoProd(r, ch, p, pe);
    return r + (((sh - p) - pe) + sl - r * cl) / ch;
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
// sqrt(dh + dl) = rh + rl, dh + dl normalized and positive.
void SqrtPair(L dh, L dl, L &rh, L &rl) {
    L r = Sqrt(dh), p, pe;
    if (r == 0) { rh = rl = 0; return; }
    TwoProd(r, r, p, pe);
    L c = ((dh - p) - pe + dl) / (2 * r);
    rh = r + c;
    rl = c - (rh - r);
}

// atan((ah + al)/(bh + bl)) = h + l in [0, pi/2], both parts positive and
// finite, not both zero: t = the smaller over the larger in a pair,
// atan t = atan c + atan((t - c)/(1 + tc)) with c = j/64 the nearest and
// atan c from a table in pairs, the series of the rest (below 2^-7) with
// u and u³/3 in pairs.
void AtanPair(L ah, L al, L bh, L bl, L &h, L &l) {
    bool swap = ah > bh;
    L th, tl;
    if (swap) DivPair(bh, bl, ah, al, th, tl);
    else DivPair(ah, al, bh, bl, th, tl);
    int j = (int)(th * 64 + 0.5L);
    L c = (L)j * (1.0L / 64), uh = th, ul = tl;
    if (j) {
        L nh, p, pe, dh, dl;
        nh = th - c;                      // exact
        TwoProd(th, c, p, pe);
        TwoSum(1, p, dh, dl);
        dl += pe + tl * c;
        DivPair(nh, tl, dh, dl, uh, ul);
    }
    L z, ze, w, we, q3, t3, t3e;
    TwoProd(uh, uh, z, ze);
    TwoProd(uh, z, w, we);
    we += uh * ze + 3 * z * ul;           // u³ = w + we
    q3 = w / 3;
    TwoProd(q3, 3, t3, t3e);
    L q3l = (((w - t3) - t3e) + we) / 3;
    L tail = w * z * (1.0L / 5 + z * (-1.0L / 7 + z * (1.0L / 9 + z * (-1.0L / 11 + z * (1.0L / 13 + z * (-1.0L / 15))))));
    L s, se;
    TwoSum(uh, -q3, s, se);
    se += ul - q3l + tail;
    AddPair(kAtanTabHi[j], kAtanTabLo[j], s, se, h, l);
    if (swap) AddPair(kPio2Hi, kPio2Lo, -h, -l, h, l);
}

// atan2 of finite nonzero parts: the pair arctangent, placed by the signs.
L Atan2Finite(L y, L x) {
    L h, l;
    AtanPair(Fabs(y), 0, Fabs(x), 0, h, l);
    if (LSign(x)) AddPair(kPio2Hi * 2, kPio2Lo * 2, -h, -l, h, l);
    L r = h + l;
    return LSign(y) ? -r : r;
}

// sqrt(1 - x²) = h + l for |x| <= 1, from 1 - x² formed exactly.
void CoSqrtPair(L x, L &h, L &l) {
    L a = Fabs(x), d, de;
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
    L dh = d + de;
    SqrtPair(dh, de - (dh - d), h, l);
}

L AsinCore(L x) {
    if (IsNaN(x)) return x + x;
    if (Fabs(x) > 1) return Invalid();
    if (Fabs(x) < 0x1p-32L) return Atan2(x, CoSqrt(x));
    L ch, cl, h, l;
    CoSqrtPair(x, ch, cl);
    AtanPair(Fabs(x), 0, ch, cl, h, l);
    L r = h + l;
    return LSign(x) ? -r : r;
}
L AcosCore(L x) {
    if (IsNaN(x)) return x + x;
    if (Fabs(x) > 1) return Invalid();
    L ch, cl, h, l;
    CoSqrtPair(x, ch, cl);
    if (ch == 0) return LSign(x) ? Pi() : 0.0L;
    AtanPair(ch, cl, Fabs(x), 0, h, l);
    if (LSign(x)) AddPair(kPio2Hi * 2, kPio2Lo * 2, -h, -l, h, l);
    return h + l;
}
L AtanCore(L x) {
    if (IsNaN(x)) return x + x;
    if (!IsFinite(x) || Fabs(x) < 0x1p-32L) return Atan2(x, 1);
    return Atan2Finite(x, 1);
}
L Atan2Core(L y, L x) {
    if (IsNaN(x) || IsNaN(y)) return x + y;
    if (!IsFinite(x) || !IsFinite(y) || x == 0 || y == 0) return Atan2(y, x);
    // a quotient below 2^-32: the unit's atan is y/x less a term below its last place
    if (LExp(y) - LExp(x) < -40 && !LSign(x)) return Atan2(y, x);
    return Atan2Finite(y, x);
}

// (E + sign/E)/2 with E = e^a, a <= 48, E and its inverse in pairs.
L HalfSum(L a, int sign) {
    L h, l;
    int k = ExpPair(a, 0, h, l);
    h = Ldexp(h, k);
    l = Ldexp(l, k);
    L q = 1 / h, p, pe;
    TwoProd(q, h, p, pe);
    L ql = ((1 - p) - pe - q * l) / h;
    if (sign < 0) { q = -q; ql = -ql; }
    L s, se;
    TwoSum(h, q, s, se);
    return 0.5L * (s + (se + (l + ql)));
}

L SinhCore(L x) {
    if (!IsFinite(x)) return x + x;
    L a = Fabs(x), r;
    if (a < 0x1p-33L) return x == 0 ? x : x + x * 0x1p-70L;
    if (a < 0x1p-6L) {
        // x + x^3/3! + ... to x^27/27!
        L z = x * x, s = 0;
        for (int k = 26; k >= 2; k -= 2) s = (1 + z * s) * kInv.v[k] * kInv.v[k + 1];
        return x + x * z * s;
    }
    if (a > 11355) {
        L h = Exp2Part(a * 0.5L, 0);
        r = h * (h * 0.5L);
    } else if (a > 48) {
        // e^-a is below the last place
        L h, l;
        int k = ExpPair(a, 0, h, l);
        r = Scale(h + l, (L)(k - 1));
    } else {
        r = HalfSum(a, -1);
    }
    return LSign(x) ? -r : r;
}
L CoshCore(L x) {
    if (!IsFinite(x)) return x * x;
    L a = Fabs(x);
    if (a > 11355) { L h = Exp2Part(a * 0.5L, 0); return h * (h * 0.5L); }
    if (a <= 48) return HalfSum(a, 1);
    L h, l;
    int k = ExpPair(a, 0, h, l);
    return Scale(h + l, (L)(k - 1));   // e^-a is below the last place
}
L TanhCore(L x) {
    if (IsNaN(x)) return x + x;
    L a = Fabs(x), r;
    if (a > 23) r = 1 - 0x1p-70L;
    else if (a < 0x1p-33L) return x == 0 ? x : x - x * 0x1p-70L;
    else {
        // e/(e + 2) with e = e^2a - 1 in a pair, the quotient's error put back
        L eh, el, dh, de, p, pe;
        Expm1Pair(2 * a, eh, el);
        TwoSum(eh, 2, dh, de);
        de += el;
        L q = eh / dh;
        TwoProd(q, dh, p, pe);
        r = q + (((eh - p) - pe) + el - q * de) / dh;
    }
    return LSign(x) ? -r : r;
}
// ln(x + sqrt(x² + sign)) for x >= 1 (sign -1) or x > 0 (sign 1), x below
// 2^33: x² ± 1, its root and the sum in pairs, then the logarithm of the pair.
L LogXPlusRoot(L x, int sign) {
    L p, pe, d, de, dh, dl, rh, rl, s, se, lh, ll;
    TwoProd(x, x, p, pe);
    TwoSum(p, (L)sign, d, de);
    TwoSum(d, de + pe, dh, dl);
    SqrtPair(dh, dl, rh, rl);
    TwoSum(x, rh, s, se);
    se += rl;
    L sh = s + se, sl = se - (sh - s);
    LogHiLo(sh, lh, ll);
    return lh + (ll + sl / sh);
}

// ln 2x for large x: ln x in a pair plus ln 2.
L LogTwice(L x) {
    L lh, ll, h, e;
    LogHiLo(x, lh, ll);
    TwoSum(lh, kLn2Hi, h, e);
    return h + (e + ll + kLn2Lo);
}

L AsinhCore(L x) {
    if (!IsFinite(x)) return x + x;
    L a = Fabs(x), r;
    if (a < 0x1p-33L) return x == 0 ? x : x - x * 0x1p-70L;
    r = a > 0x1p33L ? LogTwice(a) : LogXPlusRoot(a, 1);
    return LSign(x) ? -r : r;
}
L AcoshCore(L x) {
    if (IsNaN(x)) return x + x;
    if (x < 1) return Invalid();
    if (x > 0x1p33L) return IsInf(x) ? x : LogTwice(x);
    return LogXPlusRoot(x, -1);
}
L AtanhCore(L x) {
    if (IsNaN(x)) return x + x;
    L a = Fabs(x), r;
    if (a > 1) return Invalid();
    if (a == 1) return Pole(LSign(x));
    if (a < 0x1p-33L) return x == 0 ? x : x + x * 0x1p-70L;
    if (a < 0x1p-5L) {
        // x + x^3/3 + x^5/5 + ... to x^71/71
        L z = x * x, s = 0;
        for (int k = 35; k >= 1; --k) s = (s * z) + 1.0L / (2 * k + 1);
        return x + x * z * s;
    }
    // ln((1 + a)/(1 - a))/2, both sums and the quotient in pairs
    L nh, nl, dh, dl, qh, ql, h, l;
    TwoSum(1, a, nh, nl);
    TwoSum(1, -a, dh, dl);
    L q = nh / dh, p, pe;
    TwoProd(q, dh, p, pe);
    L c = (((nh - p) - pe) + nl - q * dl) / dh;
    qh = q + c;
    ql = c - (qh - q);
    LogPair(qh, ql, h, l);
    r = 0.5L * (h + l);
    return LSign(x) ? -r : r;
}

L Exp2Core(L x) {
    if (IsNaN(x)) return x + x;
    if (x >= 16384) return IsInf(x) ? x : Overflow(false);
    if (x < -16446) return IsInf(x) ? 0.0L : Underflow(false);
    L n = Rint(x), f = x - n, p, pe, h, l;   // f exact
    if (f == 0) return Scale(1, n);
    // e^(f ln 2), f ln 2 in a pair, scaled once
    TwoProd(f, kLn2FullHi, p, pe);
    pe += f * kLn2FullLo;
    int k = ExpPair(p, pe, h, l);
    return Scale(h + l, n + (L)k);
}

L CbrtCore(L x) {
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
    L r = Sqrt(s), p, pe;
    TwoProd(r, r, p, pe);
    r += (((s - p) - pe) + se) / (2 * r);   // the root's residual formed exactly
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
// ln(xh + xl) = h + l to about 2^-100 (absolute, and relative near 1), xh
// finite and positive, |xl| within an ulp of xh: x = 2^k·c·(1 + u), c = j/256
// in [0.75, 1.5], ln c from a table in pairs, |u| < 2^-8.6.
void LogPair(L xh, L xl, L &h, L &l) {
    LBits b;
    b.v = xh;
    int ex = b.b.se & 0x7FFF, adj = 0;
    if (!ex) { b.v *= 0x1p64L; adj = 64; ex = b.b.se & 0x7FFF; }
    int k = ex - 16383 - adj;
    b.b.se = 16383;
    L m = b.v, ml = Ldexp(xl, -k);
    if (m >= 1.5L) { m *= 0.5L; ml *= 0.5L; ++k; }
    int j = (int)(m * 256 + 0.5L);
    L c = (L)j * (1.0L / 256), d = m - c;   // exact
    L uh, ul;
    if (j == 256) { uh = d + ml; ul = ml - (uh - d); }
    else {
        L q = d / c, p, pe;
        TwoProd(q, c, p, pe);
        L cq = (((d - p) - pe) + ml) / c;
        uh = q + cq;
        ul = cq - (uh - q);
    }
    // ln(1 + u) = u - u²/2 + u³/3 - u⁴·(1/4 - u/5 + ...), u², u³ and u³/3 in pairs
    L z, ze, w, we, t3, t3e;
    TwoProd(uh, uh, z, ze);
    TwoProd(uh, z, w, we);
    we += uh * ze;
    L q3 = w / 3;
    TwoProd(q3, 3, t3, t3e);
    L q3l = (((w - t3) - t3e) + we) / 3;
    L tail = -z * z * (1.0L / 4 + uh * (-1.0L / 5 + uh * (1.0L / 6 + uh * (-1.0L / 7 + uh * (1.0L / 8 +
             uh * (-1.0L / 9 + uh * (1.0L / 10 + uh * (-1.0L / 11 + uh * (1.0L / 12)))))))));
    L s, se;
    TwoSum(uh, -0.5L * z, s, se);
    L low = se + (ul - 0.5L * ze - uh * ul + q3 + (q3l + uh * uh * ul + tail));
    // + ln c + k·ln 2
    L t, te, a, ae;
    TwoSum(kLogTabHi[j - 192], s, t, te);
    te += kLogTabLo[j - 192] + low;
    L kh = (L)k * kLn2Hi, kp, kpe;   // kh exact
    TwoProd((L)k, kLn2Lo, kp, kpe);
    TwoSum(kh, t, a, ae);
    ae += te + kp + kpe;
    h = a + ae;
    l = ae - (h - a);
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
    // e^(y ln x), y ln x in a pair
    L lh, ll, th, tl;
    LogPair(x, 0, lh, ll);
    TwoProd(y, lh, th, tl);
    tl += y * ll;
    L r;
    if (th > 11357.25L) r = Overflow(false);
    else if (th < -11432.0L) r = Underflow(false);
    else {
        L xh = th + tl, xl = tl - (xh - th), h, l;
        int k = ExpPair(xh, xl, h, l);
        r = Scale(h + l, (L)k);
    }
    return neg ? -r : r;
}

// ln x or log2 x in long double: the pair logarithm, times 1/ln 2 in a
// pair for log2 (exact at the powers of 2).
L LogL(L x, bool base2) {
    if (IsNaN(x) || !(x > 0) || IsInf(x)) return LogCore(x, base2 ? 1 : Ln2());
    L h, l;
    if (base2) {
        LBits b;
        b.v = x;
        if (b.b.m == 0x8000000000000000ull) return (L)((int)b.b.se - 16383);   // a power of 2: exact
    }
    LogPair(x, 0, h, l);
    if (!base2) return h + l;
    L p, pe;
    TwoProd(h, kLog2eHi, p, pe);
    return p + (pe + (l * kLog2eHi + h * kLog2eLo));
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

// The forms of a one-argument function over its long double core.
#define C99_F(name, expr) \
    extern "C" float name##f(float x) { Guard g(false); L a = x; return g.Done<float>(expr); }
#define C99_L(name, expr) \
    extern "C" long double name##l(long double x) { Guard g(false); L a = x; return g.Done<L>(expr); }
#define C99_F_L(name, expr) C99_F(name, expr) C99_L(name, expr)
#define C99_D(name, expr) \
    extern "C" double name(double x) { Guard g(false); L a = x; return g.Done<double>(expr); }

C99_F_L(exp2, Exp2Core(a))
C99_F_L(expm1, Expm1Core(a))
C99_F(log, LogCore(a, Ln2()))
C99_L(log, LogL(a, false))
C99_F(log2, LogCore(a, 1))
C99_L(log2, LogL(a, true))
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

// 1/c_j to 11 bits, c_j = 1 + j/128
static const float kLog2Inv[128] = {
    0x1.0000000000000p+0, 0x1.fc00000000000p-1, 0x1.f800000000000p-1, 0x1.f440000000000p-1, 0x1.f080000000000p-1, 0x1.ecc0000000000p-1, 0x1.e900000000000p-1, 0x1.e580000000000p-1,
    0x1.e200000000000p-1, 0x1.de40000000000p-1, 0x1.db00000000000p-1, 0x1.d780000000000p-1, 0x1.d400000000000p-1, 0x1.d0c0000000000p-1, 0x1.cd80000000000p-1, 0x1.ca40000000000p-1,
    0x1.c700000000000p-1, 0x1.c400000000000p-1, 0x1.c100000000000p-1, 0x1.bdc0000000000p-1, 0x1.bac0000000000p-1, 0x1.b7c0000000000p-1, 0x1.b500000000000p-1, 0x1.b200000000000p-1,
    0x1.af40000000000p-1, 0x1.ac40000000000p-1, 0x1.a980000000000p-1, 0x1.a6c0000000000p-1, 0x1.a400000000000p-1, 0x1.a180000000000p-1, 0x1.9ec0000000000p-1, 0x1.9c40000000000p-1,
    0x1.9980000000000p-1, 0x1.9700000000000p-1, 0x1.9480000000000p-1, 0x1.9200000000000p-1, 0x1.8f80000000000p-1, 0x1.8d40000000000p-1, 0x1.8ac0000000000p-1, 0x1.8880000000000p-1,
    0x1.8600000000000p-1, 0x1.83c0000000000p-1, 0x1.8180000000000p-1, 0x1.7f40000000000p-1, 0x1.7d00000000000p-1, 0x1.7ac0000000000p-1, 0x1.78c0000000000p-1, 0x1.7680000000000p-1,
    0x1.7440000000000p-1, 0x1.7240000000000p-1, 0x1.7040000000000p-1, 0x1.6e00000000000p-1, 0x1.6c00000000000p-1, 0x1.6a00000000000p-1, 0x1.6800000000000p-1, 0x1.6600000000000p-1,
    0x1.6440000000000p-1, 0x1.6240000000000p-1, 0x1.6040000000000p-1, 0x1.5e80000000000p-1, 0x1.5c80000000000p-1, 0x1.5ac0000000000p-1, 0x1.5900000000000p-1, 0x1.5700000000000p-1,
    0x1.5540000000000p-1, 0x1.5380000000000p-1, 0x1.51c0000000000p-1, 0x1.5000000000000p-1, 0x1.4e40000000000p-1, 0x1.4cc0000000000p-1, 0x1.4b00000000000p-1, 0x1.4940000000000p-1,
    0x1.47c0000000000p-1, 0x1.4600000000000p-1, 0x1.4480000000000p-1, 0x1.42c0000000000p-1, 0x1.4140000000000p-1, 0x1.3fc0000000000p-1, 0x1.3e40000000000p-1, 0x1.3c80000000000p-1,
    0x1.3b00000000000p-1, 0x1.3980000000000p-1, 0x1.3800000000000p-1, 0x1.3680000000000p-1, 0x1.3540000000000p-1, 0x1.33c0000000000p-1, 0x1.3240000000000p-1, 0x1.30c0000000000p-1,
    0x1.2f80000000000p-1, 0x1.2e00000000000p-1, 0x1.2c80000000000p-1, 0x1.2b40000000000p-1, 0x1.2a00000000000p-1, 0x1.2880000000000p-1, 0x1.2740000000000p-1, 0x1.2600000000000p-1,
    0x1.2480000000000p-1, 0x1.2340000000000p-1, 0x1.2200000000000p-1, 0x1.20c0000000000p-1, 0x1.1f80000000000p-1, 0x1.1e40000000000p-1, 0x1.1d00000000000p-1, 0x1.1bc0000000000p-1,
    0x1.1a80000000000p-1, 0x1.1940000000000p-1, 0x1.1800000000000p-1, 0x1.1700000000000p-1, 0x1.15c0000000000p-1, 0x1.1480000000000p-1, 0x1.1340000000000p-1, 0x1.1240000000000p-1,
    0x1.1100000000000p-1, 0x1.1000000000000p-1, 0x1.0ec0000000000p-1, 0x1.0dc0000000000p-1, 0x1.0c80000000000p-1, 0x1.0b80000000000p-1, 0x1.0a80000000000p-1, 0x1.0940000000000p-1,
    0x1.0840000000000p-1, 0x1.0740000000000p-1, 0x1.0640000000000p-1, 0x1.0500000000000p-1, 0x1.0400000000000p-1, 0x1.0300000000000p-1, 0x1.0200000000000p-1, 0x1.0100000000000p-1,
};
// -log2 of kLog2Inv[j] = hi + lo, hi a multiple of 2^-53 (k + hi is exact)
static const double kLog2Tab[128][2] = {
    { 0x0.0p+0, 0x0.0p+0 },
    { 0x1.72c7ba20f7340p-7, -0x1.8a4a2e7b5d39fp-55 },
    { 0x1.743ee861f3560p-6, -0x1.39356f93dc108p-55 },
    { 0x1.1263289517ae0p-5, 0x1.a0f8d81fb4902p-55 },
    { 0x1.6b50e297afcd0p-5, -0x1.fa5b94c382704p-57 },
    { 0x1.c4eb3635cea00p-5, 0x1.92bdcad609928p-55 },
    { 0x1.0f9a634663ae0p-4, -0x1.9a14f76496407p-55 },
    { 0x1.3a0cf56a06c48p-4, 0x1.521a74f229cc5p-55 },
    { 0x1.64ce26c067158p-4, -0x1.4bc1bd6da56c7p-56 },
    { 0x1.92f5b13859558p-4, -0x1.23cdf645723bep-56 },
    { 0x1.bb4102f925390p-4, 0x1.e332768b5b445p-55 },
    { 0x1.e6f50c2d9f750p-4, 0x1.eedbfe9f08888p-55 },
    { 0x1.097e38ce60648p-3, 0x1.2ba487dfb264bp-55 },
    { 0x1.1e153cd5de584p-3, -0x1.97d1593e9f50bp-57 },
    { 0x1.32d13e4692eb8p-3, -0x1.540d5fceb93c1p-55 },
    { 0x1.47b2c2f8cb154p-3, 0x1.6ca03ec14431ep-55 },
    { 0x1.5cba53a0762ecp-3, 0x1.351cd681ebc5fp-55 },
    { 0x1.7046031c79f84p-3, 0x1.7c33972aef4b6p-56 },
    { 0x1.83f304cdc5aa8p-3, -0x1.473343822008cp-55 },
    { 0x1.9969e5729c468p-3, -0x1.935477aad2206p-55 },
    { 0x1.ad5dc4700fe7cp-3, -0x1.f0387bfec07c3p-56 },
    { 0x1.c1745dcbd8078p-3, -0x1.1bfaeaf05ee08p-55 },
    { 0x1.d3fd543a4ad5cp-3, 0x1.e9372473abc66p-57 },
    { 0x1.e857d3d361368p-3, -0x1.086fce864a1f6p-57 },
    { 0x1.fb1fdb074bbf8p-3, -0x1.2afe12af6fc38p-55 },
    { 0x1.07e009020730cp-2, 0x1.e0efd8e83225dp-55 },
    { 0x1.11646e779146ap-2, -0x1.51ea7c162da1bp-55 },
    { 0x1.1af8a01977728p-2, 0x1.c3b3ea416f98fp-55 },
    { 0x1.249cd2b13cd6cp-2, 0x1.34107c0e54aedp-56 },
    { 0x1.2d6eb41523250p-2, -0x1.45ff213790509p-55 },
    { 0x1.37320a83c1b0ap-2, 0x1.c6f05e37f9c5dp-56 },
    { 0x1.402096be481ecp-2, 0x1.9feb8e26e6555p-55 },
    { 0x1.4a03dcbd2e1bep-2, -0x1.b7c372887e950p-57 },
    { 0x1.530fd08f29fa8p-2, -0x1.ec5e9afee0c2ep-55 },
    { 0x1.5c2a096a135dcp-2, 0x1.a6611219048acp-57 },
    { 0x1.6552b49986278p-2, -0x1.29b7bfe661cfdp-55 },
    { 0x1.6e8a004221b1ep-2, 0x1.32c587975c27cp-55 },
    { 0x1.76e2065019d0ap-2, -0x1.1ddb1b0314589p-56 },
    { 0x1.80359eb990406p-2, 0x1.c18ee510b915cp-55 },
    { 0x1.88a76b7e549c6p-2, -0x1.b57298d22ef3bp-56 },
    { 0x1.921800924dd3cp-2, -0x1.011dca8547336p-55 },
    { 0x1.9aa4354228034p-2, -0x1.5b21d06398e41p-55 },
    { 0x1.a33d25fcb1facp-2, 0x1.d764b2375993ep-57 },
    { 0x1.abe2f8ec9671ep-2, -0x1.9cde3a66f9c39p-57 },
    { 0x1.b495d4e9185f8p-2, -0x1.5a1a3404623d3p-55 },
    { 0x1.bd55e17a29ce2p-2, -0x1.4407825530285p-55 },
    { 0x1.c5283c43b891ap-2, 0x1.5892d55070f70p-56 },
    { 0x1.ce01a12f5d8d2p-2, -0x1.c140427e587bfp-55 },
    { 0x1.d6e8acea8c8c8p-2, 0x1.a0eae9f40d628p-56 },
    { 0x1.dede169c35d78p-2, -0x1.ba2ccff6817d4p-55 },
    { 0x1.e6de896222132p-2, -0x1.de08e3c878ef3p-57 },
    { 0x1.efec61b011f86p-2, -0x1.496cf074560fbp-55 },
    { 0x1.f804ae8d0cd02p-2, -0x1.9ca1a3202b3d7p-56 },
    { 0x1.0014332be0033p-1, -0x1.7398fe685f171p-55 },
    { 0x1.042bd4b9a7c99p-1, -0x1.9c32630008a1fp-55 },
    { 0x1.08494c66b8ef0p-1, -0x1.f47806a0e4105p-56 },
    { 0x1.0be7ebeb2cfa2p-1, -0x1.ec9d8efda9befp-55 },
    { 0x1.1010826b187a9p-1, -0x1.b3afc16d3ffb9p-58 },
    { 0x1.143f1ff03311ap-1, -0x1.b89dc220c894bp-57 },
    { 0x1.17ece9555fd72p-1, 0x1.5301797aee1edp-58 },
    { 0x1.1c27039d8572ep-1, 0x1.27f3228456fcdp-59 },
    { 0x1.1fdef5db3a511p-1, -0x1.217afe278ee8ap-55 },
    { 0x1.239bb9203bcc3p-1, 0x1.a3288a7d1dafcp-56 },
    { 0x1.27e72080fcde6p-1, -0x1.99805b0aec3bbp-56 },
    { 0x1.2bae607425deap-1, 0x1.654cd0f8e6c2ap-55 },
    { 0x1.2f7a997fb52a6p-1, -0x1.768759337624ep-56 },
    { 0x1.334bd8cc4b027p-1, -0x1.ea3397c778564p-55 },
    { 0x1.37222bb70747cp-1, -0x1.69656a0ad70d4p-55 },
    { 0x1.3afd9fd2a2355p-1, -0x1.af76a00560c47p-55 },
    { 0x1.3e5022fb3a0eap-1, -0x1.f578749962000p-55 },
    { 0x1.4235429d72a9ep-1, -0x1.5d8dbf4fb7319p-56 },
    { 0x1.461fab69caecfp-1, -0x1.ef7b06495504dp-55 },
    { 0x1.497f209a9b086p-1, 0x1.54fb8727cbdcap-56 },
    { 0x1.4d7380dcc422dp-1, -0x1.ca44f1db913d3p-55 },
    { 0x1.50db96d04eaa3p-1, 0x1.35dc5693b8769p-55 },
    { 0x1.54da21c75bb81p-1, 0x1.93c8ee9c7fb89p-56 },
    { 0x1.584b0513e7ce2p-1, -0x1.b6e925d723332p-55 },
    { 0x1.5bc007cc076f2p-1, 0x1.0c28a9c684502p-56 },
    { 0x1.5f3933dcb120ap-1, 0x1.04ded813f75d0p-56 },
    { 0x1.634be1dab18b3p-1, 0x1.37abf6ffb55dep-56 },
    { 0x1.66ce34e4a6be5p-1, 0x1.947070fc4aa84p-56 },
    { 0x1.6a54d1a667625p-1, 0x1.009a4ab32cd21p-59 },
    { 0x1.6ddfc2a78fc63p-1, 0x1.f6e91ad16ecffp-56 },
    { 0x1.716f1296b54e7p-1, -0x1.a2f2dbcaf9269p-56 },
    { 0x1.7469de6b38d26p-1, -0x1.b218191083fb6p-56 },
    { 0x1.78014dfc0c272p-1, -0x1.2104b562d9fd8p-57 },
    { 0x1.7b9d3b992c30ep-1, 0x1.a7610e40bd6abp-56 },
    { 0x1.7f3db28dbbe06p-1, -0x1.f67cf926cb327p-57 },
    { 0x1.8246ea6a6006bp-1, -0x1.58d45d3945e17p-55 },
    { 0x1.85efd062c656dp-1, -0x1.8f93e7aa3bdf8p-56 },
    { 0x1.899d609d67e96p-1, 0x1.400006e26f012p-55 },
    { 0x1.8cb19c5f05fa8p-1, 0x1.46436da6f8d52p-56 },
    { 0x1.8fc924c89ac84p-1, 0x1.bf1d926766301p-55 },
    { 0x1.938360a10a160p-1, 0x1.ccfac2b557398p-57 },
    { 0x1.96a244683409ep-1, 0x1.1c02aa81a5057p-56 },
    { 0x1.99c48be2063c8p-1, 0x1.fa0a62e6add1bp-56 },
    { 0x1.9d8bcbd52f3cdp-1, -0x1.a1dba01c986d6p-56 },
    { 0x1.a0b5a267b28d6p-1, 0x1.c78bac99aeaa7p-55 },
    { 0x1.a3e2f4ac43f60p-1, 0x1.ac7fc60a51031p-56 },
    { 0x1.a713ca57071afp-1, -0x1.62753e2bf6534p-55 },
    { 0x1.aa482b35ca9cfp-1, -0x1.5b2e0d266ac03p-55 },
    { 0x1.ad801f307aa08p-1, -0x1.41eb0d74bc6b4p-55 },
    { 0x1.b0bbae4995d67p-1, 0x1.fe991e0a9b8d6p-60 },
    { 0x1.b3fae09ea5173p-1, -0x1.e3d501db6d7b6p-56 },
    { 0x1.b73dbe68b5a1cp-1, -0x1.3e788c5886f5bp-55 },
    { 0x1.ba844ffcd610ep-1, -0x1.955712dc05d8bp-55 },
    { 0x1.bdce9dcc96187p-1, 0x1.a7610e40bd6abp-57 },
    { 0x1.c0732be1e9febp-1, 0x1.b7d965ce357b9p-55 },
    { 0x1.c3c4488dde200p-1, -0x1.7422a1114d345p-55 },
    { 0x1.c71939b5d8856p-1, 0x1.6690694a03cc6p-56 },
    { 0x1.ca72083c7a333p-1, 0x1.2ff9c4c40748ap-55 },
    { 0x1.cd2248a6c7354p-1, -0x1.4e6d1308d4bcep-55 },
    { 0x1.d08222d28ebb0p-1, -0x1.3c41ae323543fp-56 },
    { 0x1.d338120a6dd9dp-1, 0x1.8333ac7d9ebbbp-56 },
    { 0x1.d69f15c3f512ap-1, -0x1.721b8ba540d24p-59 },
    { 0x1.d95acc02d690ap-1, 0x1.979c9b774ab12p-57 },
    { 0x1.dcc917f2c141fp-1, -0x1.941811b2ee16dp-56 },
    { 0x1.df8aae0e46f56p-1, 0x1.dbc2ca157af2ap-55 },
    { 0x1.e24ee8ae9f0c5p-1, 0x1.c29eedb327d37p-59 },
    { 0x1.e5c7f113043e7p-1, 0x1.6e593b1d1f544p-57 },
    { 0x1.e892308dc54b9p-1, 0x1.9ea0a7a910065p-55 },
    { 0x1.eb5f254ba8bf0p-1, 0x1.8c047ccda85e2p-55 },
    { 0x1.ee2ed49397814p-1, -0x1.614a4f9f4d5acp-55 },
    { 0x1.f1b64e22bd784p-1, -0x1.999ba03dc5d35p-56 },
    { 0x1.f48c34bd1e96fp-1, -0x1.314dc4fc42302p-55 },
    { 0x1.f764e7742b428p-1, -0x1.8976834d92223p-55 },
    { 0x1.fa406bd2443dfp-1, -0x1.17f8e37b00179p-55 },
    { 0x1.fd1ec77250aa7p-1, 0x1.16a4c85b6da0fp-57 },
};

// log2 of a positive normal double: x = 2^k·m, m within 2^-8 of c_j (m
// near 2 taken as m/2), r = m/c_j - 1 exactly (m times an 11-bit
// reciprocal), log2(1 + r) to r^8; k + hi exact, so that only the small
// terms round (to about 2^-64 of the result even next to 1).
static inline L Log2Normal(u64 u) {
    u32 hi = (u32)(u >> 32), lo = (u32)u;
    u32 j = ((hi & 0xFFFFF) + 0x1000) >> 13;   // 0 .. 128
    u32 fold = j >> 7;
    int k = (int)(hi >> 20) - 1023 + (int)fold;
    j &= 127;
    // m from two integer loads, as in cbrt
    int h = (int)((hi & 0xFFFFF) | 0x100000) + (int)(lo >> 31), l = (int)lo;
    static const float kScale[2] = { 0x1p-20f, 0x1p-21f };
    L m = ((L)h + (L)l * 0x1p-32L) * kScale[fold];
    L r = m * kLog2Inv[j] - 1;
    L r2 = r * r, r4 = r2 * r2;
    L q = (-0x1.71547652b82fep-1L + r * 0x1.ec709dc3a03fdp-2L) + r2 * (-0x1.71547652b82fep-2L + r * 0x1.2776c50ef9bfep-2L) +
          r4 * ((-0x1.ec709dc3a03fdp-3L + r * 0x1.a61762a7aded9p-3L) + r2 * -0x1.71547652b82fep-3L);
    L p = r * 0xb8aa3b295c17f0bcp-63L + r2 * q;   // log2 e in extended
    return ((L)k + kLog2Tab[j][0]) + (kLog2Tab[j][1] + p);
}

// The guarded paths of the functions below, apart so that the fast paths
// save no registers.  The argument comes as its bits: a signalling NaN or
// a subnormal reaches the unit only once the guard has masked exceptions.
static __attribute__((noinline)) double Log2Guarded(u64 u) {
    Guard g;
    L a = DFrom(u);
    return g.Done<double>(LogCore(a, 1));
}
static __attribute__((noinline)) double CbrtGuarded(u64 u) {
    Guard g;
    L a = DFrom(u);
    return g.Done<double>(CbrtCore(a));
}
static __attribute__((noinline)) float ExpfGuarded(u32 u) {
    Guard g;
    L a = FFrom(u);
    return g.Done<float>(ExpCore(a));
}
static __attribute__((noinline)) float SinfGuarded(u32 u, bool cosine) {
    Guard g;
    L a = FFrom(u);
    return g.Done<float>(SinCore(a, cosine));
}

double log2(double x) {
    u64 u = DBits(x);
    if ((u >> 52) - 1 < 0x7FE && PlainCW(GetCW())) return Round<double>(Log2Normal(u));   // positive, normal
    return Log2Guarded(u);
}

// cbrt of a normal double: |x| = 2^(3q + i)·m, m in [1, 2), i in 0..2;
// 2^i·m and 2^q built from the bits, a guess good to about 7 bits, then
// two Halley steps (cubic) to about 2^-63.
static inline L CbrtNormal(u64 u, unsigned e) {
    unsigned q = e / 3, i = e - 3 * q;
    // m from two integer loads (a double built by two stores waits on them):
    // the high bits with the low word's top bit, then the low word signed
    u32 lo = (u32)u;
    int h = (int)(((u32)(u >> 32) & 0xFFFFF) | 0x100000) + (int)(lo >> 31), l = (int)lo;
    static const float kScale[3] = { 0x1p-20f, 0x1p-19f, 0x1p-18f };
    L m = ((L)h + (L)l * 0x1p-32L) * kScale[i];   // [1, 8)
    int k = (int)q - 341;   // -341 .. 341
    static const float kSign[2] = { 1, -1 };
    L sc = kPow2_32[(k >> 5) + 11] * (kPow2.v[(k & 31) + 128] * kSign[u >> 63]);
    L y = 0.70416199 + m * (0.34060036 + m * (-0.03689713 + m * 0.00183022));
    L y3 = y * y * y;
    y = y * (y3 + 2 * m) / (2 * y3 + m);
    y3 = y * y * y;
    y = y * (y3 + 2 * m) / (2 * y3 + m);
    return y * sc;
}

double cbrt(double x) {
    u64 u = DBits(x);
    unsigned e = (unsigned)(u >> 52) & 0x7FF;
    if (e - 1 < 0x7FE && PlainCW(GetCW())) return Round<double>(CbrtNormal(u, e));
    return CbrtGuarded(u);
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

// The float forms in place under a plain word: a short evaluation in
// extended precision with double constants (an extended constant costs a
// slow load), rounded once.  Where the value lies too near a midpoint of
// floats for the evaluation's error, the exact path decides: false then.
static inline bool FloatOf(L v, float &out, u32 W) {
    double d;
    __asm__("fstl %0" : "=m"(d) : "t"(v));
    // bits 0-28 of the double are those below the float's last bit, a
    // midpoint of floats is 0x10000000: W units of the double's last place
    // cover a relative error below W·2^-53 (less the half unit of rounding
    // to double)
    if (((u32)DBits(d) & 0x1FFFFFFF) - (0x10000000u - W) < 2 * W) return false;
    out = Round<float>(v);
    return true;
}

// 2^(j/32) rounded to double.
static const double kExp2D[32] = {
    0x1.0000000000000p+0, 0x1.059b0d3158574p+0, 0x1.0b5586cf9890fp+0, 0x1.11301d0125b51p+0,
    0x1.172b83c7d517bp+0, 0x1.1d4873168b9aap+0, 0x1.2387a6e756238p+0, 0x1.29e9df51fdee1p+0,
    0x1.306fe0a31b715p+0, 0x1.371a7373aa9cbp+0, 0x1.3dea64c123422p+0, 0x1.44e086061892dp+0,
    0x1.4bfdad5362a27p+0, 0x1.5342b569d4f82p+0, 0x1.5ab07dd485429p+0, 0x1.6247eb03a5585p+0,
    0x1.6a09e667f3bcdp+0, 0x1.71f75e8ec5f74p+0, 0x1.7a11473eb0187p+0, 0x1.82589994cce13p+0,
    0x1.8ace5422aa0dbp+0, 0x1.93737b0cdc5e5p+0, 0x1.9c49182a3f090p+0, 0x1.a5503b23e255dp+0,
    0x1.ae89f995ad3adp+0, 0x1.b7f76f2fb5e47p+0, 0x1.c199bdd85529cp+0, 0x1.cb720dcef9069p+0,
    0x1.d5818dcfba487p+0, 0x1.dfc97337b9b5fp+0, 0x1.ea4afa2a490dap+0, 0x1.f50765b6e4540p+0,
};

// e^x for |x| < 87: x = (32k + j)·ln2/32 + r, |r| <= ln2/64, ln2/32 in a
// part of 40 bits (n times it is exact) and a double; e^r - 1 to r^6.
static inline L ExpFloat(L x) {
    const L shifter = 0x1.8p63L;
    L fn = (x * 0x1.71547652b82fep+5L + shifter) - shifter;
    int n;
    __asm__("fistl %0" : "=m"(n) : "t"(fn));
    L r = (x - fn * 0x1.62e42fef8p-6L) - fn * 0x1.1cf79abc9e3b4p-41L;
    L r2 = r * r;
    L p = r + r2 * ((0.5L + r * (L)(1.0 / 6)) + r2 * (((L)(1.0 / 24) + r * (L)(1.0 / 120)) + r2 * (L)(1.0 / 720)));
    L t = kExp2D[n & 31];
    return (t + t * p) * kPow2.v[(n >> 5) + 128];
}

float expf(float x) {
    u32 u = FBits(x);
    if ((u & 0x7FFFFFFF) < 0x42AE0000u && PlainCW(GetCW())) {   // |x| < 87
        float r;
        if (FloatOf(ExpFloat(x), r, 64)) return r;
    }
    return ExpfGuarded(u);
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
// sin(j·pi/64) rounded to double, j = 0 .. 159 (the cosine is j + 32).
static const double kSin64[160] = {
    0.0, 0x1.91f65f10dd814p-5, 0x1.917a6bc29b42cp-4, 0x1.2c8106e8e613ap-3,
    0x1.8f8b83c69a60bp-3, 0x1.f19f97b215f1bp-3, 0x1.294062ed59f06p-2, 0x1.58f9a75ab1fddp-2,
    0x1.87de2a6aea963p-2, 0x1.b5d1009e15cc0p-2, 0x1.e2b5d3806f63bp-2, 0x1.073879922ffeep-1,
    0x1.1c73b39ae68c8p-1, 0x1.30ff7fce17035p-1, 0x1.44cf325091dd6p-1, 0x1.57d69348ceca0p-1,
    0x1.6a09e667f3bcdp-1, 0x1.7b5df226aafafp-1, 0x1.8bc806b151741p-1, 0x1.9b3e047f38741p-1,
    0x1.a9b66290ea1a3p-1, 0x1.b728345196e3ep-1, 0x1.c38b2f180bdb1p-1, 0x1.ced7af43cc773p-1,
    0x1.d906bcf328d46p-1, 0x1.e212104f686e5p-1, 0x1.e9f4156c62ddap-1, 0x1.f0a7efb9230d7p-1,
    0x1.f6297cff75cb0p-1, 0x1.fa7557f08a517p-1, 0x1.fd88da3d12526p-1, 0x1.ff621e3796d7ep-1,
    0x1.0000000000000p+0, 0x1.ff621e3796d7ep-1, 0x1.fd88da3d12526p-1, 0x1.fa7557f08a517p-1,
    0x1.f6297cff75cb0p-1, 0x1.f0a7efb9230d7p-1, 0x1.e9f4156c62ddap-1, 0x1.e212104f686e5p-1,
    0x1.d906bcf328d46p-1, 0x1.ced7af43cc773p-1, 0x1.c38b2f180bdb1p-1, 0x1.b728345196e3ep-1,
    0x1.a9b66290ea1a3p-1, 0x1.9b3e047f38741p-1, 0x1.8bc806b151741p-1, 0x1.7b5df226aafafp-1,
    0x1.6a09e667f3bcdp-1, 0x1.57d69348ceca0p-1, 0x1.44cf325091dd6p-1, 0x1.30ff7fce17035p-1,
    0x1.1c73b39ae68c8p-1, 0x1.073879922ffeep-1, 0x1.e2b5d3806f63bp-2, 0x1.b5d1009e15cc0p-2,
    0x1.87de2a6aea963p-2, 0x1.58f9a75ab1fddp-2, 0x1.294062ed59f06p-2, 0x1.f19f97b215f1bp-3,
    0x1.8f8b83c69a60bp-3, 0x1.2c8106e8e613ap-3, 0x1.917a6bc29b42cp-4, 0x1.91f65f10dd814p-5,
    0.0, -0x1.91f65f10dd814p-5, -0x1.917a6bc29b42cp-4, -0x1.2c8106e8e613ap-3,
    -0x1.8f8b83c69a60bp-3, -0x1.f19f97b215f1bp-3, -0x1.294062ed59f06p-2, -0x1.58f9a75ab1fddp-2,
    -0x1.87de2a6aea963p-2, -0x1.b5d1009e15cc0p-2, -0x1.e2b5d3806f63bp-2, -0x1.073879922ffeep-1,
    -0x1.1c73b39ae68c8p-1, -0x1.30ff7fce17035p-1, -0x1.44cf325091dd6p-1, -0x1.57d69348ceca0p-1,
    -0x1.6a09e667f3bcdp-1, -0x1.7b5df226aafafp-1, -0x1.8bc806b151741p-1, -0x1.9b3e047f38741p-1,
    -0x1.a9b66290ea1a3p-1, -0x1.b728345196e3ep-1, -0x1.c38b2f180bdb1p-1, -0x1.ced7af43cc773p-1,
    -0x1.d906bcf328d46p-1, -0x1.e212104f686e5p-1, -0x1.e9f4156c62ddap-1, -0x1.f0a7efb9230d7p-1,
    -0x1.f6297cff75cb0p-1, -0x1.fa7557f08a517p-1, -0x1.fd88da3d12526p-1, -0x1.ff621e3796d7ep-1,
    -0x1.0000000000000p+0, -0x1.ff621e3796d7ep-1, -0x1.fd88da3d12526p-1, -0x1.fa7557f08a517p-1,
    -0x1.f6297cff75cb0p-1, -0x1.f0a7efb9230d7p-1, -0x1.e9f4156c62ddap-1, -0x1.e212104f686e5p-1,
    -0x1.d906bcf328d46p-1, -0x1.ced7af43cc773p-1, -0x1.c38b2f180bdb1p-1, -0x1.b728345196e3ep-1,
    -0x1.a9b66290ea1a3p-1, -0x1.9b3e047f38741p-1, -0x1.8bc806b151741p-1, -0x1.7b5df226aafafp-1,
    -0x1.6a09e667f3bcdp-1, -0x1.57d69348ceca0p-1, -0x1.44cf325091dd6p-1, -0x1.30ff7fce17035p-1,
    -0x1.1c73b39ae68c8p-1, -0x1.073879922ffeep-1, -0x1.e2b5d3806f63bp-2, -0x1.b5d1009e15cc0p-2,
    -0x1.87de2a6aea963p-2, -0x1.58f9a75ab1fddp-2, -0x1.294062ed59f06p-2, -0x1.f19f97b215f1bp-3,
    -0x1.8f8b83c69a60bp-3, -0x1.2c8106e8e613ap-3, -0x1.917a6bc29b42cp-4, -0x1.91f65f10dd814p-5,
    0.0, 0x1.91f65f10dd814p-5, 0x1.917a6bc29b42cp-4, 0x1.2c8106e8e613ap-3,
    0x1.8f8b83c69a60bp-3, 0x1.f19f97b215f1bp-3, 0x1.294062ed59f06p-2, 0x1.58f9a75ab1fddp-2,
    0x1.87de2a6aea963p-2, 0x1.b5d1009e15cc0p-2, 0x1.e2b5d3806f63bp-2, 0x1.073879922ffeep-1,
    0x1.1c73b39ae68c8p-1, 0x1.30ff7fce17035p-1, 0x1.44cf325091dd6p-1, 0x1.57d69348ceca0p-1,
    0x1.6a09e667f3bcdp-1, 0x1.7b5df226aafafp-1, 0x1.8bc806b151741p-1, 0x1.9b3e047f38741p-1,
    0x1.a9b66290ea1a3p-1, 0x1.b728345196e3ep-1, 0x1.c38b2f180bdb1p-1, 0x1.ced7af43cc773p-1,
    0x1.d906bcf328d46p-1, 0x1.e212104f686e5p-1, 0x1.e9f4156c62ddap-1, 0x1.f0a7efb9230d7p-1,
    0x1.f6297cff75cb0p-1, 0x1.fa7557f08a517p-1, 0x1.fd88da3d12526p-1, 0x1.ff621e3796d7ep-1,
};

// sin and cos of a float below 2^26 without a branch: x = n·pi/64 + r with
// pi/64 in two parts of 33 and 32 bits (n times each is exact) and a
// double, then sin x = sin a·cos r + cos a·sin r from the table, the series
// of sin r to r^5 and of cos r - 1 to r^4 (|r| <= pi/128): good to 2^-40.
static inline L SinCosFloat(L x, bool cosine) {
    const L shifter = 0x1.8p63L;
    L n = (x * 0x1.45f306dc9c883p+4L + shifter) - shifter;
    int q;
    __asm__("fistl %0" : "=m"(q) : "t"(n));
    L r = (x - n * 0x1.921fb544p-5L) - (n * 0x1.0b4611a6p-39L + n * 0x1.3198a2e037073p-74L);
    L z = r * r;
    L sp = r + (r * z) * ((L)(-1.0 / 6) + z * (L)(1.0 / 120));
    L cm = z * (-0.5L + z * (L)(1.0 / 24));
    int j = (q + (cosine ? 32 : 0)) & 127;
    L sa = kSin64[j];
    return sa + (sa * cm + kSin64[j + 32] * sp);
}

float sinf(float x) {
    u32 u = FBits(x);
    if ((u & 0x7FFFFFFF) - 0x0D000000u < 0x4C800000u - 0x0D000000u && PlainCW(GetCW())) {   // 2^-101 <= |x| < 2^26
        float r;
        if (FloatOf(SinCosFloat(x, false), r, 65536)) return r;
    }
    return SinfGuarded(u, false);
}
float cosf(float x) {
    u32 u = FBits(x);
    if ((u & 0x7FFFFFFF) < 0x4C800000u && PlainCW(GetCW())) {
        float r;
        if (FloatOf(SinCosFloat(x, true), r, 65536)) return r;
    }
    return SinfGuarded(u, true);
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
