// The formatted output engine: directive grammar, integer, character, string
// and wide-character conversions, %n, and the three sinks.
//
//   directive := '%' flag* width? ('.' precision?)? size? letter
//   flag      := '-' | '+' | ' ' | '#' | '0'
//   width     := '*' | digit+          precision := '*' | digit*
//   size      := 'h' | 'l' | 'L' | 'hh' | 'll' | 'j' | 'z' | 't'
//
// The sizes beyond h, l and L select the integer widths of C99: hh a char,
// ll, j and L (on integers) 64 bits, z and t 32 bits.
#include "format/format.h"
#include "stdio/stream.h"
#include "text/ctype_table.h"
#include "startup/errors.h"
#include <errno.h>
#include <stdlib.h>

extern "C" {
int wctomb(char *s, wchar_t wc);
size_t wcstombs(char *dst, const wchar_t *src, size_t n);
// The console writer.  Referenced weakly: only _cprintf selects the console
// sink, and it brings the console in; other programs need not carry it.
int __cputs(const char *text, unsigned length) __attribute__((weak));
}

namespace {

// The conversion letter picks the table: X takes the upper-case one, and so does p, which
// FormatInteger turns into X. Every other base reads the lower-case one.
const char kDigitsUpper[] = "0123456789ABCDEF";
const char kDigitsLower[] = "0123456789abcdef";

// The argument slot of a long double (the platform passes it in 12 bytes).
struct ExtSlot { unsigned char bytes[sizeof(long double)]; };

// The negation is done in unsigned arithmetic, so the most negative int yields 2147483648 instead
// of overflowing.
inline unsigned Magnitude(int fill) { return fill < 0 ? 0u - (unsigned)fill : (unsigned)fill; }

// String sink: straight into the caller's array; never fails.
int StringWriter(FormatSink *s, const char *text, unsigned length, int fill, int fillchar) {
    // No length is checked here, so the array must have room for all the text and fill. The NUL is
    // not written per piece; RunDirectives adds it once at the end.
    char *t = (char *)s->target;
    unsigned n = Magnitude(fill);
    if (fill > 0) {
        __builtin_memset(t, fillchar, n);
        t += n;
    }
    if (length) {
        __builtin_memcpy(t, text, length);
        t += length;
    }
    if (fill < 0) {
        __builtin_memset(t, fillchar, n);
        t += n;
    }
    // Moving target past the piece is what makes the next piece continue where this one stopped.
    s->target = t;
    return (int)(length + n);
}

// Bounded string sink: what fits before the limit is stored, everything is
// counted.
int BoundedWriter(FormatSink *s, const char *text, unsigned length, int fill, int fillchar) {
    // Since put clips each run to the room left, t never passes limit. With a size of 5, limit is
    // buffer + 4: "abcdef" stores "abcd", returns 6, and later pieces find no room and store
    // nothing.
    char *t = (char *)s->target;
    const unsigned n = Magnitude(fill);
    auto put = [&](const char *src, int c, unsigned k) {
        unsigned room = (unsigned)(s->limit - t);
        if (k > room) k = room;
        if (src) __builtin_memcpy(t, src, k);
        else __builtin_memset(t, c, k);
        t += k;
    };
    if (fill > 0) put(nullptr, fillchar, n);
    if (length) put(text, 0, length);
    if (fill < 0) put(nullptr, fillchar, n);
    s->target = t;
    return (int)(length + n);
}

} // namespace

// Hands the gathered bytes to the stream or the console.  0, or FMT_FAILED.
int _FlushSink(FormatSink *s) {
    // A console sink in a program without __cputs counts as a refusal. The count goes back to zero
    // only after success.
    bool ok;
    if (s->mode == FS_STREAM) ok = _StreamOut(s->buffer, (FILE *)s->target, s->buffered) >= 0;
    else ok = __cputs && __cputs(s->buffer, s->buffered) == 0;
    if (!ok) return FMT_FAILED;
    s->buffered = 0;
    return 0;
}

namespace {

// Gathers n copies of c (or n bytes of text) into the sink's buffer, handing
// it on each time it is full.
int BufferFill(FormatSink *s, unsigned n, int c) {
    // On entry the buffer is never full, because a full one is handed on at once; room is
    // therefore at least 1 and the loop advances. With 490 bytes held and n = 10, 6 are stored,
    // the 496 are flushed, and the last 4 start the buffer again.
    while (n) {
        unsigned room = FMT_SINK_BUFFER - s->buffered;
        unsigned k = n < room ? n : room;
        __builtin_memset(s->buffer + s->buffered, c, k);
        s->buffered += k;
        n -= k;
        if (s->buffered == FMT_SINK_BUFFER && _FlushSink(s) < 0) return FMT_FAILED;
    }
    return 0;
}

int BufferText(FormatSink *s, const char *text, unsigned n) {
    while (n) {
        unsigned room = FMT_SINK_BUFFER - s->buffered;
        unsigned k = n < room ? n : room;
        __builtin_memcpy(s->buffer + s->buffered, text, k);
        s->buffered += k;
        text += k;
        n -= k;
        if (s->buffered == FMT_SINK_BUFFER && _FlushSink(s) < 0) return FMT_FAILED;
    }
    return 0;
}

// Stream and console sink.
int BufferedWriter(FormatSink *s, const char *text, unsigned length, int fill, int fillchar) {
    // The count covers bytes that may still be waiting in the buffer, so a refusal can show up at
    // a later piece or only at the final flush in RunDirectives.
    unsigned n = Magnitude(fill);
    if (fill > 0 && BufferFill(s, n, fillchar) < 0) return FMT_FAILED;
    if (BufferText(s, text, length) < 0) return FMT_FAILED;
    if (fill < 0 && BufferFill(s, n, fillchar) < 0) return FMT_FAILED;
    return (int)(length + n);
}

// A text padded with spaces to width: after it with '-', else before.
int PaddedText(FormatSink *s, const char *text, unsigned length, int flags, int width) {
    // The clamp matters because the sign of fill selects the side: a 5-character text in width 3
    // would give -2 and gain two trailing spaces. "abc" in width 5 gives 2, or -2 with '-'.
    int fill = width - (int)length;
    if (fill < 0) fill = 0;
    return _WritePiece(s, text, length, (flags & FF_LEFT) ? -fill : fill, ' ');
}

// Integer digits, least significant first, into the bytes before end; no
// division: octal and hexadecimal by shifts, decimal two digits at a time by
// multiplication (the compiler's reciprocal for a 32-bit value, a 64-bit one
// split into 9-digit parts with a multiply-high by 1/10^9).
const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline char *Decimal32(unsigned u, char *d) {
    while (u >= 100) {
        const unsigned q = u / 100, r = u - q * 100;
        d -= 2;
        __builtin_memcpy(d, kPairs + 2 * r, 2);
        u = q;
    }
    if (u >= 10) {
        d -= 2;
        __builtin_memcpy(d, kPairs + 2 * u, 2);
    } else if (u) {
        *--d = (char)('0' + u);
    }
    return d;
}

// Exactly nine digits of r (< 10^9), leading zeros included.
inline char *Decimal9(unsigned r, char *d) {
    char *stop = d - 8;
    while (d > stop) {
        const unsigned q = r / 100;
        d -= 2;
        __builtin_memcpy(d, kPairs + 2 * (r - q * 100), 2);
        r = q;
    }
    *--d = (char)('0' + r);
    return d;
}

// The high 64 bits of the 128-bit product a * b.
inline unsigned long long MulHigh(unsigned long long a, unsigned long long b) {
    const unsigned a0 = (unsigned)a, a1 = (unsigned)(a >> 32);
    const unsigned b0 = (unsigned)b, b1 = (unsigned)(b >> 32);
    const unsigned long long p00 = (unsigned long long)a0 * b0, p01 = (unsigned long long)a0 * b1;
    const unsigned long long p10 = (unsigned long long)a1 * b0, p11 = (unsigned long long)a1 * b1;
    const unsigned long long mid = (p00 >> 32) + (unsigned)p01 + (unsigned)p10;
    return p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

// u / 10^9 for any 64-bit u: (u / 2^9) / 5^9 by the reciprocal
// ceil(2^76 / 5^9), exact for every quotient below 2^55.
inline unsigned long long Div1e9(unsigned long long u) {
    return MulHigh(u >> 9, 0x0089705F4136B4A6ull) >> 12;
}

inline char *Shifted32(unsigned u, unsigned shift, const char *table, char *d) {
    const unsigned mask = (1u << shift) - 1;
    while (u) {
        *--d = table[u & mask];
        u >>= shift;
    }
    return d;
}

char *Digits(unsigned long long u, unsigned base, const char *table, char *d) {
    if (base == 10) {
        while (u >> 32) {
            const unsigned long long q = Div1e9(u);
            d = Decimal9((unsigned)u - (unsigned)q * 1000000000u, d);
            u = q;
        }
        return Decimal32((unsigned)u, d);
    }
    const unsigned shift = base == 16 ? 4 : 3;
    while (u >> 32) {
        *--d = table[(unsigned)u & (base - 1)];
        u >>= shift;
    }
    return Shifted32((unsigned)u, shift, table, d);
}

// Integer sizes: 'H' (hh), 'h', 'q' (ll, j, L: 64 bits); anything else 32.
inline bool Wide64(char size) { return size == 'q'; }

// d i o u x X p: [spaces][prefix][zeros]digits[spaces].  raw holds the
// argument: 64 bits for the 64-bit sizes, else 32 in its low half.
int FormatInteger(FormatSink *s, int flags, int width, int precision, char size, char conv,
                  unsigned long long raw) {
    if (conv == 'p') {
        size = 'l';
        conv = 'X';
        raw = (unsigned)raw;
    }
    // The value as its type gives it, sign-extended.
    long long value;
    if (size == 'h') value = (short)raw;
    else if (size == 'H') value = (signed char)raw;
    else if (Wide64(size)) value = (long long)raw;
    else value = (int)raw;
    if (precision < 0) {
        precision = 1;
    } else {
        if (precision == 0 && value == 0) return 0;
        flags &= ~FF_ZERO;
    }
    const unsigned base = conv == 'o' ? 8 : (conv == 'x' || conv == 'X') ? 16 : 10;
    char prefix[2];
    int prefixLen = 0;
    unsigned long long u = (unsigned long long)value;
    if (conv == 'd' || conv == 'i') {
        if (value < 0) {
            u = 0ull - u;
            prefix[prefixLen++] = '-';
        } else if (flags & FF_PLUS) {
            prefix[prefixLen++] = '+';
        } else if (flags & FF_SPACE) {
            prefix[prefixLen++] = ' ';
        }
    }
    if (size == 'h') u &= 0xFFFFu;
    else if (size == 'H') u &= 0xFFu;
    else if (!Wide64(size)) u &= 0xFFFFFFFFu;

    const char *table = conv == 'X' ? kDigitsUpper : kDigitsLower;
    char buf[24];
    char *end = buf + sizeof buf;
    char *d = Digits(u, base, table, end);
    const int digits = (int)(end - d);
    int zeros = precision - digits;
    if (zeros < 0) zeros = 0;
    if ((flags & FF_ALT) && digits > 0) {
        if (conv == 'o') {
            if (zeros < 1) zeros = 1;
        } else if (base == 16) {
            prefix[0] = '0';
            prefix[1] = conv;
            prefixLen = 2;
        }
    }
    int lead = 0, trail = 0;
    int pad = width - digits - prefixLen - zeros;
    if (pad > 0) {
        if (flags & FF_LEFT) trail = pad;
        else if (flags & FF_ZERO) zeros += pad;
        else lead = pad;
    }
    int r1 = _WritePiece(s, prefix, prefixLen, lead, ' ');
    if (r1 < 0) return FMT_FAILED;
    int r2 = _WritePiece(s, d, digits, zeros, '0');
    if (r2 < 0) return FMT_FAILED;
    if (trail && _WritePiece(s, nullptr, 0, trail, ' ') < 0) return FMT_FAILED;
    return r1 + r2 + trail;
}

} // namespace

// %ls: the wide string converted to multibyte characters.  The precision (or
// the whole string) is a budget of wide characters with '#', else of bytes.
int _FormatWideString(const wchar_t *ws, FormatSink *sink, int flags, int width, int precision) {
    // Without '#' the budget is in bytes, and a missing precision allows two bytes for each wide
    // character.
    unsigned budget;
    if (precision < 0) {
        unsigned n = 0;
        while (ws[n]) ++n;
        budget = (flags & FF_ALT) ? n : 2 * n;
    } else {
        budget = (unsigned)precision;
    }
    // With no text, leading and trailing spaces look the same, so the '-' flag need not be
    // consulted.
    if (budget == 0) return _WritePiece(sink, nullptr, 0, width > 0 ? width : 0, ' ');

    // The block holds what the budget can produce, and no more than the
    // string can: a precision far beyond the string costs nothing.
    unsigned chars = 0;
    while (chars < budget && ws[chars]) ++chars;
    // Precision 3 on a 10-character string gives 3 bytes, or 6 with '#'. Precision 1000 on 4
    // characters gives only 8.
    unsigned size = (flags & FF_ALT) ? 2 * chars : (2 * chars < budget ? 2 * chars : budget);
    // At least one byte is requested, because malloc(0) may return null and would be taken for
    // lack of memory.
    char *block = (char *)malloc(size ? size : 1);
    if (!block) {
        errno = ENOMEM;
        return FMT_FAILED;
    }
    int produced = 0;
    if (flags & FF_ALT) {
        for (unsigned i = 0; i < chars; ++i) {
            int k = wctomb(block + produced, ws[i]);
            if (k < 0) {
                free(block);
                return FMT_FAILED;
            }
            produced += k;
        }
    } else if (size) {
        // The limit is in bytes and a character that does not fit whole is left out, so k may be
        // below size. A full block has no NUL, hence the separate length.
        size_t k = wcstombs(block, ws, size);
        if (k == (size_t)-1) {
            free(block);
            return FMT_FAILED;
        }
        produced = (int)k;
    }
    int r = PaddedText(sink, block, produced, flags, width);
    // The block can go now because each writer copies the text before returning.
    free(block);
    return r;
}

static int RunDirectives(FormatSink *sink, const char *format, va_list args, int ieee,
                         int *produced = nullptr);

extern "C" int __dofmto(int mode, void *target, const char *format, va_list args, int ieee) {
    if (!format || (mode == FS_STRING && !target)) return -1;
    if (mode == FS_STREAM && !target) {
        errno = ENULLFCB;
        return -1;
    }
    FormatSink sink;
    sink.mode = mode;
    sink.target = target;
    sink.buffered = 0;
    sink.buffer = nullptr;
    sink.limit = nullptr;
    if (mode != FS_STRING) {
        sink.buffer = (char *)malloc(FMT_SINK_BUFFER);
        if (!sink.buffer) {
            errno = ENOMEM;
            return -1;
        }
        sink.writer = BufferedWriter;
    } else {
        sink.writer = StringWriter;
    }
    int r = RunDirectives(&sink, format, args, ieee);
    // RunDirectives has already flushed what was gathered, so nothing is pending here. For a
    // string sink the pointer is null and free does nothing.
    free(sink.buffer);
    return r;
}

int _FormatBounded(char *buffer, unsigned size, const char *format, va_list args, int ieee,
                   int *produced) {
    if (produced) *produced = 0;
    if (!format || (size && !buffer)) return -1;
    char none;
    FormatSink sink;
    sink.mode = FS_STRING;
    sink.target = size ? buffer : &none;
    sink.limit = size ? buffer + size - 1 : &none;
    sink.writer = BoundedWriter;
    sink.buffered = 0;
    sink.buffer = nullptr;
    return RunDirectives(&sink, format, args, ieee, produced);
}

// The directives of format through a prepared sink.
static int RunDirectives(FormatSink *sinkp, const char *format, va_list args, int ieee,
                         int *produced) {
    FormatSink &sink = *sinkp;
    const int mode = sink.mode;
    va_list ap;
    va_copy(ap, args);
    int total = 0;
    bool nullString = false, failed = false;
    const char *p = format;
    for (;;) {
        const char *q = p;
        while (*q && *q != '%') ++q;
        if (!*q) break;
        if (q > p) {
            if (_WritePiece(&sink, p, (unsigned)(q - p), 0, 0) < 0) {
                failed = true;
                break;
            }
            total += (int)(q - p);
        }
        ++q;

        int flags = 0;
        for (;; ++q) {
            if (*q == '-') flags |= FF_LEFT;
            else if (*q == '+') flags |= FF_PLUS;
            else if (*q == ' ') flags |= FF_SPACE;
            else if (*q == '#') flags |= FF_ALT;
            else if (*q == '0') flags |= FF_ZERO;
            else break;
        }
        int width = 0;
        if (*q == '*') {
            int w = va_arg(ap, int);
            if (w < 0) {
                flags |= FF_LEFT;
                w = (int)(0u - (unsigned)w);
            }
            width = w;
            ++q;
        } else {
            unsigned w = 0;
            while (_ParseHas(_ctype, (unsigned char)*q, CT_DIGIT)) w = w * 10 + (unsigned)(*q++ - '0');
            width = (int)w;
        }
        int precision = -1;
        if (*q == '.') {
            ++q;
            if (*q == '*') {
                precision = va_arg(ap, int);
                ++q;
            } else {
                unsigned v = 0;
                while (_ParseHas(_ctype, (unsigned char)*q, CT_DIGIT)) v = v * 10 + (unsigned)(*q++ - '0');
                precision = (int)v;
            }
            if (precision < 0) precision = -1;
        }
        // size: h, l, L as they were; hh becomes 'H', ll and j 'q', z and
        // t 'z' (32 bits).  L on an integer conversion counts as ll.
        char size = 0;
        switch (*q) {
        case 'h': size = q[1] == 'h' ? (++q, 'H') : 'h'; ++q; break;
        case 'l': size = q[1] == 'l' ? (++q, 'q') : 'l'; ++q; break;
        case 'L': size = 'L'; ++q; break;
        case 'j': size = 'q'; ++q; break;
        case 'z': case 't': size = 'z'; ++q; break;
        }
        const char conv = *q;

        int r;
        switch (conv) {
        case '%':
            r = _WritePiece(&sink, "%", 1, 0, 0);
            break;
        case 'c':
            if (size == 'l') {
                char mb[8];
                int k = wctomb(mb, (wchar_t)va_arg(ap, int));
                r = k < 0 ? 0 : PaddedText(&sink, mb, (unsigned)k, flags, width);
            } else {
                char c = (char)va_arg(ap, int);
                r = PaddedText(&sink, &c, 1, flags, width);
            }
            break;
        case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': case 'p': {
            // L on an integer conversion keeps its 4-byte slot: a program of
            // this library's era passes an int to %Ld.
            unsigned long long raw = (Wide64(size) && conv != 'p')
                                         ? va_arg(ap, unsigned long long)
                                         : va_arg(ap, unsigned);
            r = FormatInteger(&sink, flags, width, precision, size, conv, raw);
            break;
        }
        case 'n': {
            void *where = va_arg(ap, void *);
            if (where) {
                if (size == 'h') *(short *)where = (short)total;
                else if (size == 'H') *(signed char *)where = (signed char)total;
                else if (size == 'q') *(long long *)where = total;
                else *(int *)where = total;
            }
            r = 0;
            break;
        }
        case 's':
            if (size == 'l') {
                const wchar_t *ws = va_arg(ap, const wchar_t *);
                if (ws) {
                    r = _FormatWideString(ws, &sink, flags, width, precision);
                    break;
                }
                nullString = true;
                r = PaddedText(&sink, nullptr, 0, flags, width);
            } else {
                const char *str = va_arg(ap, const char *);
                unsigned n = 0;
                if (!str) nullString = true;
                else if (precision < 0) n = __builtin_strlen(str);
                else while (n < (unsigned)precision && str[n]) ++n;
                r = PaddedText(&sink, str, n, flags, width);
            }
            break;
        case 'F':
            if (!ieee) goto not_a_conversion;
            [[fallthrough]];
        case 'e': case 'E': case 'f': case 'g': case 'G': case 'a': case 'A': {
            // ll and j on a floating conversion mean long double, as L does.
            if (size == 'q') size = 'L';
            const char sizeConv[2] = { size == 'L' ? 'L' : 'd', conv };
            // The value is taken as its bytes, never loaded into the
            // floating-point unit here.
            if (size == 'L') {
                ExtSlot v = va_arg(ap, ExtSlot);
                r = _FormatFloat(&v, &sink, flags, width, precision, sizeConv, ieee);
            } else {
                unsigned long long v = va_arg(ap, unsigned long long);
                r = _FormatFloat(&v, &sink, flags, width, precision, sizeConv, ieee);
            }
            break;
        }
        default:
        not_a_conversion:
            // The directive is dropped; its letter is ordinary text.
            p = q;
            continue;
        }
        if (r < 0) {
            failed = true;
            break;
        }
        total += r;
        p = q + 1;
    }

    if (!failed) {
        unsigned rest = __builtin_strlen(p);
        if (rest && _WritePiece(&sink, p, rest, 0, 0) < 0) {
            failed = true;
        } else {
            total += (int)rest;
            if (mode == FS_STRING) *(char *)sink.target = '\0';
            else if (sink.buffered > 0 && _FlushSink(&sink) < 0) failed = true;
        }
    }
    va_end(ap);
    // A refused output is negative even when nothing was produced before it.
    if (produced) *produced = total;
    if (failed) total = total ? -total : -1;
    return nullString ? -1 : total;
}
