// Helpers of the formatted-output tests: formatting into one array through
// the plain and the ieee string forms, and a check of text and count.
#ifndef VXRT_TESTS_FORMAT_PRINTF_CHECK_H
#define VXRT_TESTS_FORMAT_PRINTF_CHECK_H

#include "tests/harness/harness.h"
#include <stdio.h>

inline char out[8192];

inline int Ansi(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = vsprintf(out, fmt, ap);
    va_end(ap);
    return r;
}

inline int Ieee(const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = _vsprintfieee(out, fmt, ap);
    va_end(ap);
    return r;
}

inline int Len(const char *s) {
    int n = 0;
    while (s[n]) ++n;
    return n;
}

// The text and the count both match.
#define EXPECT_OUT(call, want)                      \
    do {                                            \
        int r_ = (call);                            \
        EXPECT_STREQ(out, want);                    \
        EXPECT_EQ(r_, Len(want));                   \
    } while (0)

#endif
