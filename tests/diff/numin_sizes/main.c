/* The 64-bit and float conversions and scanf's length modifiers over
   boundary texts: strtoll, strtoull, atoll, strtof, and sscanf with every
   size (hh h l ll j z t L) and integer conversion, with and without a
   width, storing into a buffer whose untouched bytes show.  Built against
   this library and against the system C library; compare.py explains every
   line that differs.
   Lines:  fn TAB input TAB base-or-format TAB result... TAB end TAB errno
   errno is 0, R (ERANGE), B (a bad base) or its number. */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef __VXRT__
#include <float.h>
#define BAD_BASE EDOM
#else
#define BAD_BASE EINVAL
#endif

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

static const char *err(void) {
    static char b[16];
    if (errno == 0) return "0";
    if (errno == ERANGE) return "R";
    if (errno == BAD_BASE) return "B";
    sprintf(b, "%d", errno);
    return b;
}

static const char *at(const char *end, const char *text) {
    static char b[16];
    if (!end) return "none";
    sprintf(b, "%d", (int)(end - text));
    return b;
}

static const char *const texts[] = {
    "0", "-0", "+0", "1", "-1", "127", "128", "-128", "-129", "255", "256", "32767", "32768",
    "-32768", "-32769", "65535", "65536", "2147483647", "2147483648", "-2147483648",
    "-2147483649", "4294967295", "4294967296", "-4294967295", "-4294967296",
    "9223372036854775807", "9223372036854775808", "-9223372036854775808",
    "-9223372036854775809", "18446744073709551615", "18446744073709551616",
    "-18446744073709551615", "-18446744073709551616", "99999999999999999999999999",
    "000000000000000000000000000012", "   42xyz", "0x7fffffffffffffff",
    "0X8000000000000000", "0xffffffffffffffff", "0x10000000000000000", "-0x1", "0x", "0xg",
    "0777777777777777777777", "01777777777777777777777", "02000000000000000000000", "08",
    "1777777777777777777777", "zzzzzzzzzzzzz", "1y2p0ij32e8e7", "3w5e11264sgsf",
    "3w5e11264sgsg", "", " ", "-", "+", "x", "1e5", "12345678901234567890123",
};

static const int bases[] = { 0, 2, 8, 10, 16, 36, 1, 37, -1 };

static void conversions(void) {
    unsigned t, b;
    for (t = 0; t < COUNT(texts); ++t) {
        for (b = 0; b < COUNT(bases); ++b) {
            char *end = 0;
            long long v;
            /* "none" when no end position was stored */
            unsigned long long u;
            errno = 0;
            v = strtoll(texts[t], &end, bases[b]);
            printf("strtoll\t%s\t%d\t%lld\t%s\t%s\n", texts[t], bases[b], v, at(end, texts[t]), err());
            errno = 0;
            end = 0;
            u = strtoull(texts[t], &end, bases[b]);
            printf("strtoull\t%s\t%d\t%llu\t%s\t%s\n", texts[t], bases[b], u, at(end, texts[t]), err());
        }
        errno = 0;
        printf("atoll\t%s\t-\t%lld\t-\t%s\n", texts[t], atoll(texts[t]), err());
    }
}

static const char *const floats[] = {
    "0", "-0", "1", "0.1", "3.4028234663852886e38", "3.40282356e38", "3.4028236e38", "1e39",
    "-1e39", "1.17549435e-38", "1.1754942e-38", "1.4e-45", "7e-46", "7.1e-46", "1e-46",
    "1e-50", "1.00000005960464478", "1.00000005960464477", "1.000000059604644775390625",
    "1.0000001788139343", "16777217", "16777219", "33554435", "0.333333333333333333333333",
    "  -2.5e+3z", ".5", "5.", ".", "-.", "1e", "1e+", "1e-5x", "123456789012345678901234567890",
    "0.000000000000000000000000000000000001234", "1e99999999999", "1e-99999999999", "inf",
    "-INF", "infinity", "Infinityx", "nan", "-NaN", "0x1p3", "", "   ", "abc",
};

static void strtofs(void) {
    unsigned i;
    for (i = 0; i < COUNT(floats); ++i) {
        char *end = 0;
        union { float f; unsigned u; } x;
        errno = 0;
        x.f = strtof(floats[i], &end);
        if ((x.u & 0x7F800000u) == 0x7F800000u && (x.u & 0x7FFFFF)) x.u &= 0xFFC00000u;
        printf("strtof\t%s\t-\t%08x\t%d\t%s\n", floats[i], x.u, (int)(end - floats[i]), err());
    }
}

/* L on an integer conversion is left out: it stores 32 bits here, 64 with
   glibc (tests/format covers it). */
static const char *const sizes[] = { "hh", "h", "", "l", "ll", "j", "z", "t" };
static const char convs[] = "diouxXn";
static const char *const swidths[] = { "", "1", "3", "12", "20" };

static void scans(void) {
    unsigned t, s, c, w, i;
    for (t = 0; t < COUNT(texts); ++t)
        for (s = 0; s < COUNT(sizes); ++s)
            for (c = 0; convs[c]; ++c)
                for (w = 0; w < COUNT(swidths); ++w) {
                    char f[32];
                    union { unsigned char b[12]; unsigned long long v; } u;
                    int r, n = -1;
                    if (convs[c] == 'n' && w) continue;
                    sprintf(f, "%%%s%s%c%%n", swidths[w], sizes[s], convs[c]);
                    memset(u.b, 0xEE, sizeof u.b);
                    errno = 0;
                    r = sscanf(texts[t], f, u.b, &n);
                    printf("sscanf\t%s\t%s\t%d\t", texts[t], f, r);
                    for (i = 0; i < 9; ++i) printf("%02x", u.b[i]);
                    printf("\t%d\t%s\n", n, err());
                }
}

int main(void) {
#ifdef __VXRT__
    _control87(MCW_EM, MCW_EM);
#endif
    conversions();
    strtofs();
    scans();
    return 0;
}
