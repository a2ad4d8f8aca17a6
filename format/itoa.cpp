// Integers to text: _itoa, _ltoa, _ultoa.
#include <stdlib.h>
#include "startup/legacy_alias.h"

namespace {

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// Writes v in base (2..36) behind an optional '-'; digits are made least
// significant first in a 33-byte work area (32 binary digits and a NUL) and
// then copied.  A base outside 2..36 gives an empty string: there is no digit
// alphabet for it, and base 0 or 1 would never end.
char *Convert(unsigned long v, bool negative, char *buf, int base) {
    char *out = buf;
    if (base < 2 || base > 36) { *out = 0; return buf; }
    if (negative) *out++ = '-';
    char work[33];
    int n = 0;
    do {
        work[n++] = kDigits[v % (unsigned long)base];
        v /= (unsigned long)base;
    } while (v);
    while (n) *out++ = work[--n];
    *out = 0;
    return buf;
}

// Signed forms: only base 10 shows a sign; other bases convert the value's
// 32-bit pattern as unsigned.
char *Signed(long v, char *buf, int base) {
    if (base == 10 && v < 0) return Convert(0ul - (unsigned long)v, true, buf, base);
    return Convert((unsigned long)v, false, buf, base);
}

} // namespace

extern "C" char *_itoa(int value, char *buf, int base) { return Signed(value, buf, base); }
extern "C" char *_ltoa(long value, char *buf, int base) { return Signed(value, buf, base); }
extern "C" char *_ultoa(unsigned long value, char *buf, int base) { return Convert(value, false, buf, base); }

VX_LEGACY_ALIAS(itoa, _itoa);
VX_LEGACY_ALIAS(ltoa, _ltoa);
VX_LEGACY_ALIAS(ultoa, _ultoa);
