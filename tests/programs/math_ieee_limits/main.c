/* Built with -vxieee, the mode ported programs run in: every exception is
   masked, and an infinite argument gives the function's limit, with neither
   a NaN nor the invalid flag. */
#include <errno.h>
#include <float.h>
#include <math.h>
#include <stdio.h>

int main(void) {
    volatile double inf = HUGE_VAL, one = 1, zero = 0, m1 = -1, big = 1e300;
    _clear87();
    errno = 0;
    _printfieee("exp %g %g\n", exp(inf), exp(-inf));
    _printfieee("pow %g %g %g %g\n", pow(inf, one), pow(one, inf), pow(inf, zero), pow(m1, big));
    _printfieee("cosh %g sinh %g erfc %g %g\n", cosh(-inf), sinh(-inf), _erfc(inf), _erfc(-inf));
    printf("errno %d invalid %d\n", errno, (_status87() & SW_INVALID) != 0);
    _printfieee("sqrt(-1) %g log(0) %g\n", sqrt(m1), log(zero));
    printf("errno %d invalid %d\n", errno, (_status87() & SW_INVALID) != 0);
    return 0;
}
