// sscanf: the engine over a string.  The plain form is the _ansi form: gcc
// passes every variadic argument in memory.
#include "format/scan.h"

extern "C" {

int _sscanfieee(const char *s, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = _ScanString(s, format, ap, 1);
    va_end(ap);
    return r;
}

int _sscanf_ansi(const char *s, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = _ScanString(s, format, ap, 0);
    va_end(ap);
    return r;
}

int sscanf(const char *s, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = _ScanString(s, format, ap, 0);
    va_end(ap);
    return r;
}

}

extern "C" int vsscanf(const char *s, const char *format, va_list args) {
    return _ScanString(s, format, args, 0);
}
