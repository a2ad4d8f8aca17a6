// The math functions under the default control word 0x0322 (invalid,
// zero-divide, overflow and underflow unmasked) and with every exception
// masked: results by their bits, errno, and the caller's control word and
// exception flags afterwards.
#include "tests/harness/harness.h"
#include <errno.h>
#include <float.h>
#include <math.h>

namespace {

typedef unsigned long long u64;

u64 Bits(double d) {
    u64 b;
    __builtin_memcpy(&b, &d, 8);
    return b;
}
// Inverse of Bits. The value is returned as a double and so may pass through the floating-point
// unit, so it is used here for infinities and quiet NaNs; the signalling NaN goes to the functions
// as bits instead.
double FromBits(u64 b) {
    double d;
    __builtin_memcpy(&d, &b, 8);
    return d;
}

// NINF, NQNAN and NZERO are their positive partners with bit 63 set. NQNAN is also the NaN the
// unit itself produces for a masked invalid operation, which is why it fills so many of the masked
// results below.
const u64 PINF = 0x7FF0000000000000ull, NINF = 0xFFF0000000000000ull;
const u64 QNAN = 0x7FF8000000000000ull, NQNAN = 0xFFF8000000000000ull;
const u64 PZERO = 0, NZERO = 0x8000000000000000ull;
// Bit 51, the quiet bit, is clear and bit 50 keeps the fraction nonzero, so this is a NaN and not
// an infinity. Quieting it sets bit 51 and gives 0x7FFC000000000000, the result the snan rows
// expect.
const u64 SNAN = 0x7FF4000000000000ull;

// Targets for the second results of frexp and modf. g_exp is set to 99 before each frexp call so
// that a missing store shows up.
int g_exp;
double g_ip;

// Swaps the arguments and takes the order as a double, so a Bessel row fits the table's two 8-byte
// slots: "jn(5,0)" has x = 0 in the first slot and n = D(5) in the second. The cast truncates, so
// orders must be whole numbers.
double Jn(double x, double n) { return _jn((int)n, x); }
double Yn(double x, double n) { return _yn((int)n, x); }

// What happens to the caller's exception flags: kept (and added to) on the
// normal path; cleared by the error path (the result is put on a fresh
// unit).
enum Flags { KEPT, CLEARED };

// Exception flags a masked call leaves raised (precision and denormal aside).
const unsigned IE = SW_INVALID, ZE = SW_ZERODIVIDE, OE = SW_OVERFLOW, UE = SW_UNDERFLOW;

// One call and two sets of expectations: want, err and flags are checked under the default control
// word, mwant, merr and mflags with everything masked. Both table tests run every row, so a new
// row needs both sets filled in.
struct Case {
    const char *what;
    void (*fn)(void);  // called with the two arguments' bits
    // For ldexp the int has to sit in the low 32 bits of the second slot, where the callee reads
    // it. Its rows cast through unsigned, so -2000 is stored as 0x00000000FFFFF830 without sign
    // extension. Functions of one argument just leave y unread.
    u64 x, y;          // argument bits (ldexp: y is the int)
    // under the default control word
    u64 want;          // result bits
    // Independent of flags: erfc(-200) clears the flags with errno untouched, while j0(1e17) sets
    // errno to 2 and keeps them.
    int err;           // errno afterwards (0: unchanged)
    Flags flags;
    // with every exception masked: the unit's own results, except where the
    // function detects the case itself or gives a limit
    u64 mwant;
    // As with err, 0 means errno must be left alone. Nonzero values mark cases the function
    // detects itself, such as pow(0,0) or gamma(-1), which report an error even when the unit
    // cannot trap.
    int merr;
    // Compared exactly against the four flags above, so 0 demands that none of them is raised.
    unsigned mflags;
};

// Short form for table rows, which need bits where a plain number reads better. The argument is
// first rounded to double, so D(1.0 / 3) is the double nearest to a third, not the third itself.
u64 D(double d) { return Bits(d); }
// Erases the signature so that functions of different types fit one table column. A pointer stored
// this way must be cast back before the call. Passing two 64-bit integers in place of doubles
// works only where both travel in the same stack slots, as in the 32-bit x86 C calling convention.
#define FN(f) ((void (*)(void))f)

// Read a row as name, function, x, y, then the default and the masked expectations. For "log(0)"
// the default run wants -inf, errno 2 and cleared flags; the masked run wants -inf, errno
// untouched and zero-divide raised. The two results can differ: exp(-740) is 0 by default but the
// denormal 0x55, or 85 * 2^-1074, when masked. Signs matter as well: pow(-10,400) overflows to
// +inf, pow(-10,401) to -inf because the exponent is odd.
const Case kCases[] = {
    { "sqrt(4)", FN(sqrt), D(4), 0, D(2), 0, KEPT, D(2), 0, 0 },
    { "sqrt(-1)", FN(sqrt), D(-1), 0, PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "sqrt(-0)", FN(sqrt), NZERO, 0, NZERO, 0, KEPT, NZERO, 0, 0 },
    { "sqrt(-inf)", FN(sqrt), NINF, 0, PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "sqrt(snan)", FN(sqrt), SNAN, 0, 0x7FFC000000000000ull, 1, CLEARED, 0x7FFC000000000000ull, 0, IE },
    { "log(0)", FN(log), PZERO, 0, NINF, 2, CLEARED, NINF, 0, ZE },
    { "log(-0)", FN(log), NZERO, 0, NINF, 2, CLEARED, NINF, 0, ZE },
    { "log(-1)", FN(log), D(-1), 0, NQNAN, 1, CLEARED, NQNAN, 0, IE },
    { "log(-inf)", FN(log), NINF, 0, NQNAN, 1, CLEARED, NQNAN, 0, IE },
    { "log(1)", FN(log), D(1), 0, PZERO, 0, KEPT, PZERO, 0, 0 },
    { "log(inf)", FN(log), PINF, 0, PINF, 0, KEPT, PINF, 0, 0 },
    { "log(nan)", FN(log), QNAN, 0, QNAN, 0, KEPT, QNAN, 0, 0 },
    { "log10(0)", FN(log10), PZERO, 0, NINF, 2, CLEARED, NINF, 0, ZE },
    { "log10(-2)", FN(log10), D(-2), 0, NQNAN, 1, CLEARED, NQNAN, 0, IE },
    { "log10(1000)", FN(log10), D(1000), 0, D(3), 0, KEPT, D(3), 0, 0 },
    { "exp(1000)", FN(exp), D(1000), 0, PINF, 2, CLEARED, PINF, 0, OE },
    { "exp(-1000)", FN(exp), D(-1000), 0, PZERO, 2, CLEARED, PZERO, 0, UE },
    { "exp(-740)", FN(exp), D(-740), 0, PZERO, 2, CLEARED, 0x0000000000000055ull, 0, UE },        // a denormal double
    { "exp(1e300)", FN(exp), D(1e300), 0, PINF, 2, CLEARED, PINF, 0, OE },       // beyond extended range
    { "exp(-inf)", FN(exp), NINF, 0, PZERO, 2, CLEARED, PZERO, 0, 0 },
    { "exp(inf)", FN(exp), PINF, 0, PINF, 2, CLEARED, PINF, 0, 0 },
    { "exp(nan)", FN(exp), QNAN, 0, QNAN, 0, KEPT, QNAN, 0, 0 },
    { "exp(0)", FN(exp), PZERO, 0, D(1), 0, KEPT, D(1), 0, 0 },
    { "exp(1)", FN(exp), D(1), 0, 0x4005BF0A8B145769ull, 0, KEPT, 0x4005BF0A8B145769ull, 0, 0 },
    { "pow(-2,3)", FN(pow), D(-2), D(3), D(-8), 0, KEPT, D(-8), 0, 0 },
    { "pow(-2,-3)", FN(pow), D(-2), D(-3), D(-0.125), 0, KEPT, D(-0.125), 0, 0 },
    { "pow(-8,1/3)", FN(pow), D(-8), D(1.0 / 3), PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "pow(-2,2^53)", FN(pow), D(-2), D(9007199254740992.0), PINF, 2, CLEARED, PINF, 0, OE },    // even
    { "pow(-0.5,2^53)", FN(pow), D(-0.5), D(9007199254740992.0), PZERO, 2, CLEARED, PZERO, 0, UE },
    { "pow(-1,1e300)", FN(pow), D(-1), D(1e300), D(1), 0, KEPT, D(1), 0, 0 },
    { "pow(-1,-1e300)", FN(pow), D(-1), D(-1e300), D(1), 0, KEPT, D(1), 0, 0 },
    { "pow(-2,-1e300)", FN(pow), D(-2), D(-1e300), PZERO, 2, CLEARED, PZERO, 0, UE },
    { "pow(-2,-3e9-1)", FN(pow), D(-2), D(-3000000001.0), NZERO, 2, CLEARED, NZERO, 0, UE },
    { "pow(inf,0)", FN(pow), PINF, PZERO, D(1), 0, KEPT, D(1), 0, 0 },
    { "pow(-inf,-0)", FN(pow), NINF, NZERO, D(1), 0, KEPT, D(1), 0, 0 },
    { "pow(2,-0)", FN(pow), D(2), NZERO, D(1), 0, KEPT, D(1), 0, 0 },
    { "pow(nan,0)", FN(pow), QNAN, PZERO, QNAN, 0, KEPT, QNAN, 0, 0 },
    { "pow(-8,-1/3)", FN(pow), D(-8), D(-1.0 / 3), PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "pow(-0,3)", FN(pow), NZERO, D(3), NZERO, 0, KEPT, NZERO, 0, 0 },
    { "pow(0,0)", FN(pow), PZERO, PZERO, PZERO, 1, CLEARED, PZERO, 1, 0 },
    { "pow(0,-1)", FN(pow), PZERO, D(-1), PZERO, 1, CLEARED, PZERO, 1, 0 },
    { "pow(2,10)", FN(pow), D(2), D(10), D(1024), 0, KEPT, D(1024), 0, 0 },
    { "pow(2,0.5)", FN(pow), D(2), D(0.5), 0x3FF6A09E667F3BCDull, 0, KEPT, 0x3FF6A09E667F3BCDull, 0, 0 },
    { "pow(10,400)", FN(pow), D(10), D(400), PINF, 2, CLEARED, PINF, 0, OE },
    { "pow(10,-400)", FN(pow), D(10), D(-400), PZERO, 2, CLEARED, PZERO, 0, UE },
    { "pow(-10,400)", FN(pow), D(-10), D(400), PINF, 2, CLEARED, PINF, 0, OE },
    { "pow(-10,401)", FN(pow), D(-10), D(401), NINF, 2, CLEARED, NINF, 0, OE },
    { "pow(-10,-401)", FN(pow), D(-10), D(-401), NZERO, 2, CLEARED, NZERO, 0, UE },
    { "pow(-10,-400)", FN(pow), D(-10), D(-400), PZERO, 2, CLEARED, PZERO, 0, UE },
    { "pow(2,inf)", FN(pow), D(2), PINF, PINF, 2, CLEARED, PINF, 0, 0 },
    { "pow(0.5,inf)", FN(pow), D(0.5), PINF, PZERO, 0, CLEARED, PZERO, 0, 0 },
    { "pow(1,inf)", FN(pow), D(1), PINF, QNAN, 1, CLEARED, 0x3FF0000000000000ull, 0, 0 },
    { "pow(-1,-inf)", FN(pow), D(-1), NINF, QNAN, 1, CLEARED, 0x3FF0000000000000ull, 0, 0 },
    { "pow(2,-inf)", FN(pow), D(2), NINF, PZERO, 0, CLEARED, PZERO, 0, 0 },
    { "pow(0.5,-inf)", FN(pow), D(0.5), NINF, PINF, 2, CLEARED, PINF, 0, 0 },
    { "pow(inf,2)", FN(pow), PINF, D(2), PINF, 2, CLEARED, PINF, 0, 0 },
    { "pow(inf,1)", FN(pow), PINF, D(1), PINF, 0, CLEARED, PINF, 0, 0 },
    { "pow(-inf,2)", FN(pow), NINF, D(2), PINF, 2, CLEARED, PINF, 0, 0 },
    { "pow(-inf,0.5)", FN(pow), NINF, D(0.5), PZERO, 1, CLEARED, PINF, 0, 0 },
    { "pow(-inf,-2)", FN(pow), NINF, D(-2), PZERO, 0, CLEARED, PZERO, 0, 0 },
    { "pow(inf,inf)", FN(pow), PINF, PINF, PINF, 2, CLEARED, PINF, 0, 0 },
    { "pow(-inf,-inf)", FN(pow), NINF, NINF, PZERO, 1, CLEARED, PZERO, 0, 0 },
    { "pow(-0.5,inf)", FN(pow), D(-0.5), PINF, PZERO, 1, CLEARED, PZERO, 0, 0 },
    { "pow(-2,-inf)", FN(pow), D(-2), NINF, PZERO, 1, CLEARED, PZERO, 0, 0 },
    { "pow(-1,inf)", FN(pow), D(-1), PINF, QNAN, 1, CLEARED, D(1), 0, 0 },
    { "pow(0,inf)", FN(pow), PZERO, PINF, PZERO, 0, KEPT, PZERO, 0, 0 },
    { "pow(0,-inf)", FN(pow), PZERO, NINF, PZERO, 1, CLEARED, PZERO, 1, 0 },
    { "pow(inf,-1)", FN(pow), PINF, D(-1), PZERO, 0, CLEARED, PZERO, 0, 0 },
    { "pow(-inf,-3)", FN(pow), NINF, D(-3), NZERO, 0, CLEARED, NZERO, 0, 0 },
    { "pow(-inf,3)", FN(pow), NINF, D(3), NINF, 2, CLEARED, NINF, 0, 0 },
    { "pow(nan,2)", FN(pow), QNAN, D(2), QNAN, 0, KEPT, QNAN, 0, 0 },
    { "pow(2,snan)", FN(pow), D(2), SNAN, 0x7FFC000000000000ull, 1, CLEARED, 0x7FFC000000000000ull, 0, IE },
    { "sin(pi)", FN(sin), D(3.141592653589793), 0, 0x3CA1A62633145C07ull, 0, KEPT, 0x3CA1A62633145C07ull, 0, 0 },
    { "sin(-0)", FN(sin), NZERO, 0, NZERO, 0, KEPT, NZERO, 0, 0 },
    { "sin(1e300)", FN(sin), D(1e300), 0, QNAN, 2, CLEARED, QNAN, 2, 0 },
    { "sin(inf)", FN(sin), PINF, 0, QNAN, 2, CLEARED, NQNAN, 0, IE },
    { "cos(1e300)", FN(cos), D(1e300), 0, QNAN, 2, CLEARED, QNAN, 2, 0 },
    { "cos(0)", FN(cos), PZERO, 0, D(1), 0, KEPT, D(1), 0, 0 },
    { "cos(pi/2)", FN(cos), D(1.5707963267948966), 0, 0x3C91A62633145C07ull, 0, KEPT, 0x3C91A62633145C07ull, 0, 0 },
    { "tan(1e300)", FN(tan), D(1e300), 0, QNAN, 2, CLEARED, QNAN, 2, 0 },
    { "tan(-inf)", FN(tan), NINF, 0, QNAN, 2, CLEARED, NQNAN, 0, IE },
    { "asin(2)", FN(asin), D(2), 0, PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "asin(1)", FN(asin), D(1), 0, 0x3FF921FB54442D18ull, 0, KEPT, 0x3FF921FB54442D18ull, 0, 0 },
    { "acos(-2)", FN(acos), D(-2), 0, PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "acos(-1)", FN(acos), D(-1), 0, 0x400921FB54442D18ull, 0, KEPT, 0x400921FB54442D18ull, 0, 0 },
    { "atan(inf)", FN(atan), PINF, 0, 0x3FF921FB54442D18ull, 0, KEPT, 0x3FF921FB54442D18ull, 0, 0 },
    { "atan2(0,0)", FN(atan2), PZERO, PZERO, PZERO, 1, CLEARED, PZERO, 1, 0 },
    { "atan2(-0,-0)", FN(atan2), NZERO, NZERO, PZERO, 1, CLEARED, PZERO, 1, 0 },
    { "atan2(+0,-1)", FN(atan2), PZERO, D(-1), 0x400921FB54442D18ull, 0, KEPT, 0x400921FB54442D18ull, 0, 0 },
    { "atan2(-1,0)", FN(atan2), D(-1), PZERO, 0xBFF921FB54442D18ull, 0, KEPT, 0xBFF921FB54442D18ull, 0, 0 },
    { "atan2(1e-300,1e300)", FN(atan2), D(1e-300), D(1e300), PZERO, 1, CLEARED, PZERO, 0, UE },
    { "sinh(1000)", FN(sinh), D(1000), 0, PINF, 2, CLEARED, PINF, 0, OE },
    { "sinh(-1000)", FN(sinh), D(-1000), 0, NINF, 2, CLEARED, NINF, 0, OE },
    { "sinh(-1e5)", FN(sinh), D(-1e5), 0, NINF, 2, CLEARED, NINF, 0, ZE|UE },
    { "sinh(-1e-310)", FN(sinh), D(-1e-310), 0, NZERO, 2, CLEARED, 0x800012688B70E62Bull, 0, 0 },
    { "sinh(0)", FN(sinh), PZERO, 0, PZERO, 0, KEPT, PZERO, 0, 0 },
    { "sinh(inf)", FN(sinh), PINF, 0, PINF, 2, CLEARED, PINF, 0, 0 },
    { "sinh(-inf)", FN(sinh), NINF, 0, NINF, 2, CLEARED, NINF, 0, 0 },
    { "cosh(1000)", FN(cosh), D(1000), 0, PINF, 2, CLEARED, PINF, 0, OE },
    { "cosh(-1e5)", FN(cosh), D(-1e5), 0, PINF, 2, CLEARED, PINF, 0, ZE|UE },
    { "cosh(0)", FN(cosh), PZERO, 0, D(1), 0, KEPT, D(1), 0, 0 },
    { "cosh(-inf)", FN(cosh), NINF, 0, PINF, 2, CLEARED, PINF, 0, 0 },
    { "tanh(25)", FN(tanh), D(25), 0, D(1), 0, KEPT, D(1), 0, 0 },
    { "tanh(-25)", FN(tanh), D(-25), 0, D(-1), 0, KEPT, D(-1), 0, 0 },
    { "tanh(-inf)", FN(tanh), NINF, 0, D(-1), 0, KEPT, D(-1), 0, 0 },
    { "tanh(nan)", FN(tanh), QNAN, 0, QNAN, 0, KEPT, QNAN, 0, 0 },
    { "ldexp(1,2000)", FN(ldexp), D(1), (u64)(unsigned)2000, PINF, 2, CLEARED, PINF, 0, OE },
    { "ldexp(-1,2000)", FN(ldexp), D(-1), (u64)(unsigned)2000, NINF, 2, CLEARED, NINF, 0, OE },
    { "ldexp(1,100000)", FN(ldexp), D(1), (u64)(unsigned)100000, PINF, 2, CLEARED, PINF, 0, OE },
    { "ldexp(-1,-2000)", FN(ldexp), D(-1), (u64)(unsigned)-2000, PZERO, 2, CLEARED, NZERO, 0, UE },
    { "ldexp(3,4)", FN(ldexp), D(3), (u64)(unsigned)4, D(48), 0, KEPT, D(48), 0, 0 },
    { "ldexp(inf,1)", FN(ldexp), PINF, (u64)(unsigned)1, PINF, 0, KEPT, PINF, 0, 0 },
    { "ceil(-0.5)", FN(ceil), D(-0.5), 0, NZERO, 0, KEPT, NZERO, 0, 0 },
    { "ceil(2.1)", FN(ceil), D(2.1), 0, D(3), 0, KEPT, D(3), 0, 0 },
    { "ceil(-inf)", FN(ceil), NINF, 0, NINF, 0, KEPT, NINF, 0, 0 },
    { "floor(-0.5)", FN(floor), D(-0.5), 0, D(-1), 0, KEPT, D(-1), 0, 0 },
    { "floor(2.5)", FN(floor), D(2.5), 0, D(2), 0, KEPT, D(2), 0, 0 },
    { "floor(snan)", FN(floor), SNAN, 0, 0x7FFC000000000000ull, 1, CLEARED, 0x7FFC000000000000ull, 0, IE },
    { "fmod(-7,3)", FN(fmod), D(-7), D(3), D(-1), 0, KEPT, D(-1), 0, 0 },
    { "fmod(7,-3)", FN(fmod), D(7), D(-3), D(1), 0, KEPT, D(1), 0, 0 },
    { "fmod(1e300,3)", FN(fmod), D(1e300), D(3), PZERO, 0, KEPT, PZERO, 0, 0 },
    { "fmod(1,0)", FN(fmod), D(1), PZERO, PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "fmod(inf,1)", FN(fmod), PINF, D(1), PZERO, 1, CLEARED, NQNAN, 0, IE },
    { "fmod(5,inf)", FN(fmod), D(5), PINF, D(5), 0, KEPT, D(5), 0, 0 },
    { "hypot(3,4)", FN(_hypot), D(3), D(4), D(5), 0, KEPT, D(5), 0, 0 },
    { "hypot(1.5e308,1.5e308)", FN(_hypot), D(1.5e308), D(1.5e308), PINF, 2, CLEARED, PINF, 0, OE },
    { "hypot(1e-310,0)", FN(_hypot), D(1e-310), PZERO, PZERO, 2, CLEARED, 0x000012688B70E62Bull, 0, 0 },
    { "hypot(-inf,1)", FN(_hypot), NINF, D(1), PINF, 0, KEPT, PINF, 0, 0 },
    { "erf(7)", FN(_erf), D(7), 0, D(1), 0, KEPT, D(1), 0, 0 },
    { "erf(-inf)", FN(_erf), NINF, 0, D(-1), 0, KEPT, D(-1), 0, 0 },
    { "erf(0)", FN(_erf), PZERO, 0, PZERO, 0, KEPT, PZERO, 0, 0 },
    { "erfc(30)", FN(_erfc), D(30), 0, PZERO, 2, CLEARED, PZERO, 0, UE },
    { "erfc(200)", FN(_erfc), D(200), 0, PZERO, 2, CLEARED, PZERO, 0, UE },
    { "erfc(-30)", FN(_erfc), D(-30), 0, D(2), 0, KEPT, D(2), 0, 0 },
    { "erfc(-200)", FN(_erfc), D(-200), 0, D(2), 0, CLEARED, D(2), 0, UE },
    { "erfc(inf)", FN(_erfc), PINF, 0, PZERO, 0, CLEARED, PZERO, 0, 0 },
    { "erfc(-inf)", FN(_erfc), NINF, 0, D(2), 0, CLEARED, D(2), 0, 0 },
    { "erfc(0)", FN(_erfc), PZERO, 0, D(1), 0, KEPT, D(1), 0, 0 },
    { "gamma(0)", FN(_gamma), PZERO, 0, PINF, 2, CLEARED, PINF, 2, 0 },
    { "gamma(-1)", FN(_gamma), D(-1), 0, NQNAN, 1, CLEARED, NQNAN, 1, 0 },
    { "gamma(-2.5)", FN(_gamma), D(-2.5), 0, NQNAN, 1, CLEARED, NQNAN, 1, 0 },
    { "gamma(1e306)", FN(_gamma), D(1e306), 0, PINF, 2, CLEARED, PINF, 0, OE },
    { "gamma(inf)", FN(_gamma), PINF, 0, PINF, 2, CLEARED, PINF, 0, 0 },
    { "gamma(-inf)", FN(_gamma), NINF, 0, NQNAN, 1, CLEARED, NQNAN, 1, 0 },
    { "gamma(nan)", FN(_gamma), QNAN, 0, QNAN, 1, CLEARED, QNAN, 1, 0 },
    { "gamma(2)", FN(_gamma), D(2), 0, PZERO, 0, KEPT, PZERO, 0, 0 },
    { "j0(0)", FN(_j0), PZERO, 0, D(1), 0, KEPT, D(1), 0, 0 },
    { "j0(1e17)", FN(_j0), D(1e17), 0, PZERO, 2, KEPT, PZERO, 2, 0 },
    { "j1(0)", FN(_j1), PZERO, 0, PZERO, 0, KEPT, PZERO, 0, 0 },
    { "j1(-inf)", FN(_j1), NINF, 0, PZERO, 2, KEPT, PZERO, 2, 0 },
    { "y0(0)", FN(_y0), PZERO, 0, NINF, 1, KEPT, NINF, 1, 0 },
    { "y0(-1)", FN(_y0), D(-1), 0, NINF, 1, KEPT, NINF, 1, 0 },
    { "y1(0)", FN(_y1), PZERO, 0, NINF, 0, KEPT, NINF, 0, 0 },
    { "y1(-1)", FN(_y1), D(-1), 0, NINF, 1, KEPT, NINF, 1, 0 },
    { "y1(1e-309)", FN(_y1), D(1e-309), 0, NINF, 2, KEPT, NINF, 2, 0 },
    { "jn(5,0)", FN(Jn), PZERO, D(5), PZERO, 0, KEPT, PZERO, 0, 0 },
    { "jn(2,1e-40)", FN(Jn), D(1e-40), D(2), PZERO, 2, KEPT, PZERO, 2, 0 },
    { "jn(3,1e17)", FN(Jn), D(1e17), D(3), PZERO, 2, KEPT, PZERO, 2, 0 },
    { "yn(2,0)", FN(Yn), PZERO, D(2), NINF, 1, KEPT, NINF, 1, 0 },
    { "yn(3,1e17)", FN(Yn), D(1e17), D(3), PZERO, 2, KEPT, PZERO, 2, 0 },
    { "yn(5,1e-300)", FN(Yn), D(1e-300), D(5), NINF, 2, KEPT, NINF, 2, 0 },
    { "yn(2,1e-160)", FN(Yn), D(1e-160), D(2), NINF, 2, KEPT, NINF, 2, 0 },    // overflows in double
    { "yn(2,1e-206)", FN(Yn), D(1e-206), D(2), NINF, 2, KEPT, NINF, 2, 0 },
    { "yn(-3,1e-110)", FN(Yn), D(1e-110), D(-3), PINF, 2, KEPT, PINF, 2, 0 },
    { "yn(-3,1e-300)", FN(Yn), D(1e-300), D(-3), PINF, 2, KEPT, PINF, 2, 0 },
};

// Reads the status word straight from the unit, independently of the library's _status87. The
// no-wait form does not check for pending exceptions first, and reading leaves the flags as they
// are.
unsigned short UnitSW() {
    unsigned short sw;
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    return sw;
}

// Leaves the precision flag raised (precision is masked by default).
void RaisePrecisionFlag() {
    // volatile forces the division to happen at run time; folded by the compiler, it would never
    // touch the unit's flags.
    volatile double one = 1, three = 3;
    // A third has no finite binary expansion, so the quotient must be rounded, and that raises the
    // precision flag.
    volatile double r = one / three;
    (void)r;
}

// Runs with invalid, zero-divide, overflow and underflow unmasked, so an exception that a function
// fails to contain would trap instead of just giving a wrong value. It relies on the default
// control word being in force on entry, which is why tests that change it end with _fpreset.
TEST(edge_cases_give_their_result_errno_and_flags) {
    // The arguments are passed by their bits: a signalling NaN loaded by
    // the test itself would trap here.
    typedef double (*ByBits)(u64, u64);
    // The same typedef restores a callable type for every row; the row's own function decides how
    // many of the pushed bytes it reads.
    for (unsigned i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        const Case &c = kCases[i];
        vxh::SetCase(c.what);
        // The order matters: clearing after RaisePrecisionFlag would wipe the very flag that the
        // KEPT rows look for.
        _clear87();
        RaisePrecisionFlag();
        // 77 appears nowhere in the err or merr columns, so finding it afterwards proves that the
        // call did not write errno.
        errno = 77;
        double r = ((ByBits)c.fn)(c.x, c.y);
        // Taken right after the call, before the checks below can do floating-point work of their
        // own and disturb the flags.
        unsigned short sw = UnitSW();
        EXPECT_EQ(Bits(r), c.want);
        // A 0 in the row is translated to the marker: "sqrt(4)" expects 77 and "sqrt(-1)" expects
        // 1.
        EXPECT_EQ(errno, c.err ? c.err : 77);
        // Checked on every row because functions may change rounding, precision or masks while
        // they work, and the caller's word has to come back on the normal and the error path
        // alike.
        EXPECT_EQ(_control87(0, 0), 0x0322u);
        // KEPT asks only that the precision flag raised before the call survives; other flags may
        // have been added. CLEARED asks for all six exception flags, the low bits 0x3F, to be
        // down, including that one.
        if (c.flags == KEPT) EXPECT_TRUE(sw & SW_INEXACT);
        else EXPECT_EQ(sw & 0x3F, 0);
    }
    vxh::SetCase(nullptr);
}

// The normal mode of ported programs: what the unit detects passes through
// unreported, as its masked result or the function's limit (exp(inf) is inf,
// not the NaN of inf - inf); what the functions detect themselves is still
// reported.
TEST(edge_cases_with_every_exception_masked) {
    // Passing by bits matters here too: with invalid masked, loading the signalling NaN in the
    // test would quietly turn it into a quiet one, and the function would never see the original.
    typedef double (*ByBits)(u64, u64);
    for (unsigned i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        const Case &c = kCases[i];
        vxh::SetCase(c.what);
        // Repeated for each row because _fpreset at the end of the loop body brings the unmasked
        // default back.
        _control87(MCW_EM, MCW_EM);
        // Flags are sticky and mflags is matched exactly, so anything left from earlier work would
        // fail the row. No precision flag is planted this time, as this test looks at what the
        // call itself raises.
        _clear87();
        errno = 77;
        double r = ((ByBits)c.fn)(c.x, c.y);
        unsigned short sw = UnitSW();
        EXPECT_EQ(Bits(r), c.mwant);
        // Most rows that set errno by default have merr 0: exp(1000) gives 2 there but must leave
        // 77 here, with only the overflow flag to show for it.
        EXPECT_EQ(errno, c.merr ? c.merr : 77);
        // 0x0322 with the six mask bits 0x3F set. A function that restored the library default
        // instead of the caller's word would fail here.
        EXPECT_EQ(_control87(0, 0), 0x033Fu);
        // Precision and denormal are left out of the comparison, since ordinary rounding or a tiny
        // operand raises them. The rest must match exactly: sinh(-1e5) leaves both ZE and UE,
        // exp(inf) neither.
        EXPECT_EQ(sw & (IE | ZE | OE | UE), c.mflags);
        // Unmasks the exceptions again and empties the status word, so neither the next row nor a
        // later test inherits this state.
        _fpreset();
    }
    vxh::SetCase(nullptr);
}

// frexp must give x = frac * 2^e with |frac| in [0.5, 1), so 8 is 0.5 * 2^4 and -3 is -0.75 * 2^2;
// zero gives 0 and 0. modf is checked for both parts, bit by bit, in all four rounding modes.
TEST(frexp_and_modf_store_their_second_result) {
    // x holds bits, so the plain 1 in a row is 2^-1074 and not 1.0, which is written D(1). That
    // value is 0.5 * 2^-1073: denormals have to be normalised before the exponent is taken, and
    // the result goes below the usual exponent range.
    struct { u64 x; double frac; int e; } fr[] = {
        { D(8), 0.5, 4 }, { PZERO, 0, 0 }, { D(-3), -0.75, 2 }, { D(1), 0.5, 1 },
        { 1, 0.5, -1073 },                          // the smallest denormal, by its bits
        { 0x800FFFFFFFFFFFFFull, -0.99999999999999978, -1022 },
        { D(1e308), 0.5562684646268004, 1024 },
    };
    // The int pointer follows the 8-byte argument, just as it does after a real double, so only
    // the first parameter's type changes.
    typedef double (*FrexpBits)(u64, int *);
    for (auto &t : fr) {
        // 99 is not an expected exponent in any row, so the zero row cannot pass on a value left
        // over from before.
        g_exp = 99;
        EXPECT_EQ(((FrexpBits)FN(frexp))(t.x, &g_exp), t.frac);
        EXPECT_EQ(g_exp, t.e);
    }
    // the error path stores exponent 0
    volatile double inf = FromBits(PINF), nan = FromBits(QNAN);
    // An infinity has no fraction and exponent to split into, so the call must return a NaN, store
    // 0 and set errno to 1.
    g_exp = 99;
    errno = 0;
    EXPECT_EQ(Bits(frexp(inf, &g_exp)), QNAN);
    EXPECT_EQ(g_exp, 0);
    EXPECT_EQ(errno, 1);
    // Set again because the previous call has just stored 0, the same value this one is expected
    // to store.
    g_exp = 99;
    EXPECT_EQ(Bits(frexp(nan, &g_exp)), QNAN);
    EXPECT_EQ(g_exp, 0);

    // Both parts have the sign of x, a zero part too, in every rounding mode
    // (x - n is -0 when rounding down).
    struct { double x, frac, ip; } mf[] = {
        { -3.5, -0.5, -3 }, { 2.5, 0.5, 2 }, { 3.75, 0.75, 3 }, { -2.25, -0.25, -2 },
        { 1e300, 0, 1e300 }, { 0.5, 0.5, 0 }, { -0.75, -0.75, -0.0 }, { -1.0, -0.0, -1 },
        { 1.0, 0, 1 }, { -0.0, -0.0, -0.0 }, { 0.0, 0, 0 }, { -1e300, -0.0, -1e300 },
        { -4503599627370495.5, -0.5, -4503599627370495.0 },
    };
    // Rounding down is the hard mode for a zero fraction: x - n then gives -0 for x = 1.0, where
    // +0 is expected. The other modes give +0 for x = -1.0, where -0 is expected.
    static const unsigned kModes[] = { RC_NEAR, RC_DOWN, RC_UP, RC_CHOP };
    for (unsigned mode : kModes) {
        for (auto &t : mf) {
            vxh::SetCase("modf", (long)(&t - mf));
            // Only the rounding bits change; the exception masks stay at their defaults, so modf
            // must not raise an unmasked exception either.
            _control87(mode, MCW_RC);
            // volatile keeps the compiler from working out modf in advance, which would ignore the
            // rounding mode just set.
            volatile double x = t.x;
            double frac = modf(x, &g_ip);
            // Back to the default before the checks, so that the chosen mode covers the call and
            // not the harness.
            _fpreset();
            // Compared as bits because == would accept +0 for the -0 expected from -1.0.
            EXPECT_EQ(Bits(frac), Bits(t.frac));
            EXPECT_EQ(Bits(g_ip), Bits(t.ip));
        }
    }
    vxh::SetCase(nullptr);
    // the error path gives the argument as the integer part
    errno = 0;
    // The integer part keeps the sign of the infinity, while the fraction is a NaN and errno
    // becomes 1.
    volatile double ninf = FromBits(NINF);
    EXPECT_EQ(Bits(modf(ninf, &g_ip)), QNAN);
    EXPECT_EQ(Bits(g_ip), NINF);
    EXPECT_EQ(errno, 1);
}

// Distance in representable doubles: neighbours of the same sign have consecutive bit patterns, so
// 1.0 and 0x3FF0000000000001 are 1 apart. It is meaningful only for two numbers of the same sign,
// not for NaNs. Results in extended precision are rounded to double on the way in.
double Ulps(double a, double b) {
    long long ia = (long long)Bits(a), ib = (long long)Bits(b);
    long long d = ia - ib;
    return d < 0 ? (double)-d : (double)d;
}

// Ordinary values, checked against known constants where there is one and otherwise against
// identities between the functions. Bounds of 1 or 2 places leave room for rounding; == and a
// bound of 0 mark relations that must hold exactly.
TEST(values_of_the_defined_cases) {
    volatile double half = 0.5, one = 1, two = 2;
    // _gamma is the logarithm of the gamma function, so 1 gives ln 1 = 0 and 200 gives ln(199!),
    // about 857.93.
    EXPECT_TRUE(_gamma(one) == 0);
    EXPECT_TRUE(Ulps(_gamma(half), 0.5723649429247001) <= 1);    // ln √π
    EXPECT_TRUE(Ulps(_gamma(200.0), 857.9336698258575) <= 2);
    // Uses erfc(-x) = 2 - erfc(x). The right side is itself computed from a rounded value, hence
    // the allowance of one place.
    EXPECT_TRUE(Ulps(_erfc(-one), 2 - _erfc(one)) <= 1);
    EXPECT_TRUE(Ulps(_erf(-half), -_erf(half)) == 0);
    // The arguments lie on both sides of the orders 3 and 4, so orders above and below x are both
    // exercised.
    static const double kArgs[] = { 0.3, 2.0, 7.5, 30.0 };
    for (double x : kArgs) {
        volatile double v = x;
        // Changing the sign of the order multiplies the function by (-1)^n: odd orders change
        // sign, and even ones, such as 4 below, do not.
        EXPECT_EQ(_jn(-3, v), -_jn(3, v));
        EXPECT_EQ(_yn(-3, v), -_yn(3, v));
        EXPECT_EQ(_jn(-4, v), _jn(4, v));
        EXPECT_EQ(_jn(1, v), _j1(v));
        // J1 is an odd function, so negating the order and negating the argument must give the
        // same value.
        EXPECT_EQ(_jn(-1, v), _j1(-v));
        EXPECT_EQ(_yn(1, v), _y1(v));
    }
    // sin of π reduced, not the unit's direct value
    EXPECT_EQ(sin(3.141592653589793), 1.2246467991473532e-16);
    EXPECT_TRUE(Ulps(cos(two), -0.4161468365471424) <= 1);
    // 1e10 here and 1e9 below lie on either side of 2^31 = 2147483648, so both ways of reducing
    // the argument are covered.
    EXPECT_TRUE(Ulps(tan(1e10), -0.5583496378112418) <= 1);    // |x| >= 2^31: IEEE remainder
    EXPECT_TRUE(Ulps(sin(1e18), -0.9929693207404051) <= 1);
    EXPECT_TRUE(Ulps(sin(1e9), 0.5458434494486996) <= 1);      // |x| < 2^31: split pi/2
    EXPECT_TRUE(Ulps(cos(1e15), -0.5131937377869703) <= 1);
    // The squares, up to 1.6e601, are far beyond the largest double, about 1.8e308, but well
    // within extended range.
    EXPECT_TRUE(Ulps(_hypot(3e300, 4e300), 5e300) == 0);        // no scaling needed in extended
    struct complex z = { 3, 4 };
    EXPECT_EQ(_cabs(z), 5.0);
}

// Unlike the table test, this makes several calls under a single masking, so it also shows that
// masks and flags last from one call to the next.
TEST(masked_exceptions_pass_the_units_results) {
    _control87(MCW_EM, MCW_EM);
    volatile double zero = 0, m1 = -1, big = 1e300;
    errno = 0;
    EXPECT_EQ(Bits(log(zero)), NINF);
    double r = sqrt(m1);
    // Only a NaN differs from itself; the sign of the NaN is left to the table's sqrt(-1) row.
    EXPECT_TRUE(r != r);
    EXPECT_EQ(Bits(exp(1000.0)), PINF);
    // None of the three calls above may have written errno, although each of them would under the
    // default control word.
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | MCW_EM));
    // The calls each raise a different flag, and the test passes if at least one of them is still
    // up.
    EXPECT_TRUE(_status87() & (SW_ZERODIVIDE | SW_INVALID | SW_OVERFLOW));
    // what the functions detect themselves is still reported
    EXPECT_EQ(Bits(atan2(zero, zero)), PZERO);
    EXPECT_EQ(errno, 1);
    // Reset between calls so that each check sees the code written by its own function and not the
    // one before.
    errno = 0;
    EXPECT_EQ(Bits(sin(big)), QNAN);
    EXPECT_EQ(errno, 2);
    errno = 0;
    EXPECT_EQ(Bits(_gamma(m1)), NQNAN);
    EXPECT_EQ(errno, 1);
    // Repeated after the three reported errors, because the error path resets the unit and has to
    // put the caller's masks back.
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | MCW_EM));
    _fpreset();
}

// floor and ceil need a rounding direction of their own whatever the caller has set, and must hand
// the caller's setting back.
TEST(a_callers_rounding_mode_is_used_and_kept) {
    _control87(RC_UP, MCW_RC);
    volatile double x = -2.5, m1 = -1;
    // Rounding -2.5 up or towards zero gives -2, so -3 shows that floor did not simply use the
    // caller's mode.
    EXPECT_EQ(floor(x), -3.0);
    EXPECT_EQ(ceil(x), -2.0);
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | RC_UP));
    errno = 0;
    EXPECT_EQ(Bits(log(m1)), NQNAN);
    // log(-1) takes the error path, so this checks that the rounding bits survive the unit being
    // reset, not just a normal return.
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | RC_UP));
    _fpreset();
}

} // namespace
// Declared at global scope, outside the unnamed namespace, to name the library's own function. C
// linkage puts no parameter types in the symbol, so the linker would not notice if this line and
// the definition disagreed.
extern "C" long double _ChebyshevSum(const double *table, int n, long double t);
namespace {

TEST(chebyshev_sum_halves_the_first_coefficient) {
    // c(1)/2 + c(2)T1(t) + c(3)T2(t) + c(4)T3(t), T2 = 2t²-1, T3 = 4t³-3t
    static const double c[] = { 3, -2, 0.5, 0.25 };
    // Covers both ends and the middle of [-1, 1], the interval Chebyshev series are used on.
    static const double ts[] = { -1, -0.5, 0, 0.3, 1 };
    for (double t : ts) {
        // Products such as 2 * t * t have type double, so the reference is good enough for the
        // bound below only because the unit evaluates them in extended precision.
        long double want = 1.5L - 2 * t + 0.5L * (2 * t * t - 1) + 0.25L * (4 * t * t * t - 3 * t);
        long double got = _ChebyshevSum(c, 4, t);
        long double d = got - want;
        // 1e-18 is far finer than a double can resolve near 1, about 2.2e-16, so a sum that
        // dropped to double along the way would be likely to fail at t = 0.3.
        EXPECT_TRUE(d < 1e-18L && d > -1e-18L);
    }
    // With a single coefficient only the halved constant is left, 3 / 2 = 1.5 whatever t is. It is
    // exact in binary, so == is fair.
    EXPECT_TRUE(_ChebyshevSum(c, 1, 0.7L) == 1.5L);
}

// Checks the constant by its bits, so a merely very large finite value would not pass, and also
// calls hypot by the name without the underscore.
TEST(huge_val_is_infinity) {
    EXPECT_EQ(Bits(HUGE_VAL), PINF);
    EXPECT_EQ(hypot(6.0, 8.0), 10.0);
}

} // namespace
