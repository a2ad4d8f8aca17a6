/* The floating conversions and _gcvt write the current locale's decimal
   point. */
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    char g[32];
    printf("%.2f %e %g %#.0f\n", 3.14159, 1.5, 0.25, 2.0);
    if (!setlocale(LC_NUMERIC, "DE")) return 1;
    printf("%.2f %e %g %#.0f %d\n", 3.14159, 1.5, 0.25, 2.0, 7);
    printf("gcvt %s\n", _gcvt(12.5, 6, g));
    setlocale(LC_NUMERIC, "C");
    printf("%.1f\n", 0.25);
    return 0;
}
