/* The Japanese locale with the host's Shift-JIS lead bytes: double-byte
   names and formats. */
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

int main(void) {
    struct tm t = {3, 7, 10, 5, 0, 95, 4, 4, 0};
    char buf[64];
    if (!setlocale(LC_ALL, "JA")) return 1;
    if (mblen("\x93\xFA", 2) != 2) return 2;
    if (strftime(buf, sizeof buf, "%A", &t) != 6 || strcmp(buf, "\x96\xD8\x97\x6A\x93\xFA")) return 3;
    if (strftime(buf, sizeof buf, "%x", &t) != 14) return 4;
    if (strcmp(buf, "1995\x94\x4E" "01\x8C\x8E" "05\x93\xFA")) return 5;
    if (strcmp(tzname[0], "JST") || daylight) return 6;
    setlocale(LC_ALL, "C");
    if (mblen("\x93\xFA", 2) != 2) return 7;   /* the built-in maximum is 2 too */
    return 0;
}
