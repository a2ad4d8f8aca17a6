// Bessel functions of the first and second kind, orders 0, 1 and n, from
// Chebyshev series (math/mathcoef.cpp) and recurrences.  They test their own
// limits and report through _BesselError.  They compute with every
// exception masked and give the caller back its control word and flags.
#include <float.h>
#include <math.h>
#include <stdlib.h>
#include "math/mathint.h"

extern "C" {
extern const double _VxJ0Small[12], _VxJ1Small[11], _VxY0Small[12], _VxY1Small[13];
extern const double _VxBesselA0[20], _VxBesselB0[23], _VxBesselA1[20], _VxBesselB1[23];
}

extern "C" long double _ChebyshevSum(const double *c, int n, long double t) {
    long double b1 = 0, b2 = 0, b3 = 0, tt = t + t;
    for (int k = n; k >= 1; --k) {
        b3 = b2;
        b2 = b1;
        b1 = tt * b2 - b3 + c[k - 1];
    }
    return (b1 - b3) / 2;
}

namespace {

const long double kTwoOverPi = 0.636619772367581343075535053490057448L;
const long double kPiOver4 = 0.785398163397448309615660845819875721L;
const long double kThreePiOver4 = 2.35619449019234492884698253745962716L;
const double kTiny = 2.1073424255447014e-8;
const double kTwo52 = 4503599627370496.0;
const double kNegInf = -__builtin_huge_val();

// The caller's control word and exception flags, kept while the function
// computes with every exception masked, rounding to nearest (the recurrences
// and series would carry a directed rounding's bias through every step), and
// given back on the way out (the register stack is left as the computation
// leaves it).
class FpScope {
    unsigned short cw_, sw_;
public:
    FpScope() {
        __asm__ volatile("fnstcw %0\n\tfnstsw %1" : "=m"(cw_), "=m"(sw_) : : "memory");
        unsigned short masked = (unsigned short)((cw_ | 0x3F) & ~0x0C00);
        __asm__ volatile("fldcw %0" : : "m"(masked) : "memory");
    }
    double Done(long double r) {
        volatile double out = (double)r;
        unsigned long env[7];
        __asm__ volatile("fnstenv %0" : "=m"(env) : : "memory");
        env[0] = (env[0] & 0xFFFF0000u) | cw_;
        env[1] = (env[1] & ~0x80FFu) | (sw_ & 0x7Fu);
        __asm__ volatile("fldenv %0" : : "m"(env) : "memory");
        return out;
    }
    // The report is made before the caller's environment is back: the
    // arguments (a denormal among them) are copied with exceptions masked.
    double Error(int type, const char *name, int err, double a1, double a2, double def) {
        return Done(_BesselError(type, name, err, a1, a2, def));
    }
};

// The unit's 64-bit root (sqrt itself rounds to a double).
inline long double Sqrt(long double v) { long double r; __asm__("fsqrt" : "=t"(r) : "0"(v)); return r; }
inline long double Sin(long double w) { long double r; __asm__("fsin" : "=t"(r) : "0"(w)); return r; }
inline long double Cos(long double w) { long double r; __asm__("fcos" : "=t"(r) : "0"(w)); return r; }
inline double Double(long double v) { volatile double d = (double)v; return d; }
inline bool IsNaN(double x) { return x != x; }
// The argument is read only after the exceptions are masked: a signalling
// NaN or a denormal loaded earlier would raise under the caller's word.
inline void AfterMask(double &x) { __asm__ volatile("" : "+m"(x)); }

// The large-argument form: amp/√a · f(a - shift + ph/a), with f the cosine
// (first kind) or sine (second kind).  The phase a - shift + φ is split so
// that the trigonometric functions of a itself are formed from the exact
// double a.
long double LargeArg(double a, const double *A, const double *B, long double shift, bool sine) {
    long double z = 32.0L / ((long double)a * a) - 1;
    long double amp = (0.75L + _ChebyshevSum(A, 20, z)) / Sqrt(a);
    long double w = _ChebyshevSum(B, 23, z) / a - shift;
    long double ca = cos(a), sa = sin(a), cw = Cos(w), sw = Sin(w);
    // cos(a + w) and sin(a + w)
    return amp * (sine ? sa * cw + ca * sw : ca * cw - sa * sw);
}

__attribute__((noinline)) long double J0(double x) {
    double a = x < 0 ? -x : x;
    if (a <= kTiny) return 1.0L;
    if (a <= 4) return _ChebyshevSum(_VxJ0Small, 12, (long double)a * a / 8 - 1);
    return LargeArg(a, _VxBesselA0, _VxBesselB0, kPiOver4, false);
}

__attribute__((noinline)) long double J1(double x) {
    double a = x < 0 ? -x : x;
    if (a <= pow(2.0, -1021)) return 0.0L;
    if (a <= kTiny) return (long double)x / 2;
    if (a <= 4) return x * (0.25L + _ChebyshevSum(_VxJ1Small, 11, (long double)a * a / 8 - 1));
    long double v = LargeArg(a, _VxBesselA1, _VxBesselB1, kThreePiOver4, false);
    return x < 0 ? -v : v;
}

} // namespace

extern "C" double _j0(double x) {
    FpScope s;
    AfterMask(x);
    if (IsNaN(x)) return s.Done(x);
    double a = x < 0 ? -x : x;
    if (a > kTwo52) return s.Error(TLOSS, "_j0", 2, x, 0.0, 0.0);
    return s.Done(J0(x));
}

extern "C" double _j1(double x) {
    FpScope s;
    AfterMask(x);
    if (IsNaN(x)) return s.Done(x);
    double a = x < 0 ? -x : x;
    if (a > kTwo52) return s.Error(TLOSS, "_j1", 2, x, 0.0, 0.0);
    return s.Done(J1(x));
}

extern "C" double _jn(int n, double x) {
    if (n == 0) return _j0(x);
    FpScope s;
    AfterMask(x);
    if (IsNaN(x)) return s.Done(x);
    if (x == 0) return s.Done(0.0L);
    if (n == 1) return s.Done(_j1(x));
    if (n == -1) return s.Done(_j1(-x));
    double xa = x;
    unsigned m = (unsigned)n;
    if (n < 0) {
        m = 0u - (unsigned)n;
        xa = -x;
    }
    double nn = (double)m;
    double a = xa < 0 ? -xa : xa;
    if (a > kTwo52) return s.Error(TLOSS, "_jn", 2, x, (double)n, 0.0);
    double p = pow(16.0, -64.0 / nn);
    if (a < 2 * sqrt(nn) * p) return s.Error(UNDERFLOW, "_jn", 2, x, (double)n, 0.0);

    double ceil15 = ceil(1.5 * a);
    double M = nn + 2 > ceil15 ? nn + 2 : ceil15;
    // r(k) = J(k)/J(k-1); r(M+1) from the continued fraction.
    long double r;
    if (a <= 5e-9) {
        r = xa / (2 * M);
    } else {
        const long double tiny = 1e-300L;
        long double f = tiny, C = f, D = 0;
        for (long j = 1; j < 1000000; ++j) {
            long double b = 2 * (M + j) / a, aj = j == 1 ? 1 : -1;
            D = b + aj * D;
            if (D == 0) D = tiny;
            C = b + aj / C;
            if (C == 0) C = tiny;
            D = 1 / D;
            long double delta = C * D;
            f *= delta;
            long double ch = delta - 1;
            if ((ch < 0 ? -ch : ch) <= 1e-16L) break;
        }
        r = xa < 0 ? -f : f;
    }
    double *ratio = (double *)malloc((m + 3) * sizeof(double));
    if (!ratio) return s.Error(TLOSS, "_jn", 2, x, (double)n, 0.0);
    for (double k = M; k >= 1; --k) {
        long double den = 2 * k - xa * r;
        if (den == 0) den = 2 * k * 0.2L * 1e-16L;
        r = xa / den;
        if (k <= nn + 1) ratio[(unsigned)k] = Double(r);
    }
    long double j0, j1;
    long double r1 = ratio[1];
    if ((r1 < 0 ? -r1 : r1) < 1) {
        j0 = J0(xa);
        j1 = r1 * j0;
    } else {
        j1 = J1(xa);
        j0 = j1 / r1;
    }
    (void)j0;
    long double v = j1;
    if (a > (nn + 1) * p) {
        double d = Double(j1);
        for (unsigned k = 2; k <= m; ++k) d = Double((long double)d * ratio[k]);
        v = d;
    } else {
        for (unsigned k = 2; k <= m; ++k) {
            v *= ratio[k];
            if (v > -DBL_MIN && v < DBL_MIN) {
                free(ratio);
                return s.Error(UNDERFLOW, "_jn", 2, x, (double)n, 0.0);
            }
        }
    }
    free(ratio);
    return s.Done(v);
}

namespace {

__attribute__((noinline)) long double Y0(double x) {
    if (x < 4) {
        long double sq = x < kTiny ? 0.0L : (long double)x * x;
        return kTwoOverPi * log(x / 2) * J0(x) + 0.375L + _ChebyshevSum(_VxY0Small, 12, sq / 8 - 1);
    }
    return LargeArg(x, _VxBesselA0, _VxBesselB0, kPiOver4, true);
}

__attribute__((noinline)) long double Y1(double x) {
    if (x <= 4) {
        long double sq = x <= kTiny ? 0.0L : (long double)x * x;
        return kTwoOverPi * log(x / 2) * J1(x) + (0.5L + _ChebyshevSum(_VxY1Small, 13, sq / 8 - 1)) / x;
    }
    return LargeArg(x, _VxBesselA1, _VxBesselB1, kThreePiOver4, true);
}

// The smallest argument whose Y1 is still a double.
double Y1Threshold() {
    double m1 = log(DBL_MIN), m2 = -log(DBL_MAX);
    return 1.571 * exp((m1 > m2 ? m1 : m2) + 0.01);
}

} // namespace

extern "C" double _y0(double x) {
    FpScope s;
    AfterMask(x);
    if (IsNaN(x)) return s.Done(x);
    if (x <= 0) return s.Error(DOMAIN, "_y0", 1, x, 0.0, kNegInf);
    if (x > kTwo52) return s.Error(TLOSS, "_y0", 2, x, 0.0, 0.0);
    return s.Done(Y0(x));
}

extern "C" double _y1(double x) {
    FpScope s;
    AfterMask(x);
    if (IsNaN(x)) return s.Done(x);
    if (x == 0) return s.Done(kNegInf);
    if (x < 0) return s.Error(DOMAIN, "_y1", 1, x, 0.0, kNegInf);
    if (x <= Y1Threshold()) return s.Error(UNDERFLOW, "_y1", 2, x, 0.0, kNegInf);
    if (x > kTwo52) return s.Error(TLOSS, "_y1", 2, x, 0.0, 0.0);
    return s.Done(Y1(x));
}

extern "C" double _yn(int n, double x) {
    FpScope s;
    AfterMask(x);
    if (IsNaN(x)) return s.Done(x);
    if (x <= 0) return s.Error(DOMAIN, "_yn", 1, x, (double)n, kNegInf);
    if (x > kTwo52) return s.Error(TLOSS, "_yn", 2, x, (double)n, 0.0);
    if (n == 0) return s.Done(_y0(x));
    unsigned m = (unsigned)n;
    bool negate = false;
    if (n < 0) {
        m = 0u - (unsigned)n;
        negate = (m & 1) != 0;
    }
    if (m == 1) {
        long double v = _y1(x);
        return s.Done(negate ? -v : v);
    }
    long double y0 = _y0(x), y1 = _y1(x);
    double nn = (double)m;
    double q = pow(16.0, -1024.6514961294722 / (3 * nn));
    // Y(n) of a small x is a large negative number; an overflow is -inf,
    // +inf for a negative odd order.
    const double overflow = negate ? -kNegInf : kNegInf;
    long double v;
    if (x > (nn + 1) * q) {
        double a = Double(y0), b = Double(y1);
        for (unsigned k = 1; k < m; ++k) {
            long double c = 2.0L * k / x * b - a;
            // Y(k) grows with k below x's order: a term beyond the double
            // range is the result's overflow, reported like the others.
            if (c < -DBL_MAX || c > DBL_MAX) return s.Error(OVERFLOW, "_yn", 2, x, (double)n, overflow);
            a = b;
            b = Double(c);
        }
        v = b;
    } else {
        if (x < 2 * sqrt(nn * q)) return s.Error(OVERFLOW, "_yn", 2, x, (double)n, overflow);
        long double a = y0, b = y1;
        for (unsigned k = 1; k < m; ++k) {
            long double c = 2.0L * k / x * b - a;
            a = b;
            b = c;
        }
        v = b;
        if (v > -DBL_MIN && v < DBL_MIN) return s.Error(UNDERFLOW, "_yn", 2, x, (double)n, 0.0);
        if (v < -DBL_MAX) return s.Error(OVERFLOW, "_yn", 2, x, (double)n, overflow);
    }
    return s.Done(negate ? -v : v);
}
