// Field access for the 80-bit extended format and the double format.
#ifndef VXRT_FORMAT_FLOAT_BITS_H
#define VXRT_FORMAT_FLOAT_BITS_H

union _ExtBits {
    long double v;
    struct {
        unsigned long long mant;    // explicit integer bit in bit 63
        unsigned short se;          // sign in bit 15, biased exponent below
    } b;
};

union _DblBits {
    double v;
    unsigned long long u;
};

// A double, given by its bits, as an extended value.  Built with integer
// operations: moving a denormal double through the floating-point unit
// would signal the (unmasked by default) underflow or denormal exceptions.
inline long double _DoubleToExt(unsigned long long u) {
    _ExtBits x;
    unsigned sign = (unsigned)(u >> 63) << 15;
    int e = (int)((u >> 52) & 0x7FF);
    unsigned long long f = u & 0x000FFFFFFFFFFFFFull;
    if (e == 0x7FF) {
        x.b.mant = 0x8000000000000000ull | (f << 11);
        x.b.se = (unsigned short)(sign | 0x7FFF);
    } else if (e == 0) {
        if (f == 0) {
            x.b.mant = 0;
            x.b.se = (unsigned short)sign;
        } else {
            int shift = __builtin_clzll(f);    // at least 12
            x.b.mant = f << shift;
            x.b.se = (unsigned short)(sign | (16383 - 1022 - (shift - 11)));
        }
    } else {
        x.b.mant = 0x8000000000000000ull | (f << 11);
        x.b.se = (unsigned short)(sign | (e - 1023 + 16383));
    }
    return x.v;
}

inline int _ExtExponent(long double v) { _ExtBits x; x.v = v; return x.b.se & 0x7FFF; }

#endif
