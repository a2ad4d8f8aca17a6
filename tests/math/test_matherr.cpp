// A program that defines its own _matherr: it is the hook the math
// functions call, with the exception record, the error code and the
// function number; an accepted record's result is returned and errno left.
#include "tests/harness/harness.h"
#include <errno.h>
#include <float.h>
#include <math.h>
#include <string.h>

namespace {

// What the hook saw since the last Reset: a count of calls, and the details of the latest one.
struct Seen {
    int calls;
    int type;
    char name[16];
    double arg1, arg2;
    int code, fn;
} g_seen;
int g_accept;              // 1: accept with result 42
// Reset leaves this alone, so a test that sets it must put it back to 0.
unsigned g_set_rounding;   // nonzero: the hook changes the rounding mode

} // namespace

// The library passes the error code and the function number after the
// record; a hook declared with the record alone reads them from its frame.
extern "C" __attribute__((optimize("no-omit-frame-pointer"), noinline))
int _matherr(struct exception *e) {
    // With a frame pointer the frame address points at the saved register, followed by the return
    // address and then the arguments, so two ints up is args[0], the record pointer. The code and
    // the function number follow as args[1] and args[2]. Omitting the frame pointer or inlining
    // the hook would break this layout.
    const int *args = (const int *)__builtin_frame_address(0) + 2;
    int code = args[1], fn = args[2];
    ++g_seen.calls;
    g_seen.type = e->type;
    // Copies at most 15 characters; the last byte stays zero because Reset cleared the whole
    // structure.
    strncpy(g_seen.name, e->name, sizeof g_seen.name - 1);
    g_seen.arg1 = e->arg1;
    g_seen.arg2 = e->arg2;
    g_seen.code = code;
    g_seen.fn = fn;
    if (g_set_rounding) _control87(g_set_rounding, MCW_RC);
    // Declining comes after the recording, so the tests can count refused calls too.
    if (!g_accept) return 0;
    e->retval = 42;
    return 1;
}

namespace {

// Has to run before each call under test: it zeroes the record and sets errno to a marker that the
// library's own codes 1 and 2 do not match.
void Reset(int accept) {
    g_seen = Seen();
    g_accept = accept;
    errno = 77;
}

TEST(an_accepting_hook_supplies_the_result_and_errno_is_left) {
    volatile double m1 = -1, zero = 0, two = 2, big = 1e300;
    // The type does not follow from the code alone: log(-1) and sqrt(-4) both pass 3006, yet one
    // is DOMAIN and the other OTHER. One-argument functions report arg2 as 0, and ldexp reports
    // its int exponent there as a double.
    struct { const char *what; double (*f)(); int type; const char *name; double a1, a2; int code, fn; } cases[] = {
        { "log(-1)", [] { volatile double v = -1; return log(v); }, DOMAIN, "log", -1, 0, 3006, 0 },
        { "log(0)", [] { volatile double v = 0; return log(v); }, SING, "log", 0, 0, 3004, 0 },
        { "log10(-2)", [] { volatile double v = -2; return log10(v); }, DOMAIN, "log10", -2, 0, 3006, 1 },
        { "exp(-1000)", [] { volatile double v = -1000; return exp(v); }, UNDERFLOW, "exp", -1000, 0, 3001, 3 },
        { "pow(2,1e4)", [] { volatile double a = 2, b = 1e4; return pow(a, b); }, OVERFLOW, "pow", 2, 1e4, 3002, 5 },
        { "pow(0,-1)", [] { volatile double a = 0, b = -1; return pow(a, b); }, DOMAIN, "pow", 0, -1, 2006, 5 },
        { "atan2(0,0)", [] { volatile double a = 0; return atan2(a, a); }, DOMAIN, "atan2", 0, 0, 2014, 9 },
        { "sin(1e300)", [] { volatile double v = 1e300; return sin(v); }, TLOSS, "sin", 1e300, 0, 2017, 10 },
        { "gamma(-1)", [] { volatile double v = -1; return _gamma(v); }, DOMAIN, "gamma", -1, 0, 2005, 22 },
        { "ldexp(1,2000)", [] { volatile double v = 1; return ldexp(v, 2000); }, OVERFLOW, "ldexp", 1, 2000, 3002, 28 },
        { "fmod(1,0)", [] { volatile double a = 1, b = 0; return fmod(a, b); }, OTHER, "fmod", 1, 0, 3006, 24 },
        { "sqrt(-4)", [] { volatile double v = -4; return sqrt(v); }, OTHER, "sqrt", -4, 0, 3006, 18 },
        { "hypot(1e308,1e308)", [] { volatile double v = 1.5e308; return _hypot(v, v); }, OVERFLOW, "hypot", 1.5e308, 1.5e308, 3002, 30 },
    };
    for (auto &c : cases) {
        vxh::SetCase(c.what);
        Reset(1);
        double r = c.f();
        // 42 is not the default result of any of these calls, so it must have come from the hook.
        EXPECT_EQ(r, 42.0);
        EXPECT_EQ(errno, 77);
        EXPECT_EQ(g_seen.calls, 1);
        EXPECT_EQ(g_seen.type, c.type);
        EXPECT_STREQ(g_seen.name, c.name);
        EXPECT_EQ(g_seen.arg1, c.a1);
        EXPECT_EQ(g_seen.arg2, c.a2);
        EXPECT_EQ(g_seen.code, c.code);
        EXPECT_EQ(g_seen.fn, c.fn);
        EXPECT_EQ(_control87(0, 0), 0x0322u);
    }
    vxh::SetCase(nullptr);
    (void)m1; (void)zero; (void)two; (void)big;
}

TEST(a_declining_hook_leaves_the_default_result) {
    Reset(0);
    volatile double m1 = -1;
    double r = log(m1);
    // A NaN is the one value unequal to itself, so the default result was returned.
    EXPECT_TRUE(r != r);
    EXPECT_EQ(errno, 1);
    EXPECT_EQ(g_seen.calls, 1);
    // the normal path never calls it
    Reset(1);
    volatile double two = 2;
    // ln 2 is about 0.693; the hook would accept here, so a stray call to it would show as 42.
    EXPECT_TRUE(log(two) > 0.69 && log(two) < 0.7);
    EXPECT_EQ(g_seen.calls, 0);
    EXPECT_EQ(errno, 77);
}

TEST(the_hooks_control_word_becomes_the_callers) {
    Reset(1);
    g_set_rounding = RC_CHOP;
    volatile double m1 = -1;
    EXPECT_EQ(log(m1), 42.0);
    // Cleared before anything else can fail in the library, or later hook calls would change the
    // rounding mode again.
    g_set_rounding = 0;
    // The chop mode set inside the hook outlives the call: the word in force before the error is
    // not put back over it.
    EXPECT_EQ(_control87(0, 0), (unsigned)(0x0322 | RC_CHOP));
    _fpreset();
}

TEST(bessel_errors_go_to_the_hook) {
    // For _jn and _yn the record holds x in arg1 and the order in arg2, the reverse of the call's
    // own argument order.
    struct { const char *what; double (*f)(); int type; const char *name; double a1, a2; } cases[] = {
        { "y0(0)", [] { volatile double v = 0; return _y0(v); }, DOMAIN, "_y0", 0, 0 },
        { "y1(-1)", [] { volatile double v = -1; return _y1(v); }, DOMAIN, "_y1", -1, 0 },
        { "j0(1e17)", [] { volatile double v = 1e17; return _j0(v); }, TLOSS, "_j0", 1e17, 0 },
        { "jn(2,1e-40)", [] { volatile double v = 1e-40; return _jn(2, v); }, UNDERFLOW, "_jn", 1e-40, 2 },
        { "yn(4,-1)", [] { volatile double v = -1; return _yn(4, v); }, DOMAIN, "_yn", -1, 4 },
    };
    for (auto &c : cases) {
        vxh::SetCase(c.what);
        Reset(1);
        EXPECT_EQ(c.f(), 42.0);
        EXPECT_EQ(errno, 77);
        EXPECT_EQ(g_seen.type, c.type);
        EXPECT_STREQ(g_seen.name, c.name);
        EXPECT_EQ(g_seen.arg1, c.a1);
        EXPECT_EQ(g_seen.arg2, c.a2);
        // These functions pass zeros for both extra values. As 0 is also the number log passes,
        // the name is what identifies the function.
        EXPECT_EQ(g_seen.code, 0);
        EXPECT_EQ(g_seen.fn, 0);
        EXPECT_EQ(_control87(0, 0), 0x0322u);
    }
    vxh::SetCase(nullptr);
    // With the hook declining, the default result and errno come through.
    Reset(0);
    volatile double zero = 0;
    EXPECT_EQ(_y0(zero), -HUGE_VAL);
    EXPECT_EQ(errno, 1);
}

} // namespace
