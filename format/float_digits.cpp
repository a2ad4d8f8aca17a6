// The digit generator: decimal digits of an extended value by scaling it into
// [1, 10) with the power-of-ten tables, then truncating extraction of one
// digit at a time and half-up rounding of what remains.
#include "format/format.h"
#include "format/float_bits.h"
#include <float.h>

namespace {

const double kLog10Of2 = 0.3010299956639812;

// Clears the exception flags raised since the status word was sw0, leaving
// those that were already set.
void ClearRaisedFlags(unsigned short sw0) {
    if ((sw0 & 0x80FF) == 0) {
        __asm__ volatile("fnclex");
        return;
    }
    unsigned short env[14];
    __asm__ volatile("fnstenv %0" : "=m"(env));
    env[2] = (unsigned short)((env[2] & ~0x80FF) | (sw0 & 0x80FF));
    __asm__ volatile("fldenv %0" : : "m"(env));
}

// v truncated toward zero, converted under a temporary control word (the
// current one with rounding by truncation and every exception masked); the
// caller's control word is put back and the flags the conversion raised are
// cleared.
int TruncToInt(long double v) {
    unsigned short cw, tcw, sw0, sw1;
    int r;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    __asm__ volatile("fnstsw %0" : "=m"(sw0));
    tcw = (unsigned short)(cw | RC_CHOP | MCW_EM);
    __asm__ volatile("fldcw %0" : : "m"(tcw));
    __asm__ volatile("fistpl %0" : "=m"(r) : "t"(v) : "st");
    __asm__ volatile("fnstsw %0" : "=m"(sw1));
    if ((sw1 & ~sw0) & 0x3F) ClearRaisedFlags(sw0);
    __asm__ volatile("fldcw %0" : : "m"(cw));
    return r;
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
