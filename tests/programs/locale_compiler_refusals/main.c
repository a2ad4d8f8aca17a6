/* A locale compiled by the test (check.sh) and loaded from the current
   directory: its decimal point reaches the conversions. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    char *end;
    double d;
    if (!setlocale(LC_ALL, "TP")) return 2;
    d = strtod("3;25", &end);
    printf("%s %.2f %d\n", localeconv()->decimal_point, d, (int)(end - "3;25"));
    return 0;
}
