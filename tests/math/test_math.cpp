// The math functions under the default control word 0x0322 (invalid,
// zero-divide, overflow and underflow unmasked): results by their bits,
// errno, and the caller's control word and exception flags afterwards.
#include "tests/harness/harness.h"
#include <errno.h>
#include <float.h>
#include <math.h>

namespace {

typedef unsigned long long u64;

// Copying the bytes lets a test compare results that == cannot tell apart or match: 0.0 == -0.0 is
// true although the bits differ, and a NaN is never equal to itself.
u64 Bits(double d) {
    u64 b;
    __builtin_memcpy(&b, &d, 8);
    return b;
}
// The inverse of Bits, used to build infinities and quiet NaNs. A signalling NaN must not come
// this way, because loading it into the unit raises invalid; such arguments stay in integer form.
double FromBits(u64 b) {
    double d;
    __builtin_memcpy(&d, &b, 8);
    return d;
}

const u64 PINF = 0x7FF0000000000000ull, NINF = 0xFFF0000000000000ull;
// The top mantissa bit makes a NaN quiet. NQNAN differs from QNAN only in the sign bit, which the
// tests distinguish because they compare bits.
const u64 QNAN = 0x7FF8000000000000ull, NQNAN = 0xFFF8000000000000ull;
const u64 PZERO = 0, NZERO = 0x8000000000000000ull;
// The quiet bit is clear and a lower mantissa bit is set, so this is signalling. Quieting it sets
// the missing bit, 0x7FF4... becoming 0x7FFC..., which is the result the sqrt, pow and floor rows
// expect for it.
const u64 SNAN = 0x7FF4000000000000ull;

int g_exp;
double g_ip;

// The table passes x first and a second 8-byte value after it, while _jn takes the order first as
// an int. The wrapper swaps them, so the row "jn(2,1e-40)" holds D(1e-40) and then D(2).
double Jn(double x, double n) { return _jn((int)n, x); }
double Yn(double x, double n) { return _yn((int)n, x); }

// What happens to the caller's exception flags: kept (and added to) on the
// normal path; cleared by the error path (the result is put on a fresh
// unit).
enum Flags { KEPT, CLEARED };

// One call and everything observable after it. Arguments and result are kept as bits so that
// signed zeros and both kinds of NaN survive the table unchanged.
struct Case {
    const char *what;
    void (*fn)(void);  // called with the two arguments' bits
    // Functions of one argument leave y at 0 and do not read it.
    u64 x, y;          // argument bits (ldexp: y is the int)
    u64 want;          // result bits
    int err;           // errno afterwards (0: unchanged)
    Flags flags;
};

u64 D(double d) { return Bits(d); }
// Erases the signature so that functions with different parameters fit one table. The pointer has
// to be cast to a type with a matching argument layout before it is called.
#define FN(f) ((void (*)(void))f)

// The expected bits are exact, with no tolerance. For sin(pi) the argument is the double nearest
// to pi, so the result is the small gap to the real pi, about 1.22e-16, and not zero. Overflow and
// underflow in pow keep the sign of an odd power: pow(-10,401) gives NINF and pow(-10,-401) gives
// NZERO, while the exponents 400 and -400 give PINF and PZERO.
const Case kCases[] = {
    { "sqrt(4)", FN(sqrt), D(4), 0, D(2), 0, KEPT },
    { "sqrt(-1)", FN(sqrt), D(-1), 0, PZERO, 1, CLEARED },
    { "sqrt(-0)", FN(sqrt), NZERO, 0, NZERO, 0, KEPT },
    { "sqrt(-inf)", FN(sqrt), NINF, 0, PZERO, 1, CLEARED },
    { "sqrt(snan)", FN(sqrt), SNAN, 0, 0x7FFC000000000000ull, 1, CLEARED },
    { "log(0)", FN(log), PZERO, 0, NINF, 2, CLEARED },
    { "log(-0)", FN(log), NZERO, 0, NINF, 2, CLEARED },
    { "log(-1)", FN(log), D(-1), 0, NQNAN, 1, CLEARED },
    { "log(-inf)", FN(log), NINF, 0, NQNAN, 1, CLEARED },
    { "log(1)", FN(log), D(1), 0, PZERO, 0, KEPT },
    { "log(inf)", FN(log), PINF, 0, PINF, 0, KEPT },
    { "log(nan)", FN(log), QNAN, 0, QNAN, 0, KEPT },
    { "log10(0)", FN(log10), PZERO, 0, NINF, 2, CLEARED },
    { "log10(-2)", FN(log10), D(-2), 0, NQNAN, 1, CLEARED },
    { "log10(1000)", FN(log10), D(1000), 0, D(3), 0, KEPT },
    { "exp(1000)", FN(exp), D(1000), 0, PINF, 2, CLEARED },
    { "exp(-1000)", FN(exp), D(-1000), 0, PZERO, 2, CLEARED },
    { "exp(-740)", FN(exp), D(-740), 0, PZERO, 2, CLEARED },        // a denormal double
    { "exp(1e300)", FN(exp), D(1e300), 0, PINF, 2, CLEARED },       // beyond extended range
    { "exp(-inf)", FN(exp), NINF, 0, PZERO, 2, CLEARED },
    { "exp(0)", FN(exp), PZERO, 0, D(1), 0, KEPT },
    { "exp(1)", FN(exp), D(1), 0, 0x4005BF0A8B145769ull, 0, KEPT },
    { "pow(-2,3)", FN(pow), D(-2), D(3), D(-8), 0, KEPT },
    { "pow(-2,-3)", FN(pow), D(-2), D(-3), D(-0.125), 0, KEPT },
    { "pow(-8,1/3)", FN(pow), D(-8), D(1.0 / 3), PZERO, 1, CLEARED },
    { "pow(-2,2^53)", FN(pow), D(-2), D(9007199254740992.0), PZERO, 1, CLEARED },
    { "pow(-8,-1/3)", FN(pow), D(-8), D(-1.0 / 3), PZERO, 1, CLEARED },
    { "pow(-0,3)", FN(pow), NZERO, D(3), NZERO, 0, KEPT },
    { "pow(0,0)", FN(pow), PZERO, PZERO, PZERO, 1, CLEARED },
    { "pow(0,-1)", FN(pow), PZERO, D(-1), PZERO, 1, CLEARED },
    { "pow(2,10)", FN(pow), D(2), D(10), D(1024), 0, KEPT },
    { "pow(2,0.5)", FN(pow), D(2), D(0.5), 0x3FF6A09E667F3BCDull, 0, KEPT },
    { "pow(10,400)", FN(pow), D(10), D(400), PINF, 2, CLEARED },
    { "pow(10,-400)", FN(pow), D(10), D(-400), PZERO, 2, CLEARED },
    { "pow(-10,400)", FN(pow), D(-10), D(400), PINF, 2, CLEARED },
    { "pow(-10,401)", FN(pow), D(-10), D(401), NINF, 2, CLEARED },
    { "pow(-10,-401)", FN(pow), D(-10), D(-401), NZERO, 2, CLEARED },
    { "pow(-10,-400)", FN(pow), D(-10), D(-400), PZERO, 2, CLEARED },
    { "pow(2,inf)", FN(pow), D(2), PINF, PINF, 2, CLEARED },
    { "pow(0.5,inf)", FN(pow), D(0.5), PINF, PZERO, 0, CLEARED },
    { "pow(1,inf)", FN(pow), D(1), PINF, QNAN, 1, CLEARED },
    { "pow(-1,-inf)", FN(pow), D(-1), NINF, QNAN, 1, CLEARED },
    { "pow(2,-inf)", FN(pow), D(2), NINF, PZERO, 0, CLEARED },
    { "pow(0.5,-inf)", FN(pow), D(0.5), NINF, PINF, 2, CLEARED },
    { "pow(inf,2)", FN(pow), PINF, D(2), PINF, 2, CLEARED },
    { "pow(inf,-1)", FN(pow), PINF, D(-1), PZERO, 0, CLEARED },
    { "pow(-inf,-3)", FN(pow), NINF, D(-3), NZERO, 0, CLEARED },
    { "pow(-inf,3)", FN(pow), NINF, D(3), NINF, 2, CLEARED },
    { "pow(nan,2)", FN(pow), QNAN, D(2), QNAN, 0, KEPT },
    { "pow(2,snan)", FN(pow), D(2), SNAN, 0x7FFC000000000000ull, 1, CLEARED },
    { "sin(pi)", FN(sin), D(3.141592653589793), 0, 0x3CA1A62633145C07ull, 0, KEPT },
    { "sin(-0)", FN(sin), NZERO, 0, NZERO, 0, KEPT },
    { "sin(1e300)", FN(sin), D(1e300), 0, QNAN, 2, CLEARED },
    { "sin(inf)", FN(sin), PINF, 0, QNAN, 2, CLEARED },
    { "cos(1e300)", FN(cos), D(1e300), 0, QNAN, 2, CLEARED },
    { "cos(0)", FN(cos), PZERO, 0, D(1), 0, KEPT },
    { "cos(pi/2)", FN(cos), D(1.5707963267948966), 0, 0x3C91A62633145C07ull, 0, KEPT },
    { "tan(1e300)", FN(tan), D(1e300), 0, QNAN, 2, CLEARED },
    { "tan(-inf)", FN(tan), NINF, 0, QNAN, 2, CLEARED },
    { "asin(2)", FN(asin), D(2), 0, PZERO, 1, CLEARED },
    { "asin(1)", FN(asin), D(1), 0, 0x3FF921FB54442D18ull, 0, KEPT },
    { "acos(-2)", FN(acos), D(-2), 0, PZERO, 1, CLEARED },
    { "acos(-1)", FN(acos), D(-1), 0, 0x400921FB54442D18ull, 0, KEPT },
    { "atan(inf)", FN(atan), PINF, 0, 0x3FF921FB54442D18ull, 0, KEPT },
    { "atan2(0,0)", FN(atan2), PZERO, PZERO, PZERO, 1, CLEARED },
    { "atan2(-0,-0)", FN(atan2), NZERO, NZERO, PZERO, 1, CLEARED },
    { "atan2(+0,-1)", FN(atan2), PZERO, D(-1), 0x400921FB54442D18ull, 0, KEPT },
    { "atan2(-1,0)", FN(atan2), D(-1), PZERO, 0xBFF921FB54442D18ull, 0, KEPT },
    { "atan2(1e-300,1e300)", FN(atan2), D(1e-300), D(1e300), PZERO, 1, CLEARED },
    { "sinh(1000)", FN(sinh), D(1000), 0, PINF, 2, CLEARED },
    { "sinh(-1000)", FN(sinh), D(-1000), 0, NINF, 2, CLEARED },
    { "sinh(-1e5)", FN(sinh), D(-1e5), 0, NINF, 2, CLEARED },
    { "sinh(-1e-310)", FN(sinh), D(-1e-310), 0, NZERO, 2, CLEARED },
    { "sinh(0)", FN(sinh), PZERO, 0, PZERO, 0, KEPT },
    { "cosh(1000)", FN(cosh), D(1000), 0, PINF, 2, CLEARED },
    { "cosh(-1e5)", FN(cosh), D(-1e5), 0, PINF, 2, CLEARED },
    { "cosh(0)", FN(cosh), PZERO, 0, D(1), 0, KEPT },
    { "tanh(25)", FN(tanh), D(25), 0, D(1), 0, KEPT },
    { "tanh(-25)", FN(tanh), D(-25), 0, D(-1), 0, KEPT },
    { "tanh(-inf)", FN(tanh), NINF, 0, D(-1), 0, KEPT },
    { "tanh(nan)", FN(tanh), QNAN, 0, QNAN, 0, KEPT },
    { "ldexp(1,2000)", FN(ldexp), D(1), (u64)(unsigned)2000, PINF, 2, CLEARED },
    { "ldexp(-1,2000)", FN(ldexp), D(-1), (u64)(unsigned)2000, NINF, 2, CLEARED },
    { "ldexp(1,100000)", FN(ldexp), D(1), (u64)(unsigned)100000, PINF, 2, CLEARED },
    { "ldexp(-1,-2000)", FN(ldexp), D(-1), (u64)(unsigned)-2000, PZERO, 2, CLEARED },
    { "ldexp(3,4)", FN(ldexp), D(3), (u64)(unsigned)4, D(48), 0, KEPT },
    { "ldexp(inf,1)", FN(ldexp), PINF, (u64)(unsigned)1, PINF, 0, KEPT },
    { "ceil(-0.5)", FN(ceil), D(-0.5), 0, NZERO, 0, KEPT },
    { "ceil(2.1)", FN(ceil), D(2.1), 0, D(3), 0, KEPT },
    { "ceil(-inf)", FN(ceil), NINF, 0, NINF, 0, KEPT },
    { "floor(-0.5)", FN(floor), D(-0.5), 0, D(-1), 0, KEPT },
    { "floor(2.5)", FN(floor), D(2.5), 0, D(2), 0, KEPT },
    { "floor(snan)", FN(floor), SNAN, 0, 0x7FFC000000000000ull, 1, CLEARED },
    { "fmod(-7,3)", FN(fmod), D(-7), D(3), D(-1), 0, KEPT },
    { "fmod(7,-3)", FN(fmod), D(7), D(-3), D(1), 0, KEPT },
    { "fmod(1e300,3)", FN(fmod), D(1e300), D(3), PZERO, 0, KEPT },
    { "fmod(1,0)", FN(fmod), D(1), PZERO, PZERO, 1, CLEARED },
    { "fmod(inf,1)", FN(fmod), PINF, D(1), PZERO, 1, CLEARED },
    { "fmod(5,inf)", FN(fmod), D(5), PINF, D(5), 0, KEPT },
    { "hypot(3,4)", FN(_hypot), D(3), D(4), D(5), 0, KEPT },
    { "hypot(1.5e308,1.5e308)", FN(_hypot), D(1.5e308), D(1.5e308), PINF, 2, CLEARED },
    { "hypot(1e-310,0)", FN(_hypot), D(1e-310), PZERO, PZERO, 2, CLEARED },
    { "hypot(-inf,1)", FN(_hypot), NINF, D(1), PINF, 0, KEPT },
    { "erf(7)", FN(_erf), D(7), 0, D(1), 0, KEPT },
    { "erf(-inf)", FN(_erf), NINF, 0, D(-1), 0, KEPT },
    { "erf(0)", FN(_erf), PZERO, 0, PZERO, 0, KEPT },
    { "erfc(30)", FN(_erfc), D(30), 0, PZERO, 2, CLEARED },
    { "erfc(200)", FN(_erfc), D(200), 0, PZERO, 2, CLEARED },
    { "erfc(-30)", FN(_erfc), D(-30), 0, D(2), 0, KEPT },
    { "erfc(-200)", FN(_erfc), D(-200), 0, D(2), 0, CLEARED },
    { "erfc(inf)", FN(_erfc), PINF, 0, PZERO, 0, CLEARED },
    { "erfc(0)", FN(_erfc), PZERO, 0, D(1), 0, KEPT },
    { "gamma(0)", FN(_gamma), PZERO, 0, PINF, 2, CLEARED },
    { "gamma(-1)", FN(_gamma), D(-1), 0, NQNAN, 1, CLEARED },
    { "gamma(-2.5)", FN(_gamma), D(-2.5), 0, NQNAN, 1, CLEARED },
    { "gamma(1e306)", FN(_gamma), D(1e306), 0, PINF, 2, CLEARED },
    { "gamma(inf)", FN(_gamma), PINF, 0, PINF, 2, CLEARED },
    { "gamma(nan)", FN(_gamma), QNAN, 0, QNAN, 1, CLEARED },
    { "gamma(2)", FN(_gamma), D(2), 0, PZERO, 0, KEPT },
    { "j0(0)", FN(_j0), PZERO, 0, D(1), 0, KEPT },
    { "j0(1e17)", FN(_j0), D(1e17), 0, PZERO, 2, KEPT },
    { "j1(0)", FN(_j1), PZERO, 0, PZERO, 0, KEPT },
    { "j1(-inf)", FN(_j1), NINF, 0, PZERO, 2, KEPT },
    { "y0(0)", FN(_y0), PZERO, 0, NINF, 1, KEPT },
    { "y0(-1)", FN(_y0), D(-1), 0, NINF, 1, KEPT },
    { "y1(0)", FN(_y1), PZERO, 0, NINF, 0, KEPT },
    { "y1(-1)", FN(_y1), D(-1), 0, NINF, 1, KEPT },
    { "y1(1e-309)", FN(_y1), D(1e-309), 0, NINF, 2, KEPT },
    { "jn(5,0)", FN(Jn), PZERO, D(5), PZERO, 0, KEPT },
    { "jn(2,1e-40)", FN(Jn), D(1e-40), D(2), PZERO, 2, KEPT },
    { "jn(3,1e17)", FN(Jn), D(1e17), D(3), PZERO, 2, KEPT },
    { "yn(2,0)", FN(Yn), PZERO, D(2), NINF, 1, KEPT },
    { "yn(3,1e17)", FN(Yn), D(1e17), D(3), PZERO, 2, KEPT },
    { "yn(5,1e-300)", FN(Yn), D(1e-300), D(5), NINF, 2, KEPT },
};

// The no-wait form reads the status word without first delivering a pending exception, and it
// leaves the flags as they are.
unsigned short UnitSW() {
    unsigned short sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw;
}

// Leaves the precision flag raised (precision is masked by default).
void RaisePrecisionFlag() {
    // Volatile operands force the division to happen at run time. 1/3 has no finite binary
    // expansion, so the quotient is rounded and the inexact flag goes up.
    volatile double one = 1, three = 3;
    volatile double r = one / three;
    (void)r;
}

TEST(edge_cases_give_their_result_errno_and_flags) {
    for (unsigned i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        const Case &c = kCases[i];
        vxh::SetCase(c.what);
        // Clearing first and raising precision second gives the call a known starting state: a
        // single sticky flag whose survival or loss shows which path the function took.
        _clear87();
        RaisePrecisionFlag();
        // A marker that no row expects, so an untouched errno can be told from one set to 1 or 2.
        errno = 77;
        // The arguments are passed by their bits: a signalling NaN loaded by
        // the test itself would trap here.
        typedef double (*ByBits)(u64, u64);
        // Both values go on the stack as 8-byte slots. A one-argument function reads just the
        // first, and ldexp takes its int from the low half of the second, which is why its rows
        // store the exponent as an integer and not with D().
        double r = ((ByBits)c.fn)(c.x, c.y);
        // The status word has to be sampled before the checks below, since storing the result as a
        // double or calling _control87 could change the flags.
        unsigned short sw = UnitSW();
        EXPECT_EQ(Bits(r), c.want);
        // A table value of 0 means the marker must still be there, so 0 translates to 77 and other
        // values are compared directly.
        EXPECT_EQ(errno, c.err ? c.err : 77);
        EXPECT_EQ(_control87(0, 0), 0x0322u);
        // A kept status may have gained further flags, so just the one raised beforehand is
        // tested. A cleared status must have none of the six exception bits in 0x3F.
        if (c.flags == KEPT) EXPECT_TRUE(sw & SW_INEXACT);
        else EXPECT_EQ(sw & 0x3F, 0);
    }
    vxh::SetCase(nullptr);
}

TEST(frexp_and_modf_store_their_second_result) {
    // The expected pairs satisfy x = frac * 2^e with |frac| in [0.5, 1), except for zero, which
    // gives 0 and 0. For example 8 = 0.5 * 2^4 and -3 = -0.75 * 2^2. The smallest denormal is
    // 2^-1074, hence 0.5 and -1073: the fraction is normalised even when the argument is not.
    struct { u64 x; double frac; int e; } fr[] = {
        { D(8), 0.5, 4 }, { PZERO, 0, 0 }, { D(-3), -0.75, 2 }, { D(1), 0.5, 1 },
        { 1, 0.5, -1073 },                          // the smallest denormal, by its bits
        { 0x800FFFFFFFFFFFFFull, -0.99999999999999978, -1022 },
        { D(1e308), 0.5562684646268004, 1024 },
    };
    typedef double (*FrexpBits)(u64, int *);
    for (auto &t : fr) {
        // A value no row expects, so a call that fails to store the exponent is noticed.
        g_exp = 99;
        EXPECT_EQ(((FrexpBits)FN(frexp))(t.x, &g_exp), t.frac);
        EXPECT_EQ(g_exp, t.e);
    }
    // the error path stores exponent 0
    volatile double inf = FromBits(PINF), nan = FromBits(QNAN);
    g_exp = 99;
    errno = 0;
    // An infinity has no fraction in range, so the result is a NaN, and its sign is positive here.
    EXPECT_EQ(Bits(frexp(inf, &g_exp)), QNAN);
    EXPECT_EQ(g_exp, 0);
    EXPECT_EQ(errno, 1);
    g_exp = 99;
    // A quiet NaN also has its exponent stored as 0; the 99 set just before proves that this call
    // wrote it.
    EXPECT_EQ(Bits(frexp(nan, &g_exp)), QNAN);
    EXPECT_EQ(g_exp, 0);

    // Both parts carry the sign of x and the integer part is cut toward zero: -3.5 splits into -3
    // and -0.5, not -4 and 0.5. 1e300 is far above 2^53, where doubles have no fraction bits left.
    struct { double x, frac, ip; } mf[] = {
        { -3.5, -0.5, -3 }, { 2.5, 0.5, 2 }, { 3.75, 0.75, 3 }, { -2.25, -0.25, -2 },
        { 1e300, 0, 1e300 }, { 0.5, 0.5, 0 },
    };
    for (auto &t : mf) {
        volatile double x = t.x;
        // The call must come before the check of g_ip, which it fills in.
        EXPECT_EQ(modf(x, &g_ip), t.frac);
        EXPECT_EQ(g_ip, t.ip);
    }
    // the error path gives the argument as the integer part
    errno = 0;
    volatile double ninf = FromBits(NINF);
    EXPECT_EQ(Bits(modf(ninf, &g_ip)), QNAN);
    EXPECT_EQ(Bits(g_ip), NINF);
    EXPECT_EQ(errno, 1);
}

// Distance in representable doubles. Neighbours of the same sign have consecutive bit patterns, so
// 1.0 and the next double above it give 1. Both arguments must have the same sign; across zero the
// integer difference is not a count of steps.
double Ulps(double a, double b) {
    long long ia = (long long)Bits(a), ib = (long long)Bits(b);
    long long d = ia - ib;
    return d < 0 ? (double)-d : (double)d;
}

TEST(values_of_the_defined_cases) {
    // Volatile operands are loaded at run time, so the compiler cannot work out calls such as
    // cos(two) in advance.
    volatile double half = 0.5, one = 1, two = 2;
    // _gamma returns the logarithm of the gamma function: gamma(1) is 1, so the result is 0.
    EXPECT_TRUE(_gamma(one) == 0);
    EXPECT_TRUE(Ulps(_gamma(half), 0.5723649429247001) <= 1);    // ln √π
    EXPECT_TRUE(Ulps(_gamma(200.0), 857.9336698258575) <= 2);
    // Uses the identity erfc(-x) = 2 - erfc(x); the subtraction rounds once more, hence the
    // tolerance.
    EXPECT_TRUE(Ulps(_erfc(-one), 2 - _erfc(one)) <= 1);
    EXPECT_TRUE(Ulps(_erf(-half), -_erf(half)) == 0);
    // Arguments below and above the orders 3 and 4 used in the loop.
    static const double kArgs[] = { 0.3, 2.0, 7.5, 30.0 };
    for (double x : kArgs) {
        volatile double v = x;
        // For integer orders J(-n) = (-1)^n J(n), and the same holds for Y: order 3 changes sign,
        // order 4 does not.
        EXPECT_EQ(_jn(-3, v), -_jn(3, v));
        EXPECT_EQ(_yn(-3, v), -_yn(3, v));
        EXPECT_EQ(_jn(-4, v), _jn(4, v));
        EXPECT_EQ(_jn(1, v), _j1(v));
        // J1 is an odd function, so negating the order and negating the argument give the same
        // value.
        EXPECT_EQ(_jn(-1, v), _j1(-v));
        EXPECT_EQ(_yn(1, v), _y1(v));
    }
    // sin of π reduced, not the unit's direct value
    EXPECT_EQ(sin(3.141592653589793), 1.2246467991473532e-16);
    EXPECT_TRUE(Ulps(cos(two), -0.4161468365471424) <= 1);
    EXPECT_TRUE(Ulps(tan(1e10), -0.5583496378112418) <= 1);    // |x| >= 2^31: IEEE remainder
    EXPECT_TRUE(Ulps(sin(1e18), -0.9929693207404051) <= 1);
    EXPECT_TRUE(Ulps(sin(1e9), 0.5458434494486996) <= 1);      // |x| < 2^31: split pi/2
    EXPECT_TRUE(Ulps(cos(1e15), -0.5131937377869703) <= 1);
    // The squares sum to 25e600, beyond the range of double but well inside the extended range,
    // and the root 5e300 fits a double again.
    EXPECT_TRUE(Ulps(_hypot(3e300, 4e300), 5e300) == 0);        // no scaling needed in extended
    struct complex z = { 3, 4 };
    EXPECT_EQ(_cabs(z), 5.0);
}

TEST(masked_exceptions_pass_the_units_results) {
    // With the exceptions masked the unit delivers its own default results, and errno stays 0 for
    // log, sqrt and exp below.
    _control87(MCW_EM, MCW_EM);
    volatile double zero = 0, m1 = -1, big = 1e300;
    errno = 0;
    EXPECT_EQ(Bits(log(zero)), NINF);
    double r = sqrt(m1);
    // True for a NaN alone; its sign and payload are left open.
    EXPECT_TRUE(r != r);
    EXPECT_EQ(Bits(exp(1000.0)), PINF);
    EXPECT_EQ(errno, 0);
    // The functions must restore the caller's masks and not put the default word back.
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | MCW_EM));
    EXPECT_TRUE(_status87() & (SW_ZERODIVIDE | SW_INVALID | SW_OVERFLOW));
    // what the functions detect themselves is still reported
    EXPECT_EQ(Bits(atan2(zero, zero)), PZERO);
    EXPECT_EQ(errno, 1);
    // Zeroed before the next call so that the errno checked afterwards is its own.
    errno = 0;
    EXPECT_EQ(Bits(sin(big)), QNAN);
    EXPECT_EQ(errno, 2);
    errno = 0;
    EXPECT_EQ(Bits(_gamma(m1)), NQNAN);
    EXPECT_EQ(errno, 1);
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | MCW_EM));
    // Restores the default word, which other tests here take as their starting point.
    _fpreset();
}

TEST(a_callers_rounding_mode_is_used_and_kept) {
    _control87(RC_UP, MCW_RC);
    volatile double x = -2.5, m1 = -1;
    // floor must round down by itself: under the caller's upward mode a plain rounding of -2.5
    // would give -2.
    EXPECT_EQ(floor(x), -3.0);
    EXPECT_EQ(ceil(x), -2.0);
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | RC_UP));
    errno = 0;
    EXPECT_EQ(Bits(log(m1)), NQNAN);
    // The error path works on a fresh unit, so the caller's rounding mode survives only if its
    // control word is loaded again.
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | RC_UP));
    _fpreset();
}

} // namespace
// Takes n coefficients stored as doubles and sums them in extended precision.
extern "C" long double _ChebyshevSum(const double *table, int n, long double t);
namespace {

TEST(chebyshev_sum_halves_the_first_coefficient) {
    // c(1)/2 + c(2)T1(t) + c(3)T2(t) + c(4)T3(t), T2 = 2t²-1, T3 = 4t³-3t
    static const double c[] = { 3, -2, 0.5, 0.25 };
    static const double ts[] = { -1, -0.5, 0, 0.3, 1 };
    for (double t : ts) {
        // The polynomials written out. At t = 1 every T is 1, giving 1.5 - 2 + 0.5 + 0.25 = 0.25.
        long double want = 1.5L - 2 * t + 0.5L * (2 * t * t - 1) + 0.25L * (4 * t * t * t - 3 * t);
        long double got = _ChebyshevSum(c, 4, t);
        long double d = got - want;
        // The bound is far below the double epsilon of about 2.2e-16, so the sum has to be carried
        // in extended precision.
        EXPECT_TRUE(d < 1e-18L && d > -1e-18L);
    }
    // With one coefficient the sum is 3/2 whatever t is.
    EXPECT_TRUE(_ChebyshevSum(c, 1, 0.7L) == 1.5L);
}

TEST(huge_val_is_infinity) {
    // An infinity and not the largest finite double.
    EXPECT_EQ(Bits(HUGE_VAL), PINF);
    EXPECT_EQ(hypot(6.0, 8.0), 10.0);
}

} // namespace
