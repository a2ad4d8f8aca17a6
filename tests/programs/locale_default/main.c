/* DEFAULT_LOCALE names the locale an empty name selects; the program still
   starts in C. */
#include <locale.h>
#include <string.h>

static int is(const char *got, const char *want) { return got && strcmp(got, want) == 0; }

int main(void) {
    if (!is(setlocale(LC_ALL, NULL), "C")) return 1;
    if (!is(localeconv()->decimal_point, ".")) return 2;
    if (!is(setlocale(LC_ALL, ""), "DE")) return 3;
    if (!is(localeconv()->decimal_point, ",")) return 4;
    if (!is(setlocale(LC_ALL, "C,,C,C,C,C"), "C,DE,C,C,C,C")) return 5;
    if (!is(setlocale(LC_NUMERIC, ""), "DE")) return 6;
    if (!is(setlocale(LC_ALL, NULL), "C,DE,DE,C,C,C")) return 7;
    if (!is(localeconv()->decimal_point, ",")) return 8;
    return 0;
}
