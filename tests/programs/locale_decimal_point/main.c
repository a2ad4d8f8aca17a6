/* The numeric category's decimal point reaches the conversions: printf,
   _gcvt, strtod and sscanf read and write it. */
#include <stdio.h>
#include <stdlib.h>
#include <locale.h>

int main(void) {
    char buf[32];
    double d = 0;
    printf("%.2f\n", 1.25);
    if (!setlocale(LC_NUMERIC, "DE")) { printf("no DE locale\n"); return 1; }
    printf("%.2f %g %s\n", 1.25, 0.5, _gcvt(2.5, 5, buf));
    printf("%.3f %.3f\n", strtod("3,125", NULL), strtod("3.125", NULL));
    sscanf("7,5", "%lf", &d);
    printf("%.1f\n", d);
    setlocale(LC_NUMERIC, "C");
    printf("%.2f\n", 1.25);
    return 0;
}
