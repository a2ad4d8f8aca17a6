// Integer helpers: magnitudes, quotient and remainder together, rotations.
// int and long are both 32 bits: the long forms are the int forms.
#include <stdlib.h>

// The most negative value has no positive counterpart and comes back as it
// is (the negation is done unsigned so that it is defined).
extern "C" int abs(int v) { return v < 0 ? (int)(0u - (unsigned)v) : v; }
extern "C" long labs(long v) { return v < 0 ? (long)(0ul - (unsigned long)v) : v; }
extern "C" long long llabs(long long v) {
    return v < 0 ? (long long)(0ull - (unsigned long long)v) : v;
}

// Truncating division: the remainder has the numerator's sign.  A zero
// denominator, or the most negative value divided by -1, raises the
// processor's divide exception as the division itself would.
extern "C" div_t div(int num, int den) {
    div_t r;
    r.quot = num / den;
    r.rem = num % den;
    return r;
}
extern "C" ldiv_t ldiv(long num, long den) {
    ldiv_t r;
    r.quot = num / den;
    r.rem = num % den;
    return r;
}

extern "C" lldiv_t lldiv(long long num, long long den) {
    lldiv_t r;
    r.quot = num / den;
    r.rem = num % den;
    return r;
}

// Rotations by count mod 32.
static inline unsigned long RotL(unsigned long v, unsigned n) {
    unsigned s = n & 31u;
    return s ? (v << s) | (v >> (32u - s)) : v;
}
extern "C" unsigned int _rotl(unsigned int v, int n) { return (unsigned int)RotL(v, (unsigned)n); }
extern "C" unsigned int _rotr(unsigned int v, int n) { return (unsigned int)RotL(v, 0u - (unsigned)n); }
extern "C" unsigned long _lrotl(unsigned long v, int n) { return RotL(v, (unsigned)n); }
extern "C" unsigned long _lrotr(unsigned long v, int n) { return RotL(v, 0u - (unsigned)n); }
