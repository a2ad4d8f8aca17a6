// Layout of the floating conversions e, E, f, F, g and G.  A directive is
// eleven counts -- leading spaces, sign, leading zeros, integer digits,
// integer zeros, point, fraction zeros, fraction digits, tail zeros, exponent
// and trailing spaces -- emitted as six pieces, each after its fill:
//   [spaces]sign [zeros]int-digits [zeros]point [zeros]frac-digits
//   [zeros]exponent [spaces]
#include "format/format.h"
#include "format/float_bits.h"

namespace {

// Adds one unit at s[i] and carries leftwards; true when the carry passed
// s[0] (the caller then writes a 1 in front).
bool RoundUpAt(char *s, int i) {
    while (i >= 0 && s[i] == '9') s[i--] = '0';
    if (i < 0) return true;
    ++s[i];
    return false;
}

// %a and %A: [spaces]sign 0x [zeros]lead-digit point fraction [zeros]
// p exponent [spaces].  A double shows its 52 fraction bits behind a leading
// 1 (0 for a denormal, exponent -1022); an extended value shows its 64-bit
// significand as a leading hexadecimal digit and 15 more (exponent less 3).
// Without a precision every digit up to the last nonzero one; with one the
// fraction is rounded to it, to nearest with ties to even.
int HexFloat(FormatSink *sink, int flags, int width, int precision, bool upper, char signText,
             bool ext, const _ExtBits &x, bool zero) {
    const char *table = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    unsigned long long frac;    // the fraction digits, left-aligned in 60 or 52 bits
    unsigned lead;
    int exponent, avail;
    if (ext) {
        const unsigned biased = x.b.se & 0x7FFF;
        lead = (unsigned)(x.b.mant >> 60);
        frac = x.b.mant & 0x0FFFFFFFFFFFFFFFull;
        avail = 15;
        exponent = zero ? 0 : (biased ? (int)biased : 1) - 16383 - 3;
    } else {
        // x holds the double converted exactly: take its bits back.
        const unsigned biased = x.b.se & 0x7FFF;
        if (zero) {
            lead = 0;
            frac = 0;
            exponent = 0;
        } else if (biased >= 16383 - 1022) {
            lead = 1;
            frac = (x.b.mant << 1) >> 12;
            exponent = (int)biased - 16383;
        } else {
            // A denormal double: 0.fraction x 2^-1022.
            lead = 0;
            frac = x.b.mant >> (16383 - 1022 - biased) >> 11;
            exponent = -1022;
        }
        avail = 13;
    }
    const int bits = avail * 4;
    int digits = avail;
    if (precision < 0) {
        while (digits > 0 && ((frac >> (bits - 4 * digits)) & 15) == 0) --digits;
    } else if (precision < avail) {
        digits = precision;
        const int drop = bits - 4 * digits;
        const unsigned long long half = 1ull << (drop - 1);
        const unsigned long long rest = frac & ((half << 1) - 1);
        frac >>= drop;
        if (rest > half || (rest == half && (digits ? (frac & 1) : (lead & 1)))) {
            ++frac;
            if (frac >> (4 * digits)) {
                frac = 0;
                ++lead;
            }
        }
        frac <<= drop;
        if (ext && lead == 16) {
            lead = 1;
            exponent += 4;
        }
    }
    const int tailZeros = precision > avail ? precision - avail : 0;
    char fracText[16];
    for (int i = 0; i < digits; ++i) fracText[i] = table[(frac >> (bits - 4 - 4 * i)) & 15];
    const int point = (digits > 0 || tailZeros > 0 || (flags & FF_ALT)) ? 1 : 0;

    char head[3];
    int headLen = 0;
    if (signText) head[headLen++] = signText;
    head[headLen++] = '0';
    head[headLen++] = upper ? 'X' : 'x';
    char expText[8];
    int expLen = 0;
    expText[expLen++] = upper ? 'P' : 'p';
    expText[expLen++] = exponent < 0 ? '-' : '+';
    unsigned e = exponent < 0 ? 0u - (unsigned)exponent : (unsigned)exponent;
    char eb[6];
    int en = 0;
    do {
        eb[en++] = (char)('0' + e % 10);
        e /= 10;
    } while (e);
    while (en) expText[expLen++] = eb[--en];

    const char leadDigit = table[lead];
    int leadSpaces = 0, leadZeros = 0, trailSpaces = 0;
    const int used = headLen + 1 + point + digits + tailZeros + expLen;
    if (width > used) {
        if (flags & FF_LEFT) trailSpaces = width - used;
        else if (flags & FF_ZERO) leadZeros = width - used;
        else leadSpaces = width - used;
    }
    const char dp = _DecimalPoint();
    int r, total = 0;
    if ((r = _WritePiece(sink, head, headLen, leadSpaces, ' ')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, &leadDigit, 1, leadZeros, '0')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, &dp, point, 0, 0)) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, fracText, digits, 0, 0)) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, expText, expLen, tailZeros, '0')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, nullptr, 0, trailSpaces, ' ')) < 0) return FMT_FAILED;
    return total + r;
}

} // namespace

int _ExponentText(char *out, char letter, int x) {
    int n = 0;
    out[n++] = letter;
    out[n++] = x < 0 ? '-' : '+';
    if (x < 0) x = -x;
    if (x >= 1000) out[n++] = (char)('0' + x / 1000 % 10);
    if (x >= 100) out[n++] = (char)('0' + x / 100 % 10);
    out[n++] = (char)('0' + x / 10 % 10);
    out[n++] = (char)('0' + x % 10);
    return n;
}

int _FormatFloat(const void *value, FormatSink *sink, int flags, int width, int precision,
                 const char *sizeConv, int ieee) {
    const bool ext = sizeConv[0] == 'L';
    const char conv = sizeConv[1];
    const int limit = ext ? 19 : 16;

    // Classified from the bits alone: outside ieee mode an infinity or a NaN
    // reaches the layout, and comparing a signalling NaN would trap.
    long double mag;
    bool negative, special, infinite, zero;
    if (ext) {
        _ExtBits x;
        __builtin_memcpy(&x, value, 10);
        negative = (x.b.se & 0x8000) != 0;
        const unsigned biased = x.b.se & 0x7FFF;
        special = biased == 0x7FFF;
        infinite = x.b.mant == 0x8000000000000000ull;
        zero = x.b.mant == 0;
        if (biased != 0 && biased != 0x7FFF && !(x.b.mant >> 63)) {
            // An unnormal (exponent set, integer bit clear) is no number the
            // unit accepts: any arithmetic on it is an invalid operation.  It
            // is printed as a NaN, and the digit generator sees a real one.
            special = true;
            infinite = zero = false;
            x.b.mant = 0xC000000000000000ull;
            x.b.se = 0x7FFF;
        }
        x.b.se &= 0x7FFF;
        mag = x.v;
    } else {
        _DblBits d;
        __builtin_memcpy(&d, value, 8);
        negative = (d.u >> 63) != 0;
        special = ((d.u >> 52) & 0x7FF) == 0x7FF;
        infinite = (d.u & 0x000FFFFFFFFFFFFFull) == 0;
        zero = (d.u & ~(1ull << 63)) == 0;
        mag = _DoubleToExt(d.u & ~(1ull << 63));
    }

    char signText = 0;
    if (negative) signText = '-';
    else if (flags & FF_PLUS) signText = '+';
    else if (flags & FF_SPACE) signText = ' ';
    const int signLen = signText ? 1 : 0;

    // Infinities and NaNs are words in every form: outside ieee mode the
    // layout below would print them as digits of nothing in particular.
    (void)ieee;
    if (special) {
        const bool upper = conv == 'E' || conv == 'F' || conv == 'G' || conv == 'A';
        const char *word = infinite ? (upper ? "INFINITY" : "infinity") : (upper ? "NAN" : "nan");
        const int wordLen = infinite ? 8 : 3;
        int pad = width - signLen - wordLen;
        int lead = 0, trail = 0;
        if (pad > 0) {
            if (flags & FF_LEFT) trail = pad;
            else lead = pad;
        }
        int a = _WritePiece(sink, &signText, signLen, lead, ' ');
        if (a < 0) return FMT_FAILED;
        int b = _WritePiece(sink, word, wordLen, -trail, ' ');
        if (b < 0) return FMT_FAILED;
        return a + b;
    }

    if (conv == 'a' || conv == 'A') {
        _ExtBits x;
        if (ext) __builtin_memcpy(&x, value, 10);
        else x.v = mag;
        return HexFloat(sink, flags, width, precision, conv == 'A', signText, ext, x, zero);
    }

    if (precision < 0) precision = 6;

    int leadSpaces = 0, leadZeros = 0, intDigits = 0, intZeros = 0, point = 0, fracZeros = 0,
        fracDigits = 0, tailZeros = 0, expLen = 0, trailSpaces = 0;
    char expText[8];
    // One spare byte in front of the digits for a carry out of the first one.
    char digitBuf[1 + 19 + 2];
    char *str = digitBuf + 1;
    int dexp;
    const bool alt = (flags & FF_ALT) != 0;

    if (conv == 'e' || conv == 'E') {
        int b = precision >= limit ? limit : precision + 1;
        _FloatDigits(mag, b, &dexp, false, str, ext);
        int x = zero ? 0 : dexp - 1;
        intDigits = 1;
        if (precision > 0 || alt) {
            point = 1;
            if (b > precision) {
                fracDigits = precision;
            } else {
                fracDigits = b - 1;
                tailZeros = precision - b + 1;
            }
        }
        expLen = _ExponentText(expText, conv, x);
    } else if (conv == 'f' || conv == 'F') {
        const int b = limit;
        _FloatDigits(mag, b, &dexp, false, str, ext);
        if (dexp <= 0) {
            int z = -dexp;
            intZeros = 1;
            if (z > precision) {
                fracZeros = precision;
            } else {
                fracZeros = z;
                int k = precision - z;
                if (k < b) {
                    fracDigits = k;
                    if (str[k] >= '5' && RoundUpAt(str, k - 1)) {
                        *--str = '1';
                        if (fracZeros > 0) {
                            ++fracDigits;
                            --fracZeros;
                        } else {
                            intDigits = 1;
                            intZeros = 0;
                        }
                    }
                } else {
                    fracDigits = b;
                    tailZeros = precision - z - b;
                }
            }
        } else if (dexp < b) {
            intDigits = dexp;
            int r = b - dexp;
            if (r > precision) {
                fracDigits = precision;
                if (str[dexp + precision] >= '5' && RoundUpAt(str, dexp + precision - 1)) {
                    *--str = '1';
                    ++intDigits;
                }
            } else {
                fracDigits = r;
                tailZeros = precision - r;
            }
        } else {
            intDigits = b;
            intZeros = dexp - b;
            tailZeros = precision;
        }
        point = (precision > 0 || alt) ? 1 : 0;
    } else {    // g, G
        int p = precision == 0 ? 1 : precision;
        int b = p > limit ? limit : p;
        _FloatDigits(mag, b, &dexp, false, str, ext);
        bool exponential = dexp > p || dexp <= -4;
        if (exponential) {
            intDigits = 1;
            point = 1;
            fracDigits = b - 1;
            tailZeros = p - b;
            expLen = _ExponentText(expText, conv == 'G' ? 'E' : 'e', dexp - 1);
        } else if (dexp <= 0) {
            fracZeros = -dexp;
            intZeros = 1;
            point = 1;
            fracDigits = b;
            tailZeros = p - b;
        } else {
            intDigits = dexp;
            point = 1;
            if (p == b) {
                fracDigits = p - dexp;
            } else if (b >= dexp) {
                fracDigits = b - dexp;
                tailZeros = p - b;
            } else {
                intDigits = b;
                intZeros = dexp - b;
                tailZeros = p - dexp;
            }
        }
        if (!alt) {
            tailZeros = 0;
            while (fracDigits > 0 && str[intDigits + fracDigits - 1] == '0') --fracDigits;
            if (fracDigits == 0) {
                point = 0;
                if (!exponential) fracZeros = 0;
            }
        }
    }

    long long used = (long long)signLen + intDigits + intZeros + point + fracZeros + fracDigits +
                     tailZeros + expLen;
    long long pad = width - used;
    if (pad > 0) {
        if (flags & FF_LEFT) trailSpaces = (int)pad;
        else if (flags & FF_ZERO) leadZeros = (int)pad;
        else leadSpaces = (int)pad;
    }

    const char dp = _DecimalPoint();
    int r, total = 0;
    if ((r = _WritePiece(sink, &signText, signLen, leadSpaces, ' ')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, str, intDigits, leadZeros, '0')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, &dp, point, intZeros, '0')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, str + intDigits, fracDigits, fracZeros, '0')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, expText, expLen, tailZeros, '0')) < 0) return FMT_FAILED;
    total += r;
    if ((r = _WritePiece(sink, nullptr, 0, trailSpaces, ' ')) < 0) return FMT_FAILED;
    return total + r;
}
