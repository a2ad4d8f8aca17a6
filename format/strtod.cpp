// Text to floating value: the double and long double scanners, the digit
// converters, and strtod, _strtodieee, atof, _atofieee, strtold, _atold.
#include "format/scan.h"
#include "format/scan_chars.h"
#include <errno.h>
#include <float.h>
#include <stddef.h>

namespace {

// 64-bit precision, round to nearest, every exception masked.
const unsigned kConvertCW = 0x037F;

// Sets the conversion control word and clears the exception flags, so that
// the underflow flag tells of this conversion only; returns the caller's word.
inline unsigned EnterConversion() {
    const unsigned saved = _control87(kConvertCW, 0xFFFF);
    _clear87();
    return saved;
}
inline void LeaveConversion(unsigned saved) {
    _clear87();
    _control87(saved, 0xFFFF);
}

const double kDblMax = 1.7976931348623157e+308;
const double kDblMinNormal = 2.2250738585072014e-308;

// Folds the digit text into an extended value.
inline long double FoldDigits(const char *d) {
    long double v = 0;
    for (; *d; ++d) v = v * 10 + (*d - '0');
    return v;
}

// 10^n for 0 <= n <= 4991 as small[n mod 64] x large[n div 64] (infinity
// when it exceeds the extended range).
inline long double Pow10(unsigned n) {
    long double p = _Pow10Small[n % 64];
    if (n / 64) p *= _Pow10Large[n / 64];
    return p;
}

// Compares the text with an upper-case word, ignoring case.
bool MatchWord(const char *s, const char *word) {
    for (; *word; ++s, ++word)
        if (_ScanLower((unsigned char)*s) != (unsigned char)(*word | 0x20)) return false;
    return true;
}

// What ScanText gathers: the sign, the significant digits (after leading
// zeros, at most the buffer's size), the power of ten lost or gained while
// storing them, and the exponent as written.
struct FloatScan {
    bool negative;
    char digits[SCAN_LDOUBLE_DIGITS + 1];
    int ndigits;
    int adjust;
    int exp_sign;
    unsigned exp_value;
};

// Outcome of ScanText: a number to convert, a word, or nothing.
enum { SCAN_NUMBER, SCAN_NONE, SCAN_INF, SCAN_NAN };

const unsigned kExpLimit = 107374182;

// The grammar shared by both scanners:
//   [white space] [sign] (digits [point [digits]] | point digits) [(e|E) [sign] digits]
// with the words INFINITY, INF and NAN in place of the number when words is
// set.  cap is the size of the digit buffer (20 or 36).
int ScanText(const char *text, const char **end, bool words, int cap, FloatScan *s) {
    const unsigned char *p = (const unsigned char *)text;
    if (end) *end = text;
    while (_ScanIsSpace(*p)) ++p;
    s->negative = false;
    if (*p == '-') { s->negative = true; ++p; }
    else if (*p == '+') ++p;

    const int point = _ScanPoint();
    if (!_ScanIsDigit(*p) && *p != point) {
        if (words) {
            int c = *p | 0x20;
            if (c == 'i') {
                if (MatchWord((const char *)p, "INFINITY")) { if (end) *end = (const char *)p + 8; return SCAN_INF; }
                if (MatchWord((const char *)p, "INF")) { if (end) *end = (const char *)p + 3; return SCAN_INF; }
            } else if (c == 'n') {
                if (MatchWord((const char *)p, "NAN")) { if (end) *end = (const char *)p + 3; return SCAN_NAN; }
            }
        }
        return SCAN_NONE;
    }
    if (*p == point && !_ScanIsDigit(p[1])) return SCAN_NONE;

    s->ndigits = 0;
    s->adjust = 0;
    while (*p == '0') ++p;
    for (; _ScanIsDigit(*p); ++p) {
        if (s->ndigits < cap) s->digits[s->ndigits++] = (char)*p;
        else ++s->adjust;
    }
    if (*p == point) {
        ++p;
        if (s->ndigits == 0)
            for (; *p == '0'; ++p) --s->adjust;
        for (; _ScanIsDigit(*p); ++p)
            if (s->ndigits < cap) { s->digits[s->ndigits++] = (char)*p; --s->adjust; }
    }
    s->exp_sign = 1;
    s->exp_value = 0;
    if (*p == 'e' || *p == 'E') {
        const unsigned char *e = p++;
        if (*p == '-') { s->exp_sign = -1; ++p; }
        else if (*p == '+') ++p;
        if (_ScanIsDigit(*p)) {
            for (; _ScanIsDigit(*p); ++p)
                if (s->exp_value < kExpLimit) s->exp_value = s->exp_value * 10 + (*p - '0');
        } else {
            p = e;
            s->exp_sign = 1;
        }
    }
    if (end) *end = (const char *)p;
    s->digits[s->ndigits] = 0;
    return SCAN_NUMBER;
}

// e10 of a scanned number; false when the written exponent reached the
// folding limit (its sign then tells overflow from underflow).
inline bool ExponentOfTen(const FloatScan &s, int *e10) {
    if (s.exp_value >= kExpLimit) return false;
    *e10 = s.exp_sign * (int)s.exp_value + s.adjust;
    return true;
}

} // namespace

// Digits x 10^e10 rounded to double.  The product is formed in extended
// precision with the caller's control word set aside.
double _DigitsToDouble(const char *digits, int e10, unsigned char *range) {
    const unsigned saved = EnterConversion();
    volatile double r;
    if (e10 >= 512) {
        *range = RANGE_OVERFLOW;
        r = _infinity;
    } else if (e10 <= -512) {
        *range = RANGE_UNDERFLOW;
        r = 0.0;
    } else {
        long double v = FoldDigits(digits);
        if (e10 > 0) v *= Pow10((unsigned)e10);
        else if (e10 < 0) v /= Pow10((unsigned)-e10);
        r = (double)v;                 // the store rounds to double
        if (r > kDblMax) { *range = RANGE_OVERFLOW; r = _infinity; }
        else if (r < kDblMinNormal) *range = RANGE_UNDERFLOW;
    }
    double result = r;
    LeaveConversion(saved);
    return result;
}

// Digits x 10^e10 rounded once, from the extended product straight to
// float (rounding through double first could round twice).
float _DigitsToFloat(const char *digits, int e10, unsigned char *range) {
    const unsigned saved = EnterConversion();
    volatile float r;
    if (e10 >= 512) {
        *range = RANGE_OVERFLOW;
        r = _fposinfi;
    } else if (e10 <= -512) {
        *range = RANGE_UNDERFLOW;
        r = 0.0f;
    } else {
        long double v = FoldDigits(digits);
        if (e10 > 0) v *= Pow10((unsigned)e10);
        else if (e10 < 0) v /= Pow10((unsigned)-e10);
        r = (float)v;
        if (r > FLT_MAX) { *range = RANGE_OVERFLOW; r = _fposinfi; }
        else if (r < FLT_MIN) *range = RANGE_UNDERFLOW;
    }
    float result = r;
    LeaveConversion(saved);
    return result;
}

// Digits x 10^e10 in extended precision.
long double _DigitsToLongDouble(const char *digits, int e10, unsigned char *range) {
    const unsigned saved = EnterConversion();
    volatile long double r;
    if (e10 >= 4992) {
        *range = RANGE_OVERFLOW;
        r = _ldposinfi;
    } else if (e10 <= -4992) {
        *range = RANGE_UNDERFLOW;
        r = 0.0L;
    } else {
        long double v = FoldDigits(digits);
        if (e10 > 0) {
            v *= Pow10((unsigned)e10);
        } else if (e10 < 0) {
            const unsigned n = (unsigned)-e10;
            // Beyond 10^4932 the divisor itself overflows; divide in two steps
            // so that a long mantissa with a tiny exponent keeps its value.
            if (n > 4932) v = v / _Pow10Small[n % 64] / _Pow10Large[n / 64];
            else v /= Pow10(n);
        }
        r = v;
        if (r == _ldposinfi) *range = RANGE_OVERFLOW;
        else if (_status87() & SW_UNDERFLOW) *range = RANGE_UNDERFLOW;
    }
    long double result = r;
    LeaveConversion(saved);
    return result;
}

double _ScanDouble(const char *text, const char **end, unsigned char *range, bool words) {
    *range = RANGE_OK;
    FloatScan s;
    switch (ScanText(text, end, words, SCAN_DOUBLE_DIGITS, &s)) {
    case SCAN_NONE: return 0.0;
    case SCAN_INF: return s.negative ? -_infinity : _infinity;
    case SCAN_NAN: return s.negative ? -_dposqnan : _dposqnan;
    }
    if (s.ndigits == 0) return 0.0;
    int e10;
    if (!ExponentOfTen(s, &e10)) {
        if (s.exp_sign < 0) { *range = RANGE_UNDERFLOW; return 0.0; }
        *range = RANGE_OVERFLOW;
        return s.negative ? -_infinity : _infinity;
    }
    double v = _DigitsToDouble(s.digits, e10, range);
    return s.negative ? -v : v;
}

long double _ScanLongDouble(const char *text, const char **end, unsigned char *range) {
    *range = RANGE_OK;
    FloatScan s;
    switch (ScanText(text, end, true, SCAN_LDOUBLE_DIGITS, &s)) {
    case SCAN_NONE: return 0.0L;
    case SCAN_INF: return s.negative ? -_ldposinfi : _ldposinfi;
    case SCAN_NAN: return s.negative ? -_ldposqnan : _ldposqnan;
    }
    if (s.ndigits == 0) return 0.0L;
    int e10;
    if (!ExponentOfTen(s, &e10)) {
        if (s.exp_sign < 0) { *range = RANGE_UNDERFLOW; return 0.0L; }
        *range = RANGE_OVERFLOW;
        return s.negative ? -_ldposinfi : _ldposinfi;
    }
    long double v = _DigitsToLongDouble(s.digits, e10, range);
    return s.negative ? -v : v;
}

namespace {
inline double StrToD(const char *text, char **end, bool words) {
    unsigned char range;
    double v = _ScanDouble(text, (const char **)end, &range, words);
    if (range) errno = ERANGE;
    return v;
}
inline double AtoF(const char *text, bool words) {
    unsigned char range;
    return _ScanDouble(text, nullptr, &range, words);
}
} // namespace

// strtof: the grammar of strtod with the INF and NAN words (as strtold),
// twenty significant digits, one rounding to float.
static float ScanFloat(const char *text, char **end, unsigned char *range) {
    *range = RANGE_OK;
    FloatScan s;
    switch (ScanText(text, (const char **)end, true, SCAN_DOUBLE_DIGITS, &s)) {
    case SCAN_NONE: return 0.0f;
    case SCAN_INF: return s.negative ? -_fposinfi : _fposinfi;
    case SCAN_NAN: return s.negative ? -_fposqnan : _fposqnan;
    }
    if (s.ndigits == 0) return 0.0f;
    int e10;
    if (!ExponentOfTen(s, &e10)) {
        if (s.exp_sign < 0) { *range = RANGE_UNDERFLOW; return 0.0f; }
        *range = RANGE_OVERFLOW;
        return s.negative ? -_fposinfi : _fposinfi;
    }
    float v = _DigitsToFloat(s.digits, e10, range);
    return s.negative ? -v : v;
}

extern "C" {

float strtof(const char *text, char **end) {
    if (!text) {
        if (end) *end = nullptr;
        errno = EINVAL;
        return 0.0f;
    }
    unsigned char range;
    float v = ScanFloat(text, end, &range);
    if (range) errno = ERANGE;
    return v;
}

double strtod(const char *text, char **end) { return StrToD(text, end, false); }
double _strtodieee(const char *text, char **end) { return StrToD(text, end, true); }
double atof(const char *text) { return AtoF(text, false); }
double _atofieee(const char *text) { return AtoF(text, true); }

long double strtold(const char *text, char **end) {
    unsigned char range;
    long double v = _ScanLongDouble(text, (const char **)end, &range);
    if (range) errno = ERANGE;
    return v;
}

long double _atold(const char *text) {
    unsigned char range;
    return _ScanLongDouble(text, nullptr, &range);
}

}
