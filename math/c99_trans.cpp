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
