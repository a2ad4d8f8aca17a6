/* A table of printf conversions: flags x widths x precisions x sizes x
   values for the integer, character, string, pointer and floating
   conversions.  Built once against vxrt and once against the system C
   library; compare.py compares the two outputs line by line.
   Each line: format TAB value key TAB [output] TAB result. */
#include <stdio.h>
#include <stdlib.h>
#ifdef __VXRT__
#include <float.h>
/* Infinities and NaNs go through the ieee form, which also has %F. */
#define SPRINTF_IEEE _sprintfieee
#else
/* The system library's sprintf already prints infinities, NaNs and %F, so the plain call serves
   here. */
#define SPRINTF_IEEE sprintf
#endif

/* Views the same eight bytes as a double and as an integer, so a key can carry the exact bits and
   a random bit pattern can become a double. */
typedef union { double d; unsigned long long u; } dbits;
/* Overlays the x87 extended format: lo and hi are the halves of the 64-bit significand, and se
   holds the sign in bit 15 above a 15-bit exponent. The field order assumes a little-endian
   machine. */
typedef union { long double v; struct { unsigned lo, hi; unsigned short se; } b; } xbits;

/* The longest text comes from %Lf of the value near 1.19e4932: 4933 integer digits, a point and 25
   decimals, plus the terminator. */
static char out[16384];
static char fmt[64];
static char key[64];

/* Prints one table line from the shared fmt, key and out, so all three must be set first. Callers
   pass the sprintf call itself as r; it runs before emit is entered, and out is then already
   filled. */
static void emit(int r) {
    printf("%s\t%s\t[%s]\t%d\n", fmt, key, out, r);
}

/* Appends s to d. d must already hold a terminated string, since the first loop walks to its end,
   and must have room for the rest. */
static void cat(char *d, const char *s) {
    while (*d) ++d;
    /* The assignment comes before the test, so the terminator is copied too. */
    while ((*d++ = *s++) != 0) {}
}

/* Joins the parts in the order the directive grammar demands: "-", "6", ".4", "l" and 'd' give
   "%-6.4ld". It uses cat and not sprintf, so the directive under test does not depend on the
   formatter being tested. */
static void build(const char *flags, const char *width, const char *prec, const char *size,
                  char conv) {
    char c[2];
    c[0] = conv;
    c[1] = 0;
    /* Cuts the previous directive down to a lone "%", because cat appends to whatever fmt holds. */
    fmt[0] = '%';
    fmt[1] = 0;
    cat(fmt, flags);
    cat(fmt, width);
    cat(fmt, prec);
    cat(fmt, size);
    cat(fmt, c);
}

/* Works on true arrays only; a pointer would give a wrong count. */
#define COUNT(a) (sizeof(a) / sizeof((a)[0]))

/* ---- integers ------------------------------------------------------------ */
static const char *const int_flags[] = { "", "-", "+", " ", "#", "0", "-0", "+0", " +", "#0", "-#", "0#+" };
static const char *const int_widths[] = { "", "1", "6", "12" };
static const char *const int_precs[] = { "", ".0", ".1", ".4", ".10" };
static const char *const int_sizes[] = { "", "h", "l" };
static const char int_convs[] = "diouxX";
/* The minimum is spelled as a subtraction because 0x80000000 would be an unsigned constant. 0x8000
   and -32768 share their low 16 bits, so both print as -32768 with "%hd". */
static const int int_values[] = { 0, 1, -1, 7, 42, -42, 255, 4096, 65535, 65536, 0x7fffffff,
                                  -0x7fffffff - 1, 0x8000, 0x12345678, -32768 };

/* Walks the full product of the tables: 6 conversions, 3 sizes, 12 flag sets, 4 widths, 5
   precisions and 15 values make 64800 lines. */
static void integers(void) {
    unsigned f, w, p, s, c, v;
    for (c = 0; int_convs[c]; ++c)
        for (s = 0; s < COUNT(int_sizes); ++s)
            for (f = 0; f < COUNT(int_flags); ++f)
                for (w = 0; w < COUNT(int_widths); ++w)
                    for (p = 0; p < COUNT(int_precs); ++p)
                        for (v = 0; v < COUNT(int_values); ++v) {
                            /* Rebuilt for each value although only the innermost index changes;
                               emit reads fmt but does not alter it. */
                            build(int_flags[f], int_widths[w], int_precs[p], int_sizes[s], int_convs[c]);
                            sprintf(key, "i:%d", int_values[v]);
                            /* With size "h" the library must narrow the argument itself: 65535
                               prints as -1 with "%hd", and 65536 as 0. */
                            emit(sprintf(out, fmt, int_values[v]));
                        }
}

/* ---- pointers ------------------------------------------------------------ */
static void pointers(void) {
    static const char *const flags[] = { "", "-", "#", "0", "-#" };
    static const char *const widths[] = { "", "4", "12" };
    static const char *const precs[] = { "", ".8" };
    static const unsigned values[] = { 0, 1, 0x1A2B, 0xdeadbeefu, 0x80000000u };
    unsigned f, w, p, v;
    for (f = 0; f < COUNT(flags); ++f)
        for (w = 0; w < COUNT(widths); ++w)
            for (p = 0; p < COUNT(precs); ++p)
                for (v = 0; v < COUNT(values); ++v) {
                    build(flags[f], widths[w], precs[p], "", 'p');
                    /* The key is the value in plain decimal, so it stays equal in both outputs
                       even where the pointer texts differ: 0xdeadbeef gives p:3735928559. */
                    sprintf(key, "p:%u", values[v]);
                    emit(sprintf(out, fmt, (void *)(unsigned long)values[v]));
                }
}

/* ---- characters and strings ---------------------------------------------- */
static void texts(void) {
    static const char *const flags[] = { "", "-", "0", "-0" };
    static const char *const widths[] = { "", "1", "4", "12" };
    static const char *const precs[] = { "", ".0", ".2", ".10" };
    static const char *const strings[] = { "", "a", "hello", "hello world" };
    /* Must keep as many entries as strings, because one index v selects from both. */
    static const wchar_t *const wstrings[] = { L"", L"w", L"wide", L"wide string" };
    /* 0x141 does not fit a byte: %c converts it to unsigned char, which leaves 0x41, 'A'. */
    static const int chars[] = { 'a', 'Z', ' ', '~', 0x141 };
    unsigned f, w, p, v;
    for (f = 0; f < COUNT(flags); ++f)
        for (w = 0; w < COUNT(widths); ++w) {
            for (v = 0; v < COUNT(chars); ++v) {
                build(flags[f], widths[w], "", "", 'c');
                sprintf(key, "c:%d", chars[v]);
                emit(sprintf(out, fmt, chars[v]));
                /* %lc takes a wide character, so 0x141 would not be cut to a byte and its output
                   would depend on the locale. Only the ASCII values get the l form. */
                if (chars[v] < 0x80) {
                    build(flags[f], widths[w], "", "l", 'c');
                    /* Only fmt changed, so this line shares the key of the plain %c line before
                       it. */
                    emit(sprintf(out, fmt, chars[v]));
                }
            }
            for (p = 0; p < COUNT(precs); ++p) {
                for (v = 0; v < COUNT(strings); ++v) {
                    build(flags[f], widths[w], precs[p], "", 's');
                    sprintf(key, "s:%s", strings[v]);
                    emit(sprintf(out, fmt, strings[v]));
                    build(flags[f], widths[w], precs[p], "l", 's');
                    /* The key still names the narrow string of the same index: L"wide" is listed
                       under s:hello. The size in the format column tells the two lines apart. */
                    emit(sprintf(out, fmt, wstrings[v]));
                }
                build(flags[f], widths[w], precs[p], "", 's');
                sprintf(key, "s:(null)");
                /* C leaves a null %s argument undefined, so the result is the library's own
                   choice. The key is a fixed text because there is no string to show. */
                emit(sprintf(out, fmt, (const char *)0));
            }
        }
}

/* ---- widths and precisions taken from the arguments ---------------------- */
static void starred(void) {
    static const char *const formats[] = { "%*.*d", "%-*.*x", "%0*.*u", "%+*.*i", "%*.*s", "%*.*f", "%*.*e", "%*.*g" };
    /* A negative width argument counts as the "-" flag with the absolute width, so -9
       left-justifies in 9 columns. */
    static const int widths[] = { -9, -1, 0, 3, 9 };
    /* A negative precision argument counts as no precision at all, unlike 0, which prints no
       digits for an integer zero. */
    static const int precs[] = { -3, -1, 0, 2, 5 };
    static const int values[] = { 0, 7, -42 };
    unsigned f, w, p, v;
    for (f = 0; f < COUNT(formats); ++f)
        for (w = 0; w < COUNT(widths); ++w)
            for (p = 0; p < COUNT(precs); ++p)
                for (v = 0; v < COUNT(values); ++v) {
                    /* The loop below stops on the last character, which is the conversion: 'x' for
                       "%-*.*x". It relies on every format being non-empty and ending in its
                       conversion. */
                    const char *c = formats[f];
                    char conv;
                    while (c[1]) ++c;
                    conv = *c;
                    fmt[0] = 0;
                    cat(fmt, formats[f]);
                    /* The type of the third argument must match the conversion, or the library
                       would read the wrong bytes, hence the three branches. */
                    if (conv == 's') {
                        sprintf(key, "w:%d,%d,s:%s", widths[w], precs[p], v ? "text" : "");
                        /* v serves only as a flag here: 0 gives the empty string, and 1 and 2 both
                           give "text". */
                        emit(sprintf(out, fmt, widths[w], precs[p], v ? "text" : ""));
                    } else if (conv == 'f' || conv == 'e' || conv == 'g') {
                        dbits b;
                        /* The products 0, 8.75 and -52.5 are exact in binary, so the input adds no
                           rounding of its own. */
                        b.d = values[v] * 1.25;
                        sprintf(key, "w:%d,%d,d:%08x%08x", widths[w], precs[p], (unsigned)(b.u >> 32), (unsigned)b.u);
                        emit(sprintf(out, fmt, widths[w], precs[p], b.d));
                    } else {
                        sprintf(key, "w:%d,%d,i:%d", widths[w], precs[p], values[v]);
                        emit(sprintf(out, fmt, widths[w], precs[p], values[v]));
                    }
                }
}

/* ---- oddities of the directive grammar ----------------------------------- */
static void grammar(void) {
    /* Mixes unknown conversions, percent signs with flags or widths, and zero at precision 0. That
       last case prints no digits: "%+.0d" gives just "+", "%5.0d" five spaces, while "%#.0o" still
       gives "0". */
    static const char *const formats[] = { "%y", "%5.2y", "%-k", "%ly", "%hq", "%%", "%5%",
                                           "%-5%", "a%%b", "%.0d", "%+.0d", "%5.0d", "%-5.0i",
                                           "%#.0o", "%#.0x", "% .0d" };
    unsigned i;
    for (i = 0; i < COUNT(formats); ++i) {
        cat(fmt, "");
        fmt[0] = 0;
        cat(fmt, formats[i]);
        sprintf(key, "i:0");
        /* Every format receives one int 0; those that consume no argument, such as "a%%b", ignore
           it. */
        emit(sprintf(out, fmt, 0));
    }
    /* %F is no conversion in the plain form. */
    sprintf(fmt, "%%F");
    /* The key spells out the bits of 1.0, the value passed below. */
    sprintf(key, "d:3ff0000000000000");
    emit(sprintf(out, fmt, 1.0));
}

/* ---- floating ------------------------------------------------------------ */

static const char *const flt_flags[] = { "", "-", "+", " ", "#", "0", "+0", "-#", " 0#" };
static const char *const flt_widths[] = { "", "3", "12", "30" };
static const char *const flt_precs[] = { "", ".0", ".1", ".2", ".3", ".5", ".10", ".15", ".16",
                                         ".17", ".20", ".30" };
static const char flt_convs[] = "eEfgG";

/* 0.125, 0.375, 2.5 and 3.5 are exact ties at some precision, while 2.675 and 1.005 are stored
   slightly below the tie they seem to be, so "%.2f" must round them down. */
static const double flt_values[] = {
    0.0, -0.0, 1.0, -1.0, 0.5, 0.125, 0.375, 2.5, 3.5, -2.5, 0.1, 0.2, 0.3, 1.0 / 3.0,
    2.0 / 3.0, 2.675, 1.005, 9.95, 99.995, 0.0009, 0.00095, 123.456, 1e-5, 1e-4, 0.00012345,
    999999.5, 1e6, 1000001.0, 123456789.0, 1e15, 1e16, 1e17, 1e21, 1e22, 1e23, 5e-324,
    2.2250738585072014e-308, 1e-300, 1e100, 1e300, 1.7976931348623157e308, 3.141592653589793,
    2.718281828459045, 6.02214076e23, 1.602176634e-19, 0.999999, 9.9999999, 0.05, 0.45, 4.35,
    1234.5, 65536.0,
    /* Seventeenth digits at or near a half: the significant-digit limit and
       the extraction decide. */
    1.0000000000000005, 2.0000000000000004, 0.30000000000000004, 123456789012345.67,
    4503599627370497.5, 0.15000000000000002, 8.5000000000000018,
};

/* Prints 2160 lines for one value: 5 conversions, 9 flag sets, 4 widths and 12 precisions. */
static void one_double(double d) {
    unsigned f, w, p, c;
    dbits b;
    b.d = d;
    for (c = 0; flt_convs[c]; ++c)
        for (f = 0; f < COUNT(flt_flags); ++f)
            for (w = 0; w < COUNT(flt_widths); ++w)
                for (p = 0; p < COUNT(flt_precs); ++p) {
                    build(flt_flags[f], flt_widths[w], flt_precs[p], "", flt_convs[c]);
                    /* High word first, so the key reads as one 16-digit number; 1.0 gives
                       d:3ff0000000000000. */
                    sprintf(key, "d:%08x%08x", (unsigned)(b.u >> 32), (unsigned)b.u);
                    emit(sprintf(out, fmt, d));
                }
}

/* The fixed start makes both builds draw the same numbers. It must not be zero, since the shifts
   and XORs would then yield zero forever. The state is shared: doubles draws 24 numbers before
   long_doubles goes on from there, so swapping them changes the values. */
static unsigned long long seed = 0x9E3779B97F4A7C15ull;
static unsigned long long next_random(void) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
}

static void doubles(void) {
    unsigned i;
    for (i = 0; i < COUNT(flt_values); ++i) one_double(flt_values[i]);
    /* Random doubles over the whole exponent range and a narrow one. */
    for (i = 0; i < 24; ++i) {
        dbits b;
        unsigned long long r = next_random();
        /* Odd rounds keep the sign and fraction but replace the exponent with 983 to 1062, that is
           2^-40 to 2^39. If r >> 52 is 1024, the remainder is 64 and the exponent 1047, or 2^24. */
        if (i & 1) r = (r & 0x800FFFFFFFFFFFFFull) | ((unsigned long long)(1023 - 40 + (r >> 52) % 80) << 52);
        b.u = r;
        /* An exponent field of all ones means infinity or NaN. Clearing its top bit leaves 0x3FF,
           a finite value of magnitude 1 to 2, so specials alone handles the non-finite ones. */
        if (((b.u >> 52) & 0x7FF) == 0x7FF) b.u ^= 1ull << 62;
        one_double(b.d);
    }
}

static void long_doubles(void) {
    static const char *const flags[] = { "", "+", "#", "-0" };
    static const char *const widths[] = { "", "30" };
    static const char *const precs[] = { "", ".0", ".3", ".18", ".19", ".25" };
    static const char convs[] = "efg";
    /* Entries 0 to 11 are fixed and the rest are random; the loop that starts at 12 relies on this
       split. */
    long double values[24];
    unsigned f, w, p, c, v;
    values[0] = 0.0L;
    values[1] = 1.0L / 3.0L;
    values[2] = 2.0L / 3.0L;
    values[3] = 0.125L;
    values[4] = 1e1000L;
    values[5] = -1e-1000L;
    values[6] = 1.189731495357231765e+4932L;
    values[7] = 3.3621031431120935063e-4932L;
    values[8] = 12345678901234567890.0L;
    values[9] = 0.1L;
    values[10] = 2.5L;
    values[11] = 1e20L;
    /* Random extended values with exponents within 2^+-200. */
    for (v = 12; v < COUNT(values); ++v) {
        xbits x;
        unsigned long long r = next_random();
        x.b.lo = (unsigned)r;
        /* The extended format stores its leading 1 explicitly in the top bit. Without it, a
           nonzero exponent would make an invalid operand. */
        x.b.hi = (unsigned)(r >> 32) | 0x80000000u;
        /* The bias is 16383, so the exponent runs from -200 to 199. Bit 15 stays clear, which
           makes these values positive. */
        x.b.se = (unsigned short)(16383 - 200 + next_random() % 400);
        values[v] = x.v;
    }
    for (v = 0; v < COUNT(values); ++v) {
        xbits x;
        x.v = values[v];
        for (c = 0; convs[c]; ++c)
            for (f = 0; f < COUNT(flags); ++f)
                for (w = 0; w < COUNT(widths); ++w)
                    for (p = 0; p < COUNT(precs); ++p) {
                        build(flags[f], widths[w], precs[p], "L", convs[c]);
                        /* Sign and exponent come first, then the significand: 2.5 gives the words
                           4000, a0000000 and 00000000. */
                        sprintf(key, "L:%04x%08x%08x", x.b.se, x.b.hi, x.b.lo);
                        emit(sprintf(out, fmt, values[v]));
                    }
    }
}

/* Infinities and NaNs, through the ieee form. */
static void specials(void) {
    static const char *const flags[] = { "", "-", "+", " ", "0", "#" };
    static const char *const widths[] = { "", "2", "12" };
    static const char convs[] = "eEfFgG";
    dbits values[4];
    unsigned f, w, c, v;
    /* Plus and minus infinity, then a quiet NaN with each sign. They are set as bits, so no
       arithmetic has to produce them. */
    values[0].u = 0x7FF0000000000000ull;
    values[1].u = 0xFFF0000000000000ull;
    values[2].u = 0x7FF8000000000000ull;
    values[3].u = 0xFFF8000000000000ull;
    for (v = 0; v < 4; ++v)
        for (c = 0; convs[c]; ++c)
            for (f = 0; f < COUNT(flags); ++f)
                for (w = 0; w < COUNT(widths); ++w) {
                    build(flags[f], widths[w], "", "", convs[c]);
                    sprintf(key, "d:%08x%08x", (unsigned)(values[v].u >> 32), (unsigned)values[v].u);
                    /* The key and directive are built with plain sprintf; only this call needs the
                       ieee form. */
                    emit(SPRINTF_IEEE(out, fmt, values[v].d));
                }
}

int main(void) {
#ifdef __VXRT__
    /* The library's default control word traps on underflow; the table
       passes denormals around. */
    _control87(MCW_EM, MCW_EM);
#endif
    integers();
    pointers();
    texts();
    starred();
    grammar();
    doubles();
    long_doubles();
    specials();
    return 0;
}
