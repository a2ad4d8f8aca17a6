// Console input and output: keys one at a time with the look-ahead words of
// the global area, text straight to the screen, and the console forms of the
// formatting engines.  The keyboard and screen are the host's; on this host
// they are called directly (there is no 16-bit call path to go through).
#include "startup/startup.h"
#include "startup/errors.h"
#include "startup/except.h"
#include "startup/mixed16.h"
#include "format/format.h"
#include "format/scan.h"
#include <conio.h>
#include <string.h>
#include "startup/legacy_alias.h"

namespace {

// The next code: a pushed-back character (*pushed set), the second code of an
// extended key, or a fresh key, whose scan code becomes pending when the key
// is an extended one.  -1 with errno 60 when the host fails.
int TakeKey(bool *pushed) {
    _GlobalArea *g = _PGLOBAL_PTR;
    *pushed = false;
    if (g->unget_count) {
        g->unget_count = 0;
        *pushed = true;
        return (int)g->unget_char;
    }
    if (g->pending_count) {
        g->pending_count = 0;
        return (int)g->pending_scan;
    }
    HostKeyInfo k;
    APIRET rc;
    while ((rc = HostKbdCharIn(&k, HOST_KBD_WAIT, 0)) == HOSTERR_INTERRUPT) {
    }
    if (rc) {
        _SetHostError(rc);
        return -1;
    }
    if ((k.status & HOST_KBD_EXTENDED) && (k.chr == 0 || k.chr == 0xE0)) {
        g->pending_scan = k.scan;
        g->pending_count = 1;
    }
    return k.chr;
}

int PutByte(int c) {
    unsigned char b = (unsigned char)c;
    APIRET rc = HostVioWriteTty((const char *)&b, 1, 0);
    if (rc) {
        _SetHostError(rc);
        return -1;
    }
    return c;
}

} // namespace

extern "C" {

int _getch(void) {
    bool pushed;
    return TakeKey(&pushed);
}

// A pushed-back character comes back without echo; a key and the second
// code of an extended key are echoed.
int _getche(void) {
    bool pushed;
    int c = TakeKey(&pushed);
    if (c == -1 || pushed) return c;
    return PutByte(c);
}

int _kbhit(void) {
    _GlobalArea *g = _PGLOBAL_PTR;
    if (g->unget_count || g->pending_count) return 0xFF;
    HostKeyInfo k;
    APIRET rc = HostKbdPeek(&k, 0);
    if (rc) {
        _SetHostError(rc);
        return 0;
    }
    return (k.status & HOST_KBD_FINAL) ? 0xFF : 0;
}

// One character can be pushed back; -1 cannot.
int _ungetch(int c) {
    _GlobalArea *g = _PGLOBAL_PTR;
    if (c == -1 || g->unget_count) return -1;
    g->unget_char = (unsigned long)c;
    g->unget_count = 1;
    return c;
}

int _putch(int c) { return PutByte(c); }

// Writes the text in pieces that stay within one 64 KB tile each: up to the
// next boundary while the rest crosses one, then the rest.
int __cputs(const char *text, unsigned int length) {
    while (length) {
        unsigned long offset = __FlatToSel(text) & 0xFFFF;
        unsigned long room = 0x10000 - offset;
        unsigned long n = length < room ? length : room;
        APIRET rc = HostVioWriteTty(text, n, 0);
        if (rc) {
            _SetHostError(rc);
            return -1;
        }
        text += n;
        length -= n;
    }
    return 0;
}

// 0 on success, 0xFFFF on failure (the 16-bit result of the host's service).
int _cputs(const char *text) { return __cputs(text, (unsigned)strlen(text)) & 0xFFFF; }

char *_cgets(char *buffer) {
    unsigned char max = (unsigned char)buffer[0];
    if (max == 0) {
        buffer[1] = 0;
        buffer[2] = 0;
        return buffer + 2;
    }
    char line[260];
    HostStringInLength len = { max, 0 };
    APIRET rc;
    while ((rc = HostKbdStringIn(line, &len, HOST_KBD_WAIT, 0)) == HOSTERR_INTERRUPT) {
    }
    if (rc) {
        _SetHostError(rc);
        return nullptr;
    }
    buffer[1] = (char)len.count;
    memcpy(buffer + 2, line, len.count);
    buffer[2 + len.count] = 0;
    return buffer + 2;
}

int _cprintf(const char *format, ...) {
    _CRITLIB_GUARD();
    va_list ap;
    va_start(ap, format);
    int r = __dofmto(FS_CONSOLE, nullptr, format, ap, 1);
    va_end(ap);
    return r;
}

int _cscanf(const char *format, ...) {
    _CRITLIB_GUARD();
    va_list ap;
    va_start(ap, format);
    int r = __goscan(SCAN_CONSOLE, nullptr, format, ap, 1);
    va_end(ap);
    return r;
}

} // extern "C"

VX_LEGACY_ALIAS(getch, _getch);
VX_LEGACY_ALIAS(getche, _getche);
VX_LEGACY_ALIAS(kbhit, _kbhit);
VX_LEGACY_ALIAS(ungetch, _ungetch);
VX_LEGACY_ALIAS(putch, _putch);
VX_LEGACY_ALIAS(cputs, _cputs);
VX_LEGACY_ALIAS(cgets, _cgets);
VX_LEGACY_ALIAS(cprintf, _cprintf);
VX_LEGACY_ALIAS(cscanf, _cscanf);
