// The greatest-width integer helpers of <inttypes.h> (intmax_t is 64 bits).
#include <inttypes.h>

extern "C" {

// The magnitude; INTMAX_MIN, which has none, comes back unchanged.
intmax_t imaxabs(intmax_t value) {
    return value < 0 ? (intmax_t)(0ull - (uintmax_t)value) : value;
}

// Quotient truncated toward zero and the remainder with the numerator's sign.
imaxdiv_t imaxdiv(intmax_t numerator, intmax_t denominator) {
    imaxdiv_t r;
    r.quot = numerator / denominator;
    r.rem = numerator % denominator;
    return r;
}

}
