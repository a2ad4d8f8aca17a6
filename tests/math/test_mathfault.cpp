// Bad input to every math function: NaNs, infinities, denormals and huge
// arguments give the result and errno of the math-error rules, leave the
// control word and the register stack as they were, and never reach the
// program's SIGFPE handler; each numbered function has its own
// function-range entry.
#include "tests/harness/harness.h"
#include "startup/except.h"
#include <errno.h>
#include <float.h>
#include <math.h>
#include <signal.h>
#include <string.h>

namespace {

typedef unsigned long long u64;

const u64 PINF = 0x7FF0000000000000ull, NINF = 0xFFF0000000000000ull;
const u64 QNAN = 0x7FF8000000000000ull, SNAN = 0x7FF4000000000000ull;
const u64 PZERO = 0, NZERO = 0x8000000000000000ull;
const u64 NQNAN = 0xFFF8000000000000ull;
const u64 ONE = 0x3FF0000000000000ull, NONE = 0xBFF0000000000000ull, TWO = 0x4000000000000000ull;
const u64 PIO2 = 0x3FF921FB54442D18ull, NPIO2 = 0xBFF921FB54442D18ull;

#define FN(f) ((void (*)(void))f)

// Wrappers pass the argument on by its bits: a signalling NaN copied through
// the unit here would trap in this program.
int g_exp;
double g_ip;
double Frexp(u64 x) { return ((double (*)(u64, int *))FN(frexp))(x, &g_exp); }
double Modf(u64 x) { return ((double (*)(u64, double *))FN(modf))(x, &g_ip); }
double Jn(u64 x) { return ((double (*)(int, u64))FN(_jn))(2, x); }
double Yn(u64 x) { return ((double (*)(int, u64))FN(_yn))(2, x); }

// Each function with the second argument it gets (1.0; ldexp's int 1), its
// number (-1: not numbered), and its results for +inf and -inf, under the
// default control word and with every exception masked.
struct Row {
    const char *name;
    void (*fn)(void);
    u64 second;
    int number;
    u64 pinf; int pinf_err;
    u64 ninf; int ninf_err;
    u64 mpinf; int mpinf_err;
    u64 mninf; int mninf_err;
};

const Row kRows[] = {
    { "sqrt", FN(sqrt), 0, 18, PINF, 0, PZERO, 1, PINF, 0, NQNAN, 0 },
    { "fabs", FN(fabs), 0, 23, PINF, 0, PINF, 0, PINF, 0, PINF, 0 },
    { "log", FN(log), 0, 0, PINF, 0, NQNAN, 1, PINF, 0, NQNAN, 0 },
    { "log10", FN(log10), 0, 1, PINF, 0, NQNAN, 1, PINF, 0, NQNAN, 0 },
    { "exp", FN(exp), 0, 3, PINF, 2, PZERO, 2, PINF, 0, PZERO, 0 },
    { "pow", FN(pow), ONE, 5, PINF, 0, NINF, 0, PINF, 0, NINF, 0 },
    { "sin", FN(sin), 0, 10, QNAN, 2, QNAN, 2, NQNAN, 0, NQNAN, 0 },
    { "cos", FN(cos), 0, 11, QNAN, 2, QNAN, 2, NQNAN, 0, NQNAN, 0 },
    { "tan", FN(tan), 0, 12, QNAN, 2, QNAN, 2, NQNAN, 0, NQNAN, 0 },
    { "asin", FN(asin), 0, 6, PZERO, 1, PZERO, 1, NQNAN, 0, NQNAN, 0 },
    { "acos", FN(acos), 0, 7, PZERO, 1, PZERO, 1, NQNAN, 0, NQNAN, 0 },
    { "atan", FN(atan), 0, 8, PIO2, 0, NPIO2, 0, PIO2, 0, NPIO2, 0 },
    { "atan2", FN(atan2), ONE, 9, PIO2, 0, NPIO2, 0, PIO2, 0, NPIO2, 0 },
    { "sinh", FN(sinh), 0, 14, PINF, 2, NINF, 2, PINF, 0, NINF, 0 },
    { "cosh", FN(cosh), 0, 15, PINF, 2, PINF, 2, PINF, 0, PINF, 0 },
    { "tanh", FN(tanh), 0, 16, ONE, 0, NONE, 0, ONE, 0, NONE, 0 },
    { "ldexp", FN(ldexp), 1, 28, PINF, 0, NINF, 0, PINF, 0, NINF, 0 },
    { "frexp", FN(Frexp), 0, 27, QNAN, 1, QNAN, 1, PINF, 0, NINF, 0 },
    { "modf", FN(Modf), 0, 29, QNAN, 1, QNAN, 1, QNAN, 0, NQNAN, 0 },
    { "ceil", FN(ceil), 0, 25, PINF, 0, NINF, 0, PINF, 0, NINF, 0 },
    { "floor", FN(floor), 0, 26, PINF, 0, NINF, 0, PINF, 0, NINF, 0 },
    { "fmod", FN(fmod), ONE, 24, PZERO, 1, PZERO, 1, NQNAN, 0, NQNAN, 0 },
    { "_hypot", FN(_hypot), ONE, 30, PINF, 0, PINF, 0, PINF, 0, PINF, 0 },
    { "_cabs", FN(_cabs), ONE, 30, PINF, 0, PINF, 0, PINF, 0, PINF, 0 },
    { "_erf", FN(_erf), 0, 19, ONE, 0, NONE, 0, ONE, 0, NONE, 0 },
    { "_erfc", FN(_erfc), 0, 20, PZERO, 0, TWO, 0, PZERO, 0, TWO, 0 },
    { "_gamma", FN(_gamma), 0, 22, PINF, 2, NQNAN, 1, PINF, 0, NQNAN, 1 },
    { "_j0", FN(_j0), 0, -1, PZERO, 2, PZERO, 2, PZERO, 2, PZERO, 2 },
    { "_j1", FN(_j1), 0, -1, PZERO, 2, PZERO, 2, PZERO, 2, PZERO, 2 },
    { "_jn", FN(Jn), 0, -1, PZERO, 2, PZERO, 2, PZERO, 2, PZERO, 2 },
    { "_y0", FN(_y0), 0, -1, PZERO, 2, NINF, 1, PZERO, 2, NINF, 1 },
    { "_y1", FN(_y1), 0, -1, PZERO, 2, NINF, 1, PZERO, 2, NINF, 1 },
    { "_yn", FN(Yn), 0, -1, PZERO, 2, NINF, 1, PZERO, 2, NINF, 1 },
};

// The result is taken as the unit leaves it (extended), so that a tiny
// result does not trap in this program's own store under the default
// control word.
typedef long double (*ByBits)(u64, u64);

unsigned Tag() {
    unsigned long e[7];
    __asm__ volatile("fnstenv %0\n\tfldenv %0" : "=m"(e));
    return e[2] & 0xFFFF;
}

u64 Bits(long double v) {
    // only called for results that are NaN, infinite, zero or ordinary
    double d = (double)v;
    u64 b;
    memcpy(&b, &d, 8);
    return b;
}
bool IsNaN(long double v) { return v != v; }

int g_sigfpe;
void OnFpe(int) { ++g_sigfpe; }

// Masked, a NaN argument reaches the error route only where the function
// detects it itself (_gamma); unmasked, every numbered function reports a
// signalling NaN, and _gamma and frexp a quiet one.
void OverBadInput(bool masked) {
    signal(SIGFPE, OnFpe);
    const u64 inputs[] = { QNAN, SNAN, PINF, NINF, 1, 0x8000000000000001ull, 0x000FFFFFFFFFFFFFull,
                           0x7FEFFFFFFFFFFFFFull, 0xFFEFFFFFFFFFFFFFull, PZERO, NZERO,
                           0x4340000000000000ull /* 2^53 */, 0xC3E0000000000000ull /* -2^63 */ };
    const unsigned cw = masked ? 0x033Fu : 0x0322u;
    for (const Row &row : kRows) {
        for (u64 in : inputs) {
            vxh::SetCase(row.name, (long)(in >> 48));
            _control87(cw, 0xFFFF);
            errno = 77;
            long double r = ((ByBits)row.fn)(in, row.second);
            bool nan = IsNaN(r);
            int err = errno;
            EXPECT_EQ(Tag(), 0xFFFFu);          // the result stored, nothing left behind
            EXPECT_EQ(_control87(0, 0), cw);
            _fpreset();
            EXPECT_TRUE(err == 77 || err == 1 || err == 2);
            if (in == QNAN) {
                EXPECT_TRUE(nan);
                bool reported = row.number == 22 || (!masked && row.number == 27);
                EXPECT_TRUE(err == 77 || (reported && err == 1));
            } else if (in == SNAN) {
                EXPECT_TRUE(nan);
                bool reported = masked ? row.number == 22 : row.number >= 0;
                EXPECT_EQ(err, reported ? 1 : 77);
            } else if (in == PINF || in == NINF) {
                u64 want = in == PINF ? (masked ? row.mpinf : row.pinf) : (masked ? row.mninf : row.ninf);
                int want_err = in == PINF ? (masked ? row.mpinf_err : row.pinf_err)
                                          : (masked ? row.mninf_err : row.ninf_err);
                EXPECT_EQ(Bits(r), want);
                EXPECT_EQ(err, want_err ? want_err : 77);
            } else if (in == PZERO || in == NZERO) {
                EXPECT_FALSE(nan);
            }
        }
    }
    vxh::SetCase(nullptr);
    EXPECT_EQ(g_sigfpe, 0);
    signal(SIGFPE, SIG_DFL);
}

TEST(every_function_over_bad_input) { OverBadInput(false); }
TEST(every_function_over_bad_input_with_exceptions_masked) { OverBadInput(true); }

TEST(frexp_and_modf_of_infinities_store_their_side_results) {
    g_exp = 5;
    g_ip = 0;
    typedef long double (*One)(u64);
    ((One)FN(Frexp))(NINF);
    EXPECT_EQ(g_exp, 0);
    ((One)FN(Modf))(NINF);
    EXPECT_EQ(g_ip, -HUGE_VAL);
}

TEST(each_numbered_function_has_its_own_range_entry) {
    for (const Row &row : kRows) {
        if (row.number < 0) continue;
        vxh::SetCase(row.name);
        unsigned long a = (unsigned long)row.fn;
        if (row.fn == FN(Frexp)) a = (unsigned long)&frexp;
        if (row.fn == FN(Modf)) a = (unsigned long)&modf;
        const _FunctionRange *e = _FindFunctionRange(a);
        EXPECT_TRUE(e != nullptr);
        if (!e) continue;
        EXPECT_EQ(e->first, a);
        EXPECT_EQ(e->flags, (unsigned long)FR_MATH | (unsigned long)row.number);
        EXPECT_TRUE(e->end > a + 16);
        // the next function's entry is a different one
        const _FunctionRange *after = _FindFunctionRange(e->end);
        EXPECT_TRUE(after != e);
    }
    vxh::SetCase(nullptr);
    // other library code: library, not math
    const _FunctionRange *s = _FindFunctionRange((unsigned long)&strlen);
    EXPECT_TRUE(s != nullptr);
    if (s) EXPECT_EQ(s->flags, (unsigned long)FR_LIBRARY);
    const _FunctionRange *j = _FindFunctionRange((unsigned long)&_j0);
    EXPECT_TRUE(j != nullptr);
    if (j) EXPECT_EQ(j->flags, (unsigned long)FR_LIBRARY);
    // the program's own code is in none
    EXPECT_TRUE(_FindFunctionRange((unsigned long)&Frexp) == nullptr);
}

// A floating-point exception in the program's own code is not a math error:
// it reaches the program's SIGFPE handler (and, being a fault, the report).
void Announce(int) { vxh::Out("sigfpe\n"); }
TEST(a_fault_outside_the_math_functions_is_a_signal) {
    struct Run {
        static void Body(void *) {
            signal(SIGFPE, Announce);
            volatile double m1 = -1;
            vxh::Out(sqrt(m1) == 0 ? "math\n" : "?\n");
            volatile double zero = 0, one = 1;
            volatile double r = one / zero;
            (void)r;
            vxh::Out("resumed\n");
        }
    };
    vxh::Child c;
    vxh::RunChild(&c, Run::Body);
    c.out[c.out_len] = 0;
    EXPECT_STREQ(c.out, "math\nsigfpe\n");
    EXPECT_NE(c.exit_code, 0);
}

} // namespace
