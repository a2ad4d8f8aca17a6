// __goscan: the engine by source type.  The stream source reads with _getcx
// and pushes back with _UngetByte; the console reads with _getche, echoing,
// and pushes back with _ungetch.
#include "format/scan.h"
#include "stdio/stream.h"

// The console lives with _cscanf; a program that never reaches the console
// does not link it, and reads it here as an empty source.
extern "C" int _getche(void) __attribute__((weak));
extern "C" int _ungetch(int c) __attribute__((weak));

namespace {
int StreamGet(void *f) { return _getcx((FILE *)f); }
void StreamUnget(int c, void *f) { _UngetByte(c, (FILE *)f); }
int ConsoleGet(void *) { return _getche ? _getche() : -1; }
void ConsoleUnget(int c, void *) { if (_ungetch) _ungetch(c); }
} // namespace

extern "C" int __goscan(int type, void *source, const char *format, va_list args, int ieee) {
    if (!format) return 0;
    if (type == SCAN_STRING) return _ScanString((const char *)source, format, args, ieee);
    _ScanSource src = {nullptr, ConsoleGet, ConsoleUnget, nullptr};
    if (type == SCAN_STREAM) {
        if (!source) return -1;
        src = {nullptr, StreamGet, StreamUnget, source};
    }
    return _GoScan(&src, format, args, ieee);
}
