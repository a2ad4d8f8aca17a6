// The formatted output engine and the floating-point digit generator: what
// the rest of the library (console, time, messages, stream classes) uses.
#ifndef VXRT_FORMAT_FORMAT_H
#define VXRT_FORMAT_FORMAT_H

#include "text/locale.h"
#include <stdarg.h>
#include <stdio.h>

// Directive flags.
enum {
    FF_LEFT = 1,    // '-'
    FF_PLUS = 2,    // '+'
    FF_SPACE = 4,   // ' '
    FF_ALT = 8,     // '#'
    FF_ZERO = 16    // '0'
};

// Sink modes of __dofmto: 0 string, 1 stream, any other nonzero value console.
enum { FS_STRING = 0, FS_STREAM = 1, FS_CONSOLE = 3 };

// The mark a piece writer returns when its sink refused the output.
enum { FMT_FAILED = -6 };

// Size of the stream and console sinks' gathering buffer.
enum { FMT_SINK_BUFFER = 496 };

struct FormatSink;
// Writes fill copies of fillchar and then the text (fill > 0), the text and
// then -fill copies (fill < 0), or just the text; length + |fill|, or
// FMT_FAILED.
typedef int (*FormatWriter)(FormatSink *sink, const char *text, unsigned length, int fill,
                            int fillchar);

struct FormatSink {
    int mode;
    void *target;        // string: next byte of the array; stream: the FILE
    FormatWriter writer;
    char *buffer;        // stream and console: FMT_SINK_BUFFER bytes
    int buffered;
    char *limit;         // bounded string: where the text must stop (the NUL's place)
};

// The piece writer: every conversion emits its output through it.
inline int _WritePiece(FormatSink *sink, const char *text, unsigned length, int fill,
                       int fillchar) {
    return sink->writer(sink, text, length, fill, fillchar);
}

extern "C" {
// The engine behind the printf family.  args points at the first argument
// slot (the platform's va_list).  Characters produced, or negative.
int __dofmto(int mode, void *target, const char *format, va_list args, int ieee);
}

// The engine into an array of size bytes: at most size - 1 characters and a
// NUL are stored (nothing when size is 0); the result is what __dofmto's
// string sink would give, the count of every character produced.  produced,
// when given, receives that count even where the result is -1 (a null %s).
int _FormatBounded(char *buffer, unsigned size, const char *format, va_list args, int ieee,
                   int *produced = nullptr);

extern "C" {

// The exported special values (negate them for the negative ones).
extern const double _infinity;          // 0x7FF0000000000000
extern const double _dposqnan;          // 0x7FF8000000000000
extern const float _fposinfi;           // 0x7F800000
extern const float _fposqnan;           // 0x7FC00000
extern const long double _ldposinfi;    // exponent 0x7FFF, significand 0x8000000000000000
extern const long double _ldposqnan;    // exponent 0x7FFF, significand 0xC000000000000000
}

// Lays out one e, E, f, F, g or G directive.  value points at a double, or
// at an 80-bit extended value when sizeConv[0] is 'L'; sizeConv[1] is the letter.
// Characters written, or FMT_FAILED.
int _FormatFloat(const void *value, FormatSink *sink, int flags, int width, int precision,
                 const char *sizeConv, int ieee);

// The exponent of e, E, g, G and _gcvt: letter, sign, then the digits of
// |x|, at least two.  Returns its length (at most 7).
int _ExponentText(char *out, char letter, int x);

// Digit generator: the decimal digits of a finite, non-negative value, count
// significant digits (or, with fixed, count digits after the point), with
// *dexp such that value = 0.d1d2... x 10^dexp.  Truncating extraction with
// half-up rounding of the remainder; 16 significant digits and at most 342
// characters, or 19 and 4969 with extended.  Returns buffer.
char *_FloatDigits(long double value, int count, int *dexp, bool fixed, char *buffer,
                   bool extended);

// The digits of a double for _ecvt, _fcvt and _gcvt, in the process's
// 343-byte conversion buffer ("INFINITY" or "NAN" for the special values);
// null with errno 13 when that buffer cannot be had.  The value is passed by
// reference: copying a denormal double through the floating-point unit
// would signal underflow.
char *_CvtDigits(const double &value, int count, int *dexp, int *sign, bool fixed);

// The decimal-point character: the first of the current locale's
// decimal-point string.
inline char _DecimalPoint() { return _LocaleDecimalPoint()[0]; }

// Powers of ten (nearest extended values): 10^0..10^63, 10^(64k) for
// k = 0..77, and 10^1000.
extern const long double _Pow10Small[64];
extern const long double _Pow10Large[78];
extern const long double _Pow10Tiny;

#endif
