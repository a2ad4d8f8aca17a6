// The math-error machinery: the function table, _MathError with its default
// results and errno values, the floating-point exception route of the math
// functions, and _BesselError.
#include <float.h>
#include <math.h>
#include "math/mathint.h"
#include "startup/errors.h"
#include "startup/except.h"

namespace {

// Argument kinds: 0 one double; 1 two doubles; 2 second a pointer to a
// double; 3 second an int; 4 second a pointer to an int.
struct FnInfo { const char *name; int kind; };
const FnInfo kFunctions[] = {
    { "log", 0 },   { "log10", 0 }, { "", 0 },      { "exp", 0 },   { "", 1 },
    { "pow", 1 },   { "asin", 0 },  { "acos", 0 },  { "atan", 0 },  { "atan2", 1 },
    { "sin", 0 },   { "cos", 0 },   { "tan", 0 },   { "", 0 },      { "sinh", 0 },
    { "cosh", 0 },  { "tanh", 0 },  { "", 0 },      { "sqrt", 0 },  { "erf", 0 },
    { "erfc", 0 },  { "", 0 },      { "gamma", 0 }, { "fabs", 0 },  { "fmod", 1 },
    { "ceil", 0 },  { "floor", 0 }, { "frexp", 4 }, { "ldexp", 3 }, { "modf", 2 },
    { "hypot", 1 },
};
const int kFunctionCount = (int)(sizeof kFunctions / sizeof kFunctions[0]);

enum { F_LOG = 0, F_LOG10 = 1, F_EXP = 3, F_POW = 5, F_ASIN = 6, F_ACOS = 7, F_ATAN2 = 9,
       F_SIN = 10, F_COS = 11, F_TAN = 12, F_SINH = 14, F_COSH = 15, F_SQRT = 18,
       F_ERFC = 20, F_GAMMA = 22, F_FMOD = 24, F_CEIL = 25, F_FLOOR = 26, F_FREXP = 27,
       F_LDEXP = 28, F_MODF = 29, F_HYPOT = 30 };

typedef unsigned long long u64;

// Doubles are moved by their bits: a load through the unit would quieten a
// signalling NaN.
u64 Bits(const void *p) {
    const unsigned *w = (const unsigned *)p;
    return (u64)w[0] | ((u64)w[1] << 32);
}
void SetBits(void *p, u64 b) {
    unsigned *w = (unsigned *)p;
    w[0] = (unsigned)b;
    w[1] = (unsigned)(b >> 32);
}
double FromBits(u64 b) {
    double d;
    SetBits(&d, b);
    return d;
}

const u64 kPosInf = 0x7FF0000000000000ull, kNegInf = 0xFFF0000000000000ull;
const u64 kQNaN = 0x7FF8000000000000ull, kNegQNaN = 0xFFF8000000000000ull;
const u64 kPosZero = 0, kNegZero = 0x8000000000000000ull, kOne = 0x3FF0000000000000ull,
          kTwo = 0x4000000000000000ull;

// 1 finite, 2 infinite, 3 signalling NaN, 4 quiet NaN.
int Classify(u64 b) {
    if (((b >> 52) & 0x7FF) != 0x7FF) return 1;
    if (!(b & 0x000FFFFFFFFFFFFFull)) return 2;
    return (b & 0x0008000000000000ull) ? 4 : 3;
}

inline void LoadCW(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }
inline unsigned short StoreCW() { unsigned short cw; __asm__ volatile("fnstcw %0" : "=m"(cw)); return cw; }
// Re-initialised unit with every exception masked.
inline void ResetMasked() { __asm__ volatile("fninit"); LoadCW(CW_DEFAULT | MCW_EM); }

bool IsInteger(double y) {
    double r;
    __asm__("frndint" : "=t"(r) : "0"(y));
    return r == y;
}
bool IsOddInteger(double y) {
    return IsInteger(y) && !IsInteger(y * 0.5);
}

struct Choice { u64 result; int err; };   // err 0: errno unchanged

Choice PowDefault(int code, double x, double y) {
    bool odd = IsOddInteger(y);
    bool xinf = Classify(Bits(&x)) == 2, yinf = Classify(Bits(&y)) == 2;
    // x^0 is 1 for every x but 0 (pow itself returns it without an error).
    if (y == 0) return x == 0 ? Choice{ kPosZero, 1 } : Choice{ kOne, 0 };
    if (y == 1) return Choice{ Bits(&x), 0 };
    if (x == 0) return Choice{ kPosZero, y < 0 ? 1 : 0 };
    if (yinf && y > 0) {
        if (x > 1) return Choice{ kPosInf, 2 };
        if (x == 1 || x == -1) return Choice{ kQNaN, 1 };
        if (x > 0) return Choice{ kPosZero, 0 };
        return Choice{ kPosZero, 1 };
    }
    if (yinf) {
        if (x > 1) return Choice{ kPosZero, 0 };
        if (x == 1 || x == -1) return Choice{ kQNaN, 1 };
        if (x > 0) return Choice{ kPosInf, 2 };
        return Choice{ kPosZero, 1 };
    }
    // A negative base to an odd integer power keeps its sign in an
    // overflowed or underflowed result.
    bool negative = x < 0 && odd;
    // An infinite base to a negative power is a zero, not an infinity.
    if (xinf && y < 0 && (x > 0 || IsInteger(y))) return Choice{ negative ? kNegZero : kPosZero, 0 };
    if (x > 0 || y > 0) {
        if (code == 3001) return Choice{ negative ? kNegZero : kPosZero, 2 };
        if (code == 3002) return Choice{ negative ? kNegInf : kPosInf, 2 };
        if (xinf && (x > 0 || IsInteger(y))) return Choice{ negative ? kNegInf : kPosInf, 2 };
        return Choice{ kPosZero, 1 };
    }
    // x < 0 and y < 0: an integer y of any size (every one from 2^53 on is
    // even) is a range error, any other a domain error
    if (!IsInteger(y)) return Choice{ kPosZero, 1 };
    if (code == 3002) return Choice{ negative ? kNegInf : kPosInf, 2 };
    return Choice{ negative ? kNegZero : kPosZero, 2 };
}

Choice DefaultResult(int fn, int code, double a1, double a2) {
    switch (fn) {
    case F_LOG:
    case F_LOG10:
        return a1 == 0 ? Choice{ kNegInf, 2 } : Choice{ kNegQNaN, 1 };
    case F_EXP:
        return Choice{ a1 < 0 ? kPosZero : kPosInf, 2 };
    case F_POW:
        return PowDefault(code, a1, a2);
    case F_ASIN: case F_ACOS: case F_ATAN2: case F_SQRT: case F_FMOD:
        return Choice{ kPosZero, 1 };
    case F_SIN: case F_COS: case F_TAN:
        return Choice{ kQNaN, 2 };
    case F_SINH:
        // The result of a tiny x underflows: a zero of x's sign, not an
        // infinity (a huge x underflows only its e^-|x|).
        if (code == 3001 && a1 > -1 && a1 < 1) return Choice{ a1 < 0 ? kNegZero : kPosZero, 2 };
        return Choice{ a1 < 0 ? kNegInf : kPosInf, 2 };
    case F_COSH:
        return Choice{ kPosInf, 2 };
    case F_GAMMA:
        return a1 < 0 ? Choice{ kNegQNaN, 1 } : Choice{ kPosInf, 2 };
    case F_LDEXP:
        if (code == 3002) return Choice{ a1 < 0 ? kNegInf : kPosInf, 2 };
        if (code == 3001) return Choice{ kPosZero, 2 };
        return Choice{ kQNaN, 1 };
    case F_CEIL: case F_FLOOR: case F_FREXP: case F_MODF:
        return Choice{ kQNaN, 1 };
    case F_HYPOT:
        return Choice{ code == 3002 ? kPosInf : kPosZero, 2 };
    case F_ERFC:
        if (a1 < 0) return Choice{ kTwo, 0 };
        return Choice{ kPosZero, code == 3001 ? 2 : 0 };
    default:
        return Choice{ kQNaN, 46 };
    }
}

typedef int (*Hook)(struct exception *, int, int);

Hook CurrentHook() {
    int (*r)(void *) = _MathErrorRoutine();
    // A hook declared with the record alone ignores the code and number.
    return r ? (Hook)(void (*)(void))r : (Hook)(void (*)(void))_matherr;
}

extern "C" void _VxMathReturn(void);

} // namespace

extern "C" void _MathError(int fn, int code, unsigned char *area, _FpSave *state) {
    ResetMasked();
    if (fn < 0 || fn >= kFunctionCount) fn = 2;   // an unnamed entry: "any other"
    const FnInfo &f = kFunctions[fn];

    int type;
    if (code == 2005 || code == 2006 || code == 2014) type = 1;
    else if (code == 2017) type = 5;
    else if (code == 3001) type = 4;
    else if (code == 3002) type = 3;
    else if (fn == F_LOG || fn == F_LOG10) type = FromBits(Bits(area)) == 0 ? 2 : 1;
    else type = 7;

    struct exception rec;
    rec.type = type;
    rec.name = (char *)f.name;
    SetBits(&rec.arg1, Bits(area));
    if (f.kind == 1) SetBits(&rec.arg2, Bits(area + 8));
    else if (f.kind == 3) rec.arg2 = *(int *)(area + 8);
    else rec.arg2 = 0.0;
    rec.retval = 0.0;

    // The hook runs under the interrupted code's control word; what it leaves
    // there is the caller's from now on.
    unsigned short cw = (unsigned short)state->env[0];
    LoadCW(cw);
    int accepted = CurrentHook()(&rec, code, fn);
    cw = StoreCW();
    ResetMasked();

    u64 result;
    int err = 0;
    if (accepted) {
        result = Bits(&rec.retval);
    } else {
        u64 b1 = Bits(area), b2 = f.kind == 1 ? Bits(area + 8) : 0;
        int c1 = Classify(b1), c2 = f.kind == 1 ? Classify(b2) : 1;
        if (c1 == 3) result = b1, err = 1;
        else if (c2 == 3) result = b2, err = 1;
        else if (c1 == 4) result = b1, err = 1;
        else if (c2 == 4) result = b2, err = 1;
        else {
            Choice ch = DefaultResult(fn, code, FromBits(b1), f.kind == 1 ? FromBits(b2) : 0.0);
            result = ch.result;
            err = ch.err;
        }
    }
    if (fn == F_FREXP) **(int **)(area + 8) = 0;
    if (fn == F_MODF) SetBits(*(double **)(area + 8), Bits(area));

    // The interrupted code's unit: the result alone on the register stack,
    // no flags raised, its control word.
    double r = FromBits(result);
    _FpSave fresh;
    __asm__ volatile("fninit\n\tfldl %1\n\tfnclex\n\tfnsave %0" : "=m"(fresh) : "m"(r) : "memory");
    fresh.env[0] = (fresh.env[0] & 0xFFFF0000u) | cw;
    *state = fresh;
    if (err) errno = err;
}

// A floating-point exception raised inside numbered math function fn: the
// error becomes the function's result and the caller resumes as if the
// function had returned.  The function's frame is the one the math
// functions share (math/mathfn.S): arguments from 8(%ebp); _VxMathReturn
// unlinks the guard and returns through that frame.
extern "C" int _MathExceptionResume(int fn, HostExceptionReport *r, HostContext *c) {
    int code;
    switch (r->code) {
    case HOST_XCPT_FLOAT_DIVIDE_BY_ZERO: code = 3004; break;
    case HOST_XCPT_FLOAT_OVERFLOW:       code = 3002; break;
    case HOST_XCPT_FLOAT_UNDERFLOW:      code = 3001; break;
    default:                             code = 3006; break;
    }
    _FpSave s;
    for (int i = 0; i < 7; ++i) s.env[i] = c->fp_env[i];
    const unsigned char *from = (const unsigned char *)c->fp_regs;
    for (int i = 0; i < 80; ++i) s.regs[i] = from[i];
    unsigned long *frame = (unsigned long *)c->ebp;
    _MathError(fn, code, (unsigned char *)(frame + 2), &s);
    for (int i = 0; i < 7; ++i) c->fp_env[i] = s.env[i];
    unsigned char *to = (unsigned char *)c->fp_regs;
    for (int i = 0; i < 80; ++i) to[i] = s.regs[i];

    c->eip = (unsigned long)_VxMathReturn;
    return 1;
}

extern "C" double _BesselError(int type, const char *name, int err, double a1, double a2, double def) {
    struct exception rec;
    rec.type = type;
    rec.name = (char *)name;
    rec.arg1 = a1;
    rec.arg2 = a2;
    rec.retval = def;
    if (CurrentHook()(&rec, 0, 0)) return rec.retval;
    errno = err;
    return def;
}
