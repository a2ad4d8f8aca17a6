// Text to integer: _ScanUnsigned, strtol, strtoul, atoi, atol, and the
// 64-bit strtoll, strtoull, atoll, strtoimax, strtoumax.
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

template <typename Scan>
inline void StoreEnd(char **end, const char *text, const Scan &r) {
    if (end) *end = (char *)(r.digits ? r.end : text);
}

// Largest value that can take one more digit, per base, and the largest
// digit that may then follow: computed once, so that no scan divides.
template <typename U>
struct Cutoffs {
    U cutoff[37];
    unsigned char cutlim[37];
    constexpr Cutoffs() : cutoff(), cutlim() {
        for (unsigned b = 2; b <= 36; ++b) {
            cutoff[b] = (U)~(U)0 / b;
            cutlim[b] = (unsigned char)((U)~(U)0 % b);
        }
    }
};
constexpr Cutoffs<unsigned> kCut32;
constexpr Cutoffs<unsigned long long> kCut64;

// The base after any prefix, as _ScanUnsigned settles it; p is advanced
// past the prefix.
inline int SettleBase(const unsigned char *&p, int base, bool *digits) {
    if (base == 0) {
        if (*p == '0') {
            if (HexPrefix(p)) { p += 2; return 16; }
            ++p;
            *digits = true;
            return 8;
        }
        return 10;
    }
    if (base == 16 && HexPrefix(p)) p += 2;
    return base;
}

// The 64-bit conversions given no text: 0, errno EINVAL.
inline int NullText(char **end) {
    if (end) *end = nullptr;
    errno = EINVAL;
    return 0;
}

long long AtoLL(const char *text) {
    bool negative;
    const unsigned char *p = (const unsigned char *)SkipSign(text, &negative);
    unsigned long long v = 0;
    for (; _ScanIsDigit(*p); ++p) v = v * 10 + (*p - '0');
    return (long long)(negative ? 0ULL - v : v);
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
            if (HexPrefix(p)) { p += 2; base = 16; }
            else { ++p; r->digits = true; base = 8; }
        } else {
            base = 10;
        }
    } else if (base == 16 && HexPrefix(p)) {
        p += 2;
    }
    const unsigned long cutoff = kCut32.cutoff[base];
    const unsigned long cutlim = kCut32.cutlim[base];
    unsigned long v = 0;
    for (;; ++p) {
        unsigned d = DigitValue(*p);
        if (d >= (unsigned)base) break;
        r->digits = true;
        if (v > cutoff || (v == cutoff && d > cutlim)) r->overflow = true;
        else v = v * base + d;
    }
    r->end = (const char *)p;
    r->value = v;
}

namespace {

// The digits of a 64-bit scan in base B (0: the base is given at run time,
// so that base 10, nearly every call, multiplies by a constant).  p is
// advanced past the digits.
template <unsigned B>
unsigned long long Digits64(const unsigned char *&p, unsigned base, bool *seen, bool *overflow) {
    if (B) base = B;
    const unsigned short *const table = _NumCtype;
    // The value of c as a digit: '0' + value for the decimal digits (the
    // common case, tested first), else as DigitValue reckons it.
    auto value = [table](unsigned c) -> unsigned {
        if (_ParseHas(table, c, CT_DIGIT)) return c - '0';
        if (_ParseHas(table, c, CT_ALPHA)) return table[CT_LOWER_MAP + c] - 87u;
        return 99;
    };
    // 32-bit arithmetic while the value is small, 64-bit after.
    const unsigned cut32 = kCut32.cutoff[base];
    unsigned v32 = 0, d;
    for (;; ++p) {
        d = *p - (unsigned)'0';
        if (!(d < base && d < 10 && _ParseHas(table, *p, CT_DIGIT))) {
            d = value(*p);
            if (d >= base) return v32;
        }
        *seen = true;
        if (v32 >= cut32) break;
        v32 = v32 * base + d;
    }
    unsigned long long v = v32;
    const unsigned long long cutoff = kCut64.cutoff[base];
    const unsigned cutlim = kCut64.cutlim[base];
    for (;; ++p) {
        d = *p - (unsigned)'0';
        if (!(d < base && d < 10 && _ParseHas(table, *p, CT_DIGIT))) {
            d = value(*p);
            if (d >= base) return v;
        }
        if (v > cutoff || (v == cutoff && d > cutlim)) *overflow = true;
        else v = v * base + d;
    }
}

} // namespace

void _ScanUnsigned64(const char *text, int base, _UnsignedScan64 *r) {
    const unsigned char *p = (const unsigned char *)text;
    r->end = text;
    r->value = 0;
    r->overflow = r->digits = r->bad_base = false;
    if (base < 0 || base == 1 || base > 36) { r->bad_base = true; return; }
    bool seen = false, overflow = false;
    base = SettleBase(p, base, &seen);
    r->value = base == 10 ? Digits64<10>(p, 10, &seen, &overflow)
                          : Digits64<0>(p, (unsigned)base, &seen, &overflow);
    r->end = (const char *)p;
    r->overflow = overflow;
    r->digits = seen;
}

extern "C" {

long long strtoll(const char *text, char **end, int base) {
    if (!text) return NullText(end);
    bool negative;
    _UnsignedScan64 r;
    _ScanUnsigned64(SkipSign(text, &negative), base, &r);
    StoreEnd(end, text, r);
    if (r.bad_base) { errno = EDOM; return 0; }
    if (negative) {
        if (!r.overflow && r.value <= 0x8000000000000000ULL) return (long long)(0ULL - r.value);
        errno = ERANGE;
        return -0x7FFFFFFFFFFFFFFFLL - 1;
    }
    if (r.overflow || r.value > 0x7FFFFFFFFFFFFFFFULL) { errno = ERANGE; return 0x7FFFFFFFFFFFFFFFLL; }
    return (long long)r.value;
}

unsigned long long strtoull(const char *text, char **end, int base) {
    if (!text) return NullText(end);
    bool negative;
    _UnsignedScan64 r;
    _ScanUnsigned64(SkipSign(text, &negative), base, &r);
    StoreEnd(end, text, r);
    if (r.bad_base) { errno = EDOM; return 0; }
    if (r.overflow) { errno = ERANGE; return ~0ULL; }
    return negative ? 0ULL - r.value : r.value;
}

long long atoll(const char *text) { return text ? AtoLL(text) : NullText(nullptr); }

long long strtoimax(const char *text, char **end, int base) { return strtoll(text, end, base); }
unsigned long long strtoumax(const char *text, char **end, int base) {
    return strtoull(text, end, base);
}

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
