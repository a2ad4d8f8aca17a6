// The C99 functions at their special values, under the default control word
// 0x0322 (exceptions unmasked: errno only, no trap, no flag) and under the
// all-masked word (the IEEE flags); the exact ones in the four rounding
// modes; <fenv.h> beside _control87 and _status87.
#include "tests/harness/harness.h"
#include <errno.h>
#include <fenv.h>
#include <float.h>
#include <math.h>

namespace {

// Checks the math functions against a table of arguments, results and exceptions, then in separate
// tests whose expected values are worked out by hand. RunCases walks the table: it narrows the
// argument with exceptions masked, installs the word under test, clears flags and errno, lets Call
// pick the function, and collects flags and errno before judging. Results are held as L, which
// represents every float and double exactly, so one comparison serves all three formats. The x87
// control word, its flags and errno are shared by all tests, so a test that changes the word ends
// with _fpreset.
typedef long double L;
const L kInf = __builtin_huge_vall();
// Quiet, so a function that merely passes it through raises nothing: the rows with a NaN argument
// expect ex 0.
const L kNaN = __builtin_nanl("");
// Short names for the ex column. Inexact is left out, so a rounded result needs no mark in its
// row.
enum { I = FE_INVALID, Z = FE_DIVBYZERO, O = FE_OVERFLOW, U = FE_UNDERFLOW };

// fnstcw stores the word without first checking for pending exceptions, and volatile keeps both
// reads around a call from being merged.
unsigned short CW() { unsigned short cw; __asm__ volatile("fnstcw %0" : "=m"(cw)); return cw; }

// Any NaN matches any NaN, whatever its sign or payload. Otherwise the sign bit is compared too,
// because 0 == -0 holds: a result of 0 where -0 is wanted fails.
bool Same(L got, L want) {
    if (want != want) return got != got;
    return got == want && __builtin_signbit(got) == __builtin_signbit(want);
}

// One case: the function (as a long double over its own format), the
// argument, the result and the exceptions C99 gives.
// The argument is converted to its format beforehand under a masked word
// and passed by its bits: the program's own store of a tiny double or float
// would trap under 0x0322 before the function is reached.
struct Fn { double (*d)(double); float (*f)(float); long double (*l)(long double); };
struct Case { const char *name; Fn fn; L x; L want; int ex; };

// Exactly one pointer may be set, since Call takes the first that is not null.
#define D(fn) Fn{ fn, 0, 0 }
#define F(fn) Fn{ 0, fn, 0 }
#define LD(fn) Fn{ 0, 0, fn }

typedef unsigned int u32;
// Relies on the 32-bit calling convention: a double argument is two stack words, low word first,
// and a floating result comes back in an x87 register. Returning L reads that register without
// narrowing, so surplus bits in a double or float result show up as a mismatch. A long double is
// passed as it is, because 80-bit loads and stores do not trap on tiny values.
L Call(const Fn &fn, L x, const u32 *dbits, u32 fbits) {
    if (fn.d) return ((L (*)(u32, u32))(void (*)(void))fn.d)(dbits[0], dbits[1]);
    if (fn.f) return ((L (*)(u32))(void (*)(void))fn.f)(fbits);
    return fn.l(x);
}

// kDSub and kFSub are the smallest positive subnormals of double and float. As long doubles they
// are ordinary normal numbers.
const L kDMin = 0x1p-1022L, kDSub = 0x1p-1074L, kFSub = 0x1p-149L;

// want is already rounded to the function's own format, hence the float casts. A tiny result
// expects U only when it is inexact: exp2(-1074) is exactly 2^-1074 and expects 0, while
// atanh(2^-1074) has to be rounded and expects U. Poles differ as well: lgamma(-3) is +inf with Z,
// but tgamma(-1) has different signs on its two sides and gives NaN with I. roundl(0.5 - 2^-65)
// catches an implementation that adds 0.5 first, as that sum rounds to 1.
const Case kCases[] = {
    // exponentials and logarithms
    { "expf(inf)", F(expf), kInf, kInf, 0 },
    { "expf(-inf)", F(expf), -kInf, 0, 0 },
    { "expf(100)", F(expf), 100, kInf, O },
    { "expf(-200)", F(expf), -200, 0, U },
    { "expl(12000)", LD(expl), 12000, kInf, O },
    { "expl(-0)", LD(expl), -0.0L, 1, 0 },
    { "expl(2^-64)", LD(expl), 0x1p-64L, 1 + 0x1p-63L, 0 },   // a tie broken by x²/2
    { "exp2(1024)", D(exp2), 1024, kInf, O },
    { "exp2(-1074)", D(exp2), -1074, kDSub, 0 },
    { "exp2l(-16445)", LD(exp2l), -16445, 0x1p-16445L, 0 },
    { "expm1(-0)", D(expm1), -0.0L, -0.0L, 0 },
    { "expm1(-inf)", D(expm1), -kInf, -1, 0 },
    { "expm1f(89)", F(expm1f), 89, kInf, O },
    { "log2(0)", D(log2), 0, -kInf, Z },
    { "log2(-1)", D(log2), -1, kNaN, I },
    { "log2(nan)", D(log2), kNaN, kNaN, 0 },
    { "log2(1)", D(log2), 1, 0, 0 },
    { "log2(2^-1074)", D(log2), kDSub, -1074, 0 },
    { "logf(-0)", F(logf), -0.0L, -kInf, Z },
    { "log10l(1e-4932)", LD(log10l), 0x1p-16445L, -4950.438278694170755289936L, 0 },
    { "log1p(-1)", D(log1p), -1, -kInf, Z },
    { "log1p(-2)", D(log1p), -2, kNaN, I },
    { "log1pf(-0)", F(log1pf), -0.0L, -0.0L, 0 },
    { "log1pl(inf)", LD(log1pl), kInf, kInf, 0 },
    { "logb(0)", D(logb), 0, -kInf, Z },
    { "logb(-inf)", D(logb), -kInf, kInf, 0 },
    { "logb(2^-1074)", D(logb), kDSub, -1074, 0 },
    { "logbl(2^-16445)", LD(logbl), 0x1p-16445L, -16445, 0 },
    { "cbrt(-27)", D(cbrt), -27, -3, 0 },
    { "cbrt(-0)", D(cbrt), -0.0L, -0.0L, 0 },
    { "cbrtf(inf)", F(cbrtf), kInf, kInf, 0 },
    { "cbrtl(2^-16443)", LD(cbrtl), 0x1p-16443L, 0x1p-5481L, 0 },
    // powers and roots
    { "sqrtf(-1)", F(sqrtf), -1, kNaN, I },
    { "sqrtf(-0)", F(sqrtf), -0.0L, -0.0L, 0 },
    { "sqrtl(-inf)", LD(sqrtl), -kInf, kNaN, I },
    { "sqrtf(2^-148)", F(sqrtf), 0x1p-148L, 0x1p-74L, 0 },
    // trigonometric and hyperbolic
    { "sinf(-0)", F(sinf), -0.0L, -0.0L, 0 },
    { "sinf(inf)", F(sinf), kInf, kNaN, I },
    { "sinf(2^-149)", F(sinf), kFSub, kFSub, U },
    { "cosl(inf)", LD(cosl), -kInf, kNaN, I },
    { "cosf(0)", F(cosf), 0, 1, 0 },
    { "tanl(-0)", LD(tanl), -0.0L, -0.0L, 0 },
    { "tanf(nan)", F(tanf), kNaN, kNaN, 0 },
    { "asinf(2)", F(asinf), 2, kNaN, I },
    { "acosl(1)", LD(acosl), 1, 0, 0 },
    { "atanf(-inf)", F(atanf), -kInf, (float)-1.57079632679489661923L, 0 },
    { "sinhf(100)", F(sinhf), 100, kInf, O },
    { "sinhl(-inf)", LD(sinhl), -kInf, -kInf, 0 },
    { "coshf(-inf)", F(coshf), -kInf, kInf, 0 },
    { "tanhl(-inf)", LD(tanhl), -kInf, -1, 0 },
    { "tanhf(-0)", F(tanhf), -0.0L, -0.0L, 0 },
    { "asinh(-0)", D(asinh), -0.0L, -0.0L, 0 },
    { "asinh(-inf)", D(asinh), -kInf, -kInf, 0 },
    { "acosh(1)", D(acosh), 1, 0, 0 },
    { "acosh(0.5)", D(acosh), 0.5L, kNaN, I },
    { "acoshl(inf)", LD(acoshl), kInf, kInf, 0 },
    { "atanh(1)", D(atanh), 1, kInf, Z },
    { "atanh(-1)", D(atanh), -1, -kInf, Z },
    { "atanhf(2)", F(atanhf), 2, kNaN, I },
    { "atanh(2^-1074)", D(atanh), kDSub, kDSub, U },
    // error and gamma functions
    { "erff(-inf)", F(erff), -kInf, -1, 0 },
    { "erfl(-0)", LD(erfl), -0.0L, -0.0L, 0 },
    { "erfcf(inf)", F(erfcf), kInf, 0, 0 },
    { "erfcl(-inf)", LD(erfcl), -kInf, 2, 0 },
    { "erfcf(20)", F(erfcf), 20, 0, U },
    { "lgamma(1)", D(lgamma), 1, 0, 0 },
    { "lgamma(2)", D(lgamma), 2, 0, 0 },
    { "lgamma(0)", D(lgamma), 0, kInf, Z },
    { "lgamma(-3)", D(lgamma), -3, kInf, Z },
    { "lgammaf(-inf)", F(lgammaf), -kInf, kInf, 0 },
    { "lgamma(1e306)", D(lgamma), 1e306L, kInf, O },
    { "tgamma(-0)", D(tgamma), -0.0L, -kInf, Z },
    { "tgamma(-1)", D(tgamma), -1, kNaN, I },
    { "tgamma(-inf)", D(tgamma), -kInf, kNaN, I },
    { "tgamma(5)", D(tgamma), 5, 24, 0 },
    { "tgamma(172)", D(tgamma), 172, kInf, O },
    { "tgammal(1800)", LD(tgammal), 1800, kInf, O },
    { "tgammaf(0.5)", F(tgammaf), 0.5L, (float)1.7724538509055160273L, 0 },
    // exact functions
    { "trunc(-0.5)", D(trunc), -0.5L, -0.0L, 0 },
    { "roundf(-2.5)", F(roundf), -2.5L, -3, 0 },
    { "roundl(0.49999999999999999995)", LD(roundl), 0.5L - 0x1p-65L, 0, 0 },
    { "floorf(-0.5)", F(floorf), -0.5L, -1, 0 },
    { "ceill(-0.5)", LD(ceill), -0.5L, -0.0L, 0 },
    { "truncl(2^63+1)", LD(truncl), 0x1p63L + 1, 0x1p63L + 1, 0 },
    { "round(2^52+1)", D(round), 0x1p52L + 1, 0x1p52L + 1, 0 },
    { "round(nan)", D(round), kNaN, kNaN, 0 },
    { "nearbyint(2.5)", D(nearbyint), 2.5L, 2, 0 },
    { "rintf(-1.5)", F(rintf), -1.5L, -2, 0 },
    { "fabsf(-0)", F(fabsf), -0.0L, 0, 0 },
    { "fabsl(-inf)", LD(fabsl), -kInf, kInf, 0 },
};

// Runs the whole table under one control word and reports each mismatch under the row's name. The
// flags are judged differently in the two modes: masked they must match ex, unmasked none may be
// left.
void RunCases(bool masked) {
    for (const Case &c : kCases) {
        _fpreset();
        _control87(MCW_EM, MCW_EM);
        // Both conversions run for every row, whichever format it uses. For a long double row such
        // as 2^-16445 they underflow to 0, which does no harm because Call then passes c.x itself.
        // volatile makes the stores happen here, while exceptions are masked.
        volatile double d = (double)c.x;
        volatile float f = (float)c.x;
        u32 db[2], fb;
        // Copies the bits as integers, so the narrowed value is not loaded into the FPU again
        // after the exceptions are unmasked.
        __builtin_memcpy(db, (const void *)&d, 8);
        __builtin_memcpy(&fb, (const void *)&f, 4);
        // The conversions may have raised flags. One still raised when its exception is unmasked
        // would trap at the next waiting FPU instruction, so the unit is reset before the call.
        _fpreset();
        if (masked) _control87(MCW_EM, MCW_EM);
        // Taken after the setup: the function may change rounding or masks inside, but must return
        // with this same word.
        unsigned short before = CW();
        feclearexcept(FE_ALL_EXCEPT);
        // Library functions do not reset errno to zero, so a value left by the previous row would
        // look like this one's.
        errno = 0;
        L got = Call(c.fn, c.x, db, fb);
        // Read at once, before the comparisons in Same use the unit.
        int ex = fetestexcept(I | Z | O | U);
        int err = errno;
        if (!Same(got, c.want)) vxh::Check(false, __FILE__, __LINE__, c.name);
        if (CW() != before) vxh::Check(false, __FILE__, __LINE__, c.name);
        // Invalid maps to EDOM, the other three to ERANGE: log2(-1) wants EDOM, log2(0) wants
        // ERANGE.
        int wanterr = (c.ex & I) ? EDOM : (c.ex & (Z | O | U)) ? ERANGE : 0;
        if (masked) {
            // Equality rather than a subset test, so a spurious flag fails just as a missing one
            // does.
            if (ex != c.ex) vxh::Check(false, __FILE__, __LINE__, c.name);
        } else {
            // nothing may stay raised under unmasked exceptions; errno reports
            if (ex != 0) vxh::Check(false, __FILE__, __LINE__, c.name);
            if (wanterr && err != wanterr) vxh::Check(false, __FILE__, __LINE__, c.name);
        }
        // Applies under both words: a row that expects no exception must leave errno at 0.
        if (!wanterr && err != 0 && !(c.ex & U)) vxh::Check(false, __FILE__, __LINE__, c.name);
    }
    _fpreset();
}

TEST(special_values_under_the_default_word) { RunCases(false); }
TEST(special_values_under_the_masked_word) { RunCases(true); }

// The order matters: want and lwant are indexed by it, and the tests below use m == 1 for downward
// and m == 2 for upward.
const int kModes[4] = { FE_TONEAREST, FE_DOWNWARD, FE_UPWARD, FE_TOWARDZERO };

// Called through volatile pointers: the compiler takes these functions for
// pure ones of the default rounding and would move them across fesetround.
double (*volatile vrint)(double) = rint;
double (*volatile vnearbyint)(double) = nearbyint;
float (*volatile vrintf)(float) = rintf;
long double (*volatile vrintl)(long double) = rintl;
long (*volatile vlrint)(double) = lrint;
double (*volatile vfma)(double, double, double) = fma;
float (*volatile vfmaf)(float, float, float) = fmaf;
double (*volatile vfdim)(double, double) = fdim;
float (*volatile vsqrtf)(float) = sqrtf;

TEST(rounding_family_follows_the_current_direction) {
    // A zero in lwant beside a nonzero want means that the value does not fit a 32-bit long and
    // lrint is not compared.
    struct R { L x; L want[4]; long lwant[4]; };
    // The rows cover ties with an even and an odd lower neighbour, a negative value that must keep
    // its sign when it becomes zero, and 2^51 + 0.5, where doubles are spaced 0.5 apart and can
    // just hold the half.
    const R rows[] = {
        { 2.5L, { 2, 2, 3, 2 }, { 2, 2, 3, 2 } },
        { -2.5L, { -2, -3, -2, -2 }, { -2, -3, -2, -2 } },
        { 3.5L, { 4, 3, 4, 3 }, { 4, 3, 4, 3 } },
        { -0.2L, { -0.0L, -1, -0.0L, -0.0L }, { 0, -1, 0, 0 } },
        { 0x1p51L + 0.5L, { 0x1p51L, 0x1p51L, 0x1p51L + 1, 0x1p51L }, { 0, 0, 0, 0 } },
    };
    for (int m = 0; m < 4; ++m) {
        for (const R &r : rows) {
            // Narrowed before the direction changes, so all four modes see the same input.
            volatile double vx = (double)r.x;
            volatile float vf = (float)r.x;
            volatile L vl = r.x;
            fesetround(kModes[m]);
            double d = vrint(vx), n = vnearbyint(vx);
            float f = vrintf(vf);
            L l = vrintl(vl);
            long lr = vlrint(vx);
            // Back to nearest before the checks, so the comparison code does not run in the
            // direction under test.
            fesetround(FE_TONEAREST);
            EXPECT_TRUE(Same(d, r.want[m]));
            EXPECT_TRUE(Same(n, r.want[m]));
            // Skips rows that a float cannot hold: 2^51 + 0.5 becomes 2^51, which would not round
            // up to 2^51 + 1.
            if ((L)vf == r.x) EXPECT_TRUE(Same(f, r.want[m]));
            EXPECT_TRUE(Same(l, r.want[m]));
            if (r.lwant[m] || r.want[m] == 0) EXPECT_EQ(lr, r.lwant[m]);
        }
    }
    _fpreset();
}

TEST(correctly_rounded_operations_in_each_direction) {
    // 1 + 2^-60 rounded to double, float, by fma, fdim and sqrt
    volatile double a = 1.0 + 0x1p-30, c = -0x1p-29, one = 1.0, tiny = -0x1p-60;
    // fa squared is 1 + 2^-11 + 2^-24, and adding fc leaves 1 + 2^-24. In the same way a squared
    // plus c leaves 1 + 2^-60. Both tails are lost if the product is rounded before the addition.
    volatile float fa = 1.0f + 0x1p-12f, fc = -0x1p-11f, two = 2.0f;
    for (int m = 0; m < 4; ++m) {
        fesetround(kModes[m]);
        // 2^-60 is far below half a step of double at 1, so only upward rounding moves to the next
        // double.
        double up = m == 2 ? 1 + 0x1p-52 : 1;
        double r1 = vfma(a, a, c);          // 1 + 2^-60
        double r2 = vfdim(one, tiny);
        float r3 = vfmaf(fa, fa, fc);       // 1 + 2^-24
        float r4 = vsqrtf(two);
        double r5 = vfma(-a, a, -c);        // -(1 + 2^-60)
        fesetround(FE_TONEAREST);
        EXPECT_EQ(r1, up);
        EXPECT_EQ(r2, up);
        // 1 + 2^-24 is exactly midway between neighbouring floats, and nearest takes the even one,
        // 1.
        EXPECT_EQ(r3, m == 2 ? 1.0f + 0x1p-23f : 1.0f);
        // The root, 1.414213562..., lies between these two neighbouring floats and nearer the
        // lower one.
        EXPECT_EQ(r4, (m == 2 ? 1.41421366f : 1.41421354f));
        // With the sign reversed it is downward rounding that moves away from zero.
        EXPECT_EQ(r5, m == 1 ? -1 - 0x1p-52 : -1.0);
    }
    // a product whose low half alone decides: 2^-1074 of an fma
    _control87(MCW_EM, MCW_EM);
    volatile double h = 0x1p-537, k = 0x1p-600, zero = 0.0, e1 = 1.0 + 0x1p-52, e2 = 1.0 - 0x1p-52;
    volatile L le = 1.0L + 0x1p-63L;
    EXPECT_EQ(fma(h, h, zero), 0x1p-1074);
    // k squared is 2^-1200, below the range of double, and must vanish into the sum without
    // disturbing it.
    EXPECT_EQ(fma(k, k, one), 1.0);
    // The product is 1 - 2^-104. Rounded even to 64 bits it would be 1, and the result would be 0.
    EXPECT_EQ(fma(e1, e2, -one), -0x1p-104);
    EXPECT_EQ(fma(e1, e1, -one), 0x1p-51);           // 2^-51 + 2^-104: a tie, to even
    // sums whose 64-bit rounding is a midpoint of doubles, the rest below
    // 64 bits deciding the way: (1 + 2^-40)^2 - 2^-39 + 2^-53 is
    // 1 + 2^-53 + 2^-80, (1 + 2^-40)(1 - 2^-40) + 2^-53 is 1 + 2^-53 - 2^-80
    volatile double g1 = 1.0 + 0x1p-40, g2 = 1.0 - 0x1p-40, gz = 0x1p-53 - 0x1p-39, gh = 0x1p-53;
    // Rounding first to 64 bits drops 2^-80 and leaves the midpoint 1 + 2^-53, which would then go
    // to the even 1. The exact sum is above the midpoint and must go up.
    EXPECT_EQ(fma(g1, g1, gz), 1.0 + 0x1p-52);
    EXPECT_EQ(fma(-g1, g1, -gz), -1.0 - 0x1p-52);
    // Here the exact sum is just below the midpoint, so it must stay at 1.
    EXPECT_EQ(fma(g1, g2, gh), 1.0);
    EXPECT_EQ(fma(g1, -g2, -gh), -1.0);
    // The exact value 2^-62 + 2^-126 needs 65 bits, one more than long double has. The expected
    // constant rounds the same tie, to 2^-62.
    EXPECT_EQ(fmal(le, le, -1.0L), 0x1p-62L + 0x1p-126L);
    // rounding up carries out of all 64 bits: 1 - 2^-64 + 2^-65 + 2^-100 is 1
    volatile L below1 = 1.0L - 0x1p-64L, lone = 1.0L, lz = 0x1p-65L + 0x1p-100L;
    EXPECT_EQ(fmal(below1, lone, lz), 1.0L);
    // Steps just below 1 are 2^-64, so 2^-66 is a quarter step and nearest stays put.
    EXPECT_EQ(fmal(below1, lone, 0x1p-66L), below1);
    _fpreset();
}

// fma's arguments by their words under 0x0322: a subnormal or a signalling
// NaN reaches the function without a trap in the test, and none in it.
TEST(fma_of_subnormal_and_signalling_arguments_under_the_default_word) {
    _fpreset();
    // Three doubles as six stack words, each pair low word first.
    typedef L (*Words6)(u32, u32, u32, u32, u32, u32);
    Words6 f = (Words6)(void (*)(void))fma;
    errno = 0;
    // The high word 0x43B00000 has exponent field 1083, less the bias 1023 is 60. The product is a
    // normal double, so only the subnormal operand could cause trouble.
    L r = f(1, 0, 0, 0x43B00000u, 0, 0);            // 2^-1074 · 2^60 + 0
    EXPECT_TRUE(Same(r, 0x1p-1014L));
    // 0x7FF40000 has all exponent bits set and the quiet bit clear but a lower mantissa bit set,
    // which makes the NaN signalling. The operation is therefore invalid and errno becomes EDOM.
    L n = f(0, 0x7FF40000u, 0, 0x3FF00000u, 0, 0x3FF00000u);   // sNaN · 1 + 1
    EXPECT_TRUE(n != n);
    EXPECT_EQ(errno, EDOM);
    // A zero mask changes nothing, so this call only reads the word.
    EXPECT_EQ(_control87(0, 0), 0x0322u);
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    _fpreset();
}

// Masked: the test's own stores of tiny values would trap under 0x0322.
TEST(exact_decompositions) {
    _control87(MCW_EM, MCW_EM);
    int e = 7;
    // The fraction's magnitude lies in [0.5, 1), so the exponent is one above that of the leading
    // bit: -2^-149 is -0.5 · 2^-148.
    EXPECT_EQ(frexpf(-0x1p-149f, &e), -0.5f);
    EXPECT_EQ(e, -148);
    EXPECT_EQ(frexpl(0x1p-16445L, &e), 0.5L);
    EXPECT_EQ(e, -16444);
    L ip;
    EXPECT_TRUE(Same(modfl(-3.5L, &ip), -0.5L));
    EXPECT_TRUE(Same(ip, -3));
    float fp;
    // A whole number still leaves a signed zero as its fraction, which needs Same because ==
    // ignores the sign.
    EXPECT_TRUE(Same(modff(-4.0f, &fp), -0.0L));
    EXPECT_EQ(ilogb(0x1p-1074), -1074);
    EXPECT_EQ(ilogbl(0x1p-16445L), -16445);
    EXPECT_EQ(ilogb(0.0), FP_ILOGB0);
    EXPECT_EQ(ilogbf(__builtin_nanf("")), FP_ILOGBNAN);
    EXPECT_EQ(ilogb((double)kInf), 2147483647);
    EXPECT_EQ(scalbn(0x1p-1000, -74), 0x1p-1074);
    EXPECT_EQ(scalbnf(1.5f, -149), 0x1p-148f);                 // 1.5·2^-149 rounds to even
    EXPECT_EQ(scalblnl(1.0L, 16383), 0x1p16383L);
    EXPECT_EQ(ldexpf(1.0f, 127), 0x1p127f);
    int q = 0;
    // 7 / 2 is 3.5, a tie that goes to the even quotient 4, leaving 7 - 8 = -1.
    EXPECT_EQ(remquo(7.0, 2.0, &q), -1.0);
    EXPECT_EQ(q, 4);
    EXPECT_EQ(remquof(-7.0f, 2.0f, &q), 1.0f);
    EXPECT_EQ(q, -4);
    EXPECT_TRUE(Same(remainderl(-4.0L, 2.0L), -0.0L));
    // fmod cuts the quotient toward zero, -7 / 3 to -2, so the rest keeps the dividend's sign.
    EXPECT_EQ(fmodf(-7.0f, 3.0f), -1.0f);
    // A rest already below 3 must survive a second reduction unchanged.
    EXPECT_EQ(fmodl(0x1p16000L, 3.0L), fmodl(fmodl(0x1p16000L, 3.0L), 3.0L));
    EXPECT_EQ(nextafter(0.0, -1.0), -0x1p-1074);
    EXPECT_EQ(nextafterf(1.0f, 2.0f), 1.0f + 0x1p-23f);
    // The step below 1 is half the step above it: 2^-64 against 2^-63.
    EXPECT_EQ(nextafterl(1.0L, 0.0L), 1.0L - 0x1p-64L);
    // Steps from the smallest normal number to the largest subnormal one, across the format
    // boundary.
    EXPECT_EQ(nextafterl(0x1p-16382L, 0.0L), 0x1p-16382L - 0x1p-16445L);
    // The target must be compared as a long double: narrowed to double it would be 1, and no step
    // would be taken.
    EXPECT_EQ(nexttoward(1.0, 1.0L + 0x1p-60L), 1.0 + 0x1p-52);
    EXPECT_EQ(nexttowardf(0.0f, -1.0L), -0x1p-149f);
    EXPECT_EQ(copysignf(3.0f, -0.0f), -3.0f);
    EXPECT_TRUE(Same(copysignl(kInf, -1.0L), -kInf));
    // The zeros compare equal, so the sign has to decide: fmax gives +0, fminf gives -0.
    EXPECT_TRUE(Same(fmax(-0.0, 0.0), 0.0L));
    EXPECT_TRUE(Same(fminf(-0.0f, 0.0f), -0.0L));
    // A single NaN counts as missing, and the other argument is returned.
    EXPECT_EQ(fmaxl(kNaN, 1.0L), 1.0L);
    EXPECT_EQ(fmin(2.0, (double)kNaN), 2.0);
    EXPECT_EQ(fdimf(1.0f, 3.0f), 0.0f);
    EXPECT_EQ(lround(-2.5), -3L);
    // This is the largest double below 0.5. Adding 0.5 to it in double gives 1, so rounding by
    // that sum would fail.
    EXPECT_EQ(lround(0.49999999999999994), 0L);
    EXPECT_EQ(llround(-0x1p62), -(1LL << 62));
    // 2^62 + 1 needs 63 bits, which a long double holds and a double does not.
    EXPECT_EQ(llrintl(0x1p62L + 1), (1LL << 62) + 1);
    EXPECT_EQ(lroundf(1.5f), 2L);
    EXPECT_EQ(lroundl(2147483647.4L), 2147483647L);
    // The string supplies the low mantissa bits, 0x12, under the exponent and quiet bit of 0x7FF8.
    double nn = nan("0x12");
    unsigned long long b;
    __builtin_memcpy(&b, &nn, 8);
    EXPECT_EQ(b, 0x7FF8000000000012ull);
    _fpreset();
}

// Out-of-range conversions: invalid (a flag when masked, errno when not)
// and the unit's integer indefinite.
TEST(integer_conversions_out_of_range) {
    for (int masked = 0; masked < 2; ++masked) {
        _fpreset();
        if (masked) _control87(MCW_EM, MCW_EM);
        feclearexcept(FE_ALL_EXCEPT);
        errno = 0;
        // 3e9 is above 2^31 - 1 and -3e9 is below -2^31, so neither fits a 32-bit long. The NaN is
        // tried with the 64-bit conversion.
        volatile double big = 3e9, nan = (double)kNaN;
        volatile float fbig = -3e9f;
        long a = lround(big);
        long long b = llrint(nan);
        long c = lrintf(fbig);
        EXPECT_EQ(a, (long)0x80000000u);
        EXPECT_EQ(b, (long long)0x8000000000000000ull);
        EXPECT_EQ(c, (long)0x80000000u);
        EXPECT_EQ(fetestexcept(FE_INVALID), masked ? FE_INVALID : 0);
        // errno is EDOM on both passes; only the flag depends on the mask.
        EXPECT_EQ(errno, EDOM);
    }
    _fpreset();
}

TEST(fenv_and_control87_share_the_unit) {
    _fpreset();
    EXPECT_EQ(fegetround(), FE_TONEAREST);
    EXPECT_EQ(fesetround(FE_UPWARD), 0);
    EXPECT_EQ(_control87(0, 0) & MCW_RC, (unsigned)RC_UP);
    _control87(RC_CHOP, MCW_RC);
    EXPECT_EQ(fegetround(), FE_TOWARDZERO);
    // 0x123 is no rounding direction: the call must fail and leave the current one in force.
    EXPECT_NE(fesetround(0x123), 0);
    EXPECT_EQ(fegetround(), FE_TOWARDZERO);
    _fpreset();

    // flags: raised through a masked operation, seen by both interfaces
    _control87(MCW_EM, MCW_EM);
    feclearexcept(FE_ALL_EXCEPT);
    EXPECT_EQ(feraiseexcept(FE_OVERFLOW | FE_INEXACT), 0);
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW | FE_INEXACT);
    EXPECT_TRUE(_status87() & SW_OVERFLOW);
    feclearexcept(FE_OVERFLOW);
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_INEXACT);
    _clear87();
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    fexcept_t saved;
    feraiseexcept(FE_DIVBYZERO);
    fegetexceptflag(&saved, FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    // Restores only the named flag from the saved set, after all of them were cleared.
    fesetexceptflag(&saved, FE_DIVBYZERO);
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), FE_DIVBYZERO);

    // hold and update: the held environment is non-stop, the update raises
    // what was raised meanwhile
    _fpreset();
    fenv_t env;
    // Saves the environment just set by _fpreset, then masks everything, which lets the division
    // below run through.
    EXPECT_EQ(feholdexcept(&env), 0);
    EXPECT_EQ(_control87(0, 0) & MCW_EM, (unsigned)MCW_EM);
    volatile double z = 0, one = 1;
    volatile double r = one / z;    // masked now: no trap
    (void)r;
    EXPECT_EQ(fetestexcept(FE_DIVBYZERO), FE_DIVBYZERO);
    _control87(MCW_EM, MCW_EM);     // updating under masked exceptions keeps the flag
    fenv_t masked;
    fegetenv(&masked);
    fesetenv(&masked);
    EXPECT_EQ(fetestexcept(FE_DIVBYZERO), FE_DIVBYZERO);
    feclearexcept(FE_ALL_EXCEPT);
    // env was saved under the default word, so loading it undoes the masking.
    EXPECT_EQ(fesetenv(&env), 0);
    EXPECT_EQ(_control87(0, 0), 0x0322u);

    // the default environment, and a flag that cannot be set unmasked
    _control87(MCW_EM | RC_DOWN, MCW_EM | MCW_RC);
    feraiseexcept(FE_INVALID);
    // Word and flags have to be replaced together: the invalid flag raised above would trap once
    // its exception is unmasked.
    EXPECT_EQ(fesetenv(FE_DFL_ENV), 0);
    EXPECT_EQ(_control87(0, 0), 0x0322u);
    EXPECT_EQ(fetestexcept(FE_ALL_EXCEPT), 0);
    fexcept_t ov = FE_OVERFLOW;
    fesetexceptflag(&ov, FE_OVERFLOW);     // unmasked: not set, and no trap later
    // An FPU operation at which a pending unmasked overflow would trap.
    volatile double t = one + one;
    EXPECT_EQ(t, 2.0);
    EXPECT_EQ(fetestexcept(FE_OVERFLOW), 0);
    _fpreset();
}

TEST(classification_constants) {
    // The x87 unit evaluates in long double precision, and float_t and double_t name that
    // evaluation type.
    EXPECT_EQ(sizeof(float_t), sizeof(long double));
    EXPECT_EQ(sizeof(double_t), sizeof(long double));
    EXPECT_EQ(math_errhandling, MATH_ERRNO | MATH_ERREXCEPT);
    EXPECT_TRUE(__builtin_isinf(HUGE_VALF) && __builtin_isinf(HUGE_VALL) && __builtin_isinf(INFINITY));
    EXPECT_TRUE(__builtin_isnan(NAN));
    // Only the sign matters here: gamma is negative at -2.5 and -0.5 and positive at -3.5. The _r
    // form stores the sign through its pointer.
    lgamma(-2.5);
    EXPECT_EQ(signgam, -1);
    lgammal(-3.5L);
    EXPECT_EQ(signgam, 1);
    int s = 0;
    lgammaf_r(-0.5f, &s);
    EXPECT_EQ(s, -1);
}

} // namespace
