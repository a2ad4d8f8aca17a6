// What the C99 math functions share: the unit's primitives, the guard that
// runs a computation with every exception masked and hands the caller the
// flags and errno C99 asks for, and the bit views of the three formats.
#ifndef VXRT_MATH_C99INT_H
#define VXRT_MATH_C99INT_H
#include <errno.h>

namespace c99 {

typedef long double L;
typedef unsigned long long u64;
typedef unsigned int u32;

enum { FI = 0x01, FZ = 0x04, FO = 0x08, FU = 0x10, FP = 0x20 };

inline unsigned short GetCW() { unsigned short cw; __asm__ volatile("fnstcw %0" : "=m"(cw)); return cw; }
inline void SetCW(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }
inline unsigned short GetSW() { unsigned short sw; __asm__ volatile("fnstsw %0" : "=m"(sw)); return sw; }
inline void Clex() { __asm__ volatile("fnclex"); }

// The caller's word allows computing in place: round to nearest, 64-bit
// precision, denormal and precision exceptions masked (0x0322 and 0x037F).
inline bool PlainCW(unsigned short cw) { return (cw & 0xF22) == 0x322; }

// Bit views.
union LBits { L v; struct { u64 m; unsigned short se; } b; };
// Moved by their bits: a load through the unit raises invalid for a
// signalling NaN (an unmasked trap under the default word).
// Read through volatile words so that the compiler cannot route them through
// the unit (which also stores a tiny value with an underflow trap).
inline u32 FBits(const float &f) { u32 u; __asm__("movl %1, %0" : "=r"(u) : "m"(f)); return u; }
inline float FFrom(u32 u) { float f; __builtin_memcpy(&f, &u, 4); return f; }
inline u64 DBits(const double &d) {
    u32 lo, hi;
    __asm__("movl %2, %0\n\tmovl 4+%2, %1" : "=&r"(lo), "=r"(hi) : "m"(d));
    return (u64)lo | ((u64)hi << 32);
}
inline bool NaNOf(const float &x) { return (FBits(x) & 0x7FFFFFFF) > 0x7F800000u; }
inline bool NaNOf(const double &x) { return (DBits(x) & ~(1ull << 63)) > 0x7FF0000000000000ull; }
inline bool NaNOf(const long double &x) { return x != x; }
inline double DFrom(u64 u) { double d; __builtin_memcpy(&d, &u, 8); return d; }
inline int LExp(L x) { LBits b; b.v = x; return b.b.se & 0x7FFF; }
inline bool LSign(L x) { LBits b; b.v = x; return (b.b.se & 0x8000) != 0; }
inline bool IsNaN(L x) { return x != x; }
inline bool IsInf(L x) { LBits b; b.v = x; return (b.b.se & 0x7FFF) == 0x7FFF && b.b.m == 0x8000000000000000ull; }
inline bool IsFinite(L x) { return (LExp(x) != 0x7FFF); }

// Rounding once to the target format, in the unit's current mode.
template <class T> inline T Round(L x);
template <> inline float Round<float>(L x) { float f; __asm__ volatile("fstps %0" : "=m"(f) : "t"(x) : "st"); return f; }
template <> inline double Round<double>(L x) { double d; __asm__ volatile("fstpl %0" : "=m"(d) : "t"(x) : "st"); return d; }
template <> inline L Round<L>(L x) { return x; }

// The unit's operations.
inline L Fabs(L x) { __asm__("fabs" : "+t"(x)); return x; }
inline L Sqrt(L x) { __asm__("fsqrt" : "+t"(x)); return x; }
inline L Rint(L x) { __asm__("frndint" : "+t"(x)); return x; }
inline L Scale(L x, L n) { L r; __asm__("fscale" : "=t"(r) : "0"(x), "u"(n)); return r; }
inline L Y2(L x, L y) { L r; __asm__("fyl2x" : "=t"(r) : "0"(x), "u"(y) : "st(1)"); return r; }      // y·log2 x
inline L Y2p1(L x, L y) { L r; __asm__("fyl2xp1" : "=t"(r) : "0"(x), "u"(y) : "st(1)"); return r; } // y·log2(1+x)
inline L F2xm1(L x) { __asm__("f2xm1" : "+t"(x)); return x; }                                     // |x| <= 1
inline L Atan2(L y, L x) { L r; __asm__("fpatan" : "=t"(r) : "0"(x), "u"(y) : "st(1)"); return r; }
inline L Fsin(L x) { __asm__("fsin" : "+t"(x)); return x; }
inline L Fcos(L x) { __asm__("fcos" : "+t"(x)); return x; }
inline L Ftan(L x) { __asm__("fptan\n\tfstp %%st(0)" : "+t"(x)); return x; }
inline L Ln2() { L r; __asm__("fldln2" : "=t"(r)); return r; }
inline L Lg2() { L r; __asm__("fldlg2" : "=t"(r)); return r; }
inline L Log2e() { L r; __asm__("fldl2e" : "=t"(r)); return r; }
inline L Pi() { L r; __asm__("fldpi" : "=t"(r)); return r; }
inline L Ldexp(L x, int n) { return Scale(x, (L)n); }

// Runs a computation with every exception masked in 64-bit precision and
// round to nearest (or the caller's direction), then merges into the
// caller's status word the flags the result calls for, for those exceptions
// the caller has masked, and sets errno.  An unmasked exception is reported
// through errno alone: its flag would trap in the caller's code.
class Guard {
    struct Env { unsigned short cw, r1, sw, r2, rest[10]; } env_;
public:
    explicit Guard(bool callerRounding = false) {
        __asm__ volatile("fnstenv %0\n\tfnclex" : "=m"(env_) : : "memory");
        SetCW((unsigned short)(0x37F | (callerRounding ? (env_.cw & 0xC00) : 0)));
    }
    unsigned short CallerCW() const { return env_.cw; }
    // The result r, computed here, delivered in format T: rounded in the
    // caller's direction; overflow, underflow and inexact from that rounding
    // (from the computation for long double); invalid and zero divide from
    // the computation, or as given.
    template <class T> T Done(L r, unsigned extra = 0) {
        unsigned short sw0;
        __asm__ volatile("fnstsw %0" : "=m"(sw0) : "f"(r));   // after r is computed
        unsigned sw = sw0 & 0x3F;
        unsigned flags = (sw & (FI | FZ)) | extra;
        unsigned rc = env_.cw & 0xC00;
        bool neg = LSign(r);
        T v;
        if (sizeof(T) == sizeof(L)) {
            // an overflow or underflow met in round to nearest, taken again
            // in the caller's direction
            bool away = rc == 0 || (rc == 0x400 && neg) || (rc == 0x800 && !neg);
            if (IsInf(r) && (sw & FO)) {
                flags |= FO | FP;
                if (!away) r = neg ? -0x1.fffffffffffffffep16383L : 0x1.fffffffffffffffep16383L;
            } else if (r == 0 && (sw & FU)) {
                flags |= FU | FP;
                if (away && rc) r = neg ? -0x1p-16445L : 0x1p-16445L;
            } else if (LExp(r) == 0 && r != 0 && (sw & FP)) {
                flags |= FU | FP;
            } else {
                flags |= sw & FP;
            }
            v = (T)r;
        } else {
            if (IsInf(r) && (sw & FO)) r = neg ? -0x1.fffffffffffffffep16383L : 0x1.fffffffffffffffep16383L;
            else if (r == 0 && (sw & FU)) r = neg ? -0x1p-16445L : 0x1p-16445L;
            Clex();
            SetCW((unsigned short)(0x37F | rc));
            v = Round<T>(r);
            flags |= GetSW() & (FO | FU | FP);
            if (!(flags & (FO | FU))) {
                flags |= sw & FP;
                // a tiny inexact result underflows even where its rounding is exact
                T lim = sizeof(T) == 4 ? (T)0x1p-126 : (T)0x1p-1022;
                if ((sw & FP) && v != 0 && v < lim && v > -lim) flags |= FU;
            }
        }
        Finish(flags);
        return v;
    }
    // Merges flags (and their errno) without a result.
    void Finish(unsigned flags) {
        if (flags & FI) errno = EDOM;
        else if (flags & (FZ | FO | FU)) errno = ERANGE;
        // the register stack (top and tags) as it is now, with the result
        Env now;
        __asm__ volatile("fnstenv %0" : "=m"(now) : : "memory");
        now.cw = env_.cw;
        now.sw = (unsigned short)((now.sw & 0x7F00) | (env_.sw & 0x3F) | (flags & env_.cw & 0x3D));
        __asm__ volatile("fldenv %0" : : "m"(now) : "memory");
    }
};

// Raises inexact cheaply where it is masked (where it is not, the caller's
// flag would trap: nothing is raised).
inline void RaiseInexact() {
    if (GetCW() & FP) { L r; __asm__ volatile("fld1\n\tfldpi\n\tfdivrp\n\tfstpt %0" : "=m"(r)); }
}

// Extended arithmetic helpers (round to nearest).
// Splits x into a high part of 32 bits and the rest.
inline void Split(L x, L &hi, L &lo) {
    L c = x * 4294967297.0L;
    hi = c - (c - x);
    lo = x - hi;
}
// a·b = p + e exactly.
inline void TwoProd(L a, L b, L &p, L &e) {
    L ah, al, bh, bl;
    p = a * b;
    Split(a, ah, al);
    Split(b, bh, bl);
    e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}
inline void TwoSum(L a, L b, L &s, L &e) {
    s = a + b;
    L bb = s - a;
    e = (a - (s - bb)) + (b - bb);
}

// (ah + al)·(bh + bl) = h + l, normalized.
inline void MulPair(L ah, L al, L bh, L bl, L &h, L &l) {
    L p, pe;
    TwoProd(ah, bh, p, pe);
    pe += ah * bl + al * bh;
    h = p + pe;
    l = pe - (h - p);
}
// (ah + al)/(bh + bl) = h + l, normalized.
inline void DivPair(L ah, L al, L bh, L bl, L &h, L &l) {
    L q = ah / bh, p, pe;
    TwoProd(q, bh, p, pe);
    L c = (((ah - p) - pe) + al - q * bl) / bh;
    h = q + c;
    l = c - (h - q);
}

// (ah + al) + (bh + bl) = h + l, normalized.
inline void AddPair(L ah, L al, L bh, L bl, L &h, L &l) {
    L s, e;
    TwoSum(ah, bh, s, e);
    e += al + bl;
    h = s + e;
    l = e - (h - s);
}

// sin r and cos r for |r| <= pi/4 or a little more, by their series.
inline L SinPoly(L r) {
    if (r == 0) return r;   // keeps the sign of a zero
    L z = r * r;
    L s = -1.0L / 6 + z * (1.0L / 120 + z * (-1.0L / 5040 + z * (1.0L / 362880 + z * (-1.0L / 39916800 +
          z * (1.0L / 6227020800 + z * (-1.0L / 1307674368000 + z * (1.0L / 355687428096000 +
          z * (-1.0L / 121645100408832000.0L))))))));
    return r + r * z * s;
}
inline L CosPoly(L r) {
    L z = r * r;
    L c = 1.0L / 24 + z * (-1.0L / 720 + z * (1.0L / 40320 + z * (-1.0L / 3628800 + z * (1.0L / 479001600 +
          z * (-1.0L / 87178291200 + z * (1.0L / 20922789888000 + z * (-1.0L / 6402373705728000.0L)))))));
    L h = 0.5L * z;
    return (1 - h) + ((1 - (1 - h)) - h + z * z * c);
}

// Cores shared between the files: long double results, computed under a
// Guard (or the plain word), special arguments included.
L ExpCore(L x);       // e^x
L Expm1Core(L x);     // e^x - 1
int ExpPair(L xh, L xl, L &h, L &l);   // e^(xh + xl) = 2^k·(h + l), k returned
void Expm1Pair(L x, L &h, L &l);        // e^x - 1 = h + l, |x| <= 46
L Log1pCore(L x);     // ln(1 + x)
void Rem2Pi(L x, L &hi, L &lo, int &q);   // x - q·π/2 = hi + lo, |hi| <= π/4 or so
L LgammaCore(L x, int *sign);
L ErfCore(L x, bool complement);
L TgammaCore(L x);
void LogHiLo(L x, L &hi, L &lo);   // ln x = hi + lo, x finite and positive
void LogPair(L xh, L xl, L &h, L &l);   // ln(xh + xl) = h + l to about 2^-100
void SinCosPair(L hi, L lo, L &sh, L &sl, L &ch, L &cl);   // |hi| <= pi/4 or so
void NestedPair(L zh, L zl, int odd, int pairs, L &h, L &l);   // sin r/r (odd) or cos r, z = r² = zh + zl
L Exp2Part(L x, L xl);             // e^(x + xl)

} // namespace c99
#endif
