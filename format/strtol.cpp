// Text to integer: _ScanUnsigned, strtol, strtoul, atoi, atol.
#include "format/scan.h"
#include "format/scan_chars.h"
#include <errno.h>
#include <stddef.h>

namespace {

// Digit value of c in bases up to 36: 0-9, then a/A = 10 ... z/Z = 35;
// 99 for anything else.
inline unsigned DigitValue(unsigned c) {
    if (_ScanIsDigit(c)) return c - '0';
    // Either case of a letter lands on the same value: 'a' is 97, and 97 - 87 = 10.
    if (_ScanIsLetter(c)) return _ScanLower(c) - 87;
    // 99 is above every valid base, so the terminating NUL or any other character ends the digit
    // loop.
    return 99;
}

// The prefix counts only with a hex digit behind it: "0xg" scans as a plain 0 and the end pointer
// is left at the x. The && order stops reading at the terminator.
inline bool HexPrefix(const unsigned char *p) {
    return p[0] == '0' && (p[1] | 0x20) == 'x' && _ScanIsXDigit(p[2]);
}

// White space and one sign: the common head of strtol and strtoul.
inline const char *SkipSign(const char *text, bool *negative) {
    const unsigned char *p = (const unsigned char *)text;
    while (_ScanIsSpace(*p)) ++p;
    *negative = false;
    if (*p == '-') { *negative = true; ++p; }
    else if (*p == '+') ++p;
    return (const char *)p;
}

inline void StoreEnd(char **end, const char *text, const _UnsignedScan &r) {
    // Without digits the end is the caller's original text, before any skipped white space or
    // sign.
    if (end) *end = (char *)(r.digits ? r.end : text);
}

// atoi and atol: decimal digits with 32-bit wrap-around, errno untouched.
long AtoL(const char *text) {
    bool negative;
    const unsigned char *p = (const unsigned char *)SkipSign(text, &negative);
    unsigned long v = 0;
    for (; _ScanIsDigit(*p); ++p) v = v * 10 + (*p - '0');
    // Negating in unsigned arithmetic keeps the most negative value free of signed overflow.
    return (long)(negative ? 0UL - v : v);
}

} // namespace

void _ScanUnsigned(const char *text, int base, _UnsignedScan *r) {
    const unsigned char *p = (const unsigned char *)text;
    r->end = text;
    r->value = 0;
    r->overflow = r->digits = r->bad_base = false;
    if (base < 0 || base == 1 || base > 36) { r->bad_base = true; return; }
    if (base == 0) {
        if (*p == '0') {
            // The leading 0 is itself a digit, so "0" or "09" is a valid zero.
            if (HexPrefix(p)) { p += 2; base = 16; }
            else { ++p; r->digits = true; base = 8; }
        } else {
            base = 10;
        }
    } else if (base == 16 && HexPrefix(p)) {
        p += 2;
    }
    // For base 10 these are 429496729 and 5: 4294967295 still fits, 4294967296 sets overflow.
    const unsigned long cutoff = 4294967295UL / (unsigned)base;
    const unsigned long cutlim = 4294967295UL % (unsigned)base;
    unsigned long v = 0;
    for (;; ++p) {
        unsigned d = DigitValue(*p);
        if (d >= (unsigned)base) break;
        r->digits = true;
        // Scanning goes on after an overflow so that end passes the whole number; the value is
        // then meaningless.
        if (v > cutoff || (v == cutoff && d > cutlim)) r->overflow = true;
        else v = v * base + d;
    }
    r->end = (const char *)p;
    r->value = v;
}

extern "C" {

long strtol(const char *text, char **end, int base) {
    bool negative;
    _UnsignedScan r;
    _ScanUnsigned(SkipSign(text, &negative), base, &r);
    StoreEnd(end, text, r);
    if (r.bad_base) { errno = EDOM; return 0; }
    if (negative) {
        // The negative range reaches one further, so "-2147483648" is no error.
        if (!r.overflow && r.value <= 2147483648UL) return (long)(0UL - r.value);
        errno = ERANGE;
        return -2147483647L - 1;
    }
    if (r.overflow || r.value > 2147483647UL) { errno = ERANGE; return 2147483647L; }
    return (long)r.value;
}

unsigned long strtoul(const char *text, char **end, int base) {
    bool negative;
    _UnsignedScan r;
    _ScanUnsigned(SkipSign(text, &negative), base, &r);
    StoreEnd(end, text, r);
    if (r.bad_base) { errno = EDOM; return 0; }
    if (r.overflow) { errno = ERANGE; return 4294967295UL; }
    // A minus sign wraps without an error: "-1" gives 4294967295.
    return negative ? 0UL - r.value : r.value;
}

int atoi(const char *text) { return (int)AtoL(text); }
long atol(const char *text) { return AtoL(text); }

}
