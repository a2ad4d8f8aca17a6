// _ecvt, _fcvt and _gcvt: digit strings of doubles in the process's
// conversion buffer, and _gcvt's layout in the caller's array.
#include "format/format.h"
#include "format/float_bits.h"
#include "startup/errors.h"
#include <errno.h>
#include <stdlib.h>
#include "startup/legacy_alias.h"

namespace {
enum { CVT_BUFFER = 343 };    // 342 digits and the NUL
char *cvt_buffer;             // taken on first use, kept for the process

void CopyText(char *d, const char *s) {
    while ((*d++ = *s++) != '\0') {}
}
} // namespace

char *_CvtDigits(const double &value, int count, int *dexp, int *sign, bool fixed) {
    _DblBits d;
    __builtin_memcpy(&d.u, &value, 8);
    if (!cvt_buffer) {
        cvt_buffer = (char *)malloc(CVT_BUFFER);
        if (!cvt_buffer) {
            errno = ENOMEM;
            return nullptr;
        }
    }
    *sign = (int)(d.u >> 63);
    d.u &= ~(1ull << 63);
    *dexp = 0;
    if ((d.u >> 52) == 0x7FF) {
        CopyText(cvt_buffer, (d.u & 0x000FFFFFFFFFFFFFull) ? "NAN" : "INFINITY");
        return cvt_buffer;
    }
    return _FloatDigits(_DoubleToExt(d.u), count, dexp, fixed, cvt_buffer, false);
}

extern "C" {

char *_ecvt(double value, int ndigits, int *decpt, int *sign) {
    return _CvtDigits(value, ndigits, decpt, sign, false);
}

char *_fcvt(double value, int ndigits, int *decpt, int *sign) {
    return _CvtDigits(value, ndigits, decpt, sign, true);
}

// ndigits significant digits: fixed notation when the point falls inside
// them and the value is at least 0.1, else d.ddde+XX; trailing zeros go.
char *_gcvt(double value, int ndigits, char *buffer) {
    buffer[0] = '\0';
    if (ndigits < 0) return buffer;
    const int n = ndigits ? ndigits : 1;
    int decpt, sign;
    const char *digits = _CvtDigits(value, n, &decpt, &sign, false);
    if (!digits) return buffer;
    char *p = buffer;
    if (sign) *p++ = '-';
    if (digits[0] == 'I' || digits[0] == 'N') {
        CopyText(p, digits);
        return buffer;
    }
    const char dp = _DecimalPoint();
    _DblBits bits;
    __builtin_memcpy(&bits.u, &value, 8);
    const long double mag = _DoubleToExt(bits.u & ~(1ull << 63));
    if (decpt < n && mag >= 0.1) {
        if (decpt == 0) {
            *p++ = '0';
            *p++ = dp;
        }
        for (int i = 0; digits[i]; ++i) {
            *p++ = digits[i];
            if (i + 1 == decpt) *p++ = dp;
        }
        while (p[-1] == '0') --p;
    } else if (mag == 0.0L) {
        *p++ = '0';
        if (ndigits >= 1) *p++ = dp;
    } else {
        *p++ = digits[0];
        *p++ = dp;
        for (int i = 1; digits[i]; ++i) *p++ = digits[i];
        while (p[-1] == '0') --p;
        if (p[-1] == dp && n < 2) --p;
        p += _ExponentText(p, 'e', decpt - 1);
    }
    *p = '\0';
    return buffer;
}

} // extern "C"

VX_LEGACY_ALIAS(ecvt, _ecvt);
VX_LEGACY_ALIAS(fcvt, _fcvt);
VX_LEGACY_ALIAS(gcvt, _gcvt);
