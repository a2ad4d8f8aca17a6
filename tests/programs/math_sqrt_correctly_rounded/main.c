/* sqrt is correctly rounded, both where <math.h> expands it in place and
   through the library function, in every rounding mode.  Each argument's
   64-bit root lies exactly halfway between two doubles, where rounding it
   again to a double goes the wrong way half the time. */
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

/* argument, then its root rounded to nearest, down (and toward zero), up */
static const unsigned long long kCases[][4] = {
    { 0x3FEFFFFFFFFFFFFFULL, 0x3FEFFFFFFFFFFFFFULL, 0x3FEFFFFFFFFFFFFFULL, 0x3FF0000000000000ULL },
    { 0x4663956D07B3F86EULL, 0x43290896397EB6D1ULL, 0x43290896397EB6D1ULL, 0x43290896397EB6D2ULL },
    { 0x400C18CEC4F60143ULL, 0x3FFDFC29C3D59347ULL, 0x3FFDFC29C3D59347ULL, 0x3FFDFC29C3D59348ULL },
    { 0x00683C79395FF597ULL, 0x202BD94F1C40B6B5ULL, 0x202BD94F1C40B6B4ULL, 0x202BD94F1C40B6B5ULL },
    { 0x1A4B3EFA7F9337F0ULL, 0x2D1D870931A66E0BULL, 0x2D1D870931A66E0BULL, 0x2D1D870931A66E0CULL },
    { 0x6B8CD0BBBDDA947DULL, 0x55BE5DAFB5BE9A01ULL, 0x55BE5DAFB5BE9A00ULL, 0x55BE5DAFB5BE9A01ULL },
    { 0x6BEB60E95F1A9799ULL, 0x55ED99669F2BD0FDULL, 0x55ED99669F2BD0FDULL, 0x55ED99669F2BD0FEULL },
    { 0x1AAA3839E4FC9FA4ULL, 0x2D4CF74AC5B7CAEDULL, 0x2D4CF74AC5B7CAEDULL, 0x2D4CF74AC5B7CAEEULL },
    { 0x3FD0AFD308ADA34CULL, 0x3FE056FD0C63309BULL, 0x3FE056FD0C63309BULL, 0x3FE056FD0C63309CULL },
    { 0x40319E398DE6C04AULL, 0x4010CA2011F0BCE9ULL, 0x4010CA2011F0BCE8ULL, 0x4010CA2011F0BCE9ULL },
    { 0x6BB0B19B45B22687ULL, 0x55D057DC667DC4DBULL, 0x55D057DC667DC4DBULL, 0x55D057DC667DC4DCULL },
    { 0x00A0FAF8A896AE30ULL, 0x20474F71B07747C1ULL, 0x20474F71B07747C1ULL, 0x20474F71B07747C2ULL },
};

static double Of(unsigned long long b) { double d; memcpy(&d, &b, 8); return d; }
static unsigned long long Bits(double d) { unsigned long long b; memcpy(&b, &d, 8); return b; }

int main(void) {
    static const unsigned modes[] = { RC_NEAR, RC_DOWN, RC_UP, RC_CHOP };
    static const int column[] = { 1, 2, 3, 2 };
    unsigned i, m, n = sizeof kCases / sizeof kCases[0], bad = 0;
    for (m = 0; m < 4; ++m) {
        for (i = 0; i < n; ++i) {
            volatile double x = Of(kCases[i][0]);
            unsigned long long want = kCases[i][column[m]], in_place, called;
            _control87(modes[m], MCW_RC);
            in_place = Bits(sqrt(x));
            called = Bits((sqrt)(x));
            _fpreset();
            if (in_place != want || called != want) {
                printf("mode %#x case %u: in place %08lx%08lx, function %08lx%08lx, want %08lx%08lx\n",
                       modes[m], i, (unsigned long)(in_place >> 32), (unsigned long)in_place,
                       (unsigned long)(called >> 32), (unsigned long)called,
                       (unsigned long)(want >> 32), (unsigned long)want);
                ++bad;
            }
        }
    }
    printf("%u of %u roots correctly rounded\n", 4 * n - bad, 4 * n);
    return bad != 0;
}
