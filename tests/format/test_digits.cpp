// The digit generator against its earlier form, kept here as the reference:
// each integer conversion under a temporary truncating control word with
// every exception masked, the flags it raised cleared afterwards.  The
// generator must give the same digits and point position and leave the same
// control word and the same sticky flags, for seeded random values of every
// class under several control words.  VXRT_DIGITS_SCALE=N runs N times as
// many values.
#include "tests/harness/harness.h"
#include "format/format.h"
#include "format/float_bits.h"
#include <float.h>
#include <stdlib.h>

namespace {

// ---- the reference ---------------------------------------------------------

void RefClearRaisedFlags(unsigned short sw0) {
    if ((sw0 & 0x80FF) == 0) {
        __asm__ volatile("fnclex");
        return;
    }
    unsigned short env[14];
    __asm__ volatile("fnstenv %0" : "=m"(env));
    env[2] = (unsigned short)((env[2] & ~0x80FF) | (sw0 & 0x80FF));
    __asm__ volatile("fldenv %0" : : "m"(env));
}

int RefTruncToInt(long double v) {
    unsigned short cw, tcw, sw0, sw1;
    int r;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    __asm__ volatile("fnstsw %0" : "=m"(sw0));
    tcw = (unsigned short)(cw | RC_CHOP | MCW_EM);
    __asm__ volatile("fldcw %0" : : "m"(tcw));
    __asm__ volatile("fistpl %0" : "=m"(r) : "t"(v) : "st");
    __asm__ volatile("fnstsw %0" : "=m"(sw1));
    if ((sw1 & ~sw0) & 0x3F) RefClearRaisedFlags(sw0);
    __asm__ volatile("fldcw %0" : : "m"(cw));
    return r;
}

inline long double RefPow10(int n) { return _Pow10Small[n & 63] * _Pow10Large[n >> 6]; }

__attribute__((noinline)) char *RefFloatDigits(long double value, int count, int *dexp, bool fixed, char *buffer,
                     bool extended) {
    const int limit = extended ? 19 : 16;
    const long long cap = extended ? 4969 : 342;
    buffer[0] = '\0';
    int exp10 = 0;
    bool zero = true;
    int biased = _ExtExponent(value);
    if (biased == 0x7FFF) {
    } else if (value != 0.0L) {
        zero = false;
        int adj = 1;
        if (biased == 0) {
            unsigned int old = _control87(0, 0);
            _control87(MCW_EM, MCW_EM);
            value *= _Pow10Tiny;
            _control87(old, MCW_EM);
            adj = -999;
            biased = _ExtExponent(value);
        }
        int est = RefTruncToInt((long double)(biased - 16382) * (long double)0.3010299956639812);
        if (est > 0) value /= RefPow10(est);
        else if (est < 0) value *= RefPow10(-est);
        exp10 = est + adj;
        while (value < 1.0L) { value *= 10.0L; --exp10; }
        while (value >= 10.0L) { value /= 10.0L; ++exp10; }
    }
    long long n = count;
    if (fixed) {
        n += exp10;
        if (n == 0) {
            if (!zero && value >= 5.0L) {
                buffer[0] = '1';
                buffer[1] = '\0';
                ++exp10;
            }
            *dexp = exp10;
            return buffer;
        }
    }
    *dexp = exp10;
    if (n <= 0) return buffer;
    if (n > cap) n = cap;
    int len = (int)n;
    int gen = len < limit ? len : limit;
    if (zero) {
        __builtin_memset(buffer, '0', len);
    } else {
        for (int i = 0; i < gen; ++i) {
            int d = RefTruncToInt(value);
            buffer[i] = (char)('0' + d);
            value = (value - d) * 10.0L;
        }
        if (len > gen) __builtin_memset(buffer + gen, '0', len - gen);
        if (value >= 5.0L) {
            int i = gen - 1;
            while (i >= 0 && buffer[i] == '9') buffer[i--] = '0';
            if (i >= 0) {
                ++buffer[i];
            } else {
                buffer[0] = '1';
                ++*dexp;
                if (fixed && len < cap) buffer[len++] = '0';
            }
        }
    }
    buffer[len] = '\0';
    return buffer;
}

// ---- the comparison ----------------------------------------------------------

unsigned long long g_rng;
unsigned long long Rand64() {   // xorshift64*
    g_rng ^= g_rng >> 12;
    g_rng ^= g_rng << 25;
    g_rng ^= g_rng >> 27;
    return g_rng * 2685821657736338717ull;
}
unsigned Rand(unsigned n) { return (unsigned)((Rand64() >> 33) % n); }

unsigned long Scale() {
    const char *s = getenv("VXRT_DIGITS_SCALE");
    unsigned long n = s ? strtoul(s, nullptr, 10) : 1;
    return n ? n : 1;
}

// The floating-point environment a call starts from: a control word and
// sticky flags.  A flag is only ever set where its exception is masked.
struct Fpu { unsigned short cw, flags; };

void SetFpu(Fpu f) {
    unsigned short env[14];
    __asm__ volatile("fnclex");
    __asm__ volatile("fldcw %0" : : "m"(f.cw));
    __asm__ volatile("fnstenv %0" : "=m"(env));
    env[2] = (unsigned short)((env[2] & ~0x3F) | (f.flags & f.cw & 0x3F));
    __asm__ volatile("fldenv %0" : : "m"(env));
}

Fpu GetFpu() {
    Fpu f;
    unsigned short sw;
    __asm__ volatile("fnstcw %0" : "=m"(f.cw));
    __asm__ volatile("fnstsw %0" : "=m"(sw));
    f.flags = (unsigned short)(sw & 0x80FF);
    return f;
}

// The library's default, every exception masked, the three other rounding
// modes, and the two shorter precisions.
const unsigned short kControlWords[] = {0x0322, 0x037F, 0x0F7F, 0x077F, 0x0B7F, 0x007F, 0x027F,
                                        0x0E22};

struct Tally { unsigned long calls, bad; };

char g_ref[5000], g_new[5000];

bool Same(long double v, int count, bool fixed, bool extended, Fpu start, bool flags_too = true) {
    int d1 = 12345, d2 = 54321;
    SetFpu(start);
    RefFloatDigits(v, count, &d1, fixed, g_ref, extended);
    Fpu after_ref = GetFpu();
    SetFpu(start);
    _FloatDigits(v, count, &d2, fixed, g_new, extended);
    Fpu after_new = GetFpu();
    SetFpu(Fpu{0x0322, 0});
    bool ok = d1 == d2 && after_ref.cw == after_new.cw &&
              (!flags_too || after_ref.flags == after_new.flags);
    for (int i = 0; ok; ++i) {
        if (g_ref[i] != g_new[i]) ok = false;
        if (!g_ref[i]) break;
    }
    if (!ok) {
        _ExtBits x;
        x.v = v;
        vxh::Out("  differs: mant 0x");
        vxh::OutUInt(x.b.mant, 16);
        vxh::Out(" se 0x");
        vxh::OutUInt(x.b.se, 16);
        vxh::Out(" count ");
        vxh::OutInt(count);
        vxh::Out(fixed ? " fixed" : "");
        vxh::Out(extended ? " extended" : "");
        vxh::Out(" cw 0x");
        vxh::OutUInt(start.cw, 16);
        vxh::Out(" flags 0x");
        vxh::OutUInt(start.flags, 16);
        vxh::Out("\n    reference ");
        vxh::OutStr(g_ref);
        vxh::Out(" ");
        vxh::OutInt(d1);
        vxh::Out(" sw 0x");
        vxh::OutUInt(after_ref.flags, 16);
        vxh::Out("\n    generator ");
        vxh::OutStr(g_new);
        vxh::Out(" ");
        vxh::OutInt(d2);
        vxh::Out(" sw 0x");
        vxh::OutUInt(after_new.flags, 16);
        vxh::Out("\n");
    }
    return ok;
}

Fpu RandomFpu(bool any_cw) {
    Fpu f;
    f.cw = any_cw ? kControlWords[Rand(sizeof kControlWords / sizeof kControlWords[0])] : 0x0322;
    f.flags = Rand(4) == 0 ? (unsigned short)Rand(64) : 0;
    return f;
}

int RandomCount() {
    unsigned r = Rand(100);
    if (r < 80) return (int)Rand(22);
    if (r < 95) return (int)Rand(60) - 20;
    return (int)Rand(400);
}

// Doubles uniform in their bits (every magnitude), and doubles with the
// exponent field 0 (subnormal doubles, normal as extended values).
long double RandomDouble(bool subnormal) {
    unsigned long long u = Rand64();
    u &= 0x7FFFFFFFFFFFFFFFull;   // the generator takes magnitudes
    if (subnormal) u &= 0x000FFFFFFFFFFFFFull;
    else if ((u >> 52 & 0x7FF) == 0x7FF) u ^= 1ull << 62;
    return _DoubleToExt(u);
}

// Magnitudes of extended values: every biased exponent, denormal extended values, and
// values near short decimals (integers, halves, ties in the last places).
long double RandomExtended(unsigned kind) {
    _ExtBits x;
    unsigned long long m = Rand64();
    switch (kind) {
    case 0:   // any finite normal
        x.b.mant = m | 0x8000000000000000ull;
        x.b.se = (unsigned short)(1 + Rand(0x7FFE));
        return x.v;
    case 1:   // denormal extended
        x.b.mant = (m & 0x7FFFFFFFFFFFFFFFull) >> Rand(63);
        if (!x.b.mant) x.b.mant = 1;
        x.b.se = 0;
        return x.v;
    case 2: { // an integer or a short decimal fraction
        long double v = (long double)(Rand64() >> Rand(64));
        for (unsigned i = Rand(20); i; --i) v /= 10.0L;
        return v;
    }
    default: { // one unit of the last place around a tie k + 1/2 at some digit
        long double v = (long double)(Rand(1000000) * 2 + 1) / 2.0L;
        for (unsigned i = Rand(12); i; --i) v *= 10.0L;
        x.v = v;
        x.b.mant += (unsigned long long)Rand(3) - 1;
        return x.v;
    }
    }
}

void Run(const char *what, unsigned long n, Tally *t, long double (*gen)(unsigned), unsigned arg,
         bool extended, bool any_cw) {
    unsigned long bad = 0;
    for (unsigned long i = 0; i < n; ++i) {
        long double v = gen(arg);
        bool fixed = Rand(3) == 0;
        if (!Same(v, RandomCount(), fixed, extended, RandomFpu(any_cw))) {
            if (++bad >= 5) break;
        }
    }
    if (bad) {
        vxh::Out("  in ");
        vxh::Out(what);
        vxh::Out("\n");
    }
    t->calls += n;
    t->bad += bad;
}

long double GenDouble(unsigned sub) { return RandomDouble(sub != 0); }
long double GenExtended(unsigned kind) { return RandomExtended(kind); }

TEST(digits_match_the_reference_under_the_default_control_word) {
    g_rng = 0x9E3779B97F4A7C15ull;
    unsigned long s = Scale();
    Tally t = {0, 0};
    Run("doubles", 60000 * s, &t, GenDouble, 0, false, false);
    Run("subnormal doubles", 10000 * s, &t, GenDouble, 1, false, false);
    Run("extended", 30000 * s, &t, GenExtended, 0, true, false);
    Run("denormal extended", 10000 * s, &t, GenExtended, 1, true, false);
    Run("short decimals", 20000 * s, &t, GenExtended, 2, false, false);
    Run("near ties", 20000 * s, &t, GenExtended, 3, false, false);
    EXPECT_EQ(t.bad, 0ul);
}

TEST(digits_match_the_reference_under_other_control_words) {
    g_rng = 0xD1B54A32D192ED03ull;
    unsigned long s = Scale();
    Tally t = {0, 0};
    Run("doubles", 30000 * s, &t, GenDouble, 0, false, true);
    Run("subnormal doubles", 5000 * s, &t, GenDouble, 1, false, true);
    Run("extended", 20000 * s, &t, GenExtended, 0, true, true);
    Run("denormal extended", 5000 * s, &t, GenExtended, 1, true, true);
    Run("near ties", 10000 * s, &t, GenExtended, 3, true, true);
    EXPECT_EQ(t.bad, 0ul);
}

// Counts far beyond the limits, in both modes: the cap, the zeros after the
// generated digits, and a carry out of the first digit.
TEST(long_requests_match_the_reference) {
    g_rng = 0x2545F4914F6CDD1Dull;
    unsigned long s = Scale();
    unsigned long bad = 0;
    static const long double fixed_values[] = {9.9999999999999999999L, 0.5L, 1e-30L, 1e4000L};
    static const int counts[] = {341, 342, 343, 4968, 4969, 4970, 100000};
    for (unsigned i = 0; i < sizeof fixed_values / sizeof fixed_values[0]; ++i) {
        CASE("value", i);
        for (int count : counts) {
            bad += !Same(fixed_values[i], count, false, true, Fpu{0x0322, 0});
            bad += !Same(fixed_values[i], count, true, true, Fpu{0x0322, 0});
            bad += !Same(fixed_values[i], count, true, false, Fpu{0x037F, 0x20});
        }
    }
    CASE("", -1);
    for (unsigned long i = 0; i < 2000 * s; ++i) {
        bool extended = Rand(2);
        long double v = extended ? RandomExtended(Rand(2)) : RandomDouble(Rand(4) == 0);
        bad += !Same(v, 300 + (int)Rand(5000), Rand(2), extended, RandomFpu(true));
    }
    EXPECT_EQ(bad, 0ul);
}

// Outside its contract (infinities, NaNs, unsupported encodings, with every
// exception masked) the generator still ends and gives the reference's
// digits.  The flags are not compared: whether a NaN meets a comparison
// before its exponent is looked at was the compiler's choice.
TEST(non_finite_values_match_the_reference) {
    g_rng = 0x94D049BB133111EBull;
    unsigned long bad = 0;
    for (unsigned long i = 0; i < 20000 * Scale(); ++i) {
        _ExtBits x;
        unsigned kind = Rand(3);
        x.b.mant = Rand64();
        if (kind == 0) x.b.se = 0x7FFF;                                  // NaN, infinity, pseudo forms
        if (kind == 1) { x.b.mant &= ~(1ull << 63); x.b.se = (unsigned short)(1 + Rand(0x7FFE)); }  // unnormal
        if (kind == 2) { x.b.mant |= 1ull << 63; x.b.se = 0; }            // pseudo-denormal
        if (kind == 0) x.b.se |= (unsigned short)(Rand(2) << 15);
        bad += !Same(x.v, (int)Rand(25), Rand(2), Rand(2), Fpu{0x037F, (unsigned short)Rand(64)}, false);
        if (bad >= 5) break;
    }
    EXPECT_EQ(bad, 0ul);
}

} // namespace
