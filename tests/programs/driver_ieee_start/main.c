/* Built with -vxieee: the program starts with every floating-point exception
   masked, so division by zero and overflow give infinities, and an invalid
   operation a NaN, instead of ending the program. */
#include <float.h>
#include <stdio.h>

int main(void) {
    volatile double zero = 0.0, big = 1e308;
    double inf = 1.0 / zero, over = big * 10, nan = zero / zero;
    _printfieee("%f %f %f\n", inf, -over, nan);
    printf("masked %#x\n", _control87(0, 0) & MCW_EM);
    return 0;
}
