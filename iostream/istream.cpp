// istream: the input prefix, white-space skipping, every extractor and the
// unformatted operations.
#include "iostream/iosimpl.h"
#include <fstream.h>
#include "format/format.h"
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

namespace {

inline bool IsSpace(int c) { return c != EOF && isspace(c); }
// Returns -1 for anything that is not a hex digit, EOF included, so the hex loop in in_long stops
// at the end of input without a separate test.
inline int DigitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The double-byte white space.
const unsigned char g_dbcs_space_bytes[2] = {0x81, 0x40};
const unsigned char *const _DbcsSpace = g_dbcs_space_bytes;

} // namespace

istream::istream(streambuf *sb) : extract_count(0) { init(sb); }

// Makes no init call, so a constructor that builds on this one has to attach the buffer itself, as
// iostream(streambuf *) does.
istream::istream() : extract_count(0) {}

istream::istream(streambuf *sb, int sk, ostream *t) : extract_count(0) {
    init(sb);
    skip(sk);
    tie(t);
}

istream::istream(int fd, int sk, ostream *t) : extract_count(0) {
    init(_IosMake<filebuf>(fd));
    delete_buf = 1;
    skip(sk);
    tie(t);
}

istream::istream(int size, char *p, int sk) : extract_count(0) {
    init(_IosMake<streambuf>(p, size, -size));
    delete_buf = 1;
    skip(sk);
}

istream::~istream() {}

iostream::iostream(streambuf *sb) { init(sb); }

iostream::iostream() {}

iostream::~iostream() {}

// The argument need is 0 for formatted extraction, which may skip white space, and otherwise the
// number of characters wanted. The result is nonzero only when the state is entirely clear, so one
// leftover bit stops the extraction.
int istream::do_ipfx(int need) {
    if (stream_state & fatalbit) return 0;
    // The tied stream is flushed only if it has output waiting and this read may have to go to the
    // source. With need 10 and 4 characters buffered it is flushed, with 12 buffered it is not.
    if (tie_stream && tie_stream->rdbuf() && tie_stream->rdbuf()->out_waiting() &&
        (need == 0 || sbuf->in_avail() < need))
        tie_stream->flush();
    if (stream_state == 0 && need == 0 && (in_special & skip_check)) eatwhite();
    // This catches an eofbit left from before as well as one eatwhite has just set, so trailing
    // white space followed by the end of input makes a formatted extraction fail.
    if (stream_state & eofbit) {
        setstate(failbit);
        return 0;
    }
    return stream_state == 0;
}

// Works on the current character without taking it, so the first character that is not white space
// stays in the buffer for the extractor.
void istream::eatwhite() {
    int c = sbuf->sgetc();
    while (IsSpace(c)) c = sbuf->snextc();
    if (c == EOF) setstate(eofbit);
}

istream &ws(istream &s) {
    // A need of 1 keeps the prefix from skipping, so the loop below does the work even when
    // skipping is switched off.
    if (!s.ipfx(1)) return s;
    streambuf *b = s.rdbuf();
    int c = b->sgetc();
    while (IsSpace(c)) c = b->snextc();
    // Reaching the end sets eofbit without failbit: skipping to the end is no failure in itself,
    // but the prefix of the next extraction turns it into one.
    if (c == EOF) s.clear(ios::eofbit);
    return s;
}

istream &WS(istream &s) { return ws(s); }
istream &eatwhite(istream &s) { return ws(s); }

// The slow path behind get_complicated and rs_complicated, for when nothing is buffered. It runs
// the prefix again, with a need of 1 so that no white space is lost, and leaves *c alone at the
// end of input.
istream &istream::xget(char *c) {
    if (!ipfx(1)) return *this;
    extract_count = 0;
    int ch = sbuf->sbumpc();
    if (ch == EOF) {
        setstate(eofbit | failbit);
    } else {
        *c = (char)ch;
        extract_count = 1;
    }
    return *this;
}

istream &istream::get_complicated(char &c) {
    if (ipfx(1) && sbuf->in_avail()) {
        extract_count = 1;
        c = (char)sbuf->sbumpc();
        return *this;
    }
    return xget(&c);
}

// Once ipfx(0) has skipped the white space, a buffered character can be taken without an EOF test.
// An empty buffer goes to xget, which can refill it and report the end.
istream &istream::rs_complicated(char &c) {
    if (!ipfx(0)) return *this;
    if (sbuf->in_avail()) {
        c = (char)sbuf->sbumpc();
        return *this;
    }
    return xget(&c);
}

int istream::get() {
    extract_count = 0;
    if (!ipfx(1)) return EOF;
    int c = sbuf->sbumpc();
    if (c == EOF) setstate(eofbit | failbit);
    else extract_count = 1;
    return c;
}

int istream::peek() {
    if (!ipfx(1)) return EOF;
    int c = sbuf->sgetc();
    // Looking at the end of input sets only eofbit, since nothing was asked to be extracted; get()
    // adds failbit in the same place.
    if (c == EOF) setstate(eofbit);
    return c;
}

istream &istream::operator>>(char *p) {
    // The width is used up here even if the prefix then fails, so it cannot carry over to a later
    // extraction.
    int w = field_width;
    field_width = 0;
    if (!((format_flags & skipws) ? ipfx(0) : ipfx(w))) return *this;
    streambuf *b = sbuf;
    int c = b->sgetc();
    if (c == EOF) setstate(eofbit | failbit);
    // Without a width there is no limit, and the caller's array must hold the whole word and its
    // terminator. Otherwise the width counts the terminator: 5 stores at most four characters, and
    // 1 stores just the terminator.
    if (w < 1) {
        while (c != EOF && !IsSpace(c)) {
            *p++ = (char)c;
            c = b->snextc();
        }
    } else {
        for (int n = w - 1; n > 0 && c != EOF && !IsSpace(c); --n) {
            *p++ = (char)c;
            c = b->snextc();
        }
    }
    *p = 0;
    if (c == EOF) setstate(eofbit);
    return *this;
}

// Integer extraction into a long; bases from the flags or the text.
void istream::in_long(long &v) {
    if (!ipfx(0)) return;
    long fl = format_flags & basefield;
    // Zero means that not exactly one base flag is set, and the text then decides the base.
    int base = fl == dec ? 10 : fl == oct ? 8 : fl == hex ? 16 : 0;
    streambuf *b = sbuf;
    int c = b->sgetc();
    if (c == EOF) setstate(eofbit | failbit);
    int count = 0;
    int negative = 0;
    if (c == '+' || c == '-') {
        negative = (c == '-');
        c = b->snextc();
        ++count;
    }
    // A prefix is looked for only when no base is set: "0x1F" gives 31, "017" gives 15 and "17"
    // gives 17. The leading 0 is added to count, so a lone "0", which has no further octal digits,
    // still succeeds.
    if (base == 0) {
        if (c == '0') {
            c = b->snextc();
            ++count;
            if (c == 'x' || c == 'X') {
                c = b->snextc();
                base = 16;
                count = 0;
            } else {
                base = 8;
            }
        } else {
            base = 10;
        }
    }
    unsigned long value = 0;
    if (base == 10) {
        // The magnitude is built as a negative number.
        while (c >= '0' && c <= '9') {
            // For "12" value goes from 0 to -1 to -12, modulo the word size. A minus sign then
            // takes it as it is and a positive number negates it, so the most negative long needs
            // no special case. Input out of range wraps without an error.
            value = value * 10 - (unsigned long)(c - '0');
            c = b->snextc();
            ++count;
        }
        v = negative ? (long)value : (long)(0ul - value);
    } else if (base == 8) {
        while (c >= '0' && c <= '7') {
            value = value * 8 + (unsigned long)(c - '0');
            c = b->snextc();
            ++count;
        }
        v = negative ? (long)(0ul - value) : (long)value;
    } else {
        // Hex needs this check of its own because v must stay unchanged when no digit follows, as
        // in "0x" before a blank.
        if (DigitValue(c) < 0) {
            setstate(failbit);
            return;
        }
        int d;
        while ((d = DigitValue(c)) >= 0) {
            value = value * 16 + (unsigned long)d;
            c = b->snextc();
            ++count;
        }
        v = negative ? (long)(0ul - value) : (long)value;
    }
    if (count == 0) setstate(failbit);
}

istream &istream::operator>>(long &v) {
    in_long(v);
    return *this;
}

istream &istream::operator>>(unsigned long &v) {
    long x = 0;
    in_long(x);
    // The value is stored only while the state is clear. That also works for a number that ends
    // the input, because in_long sets no eofbit after reading digits. Values above the largest
    // long wrap to negative in x and come back intact through the cast.
    if (stream_state == 0) v = (unsigned long)x;
    return *this;
}

istream &istream::operator>>(unsigned int &v) {
    long x = 0;
    in_long(x);
    if (stream_state == 0) v = (unsigned int)x;
    return *this;
}

istream &istream::operator>>(int &v) {
    if (!ipfx(0)) return *this;
    long x = 0;
    in_long(x);
    if (stream_state == 0) v = (int)x;
    return *this;
}

istream &istream::operator>>(short &v) {
    if (!ipfx(0)) return *this;
    long x = 0;
    in_long(x);
    if (stream_state == 0) {
        v = (short)x;
        // The narrowed value is already stored when the range check fails: 70000 leaves 4464 in v
        // and sets failbit.
        if (v != x) setstate(failbit);
    }
    return *this;
}

istream &istream::operator>>(unsigned short &v) {
    long x = 0;
    in_long(x);
    if (stream_state == 0) {
        v = (unsigned short)x;
        // Comparing as long also rejects negative text: "-1" stores 65535, which differs from x,
        // so failbit is set. The wider unsigned extractors accept it.
        if ((long)v != x) setstate(failbit);
    }
    return *this;
}

// Matches the rest of word (its first letter seen, not consumed).
static int MatchWord(istream &s, streambuf *sb, const char *word, int from, int &state_bits) {
    (void)s;
    // The first snextc steps past the letter the caller has already seen. A character that does
    // not match stays in the buffer, but the letters matched before it are gone. Since the input
    // is upper-cased, word must be in capitals.
    for (int i = from; word[i]; ++i) {
        int c = sb->snextc();
        if (c == EOF || toupper(c) != word[i]) {
            if (c == EOF) state_bits |= ios::eofbit;
            state_bits |= ios::failbit;
            return 0;
        }
    }
    return 1;
}

int istream::nan_special_in(streambuf *sb) {
    int bits = 0;
    if (!MatchWord(*this, sb, "NAN", 1, bits)) {
        setstate(bits);
        return 0;
    }
    // Steps past the last letter matched; finding the end there is no failure, so only eofbit is
    // set.
    if (sb->snextc() == EOF) setstate(eofbit);
    return 1;
}

int istream::inf_special_in(streambuf *sb) {
    int bits = 0;
    if (!MatchWord(*this, sb, "INF", 1, bits)) {
        setstate(bits);
        return 0;
    }
    int c = sb->snextc();
    if (c == EOF) {
        setstate(eofbit);
        return 1;
    }
    if (c != 'I' && c != 'i') return 1;
    if (!MatchWord(*this, sb, "INFINITY", 4, bits)) {
        setstate(bits);
        return 0;
    }
    if (sb->snextc() == EOF) setstate(eofbit);
    return 1;
}

// Collects a number's text (at most 255 characters).  Returns 1 with text
// to convert, 0 when the extraction is over (state set, nothing stored);
// *special: 1 infinity, 2 NaN.
int istream::in_float(char *text, int *negative, int *special) {
    *negative = 0;
    *special = 0;
    if (!ipfx(0)) return 0;
    streambuf *b = sbuf;
    int c = b->sgetc();
    if (c == EOF) {
        setstate(eofbit | failbit);
        return 0;
    }
    int n = 0;
    const int max = 255;
    if (c == '+' || c == '-') {
        *negative = (c == '-');
        text[n++] = (char)c;
        c = b->snextc();
    }
    if (c == 'I' || c == 'i') {
        // Returns 0 although a value was found: the caller builds it from *special and *negative,
        // not from text. If the word does not match, *special stays 0 and the caller's variable is
        // left alone.
        if (inf_special_in(b)) *special = 1;
        return 0;
    }
    if (c == 'N' || c == 'n') {
        if (nan_special_in(b)) *special = 2;
        return 0;
    }
    int digits = 0;
    bool too_long = false;
    // Stops at 255 characters so that the terminator still fits in the caller's 256-byte array.
    auto Keep = [&](int ch) {
        if (n < max) text[n++] = (char)ch;
        else too_long = true;
    };
    // A number longer than the text is consumed whole and fails: cutting
    // it would give a wrong value.
    while (c >= '0' && c <= '9') {
        Keep(c);
        ++digits;
        c = b->snextc();
    }
    if (c == '.') {
        Keep(c);
        c = b->snextc();
        while (c >= '0' && c <= '9') {
            Keep(c);
            ++digits;
            c = b->snextc();
        }
    }
    // An exponent counts only after a digit. Digits on either side of the point will do, so "5."
    // and ".5" pass while "." does not.
    if (digits && (c == 'e' || c == 'E')) {
        Keep(c);
        c = b->snextc();
        if (c == EOF) {
            setstate(eofbit | failbit);
            return 0;
        }
        if (c == '+' || c == '-') {
            Keep(c);
            c = b->snextc();
        }
        while (c >= '0' && c <= '9') {
            Keep(c);
            c = b->snextc();
        }
    }
    text[n] = 0;
    // A number that ends the input sets eofbit and is still returned, so the callers must go by
    // the return value and not by the state.
    if (c == EOF) setstate(eofbit);
    // Text without a digit sets badbit here, where the integer extractors set failbit.
    if (!digits) {
        setstate(badbit);
        return 0;
    }
    if (too_long) {
        setstate(failbit);
        return 0;
    }
    return 1;
}

namespace {

// Conversions run with every floating-point exception masked; the flags
// they raised are cleared before the caller's control word comes back.
struct MaskedFpu {
    unsigned short saved;
    MaskedFpu() {
        __asm__ volatile("fnstcw %0" : "=m"(saved));
        // The low six bits of the x87 control word are its exception masks.
        unsigned short masked = (unsigned short)(saved | 0x3F);
        __asm__ volatile("fldcw %0" : : "m"(masked));
    }
    // The flags must be cleared before the old word is loaded: a flag still standing when its
    // exception is unmasked again would trap at a following floating-point instruction.
    ~MaskedFpu() { __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(saved) : "memory"); }
};

// 10^0 to 10^27, each exact in extended precision.
const long double kExactPow10[28] = {
    1e0L, 1e1L, 1e2L, 1e3L, 1e4L, 1e5L, 1e6L, 1e7L, 1e8L, 1e9L, 1e10L, 1e11L, 1e12L, 1e13L,
    1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L,
};

// The common short number (at most 19 significant digits, a point, no
// exponent) converted as _atofieee converts it -- the digits folded exactly
// in extended precision, one division by an exact power of ten, rounded to
// double, the sign applied after -- without setting the caller's control
// word aside.  That is only done when the word already gives extended
// precision, rounding to nearest and a masked inexact exception: the same
// operations then give the same value and can raise nothing but the masked
// inexact flag, which is cleared afterwards as the conversion clears it.
// Changing the exception masks and back costs several times the conversion.
bool QuickDouble(const char *text, double *out) {
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    // Bits 8 and 9 both set mean extended precision, bits 10 and 11 both clear mean rounding to
    // nearest, and bit 5 masks the inexact exception. The parser below knows only '.', so another
    // decimal point is left to _atofieee.
    if ((cw & 0x0F20) != 0x0320 || _DecimalPoint() != '.') return false;
    const char *p = text;
    bool negative = *p == '-';
    if (*p == '-' || *p == '+') ++p;
    while (*p == '0') ++p;
    unsigned long long m = 0;
    int digits = 0, scale = 0;
    for (; *p >= '0' && *p <= '9'; ++p, ++digits) m = m * 10 + (unsigned)(*p - '0');
    if (*p == '.') {
        ++p;
        // Zeros directly after the point move the scale but are not significant digits. "0.0025"
        // ends with m 25, digits 2 and scale 4, that is 25 / 10^4.
        if (!digits)
            for (; *p == '0'; ++p) ++scale;
        for (; *p >= '0' && *p <= '9'; ++p, ++digits, ++scale) m = m * 10 + (unsigned)(*p - '0');
    }
    // Nineteen digits stay below 10^19 and fit in 64 bits; with more, m may have wrapped, and it
    // is dropped here unused. An unread character, such as an exponent, also sends the text to the
    // full conversion, and 27 is the last power in the table.
    if (*p || digits > 19 || scale > 27) return false;
    if (!digits) {
        *out = 0.0;   // all zeros: +0, whatever the sign
        return true;
    }
    long double v = (long double)m;
    if (scale) v /= kExactPow10[scale];
    volatile double r = (double)v;   // the store rounds to double
    __asm__ volatile("fnclex" ::: "memory");
    *out = negative ? -r : r;
    return true;
}

} // namespace

istream &istream::operator>>(float &v) {
    char text[256];
    int neg, special;
    if (in_float(text, &neg, &special)) {
        double q;
        if (QuickDouble(text, &q)) {
            // Nonzero values from QuickDouble lie between 1e-27 and 1e19, so narrowing can neither
            // overflow nor underflow.
            volatile float f = (float)q;   // within float's range: inexact at most
            __asm__ volatile("fnclex" ::: "memory");
            v = f;
        } else {
            MaskedFpu m;
            // The volatile store makes the narrowing to float happen here, while the exceptions
            // are still masked by m.
            volatile float f = (float)_atofieee(text);
            v = f;
        }
    } else if (special) {
        float x = special == 1 ? _fposinfi : _fposqnan;
        unsigned long bits;
        memcpy(&bits, &x, 4);
        // The sign is flipped in the bit pattern, so it reaches a NaN as well without any
        // floating-point arithmetic on it.
        if (neg) bits ^= 0x80000000ul;
        memcpy(&v, &bits, 4);
    }
    return *this;
}

istream &istream::operator>>(double &v) {
    char text[256];
    int neg, special;
    if (in_float(text, &neg, &special)) {
        // QuickDouble writes its result only when it returns true, so v can be passed directly.
        if (!QuickDouble(text, &v)) {
            MaskedFpu m;
            volatile double d = _atofieee(text);
            v = d;
        }
    } else if (special) {
        const double &x = special == 1 ? _infinity : _dposqnan;
        unsigned char bits[8];
        memcpy(bits, &x, 8);
        // The sign is the top bit of the last byte, as doubles are stored low byte first.
        if (neg) bits[7] ^= 0x80;
        memcpy(&v, bits, 8);
    }
    return *this;
}

istream &istream::operator>>(long double &v) {
    char text[256];
    int neg, special;
    if (in_float(text, &neg, &special)) {
        // QuickDouble is not tried here because its result has been rounded to double and would
        // lose digits.
        MaskedFpu m;
        volatile long double d = _atold(text);
        v = d;
    } else if (special) {
        const long double &x = special == 1 ? _ldposinfi : _ldposqnan;
        unsigned char bits[10];
        // Only the ten bytes that hold the value are copied; the sign is the top bit of the last
        // one.
        memcpy(bits, &x, 10);
        if (neg) bits[9] ^= 0x80;
        memcpy(&v, bits, 10);
    }
    return *this;
}

istream &istream::get(char *p, int n, char delim) {
    extract_count = 0;
    if (n == 0) return *this;
    if (!ipfx(n)) {
        *p = 0;
        return *this;
    }
    if (n < 0) return *this;
    streambuf *b = sbuf;
    int c = b->sgetc();
    if (c == EOF) {
        setstate(eofbit | failbit);
        *p = 0;
        return *this;
    }
    // The buffer hands out characters as unsigned values, so a delimiter above 127 would not match
    // if its char were negative.
    int d = (unsigned char)delim;
    int count = 0;
    // The delimiter is left in the stream. One place is kept for the terminator: with n 5 at most
    // four characters are stored, with n 1 none.
    while (c != d && c != EOF && count < n - 1) {
        *p++ = (char)c;
        c = b->snextc();
        ++count;
    }
    *p = 0;
    extract_count = count;
    if (c == EOF) setstate(eofbit);
    return *this;
}

istream &istream::getline(char *p, int n, char delim) {
    get(p, n, delim);
    // A full array ends the call before the delimiter is looked at. With n 5 the line "abcd"
    // leaves its newline behind, and the next getline returns an empty line.
    if (extract_count == n - 1) return *this;
    if (stream_state & eofbit) return *this;
    if (sbuf->sgetc() == (unsigned char)delim) {
        // The delimiter is counted though it is not stored, so an empty line gives a count of 1.
        ++extract_count;
        sbuf->stossc();
    }
    return *this;
}

istream &istream::get(streambuf &sb, char delim) {
    // A need of 0 would let the prefix eat leading white space that belongs to the copied text, so
    // skipping is off during the call and is restored before the result is tested.
    int was = skip(0);
    int ok = ipfx(0);
    skip(was);
    if (!ok) return *this;
    extract_count = 0;
    streambuf *b = sbuf;
    int c = b->sgetc();
    if (c == EOF) {
        setstate(eofbit | failbit);
        return *this;
    }
    int d = (unsigned char)delim;
    int count = 0;
    while (c != d && c != EOF) {
        // A character the destination refuses is neither counted nor taken from the source, and no
        // state bit is set for it.
        if (sb.sputc(c) == EOF) break;
        c = b->snextc();
        ++count;
    }
    extract_count = count;
    if (c == EOF) setstate(eofbit);
    return *this;
}

// A null destination fails like its output counterpart.
istream &istream::operator>>(streambuf *sb) {
    if (!ipfx(0)) return *this;
    if (!sb) {
        setstate(failbit);
        return *this;
    }
    streambuf *b = sbuf;
    int c = b->sgetc();
    // An empty source is a failure, whereas reaching the end after copying something sets just
    // eofbit below.
    if (c == EOF) setstate(eofbit | failbit);
    while (c != EOF) {
        if (sb->sputc(c) == EOF) break;
        c = b->snextc();
    }
    if (c == EOF) setstate(eofbit);
    return *this;
}

istream &istream::ignore(int n, int delim) {
    extract_count = 0;
    if (!ipfx(1) || n == 0) return *this;
    int count = 0;
    for (;;) {
        int c = sbuf->sbumpc();
        // Running out of input sets failbit even if characters were dropped before; extract_count
        // still tells how many.
        if (c == EOF) {
            setstate(eofbit | failbit);
            break;
        }
        ++count;
        // The delimiter is taken and counted. EOF as delim never matches, because the end of input
        // leaves the loop first.
        if (c == delim || count == n) break;
    }
    extract_count = count;
    return *this;
}

istream &istream::read(char *p, int n) {
    if (!ipfx(n)) {
        if (n >= 1) setstate(eofbit | failbit);
        return *this;
    }
    streambuf *b = sbuf;
    int got;
    if (n <= 0) {
        got = 0;
    } else if (b->in_avail() >= n) {
        memcpy(p, b->gptr_, n);
        b->gptr_ += n;
        got = n;
    } else {
        got = b->xsgetn(p, n);
    }
    extract_count = got;
    // A short read keeps what arrived, and extract_count gives its length.
    if (got < n) setstate(eofbit | failbit);
    return *this;
}

istream &istream::putback(char c) {
    // Any state bit, eofbit included, makes this do nothing.
    if (stream_state != 0) return *this;
    if (sbuf->sputbackc(c) == EOF) setstate(badbit);
    return *this;
}

int istream::sync() { return sbuf->sync() == EOF ? EOF : 0; }

// Seeking does not clear the state: after eofbit the caller has to clear it before the next
// extraction can work.
istream &istream::seekg(long pos) {
    if (sbuf->seekpos(pos, ios::in) == EOF) setstate(badbit);
    return *this;
}

istream &istream::seekg(long off, ios::seek_dir dir) {
    if (sbuf->seekoff(off, dir, ios::in) == EOF) setstate(badbit);
    return *this;
}

long istream::tellg() { return sbuf->seekoff(0, ios::cur, ios::in); }

// ---- wide characters ---------------------------------------------------------

istream &istream::get(wchar_t &wc) {
    if (!ipfx(1)) return *this;
    streambuf *b = sbuf;
    int c = b->sgetc();
    if (c == EOF) {
        setstate(eofbit | failbit);
        return *this;
    }
    char two[3] = {(char)c, 0, 0};
    // The second byte is still 0; this call serves to tell the length. A result of 2 marks a first
    // byte whose partner must be read, while 0, for a null character, is handled as one byte.
    int r = mbtowc(&wc, two, 2);
    if (r == -1) {
        setstate(failbit);
    } else if (r <= 1) {
        b->stossc();
    } else {
        int c2 = b->snextc();
        if (c2 == EOF) {
            // Half a character at the end of input is put back, so the failed read leaves the
            // stream where it was.
            if (b->sputbackc((char)c) == EOF) setstate(eofbit | badbit);
            setstate(failbit);
        } else {
            two[1] = (char)c2;
            mbtowc(&wc, two, 2);
            b->stossc();
        }
    }
    return *this;
}

istream &istream::operator>>(wchar_t &wc) {
    if (!ipfx(0)) return *this;
    streambuf *b = sbuf;
    // The prefix skips only single-byte white space. The loop is needed for the double-byte space
    // and for blanks that follow one.
    for (;;) {
        int c = b->sgetc();
        if (c == EOF) {
            setstate(eofbit | failbit);
            return *this;
        }
        if ((in_special & skip_check) && IsSpace(c)) {
            b->stossc();
            continue;
        }
        char two[3] = {(char)c, 0, 0};
        wchar_t w;
        int r = mbtowc(&w, two, 2);
        if (r == -1) {
            setstate(failbit);
            return *this;
        }
        if (r <= 1) {
            b->stossc();
            wc = w;
            return *this;
        }
        int c2 = b->snextc();
        if (c2 == EOF) {
            if (b->sputbackc((char)c) == EOF) setstate(eofbit | badbit);
            setstate(failbit);
            return *this;
        }
        // Both bytes are taken before the test, so a double-byte space is already behind the
        // stream when the loop goes round.
        b->stossc();
        if ((in_special & skip_check) && (unsigned char)c == _DbcsSpace[0] &&
            (unsigned char)c2 == _DbcsSpace[1])
            continue;
        two[1] = (char)c2;
        mbtowc(&wc, two, 2);
        return *this;
    }
}

istream &istream::operator>>(wchar_t *p) {
    int w = field_width;
    field_width = 0;
    int skipping = (in_special & skip_check) != 0;
    if (!(skipping ? ipfx(0) : ipfx(w))) return *this;
    if (w == 1) {
        *p = 0;
        return *this;
    }
    if (skipping) {
        wchar_t first;
        *this >> first;
        if (stream_state != 0) {
            *p = 0;
            return *this;
        }
        *p++ = first;
        // The first character uses one place of the width. A width of 0 becomes -1, which the
        // tests for w > 0 below still treat as no limit.
        --w;
    }
    streambuf *b = sbuf;
    int c = b->sgetc();
    if (c == EOF) {
        setstate(skipping ? (int)eofbit : (int)(eofbit | failbit));
        *p = 0;
        return *this;
    }
    for (;;) {
        if (c == EOF || IsSpace(c)) break;
        // The last place is for the terminator. With a width of 3 and skipping on, first brings w
        // to 2, one more character brings it to 1, and the loop stops.
        if (w > 0 && w < 2) break;
        char two[3] = {(char)c, 0, 0};
        wchar_t wc;
        int r = mbtowc(&wc, two, 2);
        if (r == -1) {
            setstate(failbit);
            break;
        }
        if (r <= 1) {
            *p++ = wc;
            if (w > 0) --w;
            c = b->snextc();
            continue;
        }
        int c2 = b->snextc();
        if (c2 == EOF) {
            if (b->sputbackc((char)c) == EOF) setstate(eofbit | badbit);
            setstate(failbit);
            c = b->sgetc();
            break;
        }
        // A double-byte space ends the word and is consumed, whereas a single-byte one stays in
        // the stream.
        if ((unsigned char)c == _DbcsSpace[0] && (unsigned char)c2 == _DbcsSpace[1]) {
            c = b->snextc();
            break;
        }
        two[1] = (char)c2;
        mbtowc(&wc, two, 2);
        *p++ = wc;
        if (w > 0) --w;
        c = b->snextc();
    }
    *p = 0;
    if (c == EOF) setstate(eofbit);
    return *this;
}
