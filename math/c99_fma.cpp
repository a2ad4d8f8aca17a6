// fma, fmaf, fmal: x·y + z rounded once, computed exactly on the integer
// significands (the 128-bit product and the addend in a 256-bit sum).
#include <math.h>
#include "math/c99int.h"

using namespace c99;

namespace {

struct Num { bool neg; int e; u64 m; };   // value m·2^e, m not necessarily normal

enum { NW = 8 };                          // 256-bit magnitudes, little-endian words
struct Wide { u32 w[NW]; };

void Clear(Wide &a) { for (int i = 0; i < NW; ++i) a.w[i] = 0; }
int Top(const Wide &a) {
    for (int i = NW - 1; i >= 0; --i) if (a.w[i]) return i * 32 + 31 - __builtin_clz(a.w[i]);
    return -1;
}
bool Bit(const Wide &a, int k) { return k >= 0 && k < NW * 32 && ((a.w[k >> 5] >> (k & 31)) & 1); }
bool AnyBelow(const Wide &a, int k) {   // a bit below position k
    if (k <= 0) return false;
    if (k > NW * 32) k = NW * 32;
    for (int i = 0; i < (k >> 5); ++i) if (a.w[i]) return true;
    return (k & 31) && (a.w[k >> 5] & ((1u << (k & 31)) - 1));
}
// a += m·2^sh (sh may be negative: the bits shifted out become sticky bit 0)
void AddShifted(Wide &a, u64 m, int sh) {
    u32 part[NW + 3] = { 0 };
    if (sh < 1) {
        int r = 1 - sh;   // keep bit 0 for the sticky
        u64 v = r >= 64 ? 0 : m >> r;
        bool sticky = r >= 64 ? m != 0 : (m & ((1ull << r) - 1)) != 0;
        v = (v << 1) | (sticky ? 1 : 0);
        part[0] = (u32)v;
        part[1] = (u32)(v >> 32);
    } else {
        int q = sh >> 5, b = sh & 31;
        u32 lo = (u32)m, hi = (u32)(m >> 32);
        if (q < NW) part[q] |= lo << b;
        if (q + 1 < NW) part[q + 1] |= (b ? lo >> (32 - b) : 0) | hi << b;
        if (q + 2 < NW && b) part[q + 2] |= hi >> (32 - b);
    }
    u64 c = 0;
    for (int i = 0; i < NW; ++i) { c += (u64)a.w[i] + part[i]; a.w[i] = (u32)c; c >>= 32; }
}
int Cmp(const Wide &a, const Wide &b) {
    for (int i = NW - 1; i >= 0; --i) if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}
void Sub(Wide &a, const Wide &b) {   // a -= b, a >= b
    long long br = 0;
    for (int i = 0; i < NW; ++i) {
        long long d = (long long)a.w[i] - b.w[i] - br;
        br = d < 0;
        a.w[i] = (u32)d;
    }
}

// The result: sign, value m·2^e with m < 2^p, or an overflow; flags.
struct Out { bool neg; int e; u64 m; bool inf; unsigned flags; };

// Exact x·y + z for finite x, y, z with x·y != 0, rounded to p bits with
// the smallest normal exponent emin and the largest emax (value < 2^(emax+1)).
Out Fma(const Num &x, const Num &y, const Num &z, int p, int emin, int emax, int mode) {
    Out o = { false, 0, 0, false, 0 };
    // the exact product hi:lo·2^pb and z, the larger's leading bit at bit
    // 250 of the sums; bits pushed below bit 1 only leave a sticky bit 0
    u32 x0 = (u32)x.m, x1 = (u32)(x.m >> 32), y0 = (u32)y.m, y1 = (u32)(y.m >> 32);
    u64 p00 = (u64)x0 * y0, p01 = (u64)x0 * y1, p10 = (u64)x1 * y0, p11 = (u64)x1 * y1;
    u64 mid = (p00 >> 32) + (u32)p01 + (u32)p10;
    u64 lo = (u32)p00 | (mid << 32);
    u64 hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
    int pb = x.e + y.e;
    bool pneg = x.neg != y.neg;
    int ptop = pb + (hi ? 127 - __builtin_clzll(hi) : 63 - __builtin_clzll(lo));
    int ztop = z.m ? z.e + 63 - __builtin_clzll(z.m) : ptop;
    int base = (ztop > ptop ? ztop : ptop) - 250;
    Wide a, b;
    Clear(a);
    Clear(b);
    AddShifted(a, lo, pb - base);
    AddShifted(a, hi, pb + 64 - base);
    if (z.m) {
        AddShifted(b, z.m, z.e - base);
        if (z.neg == pneg) {
            u64 c = 0;
            for (int i = 0; i < NW; ++i) { c += (u64)a.w[i] + b.w[i]; a.w[i] = (u32)c; c >>= 32; }
            o.neg = pneg;
        } else {
            int c = Cmp(a, b);
            if (c == 0) { o.neg = mode == 1; o.m = 0; o.e = 0; return o; }
            if (c > 0) { Sub(a, b); o.neg = pneg; }
            else { Sub(b, a); a = b; o.neg = z.neg; }
        }
    } else {
        o.neg = pneg;
    }
    int t = Top(a);
    int e = t + base;                      // result in [2^e, 2^(e+1))
    int keep = p;
    if (e < emin) keep = p - (emin - e);
    int k = t - keep + 1;                  // lowest kept bit
    u64 m;
    bool half = false, rest = false;
    if (k <= 0) {
        m = 0;
        for (int i = t; i >= 0; --i) m = (m << 1) | (Bit(a, i) ? 1 : 0);
        m <<= -k;
        k = 0;
    } else {
        m = 0;
        for (int i = t; i >= k; --i) m = (m << 1) | (Bit(a, i) ? 1 : 0);
        half = Bit(a, k - 1);
        rest = AnyBelow(a, k - 1);
    }
    bool inexact = half || rest;
    bool up = false;
    if (inexact) {
        switch (mode) {
        case 0: up = false; break;                    // toward zero
        case 1: up = o.neg; break;                    // down
        case 2: up = !o.neg; break;                   // up
        default: up = half && (rest || (m & 1)); break;
        }
    }
    int ex = k + base;                     // m·2^ex
    if (up) {
        // a carry out of the kept bits: one bit fewer, the exponent one up
        ++m;
        if (keep >= 64 ? m == 0 : keep > 0 && (m >> keep) != 0) {
            m = keep >= 64 ? 0x8000000000000000ull : m >> 1;
            ++ex;
        }
    }
    if (inexact) o.flags |= FP;
    if (inexact && e < emin) o.flags |= FU;
    // overflow: the value reaches 2^(emax+1)
    int mtop = m ? 63 - __builtin_clzll(m) : 0;
    if (m && mtop + ex > emax) {
        o.flags |= FO | FP;
        bool toinf = mode == 4 || (mode == 1 && o.neg) || (mode == 2 && !o.neg);
        if (toinf) { o.inf = true; return o; }
        o.m = (p == 64) ? ~0ull : ((1ull << p) - 1);
        o.e = emax - p + 1;
        return o;
    }
    o.m = m;
    o.e = ex;
    return o;
}

int Mode() {
    switch (GetCW() & 0xC00) {
    case 0x400: return 1;
    case 0x800: return 2;
    case 0xC00: return 0;
    default: return 4;
    }
}

void Report(unsigned flags) {
    if (!flags) return;
    if (flags == FP) RaiseInexact();
    else { Guard g; g.Finish(flags); }
}

Num FromL(L v) {
    LBits b;
    b.v = v;
    Num n;
    n.neg = (b.b.se & 0x8000) != 0;
    int ex = b.b.se & 0x7FFF;
    n.m = b.b.m;
    n.e = (ex ? ex : 1) - 16383 - 63;
    return n;
}
Num FromD(u64 u) {
    Num n;
    n.neg = (u >> 63) != 0;
    int ex = (int)((u >> 52) & 0x7FF);
    n.m = (u & 0xFFFFFFFFFFFFFull) | (ex ? 1ull << 52 : 0);
    n.e = (ex ? ex : 1) - 1023 - 52;
    return n;
}
Num FromF(u32 u) {
    Num n;
    n.neg = (u >> 31) != 0;
    int ex = (int)((u >> 23) & 0xFF);
    n.m = (u & 0x7FFFFF) | (ex ? 1u << 23 : 0);
    n.e = (ex ? ex : 1) - 127 - 23;
    return n;
}

// Not finite, or a zero product: the unit's own arithmetic is exact there
// (a zero product plus z is z, with IEEE's sign of zero).
template <class T> T Plain(const T &x, const T &y, const T &z) {
    Guard g(true);
    L p = (L)x * (L)y;
    return g.Done<T>(p + (L)z);
}

double SlowFma(const double &x, const double &y, const double &z);

// The sum on a midpoint of doubles: the rest, exactly, decides the way.
__attribute__((noinline)) double FmaMidpoint(double x, double y, double z, LBits b) {
    L ph, pl, sh, sl, t, tl, v, ve;
    TwoProd(x, y, ph, pl);
    TwoSum(ph, z, sh, sl);
    TwoSum(sl, pl, t, tl);
    TwoSum(sh, t, v, ve);
    L rest = ve + tl;
    if (rest != 0) {
        if ((rest > 0) == !(b.b.se & 0x8000)) ++b.b.m;
        else --b.b.m;
    }
    return Round<double>(b.v);
}

// The usual case on the unit: x·y = ph + pl exactly, ph + z = sh + sl
// exactly, and sh + (sl + pl) rounded to 64 bits then to 53 is the result
// rounded once unless the 64-bit sum falls on a midpoint of doubles (then
// the rest decides the direction).  Under a plain word and for results in
// the normal range only.  (The entry computes the same on the register
// stack; this serves what it hands on.)
bool FastFma(double xd, double yd, double zd, double &out) {
    L x = xd, y = yd, z = zd, ph, pl, sh, sl;
    TwoProd(x, y, ph, pl);
    TwoSum(ph, z, sh, sl);
    L u = sh + (sl + pl);
    LBits b;
    __asm__("fld %%st(0)\n\tfstpt %0" : "=m"(b.v) : "t"(u));
    unsigned ex = b.b.se & 0x7FFF;
    if (ex - (16383 - 1022) >= 2046u) return false;   // a zero, subnormal or overflowing result
    if (((u32)b.b.m & 0x7FF) == 0x400) out = FmaMidpoint(xd, yd, zd, b);
    else out = Round<double>(u);
    return true;
}

__attribute__((noinline)) double SlowFmaV(double x, double y, double z) { return SlowFma(x, y, z); }

} // namespace

// The entry reads the three high words where the caller stored them and
// goes on to the unit only for normal arguments: loading a signalling NaN,
// or copying a subnormal, would trap under unmasked exceptions.  Under a
// plain word it then computes FastFma's sum on the register stack (the
// compiler would spill its eight live values as extended, slowly); where
// the exponents allow a result out of the normal range, or the sum falls
// on a midpoint, it goes on to VxFmaNormal.
extern "C" double VxFmaNormal(double x, double y, double z) {
    if (PlainCW(GetCW())) {
        double r;
        if (FastFma(x, y, z, r)) return r;
    }
    return SlowFmaV(x, y, z);
}
extern "C" double VxFmaOther(double x, double y, double z) { return SlowFma(x, y, z); }
__asm__(".section .rodata\n"
        "\t.align 8\n"
        "VxFmaSplit:\n"
        "\t.double 4294967297.0\n"      // 2^32 + 1
        ".text\n"
        "\t.globl fma\n"
        "\t.type fma, @function\n"
        "fma:\n"
        "\tmovl 8(%esp), %eax\n"
        "\tmovl 16(%esp), %ecx\n"
        "\tmovl 24(%esp), %edx\n"
        "\tshrl $20, %eax\n"
        "\tshrl $20, %ecx\n"
        "\tshrl $20, %edx\n"
        "\tandl $0x7FF, %eax\n"
        "\tandl $0x7FF, %ecx\n"
        "\tandl $0x7FF, %edx\n"
        "\tdecl %eax\n"
        "\tdecl %ecx\n"
        "\tdecl %edx\n"
        "\tcmpl $0x7FD, %eax\n"
        "\tja 1f\n"
        "\tcmpl $0x7FD, %ecx\n"
        "\tja 1f\n"
        "\tcmpl $0x7FD, %edx\n"
        "\tja 1f\n"
        // the result zero or normal: the exact sum a multiple of 2^-1022
        // or more, below 2^1023 (exponents of x·y and z from -918 and
        // -970 to 1020)
        "\taddl %ecx, %eax\n"
        "\tsubl $(2 * 1022 - 918), %eax\n"
        "\tcmpl $(1020 + 918), %eax\n"
        "\tja 4f\n"
        "\tsubl $(1022 - 970), %edx\n"
        "\tcmpl $(1020 + 970), %edx\n"
        "\tja 4f\n"
        "\tsubl $12, %esp\n"
        "\tfnstcw (%esp)\n"
        "\tmovzwl (%esp), %eax\n"
        "\tandl $0xF22, %eax\n"
        "\tcmpl $0x322, %eax\n"
        "\tjne 2f\n"
        // x = ah + al, y = bh + bl, halves of 32 and 21 bits
        "\tfldl 16(%esp)\n"              // x
        "\tfldl VxFmaSplit\n"
        "\tfmul %st(1), %st\n"           // c, x
        "\tfld %st(0)\n"
        "\tfsub %st(2), %st\n"           // c - x, c, x
        "\tfsubr %st(1), %st\n"          // ah, c, x
        "\tfstp %st(1)\n"                // ah, x
        "\tfld %st(1)\n"
        "\tfsub %st(1), %st\n"           // al, ah, x
        "\tfstp %st(2)\n"                // ah, al
        "\tfldl 24(%esp)\n"              // y, ah, al
        "\tfldl VxFmaSplit\n"
        "\tfmul %st(1), %st\n"
        "\tfld %st(0)\n"
        "\tfsub %st(2), %st\n"
        "\tfsubr %st(1), %st\n"
        "\tfstp %st(1)\n"                // bh, y, ah, al
        "\tfld %st(1)\n"
        "\tfsub %st(1), %st\n"
        "\tfstp %st(2)\n"                // bh, bl, ah, al
        // p = x·y, e = x·y - p exactly
        "\tfldl 16(%esp)\n"
        "\tfmull 24(%esp)\n"             // p, bh, bl, ah, al
        "\tfld %st(3)\n"
        "\tfmul %st(2), %st\n"
        "\tfsub %st(1), %st\n"           // ah·bh - p, p, bh, bl, ah, al
        "\tfxch %st(4)\n"                // ah, p, bh, bl, t, al
        "\tfmul %st(3), %st\n"
        "\tfaddp %st, %st(4)\n"          // p, bh, bl, t + ah·bl, al
        "\tfxch %st(4)\n"                // al, bh, bl, t, p
        "\tfld %st(0)\n"
        "\tfmulp %st, %st(2)\n"          // al, al·bh, bl, t, p
        "\tfmulp %st, %st(2)\n"          // al·bh, al·bl, t, p
        "\tfaddp %st, %st(2)\n"          // al·bl, t + al·bh, p
        "\tfaddp %st, %st(1)\n"          // e, p
        // p + z = s + sl exactly, u = s + (sl + e)
        "\tfldl 32(%esp)\n"              // z, e, p
        "\tfld %st(0)\n"
        "\tfadd %st(3), %st\n"           // s, z, e, p
        "\tfld %st(0)\n"
        "\tfsub %st(4), %st\n"           // bb = s - p, s, z, e, p
        "\tfld %st(1)\n"
        "\tfsub %st(1), %st\n"           // s - bb, bb, s, z, e, p
        "\tfsubr %st(5), %st\n"          // p - (s - bb), bb, s, z, e, p
        "\tfstp %st(5)\n"                // bb, s, z, e, p - (s - bb)
        "\tfsubr %st(2), %st\n"          // z - bb, s, z, e, .
        "\tfaddp %st, %st(4)\n"          // s, z, e, sl
        "\tfstp %st(1)\n"                // s, e, sl
        "\tfxch %st(2)\n"                // sl, e, s
        "\tfaddp %st, %st(1)\n"          // sl + e, s
        "\tfaddp %st, %st(1)\n"          // u
        "\tfld %st(0)\n"
        "\tfstpt (%esp)\n"
        "\tmovl (%esp), %eax\n"
        "\tandl $0x7FF, %eax\n"
        "\tcmpl $0x400, %eax\n"
        "\tje 3f\n"                      // on a midpoint of doubles
        "\tfstpl (%esp)\n"
        "\tfldl (%esp)\n"
        "\taddl $12, %esp\n"
        "\tret\n"
        "3:\tfstp %st(0)\n"
        "2:\taddl $12, %esp\n"
        "4:\tjmp VxFmaNormal\n"
        "1:\tjmp VxFmaOther\n"
        "\t.size fma, .-fma\n");

namespace {

double SlowFma(const double &x, const double &y, const double &z) {
    u64 ux = DBits(x), uy = DBits(y), uz = DBits(z);
    bool special = ((ux >> 52) & 0x7FF) == 0x7FF || ((uy >> 52) & 0x7FF) == 0x7FF || ((uz >> 52) & 0x7FF) == 0x7FF
                   || !(ux << 1) || !(uy << 1);
    if (special) return Plain(x, y, z);
    Num nz = FromD(uz);
    if (!(uz << 1)) nz.m = 0, nz.neg = (uz >> 63) != 0;
    Out o = Fma(FromD(ux), FromD(uy), nz, 53, -1022, 1023, Mode());
    Report(o.flags);
    if (o.inf) return DFrom(o.neg ? 0xFFF0000000000000ull : 0x7FF0000000000000ull);
    if (!o.m) return DFrom(o.neg ? 1ull << 63 : 0);
    // m·2^e with m < 2^53: normal when m has 53 bits
    int top = 63 - __builtin_clzll(o.m);
    int sh = 52 - top;
    u64 m = o.m << sh;
    int e = o.e - sh + 52;                 // exponent of the leading bit
    u64 bits;
    if (e >= -1022) bits = ((u64)(e + 1023) << 52) | (m & 0xFFFFFFFFFFFFFull);
    else bits = o.m << (o.e + 1074);
    return DFrom(bits | (o.neg ? 1ull << 63 : 0));
}

} // namespace

extern "C" {

float fmaf(float x, float y, float z) {
    u32 ux = FBits(x), uy = FBits(y), uz = FBits(z);
    bool special = ((ux >> 23) & 0xFF) == 0xFF || ((uy >> 23) & 0xFF) == 0xFF || ((uz >> 23) & 0xFF) == 0xFF
                   || !(ux << 1) || !(uy << 1);
    if (special) return Plain(x, y, z);
    Num nz = FromF(uz);
    if (!(uz << 1)) nz.m = 0, nz.neg = (uz >> 31) != 0;
    Out o = Fma(FromF(ux), FromF(uy), nz, 24, -126, 127, Mode());
    Report(o.flags);
    if (o.inf) return FFrom(o.neg ? 0xFF800000u : 0x7F800000u);
    if (!o.m) return FFrom(o.neg ? 0x80000000u : 0);
    int top = 63 - __builtin_clzll(o.m);
    int sh = 23 - top;
    u64 m = sh >= 0 ? o.m << sh : o.m >> -sh;
    int e = o.e - sh + 23;
    u32 bits;
    if (e >= -126) bits = ((u32)(e + 127) << 23) | ((u32)m & 0x7FFFFF);
    else bits = (u32)(o.m << (o.e + 149));
    return FFrom(bits | (o.neg ? 0x80000000u : 0));
}

long double fmal(long double x, long double y, long double z) {
    if (!IsFinite(x) || !IsFinite(y) || !IsFinite(z) || x == 0 || y == 0) return Plain(x, y, z);
    Num nz = FromL(z);
    Out o = Fma(FromL(x), FromL(y), nz, 64, -16382, 16383, Mode());
    Report(o.flags);
    LBits b;
    if (o.inf) { b.b.m = 0x8000000000000000ull; b.b.se = 0x7FFF; }
    else if (!o.m) { b.b.m = 0; b.b.se = 0; }
    else {
        int top = 63 - __builtin_clzll(o.m);
        int sh = 63 - top;
        int e = o.e - sh + 63;
        if (e >= -16382) { b.b.m = o.m << sh; b.b.se = (unsigned short)(e + 16383); }
        else { b.b.m = o.m << (o.e + 16445); b.b.se = 0; }
    }
    if (o.neg) b.b.se |= 0x8000;
    return b.v;
}

}
