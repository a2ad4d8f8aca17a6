// The formatted input engine: one walk over the format, reading its source
// through "read one character" and "push one character back", and storing
// through the pointers of the argument list.
#include "format/scan.h"
#include "format/scan_chars.h"
#include <stdlib.h>
#include <float.h>

namespace {

// Item results besides a character count >= 0.
enum { ITEM_INPUT = -1, ITEM_MATCH = -3, ITEM_NOTCONV = -6 };

const int kNoWidth = 2147483647;
const int kIntField = 28;      // sign, '0', at most 23 digits, NUL
const int kFloatField = 4950;  // stored characters of a floating field

struct Directive {
    bool suppress;
    bool has_width;
    int width;
    char size;                 // 'h', 'l', 'L', 'H' (hh), 'q' (ll, j), 'z' (z, t) or 0
    unsigned char conv;        // the letter
    bool negated;              // a set that begins with '^'
    const unsigned char *set;
    unsigned set_len;
};

class Scanner {
public:
    Scanner(_ScanSource *src, va_list args, bool ieee) : src_(src), args_(args), ieee_(ieee) {}

    int Run(const unsigned char *format);

private:
    // The source's two operations.  The end of input is -1; pushing back
    // the end mark does nothing.
    int Get() {
        if (src_->get) return src_->get(src_->object);
        if (!*src_->text) return -1;
        return *src_->text++;
    }
    void Unget(int c) {
        if (c < 0) return;
        if (src_->unget) src_->unget(c, src_->object);
        else --src_->text;
    }

    // Reads past white space; the first other character (or -1) is left in
    // *c and the number skipped is returned.
    int SkipSpace(int *c) {
        int n = 0;
        int ch = Get();
        for (; ch >= 0 && _ScanIsSpace((unsigned)ch); ch = Get()) ++n;
        *c = ch;
        return n;
    }

    void *Destination() { return va_arg(args_, void *); }

    int Literal(unsigned char f);
    const unsigned char *Parse(const unsigned char *p, Directive *d, const unsigned char **letter);
    int Convert(Directive &d, bool *counted);
    int Integer(Directive &d, void *dst, int base, bool is_signed);
    int Floating(Directive &d, void *dst);
    int Word(Directive &d, void *dst, int c, int count, bool negative);
    int String(Directive &d, char *dst);
    int Chars(Directive &d, char *dst);
    int Set(Directive &d, char *dst);
    int WideChar(int first, wchar_t *w, int *bytes);
    int WideString(Directive &d, wchar_t *dst);
    int WideChars(Directive &d, wchar_t *dst);

    _ScanSource *src_;
    va_list args_;
    bool ieee_;
    int total_ = 0;
};

int Scanner::Run(const unsigned char *f) {
    int result = 0;
    while (*f) {
        int r;
        bool counted = false;
        if (*f != '%') {
            r = Literal(*f++);
        } else {
            Directive d;
            const unsigned char *letter;
            const unsigned char *next = Parse(f + 1, &d, &letter);
            r = Convert(d, &counted);
            if (r == ITEM_NOTCONV) {
                // The letter is read again as a literal character.
                f = letter;
                continue;
            }
            f = next;
        }
        if (r == ITEM_MATCH) return result;
        if (r == ITEM_INPUT) return result ? result : -1;
        total_ += r;
        if (counted) ++result;
    }
    return result;
}

// A white-space character of the format matches any run of white space,
// none included; any other character must match the next input character.
int Scanner::Literal(unsigned char f) {
    int c;
    if (_ScanIsSpace(f)) {
        int n = SkipSpace(&c);
        Unget(c);
        return n;
    }
    c = Get();
    if (c == f) return 1;
    Unget(c);
    return c < 0 ? ITEM_INPUT : ITEM_MATCH;
}

// directive: '%' ['*'] [digits] [size] letter
// size:      'h' | 'l' | 'L' | 'hh' | 'll' | 'j' | 'z' | 't'
// set:       '[' ['^'] [']'] { byte other than ']' } ']'
// Returns where the walk continues; *letter is the conversion letter.
const unsigned char *Scanner::Parse(const unsigned char *p, Directive *d, const unsigned char **letter) {
    d->suppress = false;
    if (*p == '*') { d->suppress = true; ++p; }
    d->has_width = false;
    unsigned w = 0;
    for (; _ScanIsDigit(*p); ++p) {
        d->has_width = true;
        w = w * 10 + (*p - '0');
        if (w > (unsigned)kNoWidth) w = kNoWidth;
    }
    d->width = (int)w;
    d->size = 0;
    switch (*p) {
    case 'h': d->size = p[1] == 'h' ? (++p, 'H') : 'h'; ++p; break;
    case 'l': d->size = p[1] == 'l' ? (++p, 'q') : 'l'; ++p; break;
    case 'L': d->size = 'L'; ++p; break;
    case 'j': d->size = 'q'; ++p; break;
    case 'z': case 't': d->size = 'z'; ++p; break;
    }
    *letter = p;
    d->conv = *p;
    d->negated = false;
    d->set = nullptr;
    d->set_len = 0;
    if (!d->has_width) d->width = (d->conv == 'c') ? 1 : kNoWidth;
    if (*p == '[') {
        ++p;
        if (*p == '^') { d->negated = true; ++p; }
        d->set = p;
        if (*p == ']') ++p;
        while (*p && *p != ']') ++p;
        d->set_len = (unsigned)(p - d->set);
        if (*p) ++p;
        return p;
    }
    return *p ? p + 1 : p;
}

int Scanner::Convert(Directive &d, bool *counted) {
    int base = 10;
    bool is_signed = false;
    switch (d.conv) {
    case '%': {
        int c;
        int n = SkipSpace(&c);
        if (c < 0) return ITEM_INPUT;
        return c == '%' ? n + 1 : ITEM_MATCH;
    }
    case 'n':
        if (!d.suppress) {
            void *dst = Destination();
            if (dst) {
                if (d.size == 'h') *(short *)dst = (short)total_;
                else if (d.size == 'H') *(signed char *)dst = (signed char)total_;
                else if (d.size == 'q') *(long long *)dst = total_;
                else *(long *)dst = total_;
            }
        }
        return 0;
    case 'd': is_signed = true; break;
    case 'i': is_signed = true; base = 0; break;
    case 'o': base = 8; break;
    case 'u': break;
    case 'x': case 'X': case 'p': base = 16; break;
    case 'F':
        if (!ieee_) return ITEM_NOTCONV;
        [[fallthrough]];
    case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A':
        base = -1;
        break;
    case 's': case 'c': case '[': {
        void *dst = d.suppress ? nullptr : Destination();
        *counted = !d.suppress;
        if (d.size == 'l') {
            if (d.conv == 's') return WideString(d, (wchar_t *)dst);
            if (d.conv == 'c') return WideChars(d, (wchar_t *)dst);
        }
        if (d.conv == 's') return String(d, (char *)dst);
        if (d.conv == 'c') return Chars(d, (char *)dst);
        return Set(d, (char *)dst);
    }
    default:
        return ITEM_NOTCONV;
    }
    // Numbers: a null destination stores nothing and is not counted.
    void *dst = d.suppress ? nullptr : Destination();
    *counted = dst != nullptr;
    return base < 0 ? Floating(d, dst) : Integer(d, dst, base, is_signed);
}

// Integer field: [white space] [sign] [0 [x | X]] digits, within the width.
int Scanner::Integer(Directive &d, void *dst, int base, bool is_signed) {
    char buf[kIntField];
    int n = 0;
    int count = 0, spaces = 0;
    int last = -1;        // the last character taken
    int c = -2;           // the character read and not yet taken; -2 none
    int width = d.width;
    // ll and j read 64 bits; the other sizes (L among them, which on an
    // integer stores 32 bits) 32, and narrow the result.
    const bool wide = d.size == 'q' && d.conv != 'p';
    unsigned long long value = 0;
    if (width > 0) {
        spaces = count = SkipSpace(&c);
        if (c == '+' || c == '-') {
            buf[n++] = (char)c;
            ++count;
            last = c;
            if (width == 1) return ITEM_MATCH;
            --width;
            c = Get();
        }
        buf[n++] = '0';
        // Prefix: consumed, not stored.  c is read and width > 0 here.
        if (base == 16 || base == 0) {
            if (c == '0') {
                ++count;
                last = c;
                c = --width > 0 ? Get() : -2;
                if (c == 'x' || c == 'X') {
                    ++count;
                    last = c;
                    base = 16;
                    c = --width > 0 ? Get() : -2;
                } else if (base == 0) {
                    base = 8;
                }
            } else if (base == 0) {
                base = 10;
            }
        }
        // One digit more than the type holds, so that a longer field still
        // reaches the conversion out of range.
        const int max_digits = wide ? (base == 8 ? 23 : base == 16 ? 17 : 21)
                                    : (base == 8 ? 12 : base == 16 ? 9 : 11);
        int stored = 0;
        while (c != -2) {
            unsigned v = 99;
            if (c >= 0) {
                if (_ScanIsDigit((unsigned)c)) v = (unsigned)c - '0';
                else if (_NumCtype[c] & CT_LOWER) v = (unsigned)c - 87;
                else if (_NumCtype[c] & CT_UPPER) v = (unsigned)c - 55;
            }
            if (v >= (unsigned)base) break;
            ++count;
            last = c;
            if (stored || c != '0') {
                if (stored < max_digits) buf[n++] = (char)c;
                ++stored;
            }
            c = --width > 0 ? Get() : -2;
        }
        if (c != -2) Unget(c);
        if (!stored && last != '0')
            return (c == -1 && count == spaces) ? ITEM_INPUT : ITEM_MATCH;
        buf[n] = 0;
        if (wide) value = is_signed ? (unsigned long long)strtoll(buf, nullptr, base)
                                    : strtoull(buf, nullptr, base);
        else value = is_signed ? (unsigned long)strtol(buf, nullptr, base)
                               : strtoul(buf, nullptr, base);
    }
    if (dst) {
        if (d.conv == 'p') *(void **)dst = (void *)(unsigned long)value;
        else if (d.size == 'h') *(short *)dst = (short)value;
        else if (d.size == 'H') *(signed char *)dst = (signed char)value;
        else if (wide) *(unsigned long long *)dst = value;
        else *(unsigned long *)dst = (unsigned long)value;
    }
    return count;
}

// Converts a floating field and stores it in the destination's width.  The
// conversion and the narrowing store run with the floating-point exceptions
// masked: under the library's default control word a denormal result (or a
// double too large for a float) would trap when it is stored, or when the
// compiler keeps it in memory across a call.
void ConvertFloat(const char *field, void *dst, char size) {
    const unsigned saved = _control87(MCW_EM, MCW_EM);
    if (size == 'L') {
        long double v = strtold(field, nullptr);
        if (dst) *(long double *)dst = v;
    } else {
        double v = _strtodieee(field, nullptr);
        if (dst) {
            if (size == 'l') *(volatile double *)dst = v;
            else *(volatile float *)dst = (float)v;
        }
    }
    _clear87();
    _control87(saved, 0xFFFF);
}

// Stores zero in the destination's width.
void StoreZero(void *dst, char size) {
    if (!dst) return;
    if (size == 'L') *(long double *)dst = 0.0L;
    else if (size == 'l') *(double *)dst = 0.0;
    else *(float *)dst = 0.0f;
}

// Floating field:
//   [white space] [sign] ( mantissa [(e | E) [sign] digits] | word )
//   mantissa: leading zeros, digits, at most one decimal point
//   word (ieee forms only): NAN, INF, INFINITY in either case
int Scanner::Floating(Directive &d, void *dst) {
    int width = d.width;
    if (width == 0) {
        StoreZero(dst, d.size == 'q' ? 'L' : d.size);
        return 0;
    }
    char buf[kFloatField + 1];
    int n = 0, c;
    int count = SkipSpace(&c);
    const int spaces = count;
    bool negative = false;
    if (c == '+' || c == '-') {
        negative = c == '-';
        buf[n++] = (char)c;
        ++count;
        if (width == 1) return ITEM_MATCH;
        --width;
        c = Get();
    }
    if (ieee_ && ((c | 0x20) == 'n' || (c | 0x20) == 'i')) return Word(d, dst, c, count, negative);
    buf[n++] = '0';
    const int point = _ScanPoint();
    bool seen = false, nonzero = false, has_point = false;
    bool in_exp = false, exp_sign = false, exp_digits = false;
    while (width > 0 && c >= 0) {
        bool store = true;
        if (!in_exp) {
            if (_ScanIsDigit((unsigned)c)) {
                if (c == '0' && !nonzero && !has_point) store = false;
                else nonzero = true;
                seen = true;
            } else if (c == point && !has_point) {
                has_point = true;
            } else if ((c == 'e' || c == 'E') && seen) {
                in_exp = true;
            } else {
                break;
            }
        } else if ((c == '+' || c == '-') && !exp_sign && !exp_digits) {
            exp_sign = true;
        } else if (_ScanIsDigit((unsigned)c)) {
            exp_digits = true;
        } else {
            break;
        }
        if (store && n < kFloatField) buf[n++] = (char)c;
        ++count;
        c = --width > 0 ? Get() : -2;
    }
    if (c != -2) Unget(c);
    if (!seen || (in_exp && !exp_digits))
        return (c == -1 && count == spaces) ? ITEM_INPUT : ITEM_MATCH;
    buf[n] = 0;
    // Converted even without a destination: a field out of range sets errno.
    ConvertFloat(buf, dst, d.size == 'q' ? 'L' : d.size);
    return count;
}

// NAN, INF or INFINITY after an optional sign; c is the first letter, read
// and not yet taken.  The width does not apply.
int Scanner::Word(Directive &d, void *dst, int c, int count, bool negative) {
    const bool nan = (c | 0x20) == 'n';
    const char *rest = nan ? "an" : "nf";
    ++count;
    for (; *rest; ++rest, ++count) {
        c = Get();
        if ((c | 0x20) != *rest) { Unget(c); return ITEM_MATCH; }
    }
    if (!nan) {
        c = Get();
        if ((c | 0x20) != 'i') {
            Unget(c);
        } else {
            ++count;
            for (rest = "nity"; *rest; ++rest, ++count) {
                c = Get();
                if ((c | 0x20) != *rest) { Unget(c); return ITEM_MATCH; }
            }
        }
    }
    if (dst) {
        if (d.size == 'L' || d.size == 'q') {
            long double v = nan ? _ldposqnan : _ldposinfi;
            *(long double *)dst = negative ? -v : v;
        } else if (d.size == 'l') {
            double v = nan ? _dposqnan : _infinity;
            *(double *)dst = negative ? -v : v;
        } else {
            float v = nan ? _fposqnan : _fposinfi;
            *(float *)dst = negative ? -v : v;
        }
    }
    return count;
}

// %s: white space, then non-white characters up to the width.
int Scanner::String(Directive &d, char *dst) {
    if (d.width == 0) {
        if (dst) *dst = 0;
        return 0;
    }
    int c;
    int count = SkipSpace(&c);
    if (c < 0) return ITEM_INPUT;
    int k = 0;
    for (int width = d.width; c >= 0 && !_ScanIsSpace((unsigned)c);) {
        if (dst) dst[k] = (char)c;
        ++k;
        c = --width > 0 ? Get() : -2;
    }
    if (c != -2) Unget(c);
    if (dst) dst[k] = 0;
    return count + k;
}

// %c: exactly width characters, white space included; fewer only at the end
// of input.
int Scanner::Chars(Directive &d, char *dst) {
    int k = 0;
    for (; k < d.width; ++k) {
        int c = Get();
        if (c < 0) break;
        if (dst) dst[k] = (char)c;
    }
    if (k == 0 && d.width > 0) return ITEM_INPUT;
    return k;
}

// %[set] and %[^set]: a set is a plain list of bytes.
int Scanner::Set(Directive &d, char *dst) {
    const bool negated = d.negated;
    int k = 0, c = -2;
    for (int width = d.width; width > 0; --width) {
        c = Get();
        if (c < 0 || (__builtin_memchr(d.set, c, d.set_len) != nullptr) == negated) {
            Unget(c);
            break;
        }
        if (dst) dst[k] = (char)c;
        ++k;
        c = -2;
    }
    if (k == 0 && d.width > 0) return c == -1 ? ITEM_INPUT : ITEM_MATCH;
    if (dst) dst[k] = 0;
    return k;
}

// One multibyte character whose first byte has been read.  Returns 1 or 2
// (bytes converted), ITEM_MATCH for a byte that cannot start a character
// (pushed back), ITEM_INPUT for the end of input after a lead byte (the lead
// byte is pushed back).
int Scanner::WideChar(int first, wchar_t *w, int *bytes) {
    char t[2] = {(char)first, 0};
    if (mbtowc(w, t, 1) >= 0) {
        *bytes = 1;
        return 1;
    }
    t[1] = '0';
    if (mbtowc(nullptr, t, 2) != 2) {
        Unget(first);
        return ITEM_MATCH;
    }
    int second = Get();
    if (second < 0) {
        Unget(first);
        return ITEM_INPUT;
    }
    t[1] = (char)second;
    mbtowc(w, t, 2);
    *bytes = 2;
    return 2;
}

// %ls: white space, then multibyte characters up to the width, stored as
// wide characters with a terminating 0.
int Scanner::WideString(Directive &d, wchar_t *dst) {
    int count = 0, c;
    if (d.width > 0) {
        count = SkipSpace(&c);
        if (c < 0) return ITEM_INPUT;
    }
    int k = 0;
    for (int width = d.width; width > 0; --width) {
        if (k) c = Get();
        if (c < 0) break;
        if (_ScanIsSpace((unsigned)c)) { Unget(c); break; }
        wchar_t w;
        int bytes;
        int r = WideChar(c, &w, &bytes);
        if (r < 0) {
            if (k == 0) {
                if (dst) *dst = 0;
                return r;
            }
            break;
        }
        if (dst) dst[k] = w;
        ++k;
        count += bytes;
    }
    if (dst) dst[k] = 0;
    return count;
}

// %lc: exactly width multibyte characters, stored as wide characters.
int Scanner::WideChars(Directive &d, wchar_t *dst) {
    int count = 0, k = 0;
    for (; k < d.width; ++k) {
        int c = Get();
        if (c < 0) {
            if (k == 0) return ITEM_INPUT;
            break;
        }
        wchar_t w;
        int bytes;
        int r = WideChar(c, &w, &bytes);
        if (r < 0) {
            if (k == 0) return r;
            break;
        }
        if (dst) dst[k] = w;
        count += bytes;
    }
    return count;
}

} // namespace

int _GoScan(_ScanSource *source, const char *format, va_list args, int ieee) {
    if (!format) return 0;
    Scanner s(source, args, ieee != 0);
    return s.Run((const unsigned char *)format);
}

int _ScanString(const char *text, const char *format, va_list args, int ieee) {
    if (!format) return 0;
    if (!text) return -1;
    _ScanSource src = {(const unsigned char *)text, nullptr, nullptr, nullptr};
    return _GoScan(&src, format, args, ieee);
}
