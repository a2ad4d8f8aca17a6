// The exact C99 functions: integer rounding and conversion, sign and
// neighbour operations, scaling and decomposition, remainders, fmin, fmax,
// fdim and nan, in float, double and long double.  Rounding to an integer
// works on the bits (no flags); the operations that can raise an exception
// run under a Guard.
#include <math.h>
#include <limits.h>
#include "math/c99int.h"

using namespace c99;

namespace {

// Float and double by their bits.
template <class T> struct Fmt;
// These traits give the templates one view of each format: MANT stored fraction bits, the exponent
// bias, and EMAX, the all-ones exponent field that infinities and NaNs share.
template <> struct Fmt<float> {
    typedef u32 U;
    enum { MANT = 23, BIAS = 127, EMAX = 255 };
    static U Bits(const float &x) { return FBits(x); }
    static float From(U u) { return FFrom(u); }
};
template <> struct Fmt<double> {
    typedef u64 U;
    enum { MANT = 52, BIAS = 1023, EMAX = 2047 };
    static U Bits(const double &x) { return DBits(x); }
    static double From(U u) { return DFrom(u); }
};

// The mask also drops the sign bit, which the shift leaves just above the exponent field.
template <class T> inline int ExpOf(typename Fmt<T>::U u) { return (int)(u >> Fmt<T>::MANT) & Fmt<T>::EMAX; }
// The sign stays in its own bit position, so it can be masked off a pattern or put back with an
// OR.
template <class T> inline typename Fmt<T>::U SignOf(typename Fmt<T>::U u) { return u & ((typename Fmt<T>::U)1 << (sizeof(T) * 8 - 1)); }
template <class T> inline bool NaNBits(typename Fmt<T>::U u) {
    typedef typename Fmt<T>::U U;
    // With the sign removed, infinity is the all-ones exponent over a zero fraction, so a larger
    // pattern is a NaN.
    return (u & ~SignOf<T>(u)) > ((U)Fmt<T>::EMAX << Fmt<T>::MANT);
}

// A NaN argument: quietened, invalid for a signalling one.
template <class T> T NaNResult(const T &x) { Guard g; L r = (L)x + (L)x; return g.Done<T>(r); }
// A sum with a NaN operand is a NaN, so this serves when either argument, or both, is one.
template <class T> T NaNResult2(const T &x, const T &y) { Guard g; L r = (L)x + (L)y; return g.Done<T>(r); }

// Rounding to an integral value: mode 0 toward zero, 1 down, 2 up, 3 to
// nearest with halves away from zero, 4 to nearest even.
template <class T> T RoundBits(const T &x, int mode) {
    typedef Fmt<T> F;
    typedef typename F::U U;
    U u = F::Bits(x);
    int e = ExpOf<T>(u) - F::BIAS;
    // From 2^MANT upward there are no fraction bits left, so x is already integral. Infinities
    // come this way too, and only NaNs need arithmetic.
    if (e >= F::MANT) return ExpOf<T>(u) == F::EMAX && NaNBits<T>(u) ? NaNResult(x) : x;
    // The pattern called one is 1.0: the biased exponent of zero over an empty fraction.
    U sign = SignOf<T>(u), one = (U)F::BIAS << F::MANT;
    bool neg = sign != 0;
    // Below 1 in magnitude the answer is a zero or a one with x's sign. These values are handled
    // apart because the shifts further down need e >= 0.
    if (e < 0) {
        if (!(u & ~sign)) return x;
        bool up;
        switch (mode) {
        case 0: up = false; break;
        // Here up means away from zero, since the work is on the magnitude. Rounding down
        // therefore raises the magnitude of negatives only: -0.3 gives -1, while 0.3 gives 0.
        case 1: up = neg; break;
        case 2: up = !neg; break;
        case 3: up = e == -1; break;
        // An exponent of -1 means 0.5 <= |x| < 1. A zero fraction is exactly 0.5, a tie that goes
        // to the even 0; anything larger goes to 1.
        default: up = e == -1 && (u & (((U)1 << F::MANT) - 1)) != 0; break;
        }
        // The sign is kept even on a zero result, so -0.3 rounded up or toward zero is -0.0.
        return F::From(sign | (up ? one : 0));
    }
    // The low MANT - e bits of the pattern weigh less than 1. For 2.5f, e is 1 and the mask covers
    // 22 bits.
    U fracmask = ((U)1 << (F::MANT - e)) - 1;
    U frac = u & fracmask;
    if (!frac) return x;
    U half = (U)1 << (F::MANT - e - 1);
    bool up;
    switch (mode) {
    case 0: up = false; break;
    case 1: up = neg; break;
    case 2: up = !neg; break;
    case 3: up = frac >= half; break;
    // The bit just above the fraction weighs 1 and tells odd from even: 2.5 stays at 2, 3.5 goes
    // to 4. When e is 0 that bit is the lowest exponent bit, which is set because the bias is odd,
    // matching the implicit leading 1, so 1.5 goes to 2.
    default: up = frac > half || (frac == half && (u & (fracmask + 1))); break;
    }
    u &= ~fracmask;
    if (up) u += fracmask + 1;   // a carry into the exponent is right
    return F::From(u);
}

// Long double: the integer bit is explicit.
L RoundL(L x, int mode) {
    LBits b;
    b.v = x;
    int e = (b.b.se & 0x7FFF) - 16383;
    // The significand has 63 bits below its integer bit, so from 2^63 upward every finite value is
    // integral.
    if (e >= 63) return (b.b.se & 0x7FFF) == 0x7FFF && IsNaN(x) ? NaNResult(x) : x;
    bool neg = (b.b.se & 0x8000) != 0;
    if (e < 0) {
        if (!b.b.m) return x;
        bool up;
        switch (mode) {
        case 0: up = false; break;
        case 1: up = neg; break;
        case 2: up = !neg; break;
        case 3: up = e == -1; break;
        // With the integer bit explicit, exactly 0.5 has only the top significand bit set; that
        // tie goes to zero.
        default: up = e == -1 && b.b.m != 0x8000000000000000ull; break;
        }
        // Exponent and significand are both cleared first, which leaves a zero with x's sign; a
        // one is then built over it if needed.
        b.b.se &= 0x8000;
        b.b.m = 0;
        if (up) { b.b.se |= 16383; b.b.m = 0x8000000000000000ull; }
        return b.v;
    }
    u64 fracmask = (1ull << (63 - e)) - 1;
    u64 frac = b.b.m & fracmask;
    if (!frac) return x;
    u64 half = 1ull << (62 - e);
    bool up;
    switch (mode) {
    case 0: up = false; break;
    case 1: up = neg; break;
    case 2: up = !neg; break;
    case 3: up = frac >= half; break;
    // The units bit is always present in the significand here, even for e = 0, so the parity test
    // needs no help from the exponent.
    default: up = frac > half || (frac == half && (b.b.m & (fracmask + 1))); break;
    }
    b.b.m &= ~fracmask;
    if (up) {
        u64 m = b.b.m + fracmask + 1;
        // Unlike in RoundBits, a carry can't run into the exponent, which is a separate field.
        // Rounding 1.5 up adds 2^63 to 2^63 and wraps to 0, so the significand is reset to its top
        // bit and the exponent raised, giving 2.
        if (m < b.b.m) { m = 0x8000000000000000ull; b.b.se++; }
        b.b.m = m;
    }
    return b.v;
}

// Translates the rounding field of the x87 control word, bits 10 and 11, to the mode numbers of
// RoundBits and RoundL. Mode 3 is never returned, as the unit has no rounding of halves away from
// zero.
int ModeOfCW() {
    switch (GetCW() & 0xC00) {
    case 0x400: return 1;
    case 0x800: return 2;
    case 0xC00: return 0;
    default: return 4;
    }
}

// rint: the unit's rounding in the current mode, inexact raised.
template <class T> T Rint(const T &x) {
    // NaNs must leave first: a NaN compares unequal to itself, so the inexact test below would
    // take it for a changed value.
    if (NaNOf(x)) return NaNResult(x);
    T r = RoundBits(x, ModeOfCW());
    if (r != x) {
        // inexact, as the unit's own rounding would raise it
        if (GetCW() & FP) { Guard g; g.Finish(FP); }
        else { Guard g; g.Finish(0); }
    }
    return r;
}

// Conversion to an integer type: x must already be integral (or not finite).
template <class I> I ToInt(L r, bool nan) {
    // Both bounds are powers of two and exact in long double. The upper one, -lo, is excluded: for
    // a 4-byte type 2147483647 converts and 2147483648 does not.
    const L lo = sizeof(I) == 4 ? -2147483648.0L : -9223372036854775808.0L;
    if (!nan && r >= lo && r < -lo) return (I)r;
    Guard g;
    // NaNs, infinities and values out of range raise invalid and give the most negative integer,
    // the same value the unit stores for an invalid conversion.
    g.Finish(FI);
    return sizeof(I) == 4 ? (I)LONG_MIN : (I)(-9223372036854775807LL - 1);
}

template <class T> T Scalbn(const T &x, long n) {
    typedef Fmt<T> F;
    typename F::U u = F::Bits(x);
    int e = ExpOf<T>(u);
    if (e == F::EMAX) return NaNBits<T>(u) ? NaNResult(x) : x;
    if (!(u & ~SignOf<T>(u))) return x;
    // When x and the result are both normal, adding n to the exponent field is exact: 1.5 scaled
    // by 3 gives 12. The limits on n come before the sums so that e + n can't overflow.
    if (e > 0 && n > -F::EMAX && n < F::EMAX && e + n > 0 && e + n < F::EMAX)
        return F::From(u + ((typename F::U)(n + F::EMAX) << F::MANT) - ((typename F::U)F::EMAX << F::MANT));
    // The clamp keeps n within int-sized bounds without changing a result, since 70000 exceeds the
    // whole exponent span of even long double, subnormals included.
    if (n > 70000) n = 70000;
    if (n < -70000) n = -70000;
    Guard g(true);
    // Scaling in long double gives a subnormal T result room for all its bits, so the narrowing is
    // where they are rounded.
    return g.Done<T>(Scale((L)x, (L)n));
}

L ScalbnL(L x, long n) {
    if (!IsFinite(x)) return IsNaN(x) ? NaNResult(x) : x;
    // A zero is returned as it is, with its sign.
    if (x == 0) return x;
    if (n > 70000) n = 70000;
    if (n < -70000) n = -70000;
    Guard g(true);
    L r = Scale(x, (L)n);
    // the unit rounds a tiny result in the current direction
    return g.Done<L>(r);
}

template <class T> T Frexp(const T &x, int *e) {
    typedef Fmt<T> F;
    typename F::U u = F::Bits(x);
    int ex = ExpOf<T>(u);
    *e = 0;
    if (ex == F::EMAX) return NaNBits<T>(u) ? NaNResult(x) : x;
    if (!(u & ~SignOf<T>(u))) return x;
    int adj = 0;
    if (ex == 0) {
        // subnormal: normalise by 2^(MANT+2), exactly
        u = F::Bits(Fmt<T>::From(u) * (T)(1ull << (F::MANT + 2 > 63 ? 63 : F::MANT + 2)));
        // The scaling just applied is remembered here and taken off the reported exponent below.
        adj = F::MANT + 2 > 63 ? 63 : F::MANT + 2;
        ex = ExpOf<T>(u);
    }
    *e = ex - (F::BIAS - 1) - adj;
    // Replacing the exponent field by BIAS - 1 puts the magnitude in [0.5, 1) and leaves sign and
    // fraction alone. For 12 the result is 0.75 with an exponent of 4.
    u = (u & ~((typename F::U)F::EMAX << F::MANT)) | ((typename F::U)(F::BIAS - 1) << F::MANT);
    return F::From(u);
}

L FrexpL(L x, int *e) {
    *e = 0;
    if (!IsFinite(x)) return IsNaN(x) ? NaNResult(x) : x;
    if (x == 0) return x;
    LBits b;
    b.v = x;
    int ex = b.b.se & 0x7FFF;
    if (ex == 0) {
        // The count is defined because zero has already returned. Shifting the leading bit to the
        // top normalises the value, and the exponent starts from 1 because subnormals have the
        // scale of exponent field 1. The smallest one shifts by 63 and reports -16444.
        int sh = __builtin_clzll(b.b.m);
        b.b.m <<= sh;
        ex = 1 - sh;
    }
    *e = ex - 16382;
    b.b.se = (unsigned short)((b.b.se & 0x8000) | 16382);
    return b.v;
}

template <class T> int Ilogb(const T &x) {
    typedef Fmt<T> F;
    typename F::U u = F::Bits(x), a = u & ~SignOf<T>(u);
    int ex = ExpOf<T>(u);
    // Zero, infinity and NaN have no integer exponent, so each raises invalid and returns its own
    // marker from math.h, INT_MAX for infinity.
    if (ex == F::EMAX || !a) {
        Guard g;
        g.Finish(FI);
        return !a ? FP_ILOGB0 : NaNBits<T>(u) ? FP_ILOGBNAN : INT_MAX;
    }
    if (ex) return ex - F::BIAS;
    // A subnormal's exponent follows from the position of its highest set bit. The smallest float
    // has top = 0 and gives 0 - 23 - 127 + 1 = -149. Zero has returned above, so the count is
    // defined.
    int top = (int)(sizeof(a) * 8 - 1) - (sizeof(a) == 8 ? __builtin_clzll((u64)a) : __builtin_clz((u32)a));
    return top - F::MANT - F::BIAS + 1;
}

int IlogbL(L x) {
    LBits b;
    b.v = x;
    int ex = b.b.se & 0x7FFF;
    if (ex == 0x7FFF || (!ex && !b.b.m)) {
        Guard g;
        g.Finish(FI);
        return ex == 0x7FFF ? (IsNaN(x) ? FP_ILOGBNAN : INT_MAX) : FP_ILOGB0;
    }
    if (ex) return ex - 16383;
    // The lowest significand bit of a subnormal weighs 2^-16445, so the index of the highest set
    // bit is added to that.
    return (63 - __builtin_clzll(b.b.m)) - 16382 - 63;
}

template <class T> T Logb(const T &x) {
    typedef Fmt<T> F;
    typename F::U u = F::Bits(x), a = u & ~SignOf<T>(u);
    // Either infinity gives plus infinity, because the sign has been masked off in a.
    if (ExpOf<T>(u) == F::EMAX) return NaNBits<T>(u) ? NaNResult(x) : F::From(a);
    // Zero is a pole: divide-by-zero is raised and minus infinity returned. Handling it here also
    // keeps Ilogb from raising invalid for it.
    if (!a) { Guard g; g.Finish(FZ); return -F::From((typename F::U)F::EMAX << F::MANT); }
    return (T)Ilogb(x);
}

L LogbL(L x) {
    if (!IsFinite(x)) return IsNaN(x) ? NaNResult(x) : Fabs(x);
    if (x == 0) { Guard g; g.Finish(FZ); return -__builtin_huge_vall(); }
    return (L)IlogbL(x);
}

template <class T> T Modf(const T &x, T *ip) {
    typedef Fmt<T> F;
    typename F::U u = F::Bits(x);
    if (ExpOf<T>(u) == F::EMAX) {
        if (NaNBits<T>(u)) { T r = NaNResult(x); *ip = r; return r; }
        *ip = x;
        return F::From(SignOf<T>(u));
    }
    // Truncation gives both parts the sign of x: -2.75 splits into -2 and -0.75.
    T i = RoundBits(x, 0);
    *ip = i;
    // the fraction is exact; a zero keeps x's sign
    T f = F::From(F::Bits((T)((L)x - (L)i)) | SignOf<T>(u));
    return f;
}

L ModfL(L x, L *ip) {
    if (!IsFinite(x)) {
        if (IsNaN(x)) { L r = NaNResult(x); *ip = r; return r; }
        *ip = x;
        // An infinity has no fraction, and computing x - x would be invalid, so a zero with x's
        // sign is returned.
        return LSign(x) ? -0.0L : 0.0L;
    }
    L i = RoundL(x, 0);
    *ip = i;
    L f = x - i;
    // Subtracting equal values loses the sign of x, so it is put back: -3.0 yields a fraction of
    // -0.0.
    if (f == 0) f = LSign(x) ? -0.0L : 0.0L;
    return f;
}

// x rem y (IEEE when ieee, else truncating) by the unit's partial remainder;
// q receives the quotient's low bits.  Exact; invalid for y = 0 or an
// infinite x.
template <class T> T Rem(const T &x, const T &y, bool ieee, int *quo) {
    Guard g;
    L a = x, b = y, r;
    unsigned short sw;
    // One partial remainder step may leave the reduction unfinished when the exponents lie far
    // apart. The unit then sets C2, the 0x400 bit of the status word, and the loop repeats until
    // it clears. fprem1 rounds the quotient to nearest even, fprem truncates it.
    if (ieee)
        __asm__("1: fprem1\n\tfnstsw %%ax\n\ttestw $0x400, %%ax\n\tjnz 1b" : "=t"(r), "=a"(sw) : "0"(a), "u"(b));
    else
        __asm__("1: fprem\n\tfnstsw %%ax\n\ttestw $0x400, %%ax\n\tjnz 1b" : "=t"(r), "=a"(sw) : "0"(a), "u"(b));
    if (quo) {
        // The unit leaves the quotient's three low bits in C0, C3 and C1, from high to low, at
        // status bits 8, 14 and 9. For 7 and 2 the nearest-even quotient is 4, so only C0 is set
        // and the remainder is -1. The sign comes from the operands.
        int q = ((sw >> 8) & 1) << 2 | ((sw >> 14) & 1) << 1 | ((sw >> 9) & 1);
        *quo = (LSign(a) != LSign(b)) ? -q : q;
    }
    // A zero remainder takes the sign of x, whatever the sign of y.
    if (r == 0) r = LSign(a) ? -0.0L : 0.0L;
    return g.Done<T>(r);
}

template <class T> T Fdim(const T &x, const T &y) {
    if (NaNOf(x) || NaNOf(y)) return NaNResult2(x, y);
    // Equal arguments return here as well, so two infinities of one sign give 0 instead of an
    // invalid subtraction.
    if (!(x > y)) return 0;
    // the difference rounded once to T: the unit's precision set to T's
    Guard g(true);
    // These are the x87 precision-control settings for 24, 53 and 64 significant bits. At full
    // precision the difference would be rounded to 64 bits and then again to T, and the two
    // roundings can differ from one.
    unsigned short pc = sizeof(T) == 4 ? 0x000 : sizeof(T) == 8 ? 0x200 : 0x300;
    // The low bits mask the exceptions, and the direction comes from the caller's word, which the
    // guard holds; the guard must therefore be made first.
    SetCW((unsigned short)(0x07F | pc | (g.CallerCW() & 0xC00)));
    L r = (L)x - (L)y;
    return g.Done<T>(r);
}

template <class T> T Fmax(const T &x, const T &y) {
    // A single NaN counts as a missing argument and the other one is returned; only two NaNs give
    // a NaN.
    if (NaNOf(x)) return NaNOf(y) ? NaNResult2(x, y) : y;
    if (NaNOf(y)) return x;
    // Zeros of opposite sign compare equal, so the sign bit decides and +0 is preferred over -0.
    if (x == y) return __builtin_signbit(x) ? y : x;
    return x > y ? x : y;
}
template <class T> T Fmin(const T &x, const T &y) {
    if (NaNOf(x)) return NaNOf(y) ? NaNResult2(x, y) : y;
    if (NaNOf(y)) return x;
    // The mirror of Fmax: between equal zeros the negative one is the smaller.
    if (x == y) return __builtin_signbit(x) ? x : y;
    return x < y ? x : y;
}

// The next value after x toward y, in T, with overflow and underflow.
template <class T> T NextToward(const T &x, L y) {
    typedef Fmt<T> F;
    typedef typename F::U U;
    U u = F::Bits(x);
    if (NaNBits<T>(u)) return NaNResult(x);
    if (y != y) { Guard g; L r = y + y; return g.Done<T>(r); }
    // Returning y rather than x matters for zeros: from -0 toward +0 the result is +0.
    if ((L)x == y) return (T)y;
    U sign = SignOf<T>(u), a = u & ~sign;
    // Zero has no neighbour reachable by stepping its pattern in both directions, so the smallest
    // subnormal is built with the sign of the direction. Elsewhere adding one to the pattern moves
    // away from zero and subtracting one moves toward it, for either sign: 1.0f, 0x3F800000, steps
    // up to 0x3F800001 and down to 0x3F7FFFFF.
    if (!a) u = ((L)x < y ? 0 : (U)1 << (sizeof(T) * 8 - 1)) | 1;
    else if (((L)x < y) == !sign) ++u;
    else --u;
    // The exponent of the result decides the flags: all ones means a finite x stepped onto
    // infinity, zero means a subnormal or zero result.
    int e = ExpOf<T>(u);
    if (e == F::EMAX) { Guard g; g.Finish(FO | FP); }
    else if (e == 0) { Guard g; g.Finish(FU | FP); }
    return F::From(u);
}

L NextTowardL(L x, L y) {
    if (IsNaN(x) || IsNaN(y)) return NaNResult2(x, y);
    if (x == y) return y;
    LBits b;
    b.v = x;
    if (x == 0) {
        b.b.se = y > 0 ? 0 : 0x8000;
        b.b.m = 1;
    } else if ((x < y) == !(b.b.se & 0x8000)) {
        // Past an all-ones significand the next value is the first of the following binade, so the
        // integer bit is restored and the exponent raised. From the largest finite value this
        // produces infinity.
        if (++b.b.m == 0) { b.b.m = 0x8000000000000000ull; b.b.se++; }
        else if (b.b.m == 0x8000000000000000ull && !(b.b.se & 0x7FFF)) b.b.se++;  // subnormal to normal
    } else {
        // Stepping down from the start of a binade lands on the all-ones significand one exponent
        // lower. The same step takes infinity to the largest finite value.
        if (b.b.m == 0x8000000000000000ull && (b.b.se & 0x7FFF) > 1) { b.b.m = ~0ull; b.b.se--; }
        else if (b.b.m == 0x8000000000000000ull && (b.b.se & 0x7FFF) == 1) { b.b.m = 0x7FFFFFFFFFFFFFFFull; b.b.se--; }
        else --b.b.m;
    }
    int e = b.b.se & 0x7FFF;
    if (e == 0x7FFF) { Guard g; g.Finish(FO | FP); }
    else if (e == 0) { Guard g; g.Finish(FU | FP); }
    return b.v;
}

// nan("n-char-sequence"): the sequence as a number gives the payload.
u64 Payload(const char *s) {
    u64 v = 0;
    int base = 10;
    // The prefix picks the base as in C constants: "0x1F" gives 31, "017" gives 15 and "17" gives
    // 17.
    if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) { base = 16; s += 2; }
    else if (s[0] == '0') base = 8;
    for (; *s; ++s) {
        int d;
        if (*s >= '0' && *s <= '9') d = *s - '0';
        else if (*s >= 'a' && *s <= 'f') d = *s - 'a' + 10;
        else if (*s >= 'A' && *s <= 'F') d = *s - 'A' + 10;
        else return 0;
        // One digit outside the base voids the whole sequence, so "09" gives 0. Overlong numbers
        // wrap modulo 2^64, and the callers then mask the result.
        if (d >= base) return 0;
        v = v * base + d;
    }
    return v;
}

} // namespace

extern "C" {

float fabsf(float x) { return FFrom(FBits(x) & 0x7FFFFFFFu); }
long double fabsl(long double x) { LBits b; b.v = x; b.b.se &= 0x7FFF; return b.v; }
// Working on the bits alone, this handles zeros, infinities and NaNs like other values.
double copysign(double x, double y) { return DFrom((DBits(x) & ~(1ull << 63)) | (DBits(y) & (1ull << 63))); }
float copysignf(float x, float y) { return FFrom((FBits(x) & 0x7FFFFFFFu) | (FBits(y) & 0x80000000u)); }
long double copysignl(long double x, long double y) {
    LBits a, b;
    a.v = x;
    b.v = y;
    a.b.se = (unsigned short)((a.b.se & 0x7FFF) | (b.b.se & 0x8000));
    return a.v;
}

// The constant sets the quiet bit, and the mask limits the payload to the 51 bits below it.
double nan(const char *s) { return DFrom(0x7FF8000000000000ull | (Payload(s) & 0x7FFFFFFFFFFFFull)); }
float nanf(const char *s) { return FFrom(0x7FC00000u | (u32)(Payload(s) & 0x3FFFFF)); }
long double nanl(const char *s) {
    LBits b;
    b.b.se = 0x7FFF;
    // Two top bits are fixed here, the explicit integer bit and the quiet bit, leaving 62 for the
    // payload.
    b.b.m = 0xC000000000000000ull | (Payload(s) & 0x3FFFFFFFFFFFFFFFull);
    return b.v;
}

double trunc(double x) { return RoundBits(x, 0); }
float truncf(float x) { return RoundBits(x, 0); }
long double truncl(long double x) { return RoundL(x, 0); }
float floorf(float x) { return RoundBits(x, 1); }
long double floorl(long double x) { return RoundL(x, 1); }
float ceilf(float x) { return RoundBits(x, 2); }
long double ceill(long double x) { return RoundL(x, 2); }
double round(double x) { return RoundBits(x, 3); }
float roundf(float x) { return RoundBits(x, 3); }
long double roundl(long double x) { return RoundL(x, 3); }
// The same rounding as rint in the current mode, without the step that raises inexact.
double nearbyint(double x) { return RoundBits(x, ModeOfCW()); }
float nearbyintf(float x) { return RoundBits(x, ModeOfCW()); }
long double nearbyintl(long double x) { return RoundL(x, ModeOfCW()); }
double rint(double x) { return Rint(x); }
float rintf(float x) { return Rint(x); }
long double rintl(long double x) {
    L r = RoundL(x, ModeOfCW());
    if (r != x && !IsNaN(x)) { Guard g; g.Finish(FP); }
    return r;
}

// Rounding comes first, so the conversion in ToInt has no fraction left to drop. The NaN test
// reads the original argument's bits.
long lrint(double x) { return ToInt<long>(rint(x), NaNBits<double>(DBits(x))); }
long lrintf(float x) { return ToInt<long>(rintf(x), NaNBits<float>(FBits(x))); }
long lrintl(long double x) { return ToInt<long>(rintl(x), IsNaN(x)); }
long long llrint(double x) { return ToInt<long long>(rint(x), NaNBits<double>(DBits(x))); }
long long llrintf(float x) { return ToInt<long long>(rintf(x), NaNBits<float>(FBits(x))); }
long long llrintl(long double x) { return ToInt<long long>(rintl(x), IsNaN(x)); }
long lround(double x) {
    u64 u = DBits(x);
    int e = (int)((u >> 52) & 0x7FF) - 1023;
    if (e < 30) {
        // |x| < 2^30: halves away from zero by the bits, no flags
        if (e < -1) return 0;
        // The shift keeps one fraction bit below the units: for 2.5, e is 1 and a shift of 50
        // leaves 5.
        long m = (long)(((u & 0xFFFFFFFFFFFFFull) | (1ull << 52)) >> (51 - e));
        m = (m + 1) >> 1;
        return (long long)u < 0 ? -m : m;
    }
    return ToInt<long>(RoundBits(x, 3), NaNBits<double>(u));
}
long lroundf(float x) { return ToInt<long>(RoundBits(x, 3), NaNBits<float>(FBits(x))); }
long lroundl(long double x) { return ToInt<long>(RoundL(x, 3), IsNaN(x)); }
long long llround(double x) { return ToInt<long long>(RoundBits(x, 3), NaNBits<double>(DBits(x))); }
long long llroundf(float x) { return ToInt<long long>(RoundBits(x, 3), NaNBits<float>(FBits(x))); }
long long llroundl(long double x) { return ToInt<long long>(RoundL(x, 3), IsNaN(x)); }

double scalbn(double x, int n) { return Scalbn(x, n); }
float scalbnf(float x, int n) { return Scalbn(x, n); }
long double scalbnl(long double x, int n) { return ScalbnL(x, n); }
double scalbln(double x, long n) { return Scalbn(x, n); }
float scalblnf(float x, long n) { return Scalbn(x, n); }
long double scalblnl(long double x, long n) { return ScalbnL(x, n); }
float ldexpf(float x, int n) { return Scalbn(x, n); }
long double ldexpl(long double x, int n) { return ScalbnL(x, n); }
float frexpf(float x, int *e) { return Frexp(x, e); }
long double frexpl(long double x, int *e) { return FrexpL(x, e); }
float modff(float x, float *ip) { return Modf(x, ip); }
long double modfl(long double x, long double *ip) { return ModfL(x, ip); }
int ilogb(double x) { return Ilogb(x); }
int ilogbf(float x) { return Ilogb(x); }
int ilogbl(long double x) { return IlogbL(x); }
double logb(double x) { return Logb(x); }
float logbf(float x) { return Logb(x); }
long double logbl(long double x) { return LogbL(x); }

float fmodf(float x, float y) { return Rem(x, y, false, 0); }
long double fmodl(long double x, long double y) { return Rem(x, y, false, 0); }
double remainder(double x, double y) { return Rem(x, y, true, 0); }
float remainderf(float x, float y) { return Rem(x, y, true, 0); }
long double remainderl(long double x, long double y) { return Rem(x, y, true, 0); }
// Only the remquo forms pass a pointer for the quotient bits; the others pass 0 and Rem skips
// them.
double remquo(double x, double y, int *q) { return Rem(x, y, true, q); }
float remquof(float x, float y, int *q) { return Rem(x, y, true, q); }
long double remquol(long double x, long double y, int *q) { return Rem(x, y, true, q); }

double fdim(double x, double y) { return Fdim(x, y); }
float fdimf(float x, float y) { return Fdim(x, y); }
long double fdiml(long double x, long double y) { return Fdim(x, y); }
double fmax(double x, double y) { return Fmax(x, y); }
float fmaxf(float x, float y) { return Fmax(x, y); }
long double fmaxl(long double x, long double y) { return Fmax(x, y); }
double fmin(double x, double y) { return Fmin(x, y); }
float fminf(float x, float y) { return Fmin(x, y); }
long double fminl(long double x, long double y) { return Fmin(x, y); }

// Widening y to long double is exact, so nextafter and nexttoward can share one routine; the step
// itself is still taken in the format of x.
double nextafter(double x, double y) { return NextToward(x, (L)y); }
float nextafterf(float x, float y) { return NextToward(x, (L)y); }
long double nextafterl(long double x, long double y) { return NextTowardL(x, y); }
double nexttoward(double x, long double y) { return NextToward(x, y); }
float nexttowardf(float x, long double y) { return NextToward(x, y); }
long double nexttowardl(long double x, long double y) { return NextTowardL(x, y); }

}
