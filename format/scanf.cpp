// scanf and fscanf: each entry hands its stream, format and the pointers
// after the format to the engine.  The ieee forms run under the library
// guard; the plain forms are the _ansi forms, since gcc passes every
// variadic argument in memory.
#include "format/scan.h"
#include "stdio/stream.h"
#include "startup/except.h"

namespace {
inline int Scan(int type, FILE *source, const char *format, va_list ap, int ieee) {
    return __goscan(type, source, format, ap, ieee);
}
} // namespace

extern "C" {

int _scanfieee(const char *format, ...) {
    _CRITLIB_GUARD();
    va_list ap;
    va_start(ap, format);
    int r = Scan(SCAN_STREAM, stdin, format, ap, 1);
    va_end(ap);
    return r;
}

int _scanf_ansi(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = Scan(SCAN_STREAM, stdin, format, ap, 0);
    va_end(ap);
    return r;
}

int scanf(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = Scan(SCAN_STREAM, stdin, format, ap, 0);
    va_end(ap);
    return r;
}

int _fscanfieee(FILE *stream, const char *format, ...) {
    _CRITLIB_GUARD();
    va_list ap;
    va_start(ap, format);
    int r = Scan(SCAN_STREAM, stream, format, ap, 1);
    va_end(ap);
    return r;
}

int _fscanf_ansi(FILE *stream, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = Scan(SCAN_STREAM, stream, format, ap, 0);
    va_end(ap);
    return r;
}

int fscanf(FILE *stream, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = Scan(SCAN_STREAM, stream, format, ap, 0);
    va_end(ap);
    return r;
}

}

// The plain forms over an argument list.
extern "C" {
int vscanf(const char *format, va_list args) { return Scan(SCAN_STREAM, stdin, format, args, 0); }
int vfscanf(FILE *stream, const char *format, va_list args) {
    return Scan(SCAN_STREAM, stream, format, args, 0);
}
}
