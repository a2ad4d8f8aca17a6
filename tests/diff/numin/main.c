/* Text to number and formatted input over generated inputs: strtod, atof,
   strtol, strtoul and sscanf.  Built once against this library and once
   against the system C library; compare.c explains every line that differs.

   One line per case, fields separated by tabs:
     strtod  input  bits  end  errno
     atof    input  bits
     strtol  input  base  value  end  errno     (strtoul likewise)
     sscanf  input  format  result  values...  n  errno
     strtodieee, sscanfieee: as strtod and sscanf, with this library's ieee
       forms on one side and the system's plain forms (which read INF and
       NAN) on the other
   Inputs and strings are written with \t \n \\ and \xHH escapes; end is the
   offset of the end pointer from the text (-1 when it was not stored).
   Output is written with the write system call, so that neither side's
   stdio takes part. */
#include <stdlib.h>
#include <stdio.h>
#include <errno.h>

/* Output collects here until the buffer is full or main ends. olen is the number of bytes waiting. */
static char obuf[1 << 16];
static unsigned olen;

/* A write may accept part of the data, so the loop goes on from where it stopped. olen is reset
   even after an error, because out_c relies on finding room after this call. */
static void flush_out(void) {
    unsigned done = 0;
    while (done < olen) {
        int r;
        /* The 32-bit Linux system call: 4 in eax is write and 1 in ebx is standard output. The
           memory clobber makes the compiler finish its stores to obuf first. */
        __asm__ volatile("int $0x80" : "=a"(r) : "a"(4), "b"(1), "c"(obuf + done), "d"(olen - done) : "memory");
        if (r <= 0) break;
        done += (unsigned)r;
    }
    olen = 0;
}

static void out_c(char c) {
    if (olen == sizeof obuf) flush_out();
    obuf[olen++] = c;
}

static void out_s(const char *s) {
    while (*s) out_c(*s++);
}

/* A negative n means a zero-terminated string. Otherwise exactly n bytes are written, zeros
   included, as \x00. Tabs and newlines are escaped, so the separators of the output stay
   unambiguous. */
static void out_esc(const char *s, int n) {
    static const char hex[] = "0123456789abcdef";
    int i;
    for (i = 0; n < 0 ? s[i] != 0 : i < n; ++i) {
        /* Without the unsigned type, bytes from 128 up could be negative and c >> 4 would index
           outside hex. */
        unsigned char c = (unsigned char)s[i];
        if (c == '\t') out_s("\\t");
        else if (c == '\n') out_s("\\n");
        else if (c == '\\') out_s("\\\\");
        else if (c < 32 || c >= 127) { out_s("\\x"); out_c(hex[c >> 4]); out_c(hex[c & 15]); }
        else out_c((char)c);
    }
}

static void out_dec(long v) {
    char t[16];
    int n = 0;
    /* Negating in unsigned arithmetic also works for the most negative value: -2147483648 becomes
       2147483648, which a signed 32-bit long cannot hold. */
    unsigned long u = v < 0 ? 0UL - (unsigned long)v : (unsigned long)v;
    if (v < 0) out_c('-');
    /* The digits come out lowest first and are written in reverse. The do loop makes 0 print one
       digit. */
    do { t[n++] = (char)('0' + u % 10); u /= 10; } while (u);
    while (n) out_c(t[--n]);
}

static void out_udec(unsigned long u) {
    char t[16];
    int n = 0;
    do { t[n++] = (char)('0' + u % 10); u /= 10; } while (u);
    while (n) out_c(t[--n]);
}

static void out_hex(unsigned long long u, int digits) {
    /* Highest digit first: with 16 digits the first shift is 60 bits and the last is 0. */
    static const char hex[] = "0123456789abcdef";
    while (digits--) out_c(hex[(u >> (digits * 4)) & 15]);
}

static void out_tab(void) { out_c('\t'); }

/* Prints the bit pattern, which also shows the sign of a zero, the payload of a NaN and a
   difference in the last bit. */
static void out_double(double d) {
    unsigned long long u;
    __builtin_memcpy(&u, &d, 8);
    out_hex(u, 16);
}

static void out_float(float f) {
    unsigned u;
    __builtin_memcpy(&u, &f, 4);
    out_hex(u, 8);
}

/* Names instead of numbers, because the two libraries may number their errors differently. */
static void out_errno(int e) {
    if (e == 0) out_s("0");
    else if (e == ERANGE) out_s("ERANGE");
    else if (e == EDOM) out_s("EDOM");
    else if (e == EINVAL) out_s("EINVAL");
    else out_dec(e);
}

static void out_end(const char *text, const char *end) {
    if (!end) out_s("-1");
    else out_dec((long)(end - text));
}

/* xorshift32: the same sequence on both sides. */
static unsigned rng = 0x2545F491u;
/* Returns 0 to n - 1; n must not be 0. Each call advances the one shared state, so adding,
   removing or reordering a call changes all cases generated after it. Both builds must make the
   same calls, or their outputs fall out of step. */
static unsigned rnd(unsigned n) {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return rng % n;
}

static char *put(char *p, const char *s) {
    while (*s) *p++ = *s++;
    return p;
}

/* Appends n random characters and returns the new end, without a terminator. Zero or a negative n
   appends nothing. */
static char *put_digits(char *p, int n, const char *alphabet, unsigned size) {
    while (n-- > 0) *p++ = alphabet[rnd(size)];
    return p;
}

/* [spaces] [sign] [digits] [point [digits]] [e [sign] digits] [tail] */
static void gen_float(char *b) {
    /* The repeated empty strings are weights: 4 of the 11 choices add no tail. */
    static const char *tails[] = {"", "", "", "", "x", " 1", "e", ".", "e+", "-", "5"};
    char *p = b;
    int k = (int)rnd(8);
    if (k < 2) *p++ = " \t\n"[rnd(3)];
    if (k == 0) *p++ = ' ';
    k = (int)rnd(4);
    if (k == 1) *p++ = '-';
    else if (k == 2) *p++ = '+';
    if (rnd(10) == 0) p = put_digits(p, (int)rnd(6), "0", 1);
    /* Two times out of three there are at most 18 digits, otherwise up to 25, so some inputs have
       more digits than a double or an 80-bit value can hold exactly. */
    p = put_digits(p, (int)rnd(rnd(3) ? 19 : 26), "0123456789", 10);
    if (rnd(3)) {
        *p++ = '.';
        if (rnd(4) == 0) p = put_digits(p, (int)rnd(30), "0", 1);
        p = put_digits(p, (int)rnd(rnd(3) ? 19 : 26), "0123456789", 10);
    }
    if (rnd(3)) {
        *p++ = rnd(2) ? 'e' : 'E';
        k = (int)rnd(3);
        if (k == 1) *p++ = '-';
        else if (k == 2) *p++ = '+';
        k = (int)rnd(20);
        /* One exponent in twenty is random with up to 14 digits, far beyond the range of a double.
           Most of the others are below 340, around the limits of the range. */
        if (k == 0) p = put_digits(p, 1 + (int)rnd(14), "0123456789", 10);
        else if (k == 1) ; /* no exponent digits */
        else { int e = (int)rnd(340); if (e >= 100) *p++ = (char)('0' + e / 100); if (e >= 10) *p++ = (char)('0' + e / 10 % 10); *p++ = (char)('0' + e % 10); }
    }
    p = put(p, tails[rnd(sizeof tails / sizeof tails[0])]);
    *p = 0;
}

/* 17 significant digits at a random decimal exponent: the values printf
   would give for doubles across the whole range. */
static void gen_float17(char *b) {
    char *p = b;
    /* The exponent runs from -340 to 309, a little past both ends of the double range. */
    int e = (int)rnd(650) - 340;
    if (rnd(2)) *p++ = '-';
    *p++ = (char)('1' + rnd(9));
    *p++ = '.';
    p = put_digits(p, 16, "0123456789", 10);
    *p++ = 'e';
    if (e < 0) { *p++ = '-'; e = -e; }
    if (e >= 100) *p++ = (char)('0' + e / 100);
    *p++ = (char)('0' + e / 10 % 10);
    *p++ = (char)('0' + e % 10);
    *p = 0;
}

static void gen_int(char *b) {
    static const char alphabet[] = "0123456789abcdefxyzABCDEFXYZ";
    /* As in gen_float, repeated entries raise the odds of a plain number. */
    static const char *prefix[] = {"", "", "", "0", "0x", "0X", "00"};
    static const char *tails[] = {"", "", "", " ", "g", ",7", "-"};
    char *p = b;
    int k = (int)rnd(6);
    if (k == 0) *p++ = ' ';
    if (k == 1) p = put(p, "\t ");
    k = (int)rnd(5);
    if (k == 1) *p++ = '-';
    else if (k == 2) *p++ = '+';
    p = put(p, prefix[rnd(sizeof prefix / sizeof prefix[0])]);
    k = (int)rnd(3);
    /* With k 0 there are up to 15 decimal digits, often too many for 32 bits; otherwise up to 10.
       With k 2 the digits are drawn from the whole alphabet, whose size is reduced by 1 to leave
       out the terminating zero. */
    p = put_digits(p, (int)rnd(k ? 11 : 16), k == 2 ? alphabet : "0123456789", k == 2 ? sizeof alphabet - 1 : 10);
    p = put(p, tails[rnd(sizeof tails / sizeof tails[0])]);
    *p = 0;
}

static void gen_text(char *b) {
    /* Mostly characters with a role in the scan sets and literals of formats, so that short random
       texts match and miss often. */
    static const char alphabet[] = "abc]-x ,\t^";
    char *p = b;
    p = put_digits(p, (int)rnd(9), alphabet, sizeof alphabet - 1);
    *p = 0;
}

static void case_strtod(const char *s) {
    char *end = 0;
    double v;
    /* A successful conversion does not clear errno, so it must be reset before the call. It can
       still be read after the other fields are written, because the output helpers do not set it. */
    errno = 0;
    v = strtod(s, &end);
    out_s("strtod\t"); out_esc(s, -1); out_tab(); out_double(v); out_tab();
    out_end(s, end); out_tab(); out_errno(errno); out_c('\n');
}

/* The ieee forms against the system's plain ones, which read the words. */
#ifdef _VXDEFS_H
#define STRTOD_WORDS _strtodieee
#define SSCANF_WORDS _sscanfieee
#else
#define STRTOD_WORDS strtod
#define SSCANF_WORDS sscanf
#endif

/* The labels are the same in both builds whichever function runs, since compare.c pairs lines by
   their first field. */
static void case_words(const char *s) {
    char *end = 0;
    double v, d;
    int r, n = -1;
    errno = 0;
    v = STRTOD_WORDS(s, &end);
    out_s("strtodieee\t"); out_esc(s, -1); out_tab(); out_double(v); out_tab();
    out_end(s, end); out_tab(); out_errno(errno); out_c('\n');
    /* A recognisable fill: if the scan stores nothing, both sides print 5a5a5a5a5a5a5a5a instead
       of whatever the stack held. */
    __builtin_memset(&d, 0x5A, sizeof d);
    errno = 0;
    r = SSCANF_WORDS(s, "%lf%n", &d, &n);
    out_s("sscanfieee\t"); out_esc(s, -1); out_tab(); out_s("%lf%n"); out_tab(); out_dec(r); out_tab();
    out_double(d); out_tab(); out_dec(n); out_tab(); out_errno(errno); out_c('\n');
}

static void case_atof(const char *s) {
    /* No end or errno here: atof has no end pointer, and the C standard does not promise an errno
       for it. */
    out_s("atof\t"); out_esc(s, -1); out_tab(); out_double(atof(s)); out_c('\n');
}

static void case_strtol(const char *s, int base, int is_unsigned) {
    char *end = 0;
    errno = 0;
    if (is_unsigned) {
        unsigned long v = strtoul(s, &end, base);
        out_s("strtoul\t"); out_esc(s, -1); out_tab(); out_dec(base); out_tab(); out_udec(v);
    } else {
        long v = strtol(s, &end, base);
        out_s("strtol\t"); out_esc(s, -1); out_tab(); out_dec(base); out_tab(); out_dec(v);
    }
    out_tab(); out_end(s, end); out_tab(); out_errno(errno); out_c('\n');
}

/* A scanf format and the kinds of what its conversions store:
   i int, h short, d double, f float, s string, c three characters. */
struct scan_format { const char *format; const char *kinds; int input; };
/* Tells main which generator suits a format. IN_PAIR means two numbers with a separator between
   them. */
enum { IN_INT, IN_FLOAT, IN_TEXT, IN_PAIR };

/* Each format ends in %n, which stores the count without adding to the result. kinds must have one
   letter, and at most two, for each other conversion that stores; suppressed ones such as %*d get
   none. case_sscanf passes its pointers by that length, so a mismatch would send a value to the
   wrong place. */
static const struct scan_format formats[] = {
    {"%d%n", "i", IN_INT}, {"%i%n", "i", IN_INT}, {"%x%n", "i", IN_INT},
    {"%X%n", "i", IN_INT}, {"%o%n", "i", IN_INT}, {"%u%n", "i", IN_INT},
    {"%hd%n", "h", IN_INT}, {"%hx%n", "h", IN_INT}, {"%ld%n", "i", IN_INT},
    {"%1d%n", "i", IN_INT}, {"%2d%n", "i", IN_INT}, {"%3i%n", "i", IN_INT},
    {"%2x%n", "i", IN_INT}, {"%3x%n", "i", IN_INT}, {"%4o%n", "i", IN_INT},
    {"%*d%n", "", IN_INT}, {"%d%s%n", "is", IN_INT}, {"%x%c%n", "ic", IN_INT},
    {"%lf%n", "d", IN_FLOAT}, {"%le%n", "d", IN_FLOAT}, {"%lg%n", "d", IN_FLOAT},
    {"%lE%n", "d", IN_FLOAT}, {"%3lf%n", "d", IN_FLOAT}, {"%6lf%n", "d", IN_FLOAT},
    {"%12lg%n", "d", IN_FLOAT}, {"%1lf%n", "d", IN_FLOAT}, {"%f%n", "f", IN_FLOAT},
    {"%e%n", "f", IN_FLOAT}, {"%lf%s%n", "ds", IN_FLOAT}, {"%*lf%n", "", IN_FLOAT},
    {"%s%n", "s", IN_TEXT}, {"%3s%n", "s", IN_TEXT}, {"%c%n", "c", IN_TEXT},
    {"%3c%n", "c", IN_TEXT}, {"%[abc]%n", "s", IN_TEXT}, {"%[^abc]%n", "s", IN_TEXT},
    {"%[]a]%n", "s", IN_TEXT}, {"%[^]a]%n", "s", IN_TEXT}, {"%2[abc]%n", "s", IN_TEXT},
    {"%[a-c]%n", "s", IN_TEXT}, {"%[^,]%n", "s", IN_TEXT}, {" %c%n", "c", IN_TEXT},
    {"a%s%n", "s", IN_TEXT}, {"%*[abc]%s%n", "s", IN_TEXT}, {"%s %s%n", "ss", IN_TEXT},
    {"%d,%d%n", "ii", IN_PAIR}, {"%d ,%d%n", "ii", IN_PAIR}, {"%d%%%d%n", "ii", IN_PAIR},
    {"%lf,%d%n", "di", IN_PAIR},
};

static void case_sscanf(const char *s, const struct scan_format *f) {
    /* One slot per possible value; the kind letter decides which member is printed. */
    union { int i; short h; double d; float fl; char s[24]; } v[2];
    int n = -1, r, k;
    void *p[2];
    for (k = 0; k < 2; ++k) {
        __builtin_memset(&v[k], 0x5A, sizeof v[k]);
        /* Ends the fill, so that a slot printed as a string stops even if nothing was stored. It
           then shows as a row of Z, the character 0x5A. */
        v[k].s[sizeof v[k].s - 1] = 0;
        p[k] = &v[k];
    }
    errno = 0;
    /* Gives the number of values, 0, 1 or 2, so that &n lines up with the final %n. It stays -1 if
       the scan stops before reaching it. */
    switch (f->kinds[0] ? f->kinds[1] ? 2 : 1 : 0) {
    case 0: r = sscanf(s, f->format, &n); break;
    case 1: r = sscanf(s, f->format, p[0], &n); break;
    default: r = sscanf(s, f->format, p[0], p[1], &n); break;
    }
    out_s("sscanf\t"); out_esc(s, -1); out_tab(); out_esc(f->format, -1); out_tab(); out_dec(r);
    for (k = 0; f->kinds[k]; ++k) {
        out_tab();
        switch (f->kinds[k]) {
        case 'i': out_dec(v[k].i); break;
        case 'h': out_dec(v[k].h); break;
        case 'd': out_double(v[k].d); break;
        case 'f': out_float(v[k].fl); break;
        case 's': out_esc(v[k].s, -1); break;
        /* Three bytes even for %c: on "x" this prints xZZ, which shows that nothing was written
           past the first byte. */
        case 'c': out_esc(v[k].s, 3); break;
        }
    }
    /* Count and errno come last whatever the number of values, and compare.c finds them by
       counting from the end. */
    out_tab(); out_dec(n); out_tab(); out_errno(errno); out_c('\n');
}

/* Many entries sit on rounding boundaries. 9007199254740993 is 2^53 + 1, halfway between two
   doubles; the long 1.000... ending in 125 is halfway between 1 and the next double, and the one
   ending in 126 is just above it. Others lie at the largest, smallest normal and smallest denormal
   double. */
static const char *float_edges[] = {
    "1e", "1e+", "1e-x", ".", "-.", "+.e1", ".5", "5.", "-0", "-0.000e5", "0x10", "0x1p3", "",
    "  ", "- 1", "\t\n\v\f\r 7", "1.2.3", "12E2", "1e0009", "inf", "-INF", "nan", "infinity",
    "nan(1)", "1e400", "-1e400", "1e-400", "-1e-600", "1e-310", "4.9406564584124654e-324",
    "2.4703282292062327e-324", "2.4703282292062328e-324", "1e999999999999",
    "-1e-999999999999", "1.7976931348623157e308", "1.7976931348623158e308",
    "1.7976931348623159e308", "2.2250738585072011e-308", "2.2250738585072014e-308",
    "0.000000000000000000000001234", "00000000000000000000000000000001", "9007199254740993",
    "9007199254740992.5", "123456789012345678", "123456789012345678901234567890",
    "1.00000000000000011102230246251565404236316680908203125",
    "1.00000000000000011102230246251565404236316680908203126", "0.1", "3.14159",
    "1e23", "8.589973e9", "   -1.5e3x", "18446744073709551615", "18446744073709551616",
    "1e22", "1e-22", "4503599627370496.5", "4503599627370497.5", "5e-324", "1e-323",
    "2.225073858507201e-308", "7.2057594037927933e16",
};

/* Whole words, prefixes that are too short, such as "in" and "na", and words with more text behind
   them. */
static const char *word_edges[] = {
    "inf", "-INF", "+Inf", "Infinity", "-infinity", "INFINITE", "infinit", "in", "i", "nan",
    "-nan", "NaN", "NAN(123)", "nan()", "nanx", "na", "n", " \t-inf", "infx", "-", "+",
};

/* Includes both sides of the 32-bit limits: 37777777777 in octal is 4294967295, the largest
   unsigned value, and 40000000000 is one more. */
static const struct { const char *s; int base; } int_edges[] = {
    {"0x1A", 0}, {"0x", 0}, {"0xg", 16}, {"0X1f", 16}, {"012", 0}, {"08", 0}, {"z", 36},
    {"Zz", 36}, {"z", 37}, {"1", 1}, {"1", -1}, {"  -2147483648", 10}, {"2147483648", 10},
    {"-2147483649", 10}, {"99999999999999999999", 10}, {"-", 10}, {" +x", 10}, {"101", 2},
    {"1012", 2}, {"-1", 10}, {"4294967295", 10}, {"4294967296", 10}, {"-4294967296", 10},
    {"ffffffff", 16}, {"100000000", 16}, {"-0x10", 0}, {"37777777777", 8},
    {"40000000000", 8}, {"", 10}, {"0x", 16}, {"0", 0}, {"00x1", 0}, {"\v12", 10},
};

static const char *scan_edges[] = {
    "12abc", "", "x", "0x1f", "017", "0xg", "0", "-12", "-", "99999999999", ".5", "1e",
    "-inf", "infinity", "nan", "F3", "abc]d", "abcd", "a-c", "abc", "  ", "1,2", "1 ,2",
    "5%6", "5 % 6", "0X", "+0x", "-0", "1e5000", "1e-5000",
};

/* The order of the blocks is part of the output format, since compare.c reads both outputs line by
   line and the generators share one random sequence. */
int main(void) {
    char b[128];
    int i, j;
    /* Both sides run with the floating-point exceptions masked (glibc's
       default): this library's default leaves underflow unmasked, and the
       program stores denormal results itself. */
    unsigned short cw = 0x037F;
    /* Must come before the first conversion; the setting then stays in force for the rest of the
       run. */
    __asm__ volatile("fldcw %0" : : "m"(cw));

    for (i = 0; i < (int)(sizeof float_edges / sizeof float_edges[0]); ++i) {
        case_strtod(float_edges[i]);
        case_atof(float_edges[i]);
    }
    for (i = 0; i < 20000; ++i) {
        gen_float(b);
        case_strtod(b);
        if (i % 8 == 0) case_atof(b);
    }
    for (i = 0; i < (int)(sizeof word_edges / sizeof word_edges[0]); ++i) case_words(word_edges[i]);
    for (i = 0; i < 2000; ++i) {
        gen_float(b);
        case_words(b);
    }
    for (i = 0; i < 20000; ++i) {
        gen_float17(b);
        case_strtod(b);
    }

    for (i = 0; i < (int)(sizeof int_edges / sizeof int_edges[0]); ++i) {
        case_strtol(int_edges[i].s, int_edges[i].base, 0);
        case_strtol(int_edges[i].s, int_edges[i].base, 1);
    }
    for (i = 0; i < 6000; ++i) {
        /* Bases listed more than once are tried more often; 1, 37 and -1 are invalid ones. */
        static const int bases[] = {0, 0, 0, 10, 10, 16, 16, 8, 2, 36, 3, 7, 1, 37, -1};
        int base = bases[rnd(sizeof bases / sizeof bases[0])];
        gen_int(b);
        /* The same text and base go to both functions, so signed and unsigned limits are tried on
           equal input. */
        case_strtol(b, base, 0);
        case_strtol(b, base, 1);
    }

    /* Each edge text meets each format, including unsuitable ones, which exercises matching
       failures and the -1 count. */
    for (j = 0; j < (int)(sizeof formats / sizeof formats[0]); ++j)
        for (i = 0; i < (int)(sizeof scan_edges / sizeof scan_edges[0]); ++i)
            case_sscanf(scan_edges[i], &formats[j]);
    for (i = 0; i < 12000; ++i) {
        const struct scan_format *f = &formats[rnd(sizeof formats / sizeof formats[0])];
        switch (f->input) {
        case IN_INT: gen_int(b); break;
        case IN_FLOAT: gen_float(b); break;
        case IN_TEXT: gen_text(b); break;
        default: {
            char *p;
            /* The format "%lf,%d%n" is the pair that starts with a double. */
            if (f->kinds[0] == 'd') gen_float(b); else gen_int(b);
            /* Finds the terminator, which the separator then overwrites. A comma is chosen two
               times out of three; a space in its place makes the comma formats fail after the
               first value. */
            for (p = b; *p; ++p) ;
            *p++ = rnd(3) ? ',' : ' ';
            if (rnd(3) == 0) *p++ = ' ';
            gen_int(p);
        }
        }
        case_sscanf(b, f);
    }
    /* Writes what is still in the buffer; without this call the last cases would be lost. */
    flush_out();
    return 0;
}
