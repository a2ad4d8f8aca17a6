/* The C99 length modifiers and %a: every size (hh h l ll j z t L) with every
   integer conversion, flags, widths and precisions over the boundary values
   of each width; %n at every width; %a and %A over doubles and long doubles
   with flags, widths and precisions.  Built against this library and against
   the system C library; compare.py explains every line that differs.
   Each line: format TAB value key TAB [output] TAB result. */
#include <stdio.h>
#include <stddef.h>
#include <string.h>
#ifdef __VXRT__
#include <float.h>
#endif

static char out[4096];
static char fmt[64];
static char key[64];

static void emit(int r) { printf("%s\t%s\t[%s]\t%d\n", fmt, key, out, r); }

#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

static void build(const char *flags, const char *width, const char *prec, const char *size, char conv) {
    sprintf(fmt, "%%%s%s%s%s%c", flags, width, prec, size, conv);
}

static const char *const flags[] = { "", "-", "+", " ", "#", "0", "-0", "+0", "#0", "-#+" };
static const char *const widths[] = { "", "1", "8", "25" };
static const char *const precs[] = { "", ".0", ".1", ".5", ".22" };
/* L on an integer conversion is left out: it keeps the library's 4-byte
   slot, where glibc reads 64 bits (tests/format covers it). */
static const char *const sizes[] = { "hh", "h", "", "l", "ll", "j", "z", "t" };
static const char convs[] = "diouxX";

static const unsigned long long values[] = {
    0, 1, 7, 8, 9, 10, 99, 100, 127, 128, 200, 255, 256, 32767, 32768, 65535, 65536,
    999999999, 1000000000, 2147483647, 2147483648ull, 4294967295ull, 4294967296ull,
    999999999999999999ull, 1000000000000000000ull, 9223372036854775807ull,
    9223372036854775808ull, 10000000000000000000ull, 18446744073709551615ull,
    0x123456789ABCDEFull, 0xFFFFFFFF00000000ull, 0x00000000FFFFFFFFull, 12345678901234567ull,
    /* the negative ones of each width */
    0xFFFFFFFFFFFFFFFFull, 0xFFFFFFFFFFFFFF80ull, 0xFFFFFFFFFFFF8000ull,
    0xFFFFFFFF80000000ull, 0xFFFFFFFF7FFFFFFFull,
};

static int wide(const char *size) {
    return !strcmp(size, "ll") || !strcmp(size, "j");
}

static void integers(void) {
    unsigned s, c, f, w, p, v;
    for (s = 0; s < COUNT(sizes); ++s)
        for (c = 0; convs[c]; ++c)
            for (f = 0; f < COUNT(flags); ++f)
                for (w = 0; w < COUNT(widths); ++w)
                    for (p = 0; p < COUNT(precs); ++p)
                        for (v = 0; v < COUNT(values); ++v) {
                            build(flags[f], widths[w], precs[p], sizes[s], convs[c]);
                            sprintf(key, "q:%llu", values[v]);
                            if (wide(sizes[s])) emit(sprintf(out, fmt, values[v]));
                            else emit(sprintf(out, fmt, (unsigned)values[v]));
                        }
}

/* %n at every width after 37 characters, then a text that must still come
   from its own argument slot. */
static void counts(void) {
    unsigned s;
    for (s = 0; s < COUNT(sizes); ++s) {
        union { unsigned char b[8]; unsigned long long v; } u;
        char f[64];
        int i;
        memset(u.b, 0xEE, 8);
        sprintf(f, "%%37s%%%sn%%s", sizes[s]);
        sprintf(fmt, "%s", f);
        sprintf(out, f, "x", u.b, "|tail");
        sprintf(key, "n:");
        for (i = 0; i < 8; ++i) sprintf(key + strlen(key), "%02x", u.b[i]);
        emit((int)strlen(out));
    }
}

static const char *const aflags[] = { "", "-", "+", " ", "#", "0", "-#", "+0", "#0" };
static const char *const awidths[] = { "", "6", "30" };
static const char *const aprecs[] = { "", ".0", ".1", ".2", ".5", ".12", ".13", ".14", ".20" };

static void hexfloats(void) {
    static const double dv[] = {
        0.0, -0.0, 1.0, -1.0, 1.5, 2.5, 3.0, 0.1, 1.0 / 3.0, 2.0 / 3.0, 1.03125, 1.09375,
        1.96875, 1.9999999999999998, 1e-300, 1e300, 2.2250738585072014e-308,
        4.9406564584124654e-324, 2.4703282292062327e-323, 1.1125369292536007e-308,
        1.7976931348623157e308, 255.5, 65536.0, 0.75, 123456.789,
    };
    static const char *const lsizes[] = { "", "L" };
    long double lv[12];
    unsigned s, f, w, p, v, c;
    union { long double v; struct { unsigned lo, hi; unsigned short se; } b; } x;
    lv[0] = 0.0L; lv[1] = 1.0L; lv[2] = 0.1L; lv[3] = 1.0L / 3.0L; lv[4] = 15.9999999999999999L;
    lv[5] = 1.9375L; lv[6] = 1e4000L; lv[7] = 1e-4000L; lv[8] = -2.5L; lv[9] = 3.3621031431120935063e-4932L;
    lv[10] = 1.189731495357231765e+4932L; lv[11] = 0.9999999999999999999L;
    for (c = 0; c < 2; ++c)
        for (s = 0; s < COUNT(lsizes); ++s)
            for (f = 0; f < COUNT(aflags); ++f)
                for (w = 0; w < COUNT(awidths); ++w)
                    for (p = 0; p < COUNT(aprecs); ++p) {
                        build(aflags[f], awidths[w], aprecs[p], lsizes[s], c ? 'A' : 'a');
                        if (s == 0) {
                            for (v = 0; v < COUNT(dv); ++v) {
                                union { double d; unsigned long long u; } b;
                                b.d = dv[v];
                                sprintf(key, "d:%016llx", b.u);
                                emit(sprintf(out, fmt, dv[v]));
                            }
                        } else {
                            for (v = 0; v < COUNT(lv); ++v) {
                                x.v = lv[v];
                                sprintf(key, "L:%04x%08x%08x", x.b.se, x.b.hi, x.b.lo);
                                emit(sprintf(out, fmt, lv[v]));
                            }
                        }
                    }
}

int main(void) {
#ifdef __VXRT__
    _control87(MCW_EM, MCW_EM);
#endif
    integers();
    counts();
    hexfloats();
    return 0;
}
