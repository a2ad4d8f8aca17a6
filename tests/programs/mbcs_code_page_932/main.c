/* With the double-byte code page 932 configured, start-up fills the lead-byte
   ranges 0x81-0x9F and 0xE0-0xFC and the multibyte functions use them.  The
   exit code names the first check that failed. */
#include <stdlib.h>
#include <string.h>

int main(void) {
    wchar_t w[4];
    char b[4];
    if (mblen("\x81\x40", 2) != 2) return 1;
    if (mblen("\x9F\x40", 2) != 2 || mblen("\xE0\x40", 2) != 2 || mblen("\xFC\x40", 2) != 2) return 2;
    if (mblen("\xA0\x40", 2) != 1 || mblen("\xFD\x40", 2) != 1 || mblen("\x80\x40", 2) != 1) return 3;
    if (mbstowcs(w, "a\x88\x9F", 4) != 2 || w[0] != 'a' || w[1] != 0x889F || w[2] != 0) return 4;
    if (wctomb(b, (wchar_t)0xE040) != 2 || memcmp(b, "\xE0\x40", 2) != 0) return 5;
    if (wctomb(b, (wchar_t)0xA040) != -1) return 6;
    return 0;
}
