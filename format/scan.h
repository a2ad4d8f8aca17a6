// Text to number and the formatted input engine: what the numeric
// conversions and the scanf family share, and what other subsystems call.
#ifndef VXRT_FORMAT_SCAN_H
#define VXRT_FORMAT_SCAN_H

#include <stdarg.h>
#include <stdlib.h>
#include "format/format.h"    // _DecimalPoint, the powers of ten, the special values

// The decimal point as the parsers compare it: never the terminating NUL
// (with an empty point string, -1, which matches no byte).
inline int _ScanPoint() {
    const unsigned char p = (unsigned char)_DecimalPoint();
    return p ? p : -1;
}

// Range flag of the floating scanners.
enum { RANGE_OK = 0, RANGE_OVERFLOW = 1, RANGE_UNDERFLOW = 2 };

// Significant digits kept by the floating scanners.
enum { SCAN_DOUBLE_DIGITS = 20, SCAN_LDOUBLE_DIGITS = 36 };

// Result record of _ScanUnsigned.
struct _UnsignedScan {
    const char   *end;        // first character not taken
    unsigned long value;
    bool          overflow;   // the digits do not fit in 32 bits
    bool          digits;     // at least one digit (or an octal prefix 0) was taken
    bool          bad_base;   // base < 0, 1 or > 36
};

// Scans digits in base (0: by prefix) from text, which starts after white
// space and sign.
void _ScanUnsigned(const char *text, int base, _UnsignedScan *r);

// The same scan for 64-bit values (strtoll, strtoull and their kin).
struct _UnsignedScan64 {
    const char        *end;
    unsigned long long value;
    bool               overflow;   // the digits do not fit in 64 bits
    bool               digits;
    bool               bad_base;
};
void _ScanUnsigned64(const char *text, int base, _UnsignedScan64 *r);

// Float result of strtof: the digits rounded once, from extended precision
// straight to float.
float _DigitsToFloat(const char *digits, int e10, unsigned char *range);

// The floating scanners: white space, sign, digits, point, exponent, and
// with words (always for long double) INFINITY, INF and NAN.  end, when
// given, receives the first character not taken (the text itself when no
// number was found); *range receives RANGE_...
double _ScanDouble(const char *text, const char **end, unsigned char *range, bool words);
long double _ScanLongDouble(const char *text, const char **end, unsigned char *range);

// Significant digits (a NUL-terminated run of '1'..'9'-led decimal digits)
// times 10^e10, formed in extended precision.
double _DigitsToDouble(const char *digits, int e10, unsigned char *range);
long double _DigitsToLongDouble(const char *digits, int e10, unsigned char *range);

// Source types of __goscan.
enum { SCAN_STRING = 0, SCAN_STREAM = 1, SCAN_CONSOLE = 2 };

// The engine's view of a source: a NUL-terminated string read in place
// (get null), or a reader and a pusher-back over an object.
struct _ScanSource {
    const unsigned char *text;
    int (*get)(void *object);
    void (*unget)(int c, void *object);
    void *object;
};

// The engine over a source; 0 for a null format.
int _GoScan(_ScanSource *source, const char *format, va_list args, int ieee);
// The engine over a string; -1 for a null string.
int _ScanString(const char *text, const char *format, va_list args, int ieee);

extern "C" {
// The exported engine: source type SCAN_..., the string or the stream (not
// used for the console), the format, the pointers after it, and ieee.  The
// number of assigned directives, or -1 for end of input before the first
// assignment.
int __goscan(int type, void *source, const char *format, va_list args, int ieee);
}

#endif
