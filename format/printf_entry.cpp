// The printf family: each entry names its sink and whether floating values get
// the ieee treatment (infinities and NaNs as words, %F), then runs the engine.
// The plain forms are the _ansi forms: gcc passes every variadic argument in
// memory, so there are no register-held floating arguments to store first.
#include "format/format.h"
#include "startup/except.h"

extern "C" {

int _printfieee(const char *format, ...) {
    _CRITLIB_GUARD();
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STREAM, stdout, format, ap, 1);
    va_end(ap);
    return r;
}

int _printf_ansi(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STREAM, stdout, format, ap, 0);
    va_end(ap);
    return r;
}

int printf(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STREAM, stdout, format, ap, 0);
    va_end(ap);
    return r;
}

int _fprintfieee(FILE *stream, const char *format, ...) {
    _CRITLIB_GUARD();
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STREAM, stream, format, ap, 1);
    va_end(ap);
    return r;
}

int _fprintf_ansi(FILE *stream, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STREAM, stream, format, ap, 0);
    va_end(ap);
    return r;
}

int fprintf(FILE *stream, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STREAM, stream, format, ap, 0);
    va_end(ap);
    return r;
}

int _sprintfieee(char *buffer, const char *format, ...) {
    _CRITLIB_GUARD();
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STRING, buffer, format, ap, 1);
    va_end(ap);
    return r;
}

int _sprintf_ansi(char *buffer, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STRING, buffer, format, ap, 0);
    va_end(ap);
    return r;
}

int sprintf(char *buffer, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_STRING, buffer, format, ap, 0);
    va_end(ap);
    return r;
}

int _vprintfieee(const char *format, va_list args) {
    _CRITLIB_GUARD();
    return __dofmto(FS_STREAM, stdout, format, args, 1);
}

int vprintf(const char *format, va_list args) {
    return __dofmto(FS_STREAM, stdout, format, args, 0);
}

int _vfprintfieee(FILE *stream, const char *format, va_list args) {
    _CRITLIB_GUARD();
    return __dofmto(FS_STREAM, stream, format, args, 1);
}

int vfprintf(FILE *stream, const char *format, va_list args) {
    return __dofmto(FS_STREAM, stream, format, args, 0);
}

int _vsprintfieee(char *buffer, const char *format, va_list args) {
    return __dofmto(FS_STRING, buffer, format, args, 1);
}

int vsprintf(char *buffer, const char *format, va_list args) {
    return __dofmto(FS_STRING, buffer, format, args, 0);
}

// The bounded forms: formatting exactly as sprintf, at most size - 1
// characters and a NUL stored, the result the length sprintf would give.
int vsnprintf(char *buffer, size_t size, const char *format, va_list args) {
    return _FormatBounded(buffer, size, format, args, 0);
}

int snprintf(char *buffer, size_t size, const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    int r = _FormatBounded(buffer, size, format, ap, 0);
    va_end(ap);
    return r;
}

} // extern "C"
