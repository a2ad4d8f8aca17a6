// ostream: the output prefix and suffix, every inserter, flush and
// positioning, and the old formatting functions over the shared work area.
#include "iostream/iosimpl.h"
#include "format/format.h"
#include "startup/errors.h"
#include <fstream.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

// Turns values into characters and writes them to a streambuf. An inserter starts with the output
// prefix, which flushes the tied stream and refuses a stream whose state is not clear, and a
// successful one ends with the suffix, which flushes again when unitbuf asks for it. Integers pass
// through one digit builder and one padding routine, while floating values become a printf format
// whose result goes out through the string inserter. The old formatting functions use no stream:
// they return pointers into one shared 1024-byte area that later calls reuse, so a caller must
// copy a result it wants to keep.
const char _DigitPairs[200] = {
    '0','1','2','3','4','5','6','7','8','9', '0','1','2','3','4','5','6','7','8','9',
    '0','1','2','3','4','5','6','7','8','9', '0','1','2','3','4','5','6','7','8','9',
    '0','1','2','3','4','5','6','7','8','9', '0','1','2','3','4','5','6','7','8','9',
    '0','1','2','3','4','5','6','7','8','9', '0','1','2','3','4','5','6','7','8','9',
    '0','1','2','3','4','5','6','7','8','9', '0','1','2','3','4','5','6','7','8','9',
    '0','0','0','0','0','0','0','0','0','0', '1','1','1','1','1','1','1','1','1','1',
    '2','2','2','2','2','2','2','2','2','2', '3','3','3','3','3','3','3','3','3','3',
    '4','4','4','4','4','4','4','4','4','4', '5','5','5','5','5','5','5','5','5','5',
    '6','6','6','6','6','6','6','6','6','6', '7','7','7','7','7','7','7','7','7','7',
    '8','8','8','8','8','8','8','8','8','8', '9','9','9','9','9','9','9','9','9','9',
};

// out_float picks entries by position, 0 for a NaN and 1 for infinity, so the order must not
// change.
const _IosSpecialWord _IosSpecialWords[3] = {
    {"NAN", "nan", 3}, {"INFINITY", "infinity", 8}, {"INF", "inf", 3},
};

namespace {
// Lets the string inserter guess whether measuring and block copying will pay off; above 10 it
// does so for every string.
int g_str_len_average = 10;   // running average of inserted string lengths
}

ostream::ostream(streambuf *sb) { init(sb); }

ostream::ostream() {}

ostream::ostream(int fd) {
    init(_IosMake<filebuf>(fd));
    delete_buf = 1;
}

ostream::ostream(int size, char *p) {
    init(_IosMake<streambuf>(p, size, 0));
    delete_buf = 1;
}

ostream::~ostream() {}

int ostream::do_opfx() {
    if (stream_state & fatalbit) return 0;
    // Keeps the output of the two streams in order: what the tied stream holds goes out before
    // anything new is written here.
    if (tie_stream && tie_stream->rdbuf() && tie_stream->rdbuf()->out_waiting()) tie_stream->flush();
    return stream_state == 0;
}

void ostream::do_osfx() {
    if ((format_flags & stdiosync) && stdioflush) stdioflush();
    // flush runs the prefix but not the suffix, so this call cannot come back here.
    if (format_flags & unitbuf) flush();
}

ostream &ostream::flush() {
    if (!opfx()) return *this;
    // Waiting output is written through overflow with EOF, which adds no character of its own.
    // Only with none waiting is buffered input given to sync.
    if (sbuf->out_waiting()) {
        if (sbuf->overflow(EOF) == EOF) setstate(badbit);
    } else if (sbuf->in_avail()) {
        if (sbuf->sync() == EOF) setstate(badbit);
    }
    return *this;
}

ostream &ostream::seekp(long pos) {
    if (sbuf->seekpos(pos, ios::out) == EOF) setstate(badbit);
    return *this;
}

ostream &ostream::seekp(long off, ios::seek_dir dir) {
    if (sbuf->seekoff(off, dir, ios::out) == EOF) setstate(badbit);
    return *this;
}

long ostream::tellp() { return sbuf->seekoff(0, ios::cur, ios::out); }

ostream &ostream::write(const char *s, int n) {
    if (!opfx()) return *this;
    if (n > 0) {
        streambuf *b = sbuf;
        int took;
        // When the put area has room, the block is copied and the put pointer moved by hand;
        // otherwise xsputn spreads it over as many flushes as it needs.
        if (b->epptr_ - b->pptr_ >= n) {
            memcpy(b->pptr_, s, n);
            b->pptr_ += n;
            took = n;
        } else {
            took = b->xsputn(s, n);
        }
        if (took != n) setstate(eofbit | failbit);
    }
    osfx();
    return *this;
}

ostream &ostream::ls_complicated(char c) {
    if (!opfx()) return *this;
    // The cast keeps a character such as 0xFF from turning into -1, which would look like EOF.
    if (sbuf->sputc((unsigned char)c) == EOF) setstate(eofbit | failbit);
    osfx();
    return *this;
}

ostream &ostream::complicated_put(char c) { return ls_complicated(c); }

// Pads and writes prefix and digits; 0, or badbit when the buffer refused.
int ostream::out_padded(const char *prefix, int plen, const char *digits, int dlen) {
    int w = field_width;
    field_width = 0;
    // Zero or less when the text fills the field: a width never cuts a number short.
    int pad = w - plen - dlen;
    streambuf *b = sbuf;
    if (pad <= 0 && b->epptr_ - b->pptr_ >= plen + dlen) {
        // At most 13 bytes: copied in place rather than through a call.
        char *p = b->pptr_;
        for (int i = 0; i < plen; ++i) *p++ = prefix[i];
        for (int i = 0; i < dlen; ++i) *p++ = digits[i];
        b->pptr_ = p;
        return 0;
    }
    int f = (unsigned char)fill_char;
    long adj = format_flags;
    // Right wins over the other flags and is also used when none is set. For width 8, prefix "0x"
    // and digits "1f", pad is 4: right puts the four fill characters first, internal puts them
    // between "0x" and "1f", and left puts them last. Each loop counts pad down to 0, so the later
    // ones do nothing.
    if ((adj & right) || !(adj & (left | internal))) {
        for (; pad > 0; --pad)
            if (b->sputc(f) == EOF) return badbit;
    }
    for (int i = 0; i < plen; ++i)
        if (b->sputc((unsigned char)prefix[i]) == EOF) return badbit;
    if ((adj & internal) && !(adj & right)) {
        for (; pad > 0; --pad)
            if (b->sputc(f) == EOF) return badbit;
    }
    for (int i = 0; i < dlen; ++i)
        if (b->sputc((unsigned char)digits[i]) == EOF) return badbit;
    for (; pad > 0; --pad)
        if (b->sputc(f) == EOF) return badbit;
    return 0;
}

namespace {

// Decimal digits of m, two at a time from the digit pairs, ending at end.
inline char *DecimalDigits(unsigned long m, char *end) {
    char *p = end;
    // Works from the low end: 1234 gives r = 34, stored as '4' and then '3' before it, and leaves
    // m = 12 for the last step. One division thus serves two digits.
    while (m >= 100) {
        unsigned long q = m / 100;
        unsigned r = (unsigned)(m - q * 100);
        *--p = _DigitPairs[r];
        *--p = _DigitPairs[100 + r];
        m = q;
    }
    *--p = _DigitPairs[m];
    // The tens digit is written only if there is one, so 7 gives "7" and not "07", and 0 still
    // gives "0".
    if (m >= 10) *--p = _DigitPairs[100 + m];
    return p;
}

} // namespace

// v: the value's 32 bits; is_long: a long (signed, "00" for an octal zero).
void ostream::out_integer(unsigned long v, int is_long) {
    if (!opfx()) {
        // The width applies to one insertion and is dropped even when that insertion is refused.
        field_width = 0;
        return;
    }
    // Octal is the longest case: 32 bits at 3 bits a digit make 11 digits.
    char digits[12];
    char *end = digits + sizeof digits, *p;
    const char *prefix = "";
    int plen = 0;
    long fl = format_flags;
    long base = fl & basefield;
    if (base == oct) {
        p = end;
        unsigned long m = v;
        // The test comes after the store so that zero still gives one digit.
        do { *--p = (char)('0' + (m & 7)); m >>= 3; } while (m);
        if ((fl & showbase) && (is_long || v != 0)) { prefix = "0"; plen = 1; }
    } else if (base == hex) {
        const char *set = (fl & uppercase) ? "0123456789ABCDEF" : "0123456789abcdef";
        p = end;
        unsigned long m = v;
        do { *--p = set[m & 15]; m >>= 4; } while (m);
        if (fl & showbase) { prefix = (fl & uppercase) ? "0X" : "0x"; plen = 2; }
    } else {
        unsigned long m = v;
        if (is_long && (long)v < 0) {
            // Unsigned negation gives the magnitude of the most negative long too: 0x80000000
            // yields 2147483648, which a signed long could not hold.
            m = 0ul - v;
            prefix = "-";
            plen = 1;
        } else if (is_long && (fl & showpos)) {
            prefix = "+";
            plen = 1;
        }
        p = DecimalDigits(m, end);
    }
    int r = out_padded(prefix, plen, p, (int)(end - p));
    if (r) setstate(r);
    osfx();
}

ostream &ostream::operator<<(long v) {
    out_integer((unsigned long)v, 1);
    return *this;
}

ostream &ostream::operator<<(unsigned long v) {
    out_integer(v, 0);
    return *this;
}

ostream &ostream::operator<<(const void *p) {
    // The mask clears the old base before hex goes in, so only one base bit is set; other flags,
    // such as uppercase, still affect the pointer.
    long saved = setf(hex | showbase, basefield | showbase);
    *this << (long)(unsigned long)p;
    // A mask of all ones puts the whole saved flag word back, not only the bits changed above.
    setf(saved, ~0L);
    return *this;
}

ostream &ostream::operator<<(const char *s) {
    int w = field_width;
    field_width = 0;
    // A null string writes nothing and sets no state bit, but the width has been used up.
    if (!opfx() || !s) return *this;
    streambuf *b = sbuf;
    int f = (unsigned char)fill_char;
    int len;
    // Fill in front of the text needs the length beforehand, so such a string is always measured.
    // Others are measured only when recent strings were long; a short one is written and counted
    // in a single pass.
    if (g_str_len_average > 10 || (w != 0 && !(format_flags & left))) {
        len = (int)strlen(s);
        int pad = w - len;
        if (pad > 0 && !(format_flags & left)) {
            for (int i = 0; i < pad; ++i)
                if (b->sputc(f) == EOF) setstate(badbit);
        }
        // If the padding was refused, the text is not written after it.
        if (stream_state == 0) {
            int took;
            if (b->epptr_ - b->pptr_ >= len) {
                memcpy(b->pptr_, s, len);
                b->pptr_ += len;
                took = len;
            } else {
                took = b->xsputn(s, len);
            }
            if (took < len) setstate(eofbit | failbit);
        }
        if ((format_flags & left) && pad > 0) {
            for (int i = 0; i < pad; ++i)
                if (b->sputc(f) == EOF) setstate(badbit);
        }
    } else {
        const char *q = s;
        for (; *q; ++q) {
            if (b->sputc((unsigned char)*q) == EOF) {
                setstate(badbit);
                ++q;
                break;
            }
        }
        len = (int)(q - s);
        for (int pad = w - len; pad > 0; --pad)
            if (b->sputc(f) == EOF) setstate(badbit);
    }
    // The old average weighs three quarters: from 10, a string of 40 gives (30 + 40) >> 2 = 17, so
    // the next one takes the measured path.
    g_str_len_average = (3 * g_str_len_average + len) >> 2;
    osfx();
    return *this;
}

ostream &ostream::operator<<(streambuf *src) {
    if (!opfx()) return *this;
    if (!src) {
        setstate(failbit);
        return *this;
    }
    // src is advanced only after its character was accepted, so a refused one is still there to be
    // read.
    for (int c = src->sgetc(); c != EOF; c = src->snextc()) {
        if (sbuf->sputc(c) == EOF) {
            setstate(badbit);
            break;
        }
    }
    osfx();
    return *this;
}

ostream &ostream::operator<<(double v) { return out_float(&v, 0); }

ostream &ostream::operator<<(long double v) { return out_float(&v, 1); }

// Floating insertion: a format built from the flags, formatted by the
// library's printf engine.  The value is classified from its bits and never
// loaded while special, so no value traps.
ostream &ostream::out_float(const void *value, int is_long) {
    int w = field_width;
    field_width = 0;
    int p = prec;
    long fl = format_flags;
    // A precision of 0 counts only with fixed, where it means no decimals; in the other notations
    // it leaves the printf default in force.
    int use_prec = (p > 0 || (fl & fixed));
    if (!opfx()) return *this;

    unsigned char bits[12] = {0};
    memcpy(bits, value, is_long ? 10 : 8);
    int negative, special, nan;
    if (is_long) {
        unsigned se = bits[8] | (bits[9] << 8);
        unsigned long lo, hi;
        memcpy(&lo, bits, 4);
        memcpy(&hi, bits + 4, 4);
        negative = (se & 0x8000) != 0;
        special = (se & 0x7FFF) == 0x7FFF;
        // In the ten-byte format infinity has just the top mantissa bit set; any other pattern
        // under the highest exponent is classed as a NaN.
        nan = special && !(hi == 0x80000000ul && lo == 0);
    } else {
        unsigned long lo, hi;
        memcpy(&lo, bits, 4);
        memcpy(&hi, bits + 4, 4);
        negative = (hi & 0x80000000ul) != 0;
        special = (hi & 0x7FF00000ul) == 0x7FF00000ul;
        nan = special && ((hi & 0x000FFFFFul) || lo);
    }

    // Signs and fill characters go out as character insertions.
    char local[256];
    char *out = local;
    char *heap = 0;
    if (special) {
        int n = 0;
        if (!negative && (fl & showpos)) {
            // With internal, the sign goes out now and the width shrinks by one, so the later
            // padding falls between sign and text.
            if (fl & internal) {
                *this << '+';
                --w;
            } else {
                local[n++] = '+';
            }
        } else if (negative) {
            if (fl & internal) {
                *this << '-';
                --w;
            } else {
                local[n++] = '-';
            }
        }
        const _IosSpecialWord &word = _IosSpecialWords[nan ? 0 : 1];
        strcpy(local + n, (fl & uppercase) ? word.upper : word.lower);
    } else {
        char fmt[12];
        int n = 0;
        fmt[n++] = '%';
        if (fl & showpoint) fmt[n++] = '#';
        if (!negative && (fl & showpos)) {
            if (fl & internal) {
                *this << '+';
                --w;
            } else {
                fmt[n++] = '+';
            }
        }
        // The precision is passed as an argument, so the format has a small fixed size whatever
        // its value.
        if (use_prec) { fmt[n++] = '.'; fmt[n++] = '*'; }
        if (negative && (fl & internal)) {
            *this << '-';
            --w;
            // The minus is already out, so it is cleared in the copy or the engine would print it
            // again. For -1.5 with width 8, fill '0' and internal, '-' is followed by four zeros
            // and "1.5".
            bits[is_long ? 9 : 7] &= 0x7F;
        }
        if (is_long) fmt[n++] = 'L';
        // Scientific and fixed together match no case and fall to the default general notation.
        switch (fl & (scientific | fixed | uppercase)) {
        case scientific: fmt[n++] = 'e'; break;
        case scientific | uppercase: fmt[n++] = 'E'; break;
        case fixed:
        case fixed | uppercase: fmt[n++] = 'f'; break;
        case uppercase: fmt[n++] = 'G'; break;
        default: fmt[n++] = 'g'; break;
        }
        fmt[n] = 0;

        unsigned need = 0;
        // Fixed notation writes out every digit before the point: the largest double has 309,
        // which with sign, point and null makes 312 bytes plus the decimals. The local array
        // cannot hold that, so fixed always uses the heap.
        if (use_prec && (fl & fixed)) need = (unsigned)(p > 0 ? p : 0) + (is_long ? 4942 : 318);
        else if (use_prec && p + 10 > 256) need = (unsigned)p + 10;
        if (need) {
            heap = (char *)_IosNew(need);
            if (!heap) {
                setstate(badbit);
                return *this;
            }
            out = heap;
        }
        if (is_long) {
            long double x;
            memcpy(&x, bits, 10);
            if (use_prec) _sprintfieee(out, fmt, p, x);
            else _sprintfieee(out, fmt, x);
        } else {
            double x;
            memcpy(&x, bits, 8);
            if (use_prec) _sprintfieee(out, fmt, p, x);
            else _sprintfieee(out, fmt, x);
        }
    }

    // field_width was set to 0 at the start, so the character and string inserters used below add
    // no padding of their own; all of it is worked out here.
    int pad = w - (int)strlen(out);
    if (pad < 0) pad = 0;
    if (pad > 0 && !(fl & left)) {
        for (int i = 0; i < pad; ++i)
            *this << fill_char;
    }
    *this << (const char *)out;
    if (fl & left) {
        for (int i = 0; i < pad; ++i)
            *this << fill_char;
    }
    osfx();
    if (heap) _IosFree(heap);
    return *this;
}

ostream &ostream::operator<<(wchar_t c) {
    if (!opfx()) return *this;
    char bytes[8];
    int n = wctomb(bytes, c);
    if (n == -1) {
        setstate(badbit);
        return *this;
    }
    // A buffer that refuses bytes sets failbit, while a character with no multibyte form sets
    // badbit above.
    if (sbuf->sputn(bytes, n) < n) {
        setstate(failbit);
        return *this;
    }
    osfx();
    return *this;
}

ostream &ostream::operator<<(const wchar_t *s) {
    int w = field_width;
    field_width = 0;
    if (!opfx() || !s) return *this;
    // Allows two bytes for each wide character and none for a null. A result that fills the
    // storage therefore has no terminator, and len has to travel with the text.
    unsigned max = 2 * (unsigned)wcslen(s);
    char *text = 0;
    int len = 0;
    // An empty string needs no storage but still goes to wchar_out, which writes its padding.
    if (max) {
        text = (char *)_IosNew(max);
        if (!text) {
            setstate(badbit);
            return *this;
        }
        size_t r = wcstombs(text, s, max);
        if (r == (size_t)-1) {
            setstate(badbit);
            _IosFree(text);
            return *this;
        }
        len = (int)r;
    }
    if (wchar_out(w, text, len) == 0) osfx();
    if (text) _IosFree(text);
    return *this;
}

int ostream::wchar_out(int width, char *bytes, int len) {
    int f = (unsigned char)fill_char;
    if (width > 0 && !(format_flags & left)) {
        // The width is compared with bytes, not characters: two double-byte characters in a width
        // of 6 get two fill characters.
        for (int i = width - len; i > 0; --i)
            if (sbuf->sputc(f) == EOF) { setstate(failbit); return 1; }
    }
    if (len > 0 && sbuf->sputn(bytes, len) < len) {
        setstate(failbit);
        return 1;
    }
    if (width > 0 && (format_flags & left)) {
        for (int i = width - len; i > 0; --i)
            if (sbuf->sputc(f) == EOF) { setstate(failbit); return 1; }
    }
    return 0;
}

// ---- the old formatting functions ------------------------------------------

namespace {

char g_form_buffer[1024];
char *g_form_next = g_form_buffer;
// Points at the last byte and not one past it, hence the + 1 when FormSpace works out the room.
char *const g_form_limit = g_form_buffer + 1023;

// Space for n bytes at the next free byte, or at the start of the area when
// they would reach past its last byte.
char *FormSpace(unsigned n) {
    // From offset 1000 there are 23 + 1 = 24 bytes left: a request for 24 fits, one for 25 starts
    // over at the front. n must not exceed 1024, which the callers ensure by limiting their widths
    // and lengths.
    if (n > (unsigned)(g_form_limit - g_form_next) + 1) g_form_next = g_form_buffer;
    char *p = g_form_next;
    g_form_next += n;
    if (g_form_next > g_form_limit) g_form_next = g_form_buffer;
    return p;
}

[[noreturn]] void FormOverrun() {
    _PrintErrMsg(91, nullptr, 0);
    abort();
}

// Digits of v in base b (lower case) for dec, oct and hex.
char *FormNumber(unsigned long m, int negative, unsigned b, int width, unsigned plain_room) {
    // An unusable width counts as none given, and the number then takes its natural length.
    if (width < 0 || width > 256) width = 0;
    // The two extra bytes are for a minus sign and the null.
    char *out = FormSpace((width ? (unsigned)width : plain_room) + 2);
    static const char set[] = "0123456789abcdef";
    char tmp[40];
    char *e = tmp + sizeof tmp, *p = e;
    do { *--p = set[m % b]; m /= b; } while (m);
    int nd = (int)(e - p);
    if (!width) {
        int n = 0;
        if (negative) out[n++] = '-';
        memcpy(out + n, p, nd);
        out[n + nd] = 0;
        return out;
    }
    // Exactly width characters, right-justified; a longer number keeps its
    // last width digits.
    char *q = out + width;
    *q = 0;
    // Filled from the right, with the sign and blanks only where places remain: -12345 in width 8
    // gives two blanks and "-12345", and in width 5 just "12345".
    for (int i = nd - 1; i >= 0 && q > out; --i) *--q = p[i];
    if (negative && q > out) *--q = '-';
    while (q > out) *--q = ' ';
    return out;
}

} // namespace

// The text is formatted bounded by the area's last byte: one that would
// reach past it is never written there.
char *form(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // The length is not known before formatting, so the area starts over once fewer than 256 bytes
    // remain before its last byte. A text may still be longer than that, up to the room left.
    if ((unsigned)(g_form_limit - g_form_next) < 256) g_form_next = g_form_buffer;
    char *out = g_form_next;
    unsigned room = (unsigned)(g_form_limit - out);
    int n = _FormatBounded(out, room, fmt, ap, 1);
    va_end(ap);
    // A text that does not fit ends the program; no shortened result is returned.
    if (n < 0 || (unsigned)n >= room) FormOverrun();
    // n is below room here, so the next free byte is at most the last byte of the area.
    g_form_next = out + n + 1;
    return out;
}

char *dec(long v, int width) {
    // Negated as unsigned so that the most negative long has a magnitude too.
    unsigned long m = v < 0 ? 0ul - (unsigned long)v : (unsigned long)v;
    return FormNumber(m, v < 0, 10, width, 12);
}

char *oct(long v, int width) { return FormNumber((unsigned long)v, 0, 8, width, 12); }

// A negative v is shown by its bits, without a sign: -1 gives "ffffffff", the 8 digits allowed
// for.
char *hex(long v, int width) { return FormNumber((unsigned long)v, 0, 16, width, 8); }

char *chr(int c, int width) {
    if (width <= 0 || width > 256) width = 1;
    char *out = FormSpace((unsigned)width + 1);
    memset(out, ' ', width - 1);
    // Codes outside 0 to 127 come out as a blank; chr('A', 3) gives two blanks and the letter.
    out[width - 1] = (c >= 0 && c <= 127) ? (char)c : ' ';
    out[width] = 0;
    return out;
}

// A string longer than the area is cut to what the area can hold.
char *str(const char *s, int width) {
    if (!s) s = "";
    int len = (int)strlen(s);
    if (width <= 0 || width > 256) width = len;
    // The width is a minimum only: str("abcdef", 3) still gives all six characters.
    int n = len > width ? len : width;
    if (n > 1023) n = 1023;
    char *out = FormSpace((unsigned)n + 1);
    // Padding happens only for widths up to 256, so n equals width here and the limit of 1023
    // plays no part.
    if (len < width) {
        memset(out, ' ', width - len);
        memcpy(out + (width - len), s, len);
    } else {
        memcpy(out, s, n);
    }
    out[n] = 0;
    return out;
}
