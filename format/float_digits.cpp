// The digit generator: decimal digits of an extended value by scaling it into
// [1, 10) with the power-of-ten tables, then truncating extraction of one
// digit at a time and half-up rounding of what remains.  The arithmetic runs
// under the caller's control word; only the integer conversions are taken
// from the value's bits, which gives the same integers as a conversion under
// a temporary truncating control word without the cost of switching it.
#include "format/format.h"
#include "format/float_bits.h"
#include <float.h>

namespace {

const double kLog10Of2 = 0.3010299956639812;

// v truncated toward zero, read from its bits: the integer the unit's
// conversion gives under truncation with every exception masked, including
// the integer indefinite (0x80000000) for a NaN, an infinity, an unsupported
// encoding or a value out of range.  Neither the control word nor the
// exception flags are touched, so the caller's stay exactly as they were.
inline int TruncToInt(long double v) {
    _ExtBits x;
    x.v = v;
    const int kIndefinite = (int)0x80000000u;
    unsigned e = x.b.se & 0x7FFFu;
    unsigned long long m = x.b.mant;
    if (e == 0x7FFF) return kIndefinite;
    if (e == 0) return 0;                        // zero and denormals
    if (!(m >> 63)) return kIndefinite;          // unnormal: an invalid operand
    if (e < 16383) return 0;                     // below 1 in magnitude
    unsigned shift = e - 16383;                  // value = m * 2^(shift - 63)
    if (shift > 31) return kIndefinite;
    unsigned long mag = (unsigned long)(m >> (63 - shift));
    if (x.b.se & 0x8000) return mag > 0x80000000ul ? kIndefinite : (int)(0ul - mag);
    return mag > 0x7FFFFFFFul ? kIndefinite : (int)mag;
}

// 10^n for 0 <= n <= 4991, as one product of the two tables.
inline long double Pow10(int n) { return _Pow10Small[n & 63] * _Pow10Large[n >> 6]; }

} // namespace

char *_FloatDigits(long double value, int count, int *dexp, bool fixed, char *buffer,
                   bool extended) {
    const int limit = extended ? 19 : 16;
    const long long cap = extended ? 4969 : 342;
    buffer[0] = '\0';
    int exp10 = 0;
    bool zero = true;
    int biased = _ExtExponent(value);
    if (biased == 0x7FFF) {
        // Not a finite value: the digits are unspecified; give those of zero.
    } else if (value != 0.0L) {
        zero = false;
        int adj = 1;
        if (biased == 0) {
            // A denormal: bring it into the normal range first.
            unsigned int old = _control87(0, 0);
            _control87(MCW_EM, MCW_EM);
            value *= _Pow10Tiny;
            _control87(old, MCW_EM);
            adj = -999;
            biased = _ExtExponent(value);
        }
        int est = TruncToInt((long double)(biased - 16382) * (long double)kLog10Of2);
        if (est > 0) value /= Pow10(est);
        else if (est < 0) value *= Pow10(-est);
        exp10 = est + adj;
        while (value < 1.0L) { value *= 10.0L; --exp10; }
        while (value >= 10.0L) { value /= 10.0L; ++exp10; }
    }

    long long n = count;
    if (fixed) {
        n += exp10;
        if (n == 0) {
            // The only place lies right of the requested ones: it rounds to a
            // unit of the first requested place, or to nothing.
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
            int d = TruncToInt(value);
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
