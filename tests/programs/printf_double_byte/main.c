/* %lc and %ls under the double-byte code page 932: a wide character becomes
   one or two bytes, the precision counts bytes (or wide characters with #),
   and a character with no multibyte form fails the directive. */
#include <stdio.h>
#include <string.h>

static char out[64];

static int is(int r, const char *want, int n) {
    return r == n && memcmp(out, want, (size_t)n + 1) == 0;
}

int main(void) {
    static const wchar_t ws[] = { 'a', 0x889F, 'b', 0 };
    static const wchar_t bad[] = { 'x', 0xA040, 0 };
    if (!is(sprintf(out, "[%lc][%4lc]", (wchar_t)0x889F, (wchar_t)0xE040), "[\x88\x9F][  \xE0\x40]", 10))
        return 1;
    /* Unconvertible: nothing written, no failure. */
    if (!is(sprintf(out, "[%3lc]", (wchar_t)0xA040), "[]", 2)) return 2;
    if (!is(sprintf(out, "[%ls][%6ls]", ws, ws), "[a\x88\x9F" "b][  a\x88\x9F" "b]", 14)) return 3;
    /* Two bytes leave no room for the double-byte character. */
    if (!is(sprintf(out, "[%.2ls]", ws), "[a]", 3)) return 4;
    if (!is(sprintf(out, "[%.3ls]", ws), "[a\x88\x9F]", 5)) return 5;
    /* With #, the precision counts wide characters. */
    if (!is(sprintf(out, "[%#.2ls]", ws), "[a\x88\x9F]", 5)) return 6;
    if (sprintf(out, "ab%lscd", bad) != -2) return 7;
    if (sprintf(out, "ab%#lscd", bad) != -2) return 8;
    return 0;
}
