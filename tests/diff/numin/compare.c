/* Compares the output of the numin program built against this library
   (first file) with its output built against the system C library (second
   file).  Lines must agree except where one of the intended divergences
   below explains the difference; any other difference fails the test.
   Runs on the build machine. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* The limit on how many fields split cuts a line into. Further tabs stay inside the sixteenth
   field as ordinary text, so n runs from 1 to 16 and a field index always fits the bit mask of
   differ_only. */
#define MAXF 16

/* The pointers in f point into raw of the same object. Reading another line into raw makes them
   stale until split runs again, and a plain struct copy would still point into the source. */
struct line {
    char raw[1024];
    char *f[MAXF];     /* fields, tab-separated */
    int n;
};

static int split(struct line *l) {
    char *p = l->raw;
    /* The line end goes first, so that a carriage return on one side does not make the last field
       differ. */
    size_t len = strlen(p);
    while (len && (p[len - 1] == '\n' || p[len - 1] == '\r')) p[--len] = 0;
    l->n = 0;
    /* Even an empty line gets one field, so f[0] can be read after any split. */
    l->f[l->n++] = p;
    /* The tab turns into the terminator of the field before it, and the loop's own step then
       passes that zero, so the scan does not stop there. A tab at the end of the line gives an
       empty last field. */
    for (; *p; ++p)
        if (*p == '\t' && l->n < MAXF) { *p = 0; l->f[l->n++] = p + 1; }
    return l->n;
}

/* Undoes the program's escapes (\t \n \\ \xHH). */
static void unesc(const char *s, char *d) {
    /* An escape shrinks to one byte and other bytes are copied as they are, so the result is no
       longer than the source. A destination as large as raw is therefore enough for any field. */
    while (*s) {
        if (*s == '\\' && s[1] == 't') { *d++ = '\t'; s += 2; }
        else if (*s == '\\' && s[1] == 'n') { *d++ = '\n'; s += 2; }
        else if (*s == '\\' && s[1] == '\\') { *d++ = '\\'; s += 2; }
        else if (*s == '\\' && s[1] == 'x') { char h[3] = {s[2], s[3], 0}; *d++ = (char)strtol(h, 0, 16); s += 4; }
        else *d++ = *s++;
    }
    *d = 0;
}

/* Values 9 to 13 are tab, newline, vertical tab, form feed and carriage return. The test is
   spelled out so that it does not depend on the locale. */
static int is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }
static int is_digit(int c) { return c >= '0' && c <= '9'; }
/* Setting bit 0x20 folds upper case onto lower case: 'A' is 0x41 and becomes 0x61, which is 'a'. */
static int is_xdigit(int c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

/* The text after white space and one sign. */
static const char *after_sign(const char *s) {
    while (is_space((unsigned char)*s)) ++s;
    /* A second sign is left in place, so "+-5" yields "-5" and the callers then find no digit or
       word. */
    if (*s == '+' || *s == '-') ++s;
    return s;
}

static int is_kind(const struct line *l, const char *k) { return strcmp(l->f[0], k) == 0; }
static int is_float_kind(const struct line *l) {
    return is_kind(l, "strtod") || is_kind(l, "strtodieee") || is_kind(l, "atof");
}
static int is_scan(const struct line *l) { return is_kind(l, "sscanf") || is_kind(l, "sscanfieee"); }

/* The fields from index i on are equal. */
static int same_from(const struct line *a, const struct line *b, int i) {
    if (a->n != b->n) return 0;
    for (; i < a->n; ++i)
        if (strcmp(a->f[i], b->f[i])) return 0;
    return 1;
}

/* The fields that differ are exactly those in mask (bit i = field i). */
static int differ_only(const struct line *a, const struct line *b, unsigned mask) {
    /* The test works both ways: a differing field outside the mask fails, and so does a field in
       the mask that happens to agree. With mask 4, field 2 must differ and fields 0 and 1 must
       match. */
    int i;
    if (a->n != b->n) return 0;
    for (i = 0; i < a->n; ++i)
        if ((strcmp(a->f[i], b->f[i]) != 0) != ((mask >> i) & 1)) return 0;
    return 1;
}

static unsigned long long hex(const char *s) { return strtoull(s, 0, 16); }

/* The conversion letters and widths of a scanf format. */
static int format_has(const char *format, const char *letters) {
    const char *p;
    for (p = format; *p; ++p) {
        if (*p != '%') continue;
        /* Stepping past the percent sign here consumes both characters of %%, so the second one is
           not taken for the start of a conversion. */
        ++p;
        while (*p == '*' || is_digit((unsigned char)*p) || *p == 'h' || *p == 'l' || *p == 'L') ++p;
        /* The check for the end of the format comes first because strchr also finds the
           terminating zero, which would count as a match. */
        if (*p && strchr(letters, *p)) return 1;
    }
    return 0;
}

/* The width limits how much of the input the rules may look at. "%12lg%n" gives 12, "%lf%n" gives
   1 << 30, in effect no limit, and a format without a conversion gives 0. */
static int first_width(const char *format) {
    const char *p = strchr(format, '%');
    int w = 0;
    if (!p) return 0;
    for (++p; *p == '*'; ++p) ;
    while (is_digit((unsigned char)*p)) w = w * 10 + (*p++ - '0');
    return w ? w : 1 << 30;
}

/* Significant digits and power of ten of a decimal number at s; returns
   the number's class: 1 when it is an integer below 10^19 (exact in 64
   bits, so the conversion rounds once and must be correct), else 0. */
static int exact_integer(const char *s) {
    /* The number is kept as digits times a power of ten: digits counts from the first nonzero
       digit, e10 is the power and trailing the current run of zeros at the end. "1.50" ends as 3
       digits, e10 -2 and trailing 1, which is then reduced to 15 times 10^-1 and is no integer. */
    int digits = 0, e10 = 0, trailing = 0, seen = 0;
    long exp = 0;
    int esign = 1;
    s = after_sign(s);
    while (*s == '0') ++s, seen = 1;
    for (; is_digit((unsigned char)*s); ++s) {
        ++digits;
        trailing = *s == '0' ? trailing + 1 : 0;
        seen = 1;
    }
    if (*s == '.') {
        ++s;
        for (; is_digit((unsigned char)*s); ++s) {
            seen = 1;
            /* Zeros between the point and the first nonzero digit shift the power without being
               significant: "0.0012" becomes 2 digits with e10 -4. */
            if (digits == 0 && *s == '0') { --e10; continue; }
            ++digits;
            --e10;
            trailing = *s == '0' ? trailing + 1 : 0;
        }
    }
    if (!seen) return 0;
    if (*s == 'e' || *s == 'E') {
        const char *e = s + 1;
        if (*e == '+' || *e == '-') esign = *e++ == '-' ? -1 : 1;
        /* Folding stops once exp reaches 100000, so it ends at 999999 at most and the sum with e10
           below stays well within an int. */
        if (is_digit((unsigned char)*e))
            for (; is_digit((unsigned char)*e) && exp < 100000; ++e) exp = exp * 10 + (*e - '0');
    }
    /* Trailing zeros move from the digits into the power, so that "1200" and "12e2" are judged
       alike, both as 2 digits with e10 2. */
    e10 += (int)(esign * exp) + trailing;
    digits -= trailing;
    /* Zero counts as exact. Otherwise no fraction may be left and the whole number may have at
       most 19 digits: "12E2" has 2 + 2 and passes, "1e22" has 1 + 22 and does not. */
    return digits == 0 || (e10 >= 0 && digits + e10 <= 19);
}

/* The double this library's conversion gives for the number at s: at most
   20 significant digits folded in extended precision, multiplied or divided
   by 10^|e10| formed from the nearest extended values of 10^(|e10| mod 64)
   and 10^(64 (|e10| div 64)), then rounded once to double.  Only for texts
   that hold a nonzero number within the double's direct range. */
static long double pow_small[64], pow_large[8];

/* Must run before emulated_bits, which would otherwise multiply or divide by zeros. It relies on
   the build machine's long double being the 80-bit format with a strtold that rounds to nearest; a
   narrower type would give other values, and the recomputed results would no longer match. */
static void init_powers(void) {
    char t[16];
    int i;
    for (i = 0; i < 64; ++i) { sprintf(t, "1e%d", i); pow_small[i] = strtold(t, 0); }
    /* The last entry is 10^448. Together with 10^63 from the small table it reaches 10^511, which
       is why emulated_bits refuses powers of 512 and more. */
    for (i = 0; i < 8; ++i) { sprintf(t, "1e%d", 64 * i); pow_large[i] = strtold(t, 0); }
}

/* Returns the bit pattern rather than the double, so that callers can compare it with the
   hexadecimal field directly. Text after the number is ignored. */
static unsigned long long emulated_bits(const char *s) {
    char digits[21];
    int n = 0, adjust = 0, e10, negative = 0, i;
    long exp = 0;
    int esign = 1;
    long double v = 0, p;
    volatile double r;
    unsigned long long u;
    while (is_space((unsigned char)*s)) ++s;
    if (*s == '+' || *s == '-') negative = *s++ == '-';
    while (*s == '0') ++s;
    for (; is_digit((unsigned char)*s); ++s) {
        /* Integer digits after the twentieth are dropped without rounding, but each still raises
           the power of ten by one. */
        if (n < 20) digits[n++] = *s;
        else ++adjust;
    }
    if (*s == '.') {
        ++s;
        /* Leading zeros of a pure fraction take no place among the 20 digits. "0.0012" lowers
           adjust by 2 for the zeros and by 2 for the digits, giving 12 and a power of -4. */
        if (n == 0)
            for (; *s == '0'; ++s) --adjust;
        for (; is_digit((unsigned char)*s); ++s)
            if (n < 20) { digits[n++] = *s; --adjust; }
    }
    if ((*s == 'e' || *s == 'E')) {
        /* An e without digits leaves the exponent 0. The largest value folding can reach is
           1073741819, which still fits an int. */
        const char *e = s + 1;
        if (*e == '+' || *e == '-') esign = *e++ == '-' ? -1 : 1;
        for (; is_digit((unsigned char)*e) && exp < 107374182; ++e) exp = exp * 10 + (*e - '0');
    }
    e10 = (int)(esign * exp) + adjust;
    /* 0 means that there is no nonzero digit or that the power lies outside the tables.
       r_float_narrowing takes it as no answer and leaves out its recomputation. */
    if (n == 0 || e10 >= 512 || e10 <= -512) return 0;
    /* Twenty digits can exceed the 64-bit mantissa, so this loop may already round. That error is
       part of the result being reproduced, and gathering the digits in another way could change
       it. */
    for (i = 0; i < n; ++i) v = v * 10 + (digits[i] - '0');
    if (e10) {
        unsigned m = (unsigned)(e10 < 0 ? -e10 : e10);
        /* For a power of -70, m is 70: 10^6 from the small table times 10^64 from the large one,
           and the digits are divided by the product. A negative power divides because 10^-70 has
           no exact binary form and would bring in another error. */
        p = pow_small[m % 64];
        if (m / 64) p *= pow_large[m / 64];
        v = e10 > 0 ? v * p : v / p;
    }
    /* The volatile store forces the rounding to double to happen here, even where the compiler
       keeps values in wider registers. */
    r = (double)v;
    memcpy(&u, (const void *)&r, 8);
    /* The sign is put on the finished bits. Rounding to nearest is symmetric, so the magnitude is
       the same for both signs. */
    return negative ? u | 0x8000000000000000ULL : u;
}

/* A floating field (within the width) that starts an exponent without
   giving it a digit. */
static int exponent_without_digit(const char *s, int width) {
    int seen = 0;
    while (is_space((unsigned char)*s)) ++s;
    if ((*s == '+' || *s == '-') && width) { ++s; --width; }
    for (; width && (is_digit((unsigned char)*s) || *s == '.'); ++s, --width) seen |= is_digit((unsigned char)*s);
    /* The width may run out before the e is reached: "%2lf" on "12e5" sees just 12, an ordinary
       number. */
    if (!seen || !width || (*s != 'e' && *s != 'E')) return 0;
    ++s;
    --width;
    if (width && (*s == '+' || *s == '-')) { ++s; --width; }
    /* A width that ends right after the e also leaves it without a digit: "%3lf" on "12e5" reads
       "12e" and gives 1. */
    return !width || !is_digit((unsigned char)*s);
}

/* An integer field (within the width) of the form 0x with no hexadecimal
   digit after it. */
static int hex_prefix_without_digit(const char *s, int width) {
    while (is_space((unsigned char)*s)) ++s;
    if ((*s == '+' || *s == '-') && width) { ++s; --width; }
    if (width < 2 || s[0] != '0' || (s[1] | 0x20) != 'x') return 0;
    /* "%2x" on "0x1f" stops after the prefix and gives 1, while "%3x" still reaches the 1 and
       gives 0. */
    return width == 2 || !is_xdigit((unsigned char)s[2]);
}

/* Three letters are enough, so "infinity" and also "infx" and "nanx" count. */
static int starts_with_word(const char *s) {
    s = after_sign(s);
    return (strncasecmp(s, "inf", 3) == 0 || strncasecmp(s, "nan", 3) == 0);
}

static int starts_with_hex(const char *s) {
    s = after_sign(s);
    return s[0] == '0' && (s[1] | 0x20) == 'x';
}

/* A number at s (within the width, which counts the sign) that is negative
   and converts to +0.0: its mantissa has no digit other than 0, or its
   exponent reaches the folding limit (107374182) downwards. */
static int negative_plus_zero(const char *s, int width) {
    int digits = 0, nonzero = 0, point = 0;
    long e = 0;
    while (is_space((unsigned char)*s)) ++s;
    /* A width below 2 leaves no room for a digit after the sign. */
    if (*s != '-' || width < 2) return 0;
    for (++s, --width; width && (is_digit((unsigned char)*s) || (*s == '.' && !point)); ++s, --width) {
        if (*s == '.') { point = 1; continue; }
        digits = 1;
        nonzero |= *s != '0';
    }
    if (!digits) return 0;
    /* With a zero mantissa the exponent does not matter: "-0.000e5" qualifies here. */
    if (!nonzero) return 1;
    if (width < 3 || (*s != 'e' && *s != 'E') || s[1] != '-') return 0;
    /* Folding stops as soon as the limit is reached, so any number of digits is harmless to e.
       "-1e-999999999999" stops at 999999999 and qualifies; "-1e-600" gives 600 and does not. */
    for (s += 2, width -= 2; width && is_digit((unsigned char)*s) && e < 107374182; ++s, --width)
        e = e * 10 + (*s - '0');
    return e >= 107374182;
}

/* A stored value that an out-of-range field gives: an integer limit
   (or its 16-bit truncation), a floating infinity, zero or denormal. */
static int range_shaped(const char *f) {
    size_t n = strlen(f);
    /* -1 and 0 are the low 16 bits of 2147483647 and -2147483648, as a short field shows them. -1
       is also the largest unsigned value when printed as a signed int. */
    if (!strcmp(f, "2147483647") || !strcmp(f, "-2147483648") || !strcmp(f, "-1") || !strcmp(f, "0"))
        return 1;
    if (n == 16) {
        /* The shift drops the sign and leaves the 11 exponent bits on top. All of them zero means
           zero or denormal; all set with an empty mantissa means infinity. */
        unsigned long long u = hex(f) << 1;
        return (u >> 53) == 0 || u == 0xFFE0000000000000ULL;
    }
    if (n == 8) {
        /* The same for a float: the mask removes the sign that was shifted to bit 32, and the 8
           exponent bits are on top. */
        unsigned long long u = (hex(f) << 1) & 0xFFFFFFFFULL;
        return (u >> 24) == 0 || u == 0xFF000000ULL;
    }
    return 0;
}

/* The first stored value of a scan line is zero (either sign), when it is
   a floating one. */
static int scan_zero_value(const struct line *l) {
    size_t n;
    /* A scan line with one stored value has 7 fields: kind, input, format, result, value, count
       and errno. With fewer, nothing was to be stored and there is nothing to contradict. */
    if (l->n < 7) return 1;
    n = strlen(l->f[4]);
    if (n == 16) return (hex(l->f[4]) << 1) == 0;
    if (n == 8) return (hex(l->f[4]) & 0x7FFFFFFFULL) == 0;
    return 1;
}

/* ---- the intended divergences ---------------------------------------- */

struct rule {
    const char *name;
    const char *reason;
    int (*explains)(const struct line *vx, const struct line *sys, const char *input);
    long count;
};

static int r_plus_zero(const struct line *vx, const struct line *sys, const char *in) {
    int i;
    if (vx->n != sys->n) return 0;
    if (is_scan(vx) ? !format_has(vx->f[2], "eEfgG") || !negative_plus_zero(in, first_width(vx->f[2]))
                    : !is_float_kind(vx) || !negative_plus_zero(in, 1 << 30))
        return 0;
    /* Each differing field must be +0 here against -0 there, as a double or a float. A different
       end, count or errno is not covered by this rule. */
    for (i = 1; i < vx->n; ++i) {
        if (!strcmp(vx->f[i], sys->f[i])) continue;
        if (!strcmp(vx->f[i], "0000000000000000") && !strcmp(sys->f[i], "8000000000000000")) continue;
        if (!strcmp(vx->f[i], "00000000") && !strcmp(sys->f[i], "80000000")) continue;
        return 0;
    }
    return 1;
}

static int r_no_words(const struct line *vx, const struct line *sys, const char *in) {
    (void)sys;
    /* The ieee forms do read these words, so a difference there needs another explanation. */
    if (!starts_with_word(in) || is_kind(vx, "strtodieee") || is_kind(vx, "sscanfieee")) return 0;
    if (is_kind(vx, "strtod")) return !strcmp(vx->f[2], "0000000000000000") && !strcmp(vx->f[3], "0");
    if (is_kind(vx, "atof")) return !strcmp(vx->f[2], "0000000000000000");
    return is_scan(vx) && format_has(vx->f[2], "eEfgG") && !strcmp(vx->f[3], "0");
}

static int r_no_hex_float(const struct line *vx, const struct line *sys, const char *in) {
    (void)sys;
    if (!starts_with_hex(in)) return 0;
    /* The end must lie just past the 0 and the value must be zero of either sign. For "-0x10" the
       digits start at offset 1, so the end has to be 2. */
    if (is_kind(vx, "strtod") || is_kind(vx, "strtodieee"))
        return strtol(vx->f[3], 0, 10) == (long)(after_sign(in) - in) + 1 && hex(vx->f[2]) << 1 == 0;
    if (is_kind(vx, "atof")) return hex(vx->f[2]) << 1 == 0;
    return is_scan(vx) && format_has(vx->f[2], "eEfgG") && scan_zero_value(vx);
}

static int r_bad_base(const struct line *vx, const struct line *sys, const char *in) {
    long base;
    (void)in;
    if (!is_kind(vx, "strtol") && !is_kind(vx, "strtoul")) return 0;
    /* Fields 2 to 5 are base, value, end and errno. The system's end is left unchecked because it
       depends on whether that library stores the pointer at all. */
    base = strtol(vx->f[2], 0, 10);
    if (base == 0 || (base >= 2 && base <= 36)) return 0;
    return !strcmp(vx->f[3], "0") && !strcmp(sys->f[3], "0") && !strcmp(vx->f[4], "0") &&
           !strcmp(vx->f[5], "EDOM") && !strcmp(sys->f[5], "EINVAL");
}

static int r_extended_rounding(const struct line *vx, const struct line *sys, const char *in) {
    int i, k = -1;
    long long d;
    if (vx->n != sys->n) return 0;
    /* Exactly one field may differ, and it must be 16 characters long, the width of a printed
       double. A rounding difference cannot change the end, the count or errno. */
    for (i = 1; i < vx->n; ++i) {
        if (!strcmp(vx->f[i], sys->f[i])) continue;
        if (k >= 0 || strlen(vx->f[i]) != 16) return 0;
        k = i;
    }
    if (k < 0) return 0;
    if (is_scan(vx)) {
        /* The field before errno is the %n count, so the first n characters of the input are what
           the scan consumed. A count of -1 means the scan stopped early and is refused. */
        long n = strtol(vx->f[vx->n - 2], 0, 10);
        char field[256];
        if (format_has(vx->f[2], "eEfgG") == 0 || n < 0 || n >= (long)sizeof field) return 0;
        memcpy(field, in, (size_t)n);
        field[n] = 0;
        if (exact_integer(field)) return 0;
    } else if (!is_float_kind(vx) || exact_integer(in)) {
        return 0;
    }
    /* Neighbouring doubles of one sign have neighbouring bit patterns, so a difference of 1
       between the patterns is one unit in the last place. */
    d = (long long)(hex(vx->f[k]) - hex(sys->f[k]));
    if (d != 1 && d != -1) return 0;
    /* The value must be the one the extended algorithm gives. */
    if (is_scan(vx)) {
        char field[256];
        long n = strtol(vx->f[vx->n - 2], 0, 10);
        memcpy(field, in, (size_t)n);
        field[n] = 0;
        return hex(vx->f[k]) == emulated_bits(field);
    }
    return hex(vx->f[k]) == emulated_bits(in);
}

static int r_float_narrowing(const struct line *vx, const struct line *sys, const char *in) {
    int i;
    (void)in;
    if (!is_scan(vx) || vx->n != sys->n) return 0;
    {
        const char *p = vx->f[2];
        int is_float = 0;
        /* Unlike format_has, this skips no length letters: "%f" qualifies, but "%lf" stops at the
           l and does not, as it stores a double. */
        for (; (p = strchr(p, '%')); ++p) {
            const char *q = p + 1;
            while (is_digit((unsigned char)*q) || *q == '*') ++q;
            if (*q && strchr("eEfgG", *q)) is_float = 1;
        }
        if (!is_float) return 0;
    }
    for (i = 1; i < vx->n; ++i) {
        long long d;
        if (!strcmp(vx->f[i], sys->f[i])) continue;
        if (i == vx->n - 1) {                    /* errno: only the float's own range */
            if (strcmp(vx->f[i], "0") || strcmp(sys->f[i], "ERANGE")) return 0;
            continue;
        }
        /* Eight characters is the printed width of a float. */
        if (strlen(vx->f[i]) != 8) return 0;
        d = (long long)(hex(vx->f[i]) - hex(sys->f[i]));
        if (d != 1 && d != -1) return 0;
        /* The float must be the narrowed double of the extended conversion. */
        {
            long n = strtol(vx->f[vx->n - 2], 0, 10);
            char field[256];
            unsigned long long u;
            double dv;
            float fv;
            unsigned fu;
            if (n < 0 || n >= (long)sizeof field) return 0;
            memcpy(field, in, (size_t)n);
            field[n] = 0;
            /* A result of 0 gives nothing to compare with, and the one-unit limit above then
               decides alone. */
            if ((u = emulated_bits(field)) != 0) {
                memcpy(&dv, &u, 8);
                /* This is the second rounding, from the recomputed double to float. Converting the
                   text to float in one step could give the neighbour instead. */
                fv = (float)dv;
                memcpy(&fu, &fv, 4);
                if (fu != hex(vx->f[i])) return 0;
            }
        }
    }
    return 1;
}

static int r_scan_errno(const struct line *vx, const struct line *sys, const char *in) {
    int i, shaped = 0;
    (void)in;
    if (!is_scan(vx) || !differ_only(vx, sys, 1u << (vx->n - 1)) ||
        strcmp(vx->f[vx->n - 1], "ERANGE") || strcmp(sys->f[vx->n - 1], "0"))
        return 0;
    /* Fields from 4 up to the count are the stored values. At least one must look like the outcome
       of a range error, so ERANGE beside ordinary values stays unexplained, as does a line that
       stores nothing. */
    for (i = 4; i < vx->n - 2; ++i) shaped |= range_shaped(vx->f[i]);
    return shaped;
}

static int r_exponent_digit(const struct line *vx, const struct line *sys, const char *in) {
    (void)sys;
    return is_scan(vx) && format_has(vx->f[2], "eEfgG") && !strcmp(vx->f[3], "0") &&
           exponent_without_digit(in, first_width(vx->f[2]));
}

static int r_hex_prefix(const struct line *vx, const struct line *sys, const char *in) {
    (void)sys;
    /* The conversions that accept a 0x prefix; %d and %o are left out because they stop at the x. */
    return is_scan(vx) && format_has(vx->f[2], "xXip") && !strcmp(vx->f[3], "0") &&
           hex_prefix_without_digit(in, first_width(vx->f[2]));
}

static int r_set_ranges(const struct line *vx, const struct line *sys, const char *in) {
    const char *set, *close, *p;
    char stored[1024];
    (void)sys;
    (void)in;
    if (!is_scan(vx) || !(set = strchr(vx->f[2], '['))) return 0;
    /* The search starts at the second character of the set, so that a bracket listed first, as in
       "[]a]", is a member and not the end. */
    close = strchr(set + 2, ']');
    if (!close || !strchr(set + 2, '-') || strchr(set + 2, '-') > close) return 0;
    /* What was stored holds only bytes of the set as written. */
    if (strcmp(vx->f[3], "1") || vx->n < 6) return 1;
    unesc(vx->f[4], stored);
    /* For "%[a-c]" the members are a, - and c. A stored "a-c" passes, while a stored "b" would
       mean that a range was applied, and the rule refuses. */
    for (p = stored; *p; ++p)
        if (!memchr(set + 1, *p, (size_t)(close - set - 1))) return 0;
    return 1;
}

static int r_nan_payload(const struct line *vx, const struct line *sys, const char *in) {
    const char *p = after_sign(in);
    (void)sys;
    if (strncasecmp(p, "nan(", 4) != 0) return 0;
    /* The end must be 3 characters past the start of the word, before the parenthesis. The shift
       drops the sign, so either sign of the default NaN is accepted. */
    if (is_kind(vx, "strtodieee"))
        return strtol(vx->f[3], 0, 10) == (long)(p - in) + 3 && (hex(vx->f[2]) << 1) == 0xFFF0000000000000ULL;
    return 0;
}

/* The first rule that accepts a line is credited with it. The order therefore decides the counts,
   and the order of the report, but not whether the test passes. */
static struct rule rules[] = {
    {"plus-zero",
     "a number whose digits are all zeros, or whose exponent is past the folding limit "
     "(107374182) downwards, converts to +0.0: the sign applies only to a converted value",
     r_plus_zero, 0},
    {"no-words",
     "strtod, atof and the plain and _ansi scanf forms do not recognise INF, INFINITY "
     "and NAN; only _strtodieee, strtold and the ieee forms do",
     r_no_words, 0},
    {"no-hex-float",
     "there are no hexadecimal floating constants: 0x1p3 is the number 0 followed by x1p3",
     r_no_hex_float, 0},
    {"bad-base",
     "strtol and strtoul with a base outside 0 and 2..36 set errno 1 (EDOM in this "
     "library's numbering) and end to the text; glibc sets EINVAL and leaves end alone",
     r_bad_base, 0},
    {"extended-rounding",
     "the value is formed from at most 20 significant digits in 80-bit extended "
     "arithmetic and then rounded to double, so it can be one unit in the last place "
     "off the correctly rounded value (the comparison recomputes that value and requires it); "
     "integers below 10^19 convert exactly and must agree",
     r_extended_rounding, 0},
    {"float-narrowing",
     "float fields are converted to double with _strtodieee and then narrowed: two "
     "roundings, and no range error for a value only the float cannot hold",
     r_float_narrowing, 0},
    {"scan-errno",
     "the input engine converts its fields with strtol, strtoul and _strtodieee and "
     "keeps their errno 2 for an out-of-range field; glibc's scanf does not report it",
     r_scan_errno, 0},
    {"exponent-digit",
     "a floating field whose exponent (within the width) has no digit is a matching "
     "failure, the e and its sign staying consumed; glibc converts the part before the e",
     r_exponent_digit, 0},
    {"hex-prefix",
     "an integer field that is 0x without a hexadecimal digit after it (within the "
     "width) is a matching failure; glibc reads it as 0",
     r_hex_prefix, 0},
    {"nan-payload",
     "_strtodieee reads the word NAN alone and gives the default quiet NaN; glibc also "
     "reads a parenthesised NAN(chars) and makes a payload of it",
     r_nan_payload, 0},
    {"set-ranges",
     "a scan set is a plain list of bytes without ranges: [a-c] holds a, - and c",
     r_set_ranges, 0},
};

/* Reads both files in step, one line from each per turn, and sorts each pair into identical,
   explained or unexplained. Exits with 0 if nothing is unexplained, 1 if something is, and 2 if
   the arguments or files cannot be used. */
int main(int argc, char **argv) {
    FILE *fv, *fs;
    struct line a, b;
    long lines = 0, same = 0, unexplained = 0, strtod_lines = 0, strtod_ulp = 0;
    unsigned i;
    if (argc != 3) {
        fprintf(stderr, "usage: compare vxrt-output system-output\n");
        return 2;
    }
    init_powers();
    fv = fopen(argv[1], "r");
    fs = fopen(argv[2], "r");
    if (!fv || !fs) {
        fprintf(stderr, "compare: cannot open the outputs\n");
        return 2;
    }
    for (;;) {
        char *x = fgets(a.raw, sizeof a.raw, fv);
        char *y = fgets(b.raw, sizeof b.raw, fs);
        char input[1024];
        if (!x || !y) {
            if (x || y) {
                printf("UNEXPLAINED: the outputs have different numbers of lines\n");
                ++unexplained;
            }
            break;
        }
        ++lines;
        split(&a);
        split(&b);
        /* Identical lines count here as well, because this is the total against which the rounding
           differences are reported. */
        if (is_kind(&a, "strtod")) ++strtod_lines;
        if (a.n == b.n && same_from(&a, &b, 0)) { ++same; continue; }
        /* Kind and input come from the same generator on both sides. If they differ the files no
           longer describe the same cases, and comparing further lines would just repeat the
           failure. */
        if (a.n < 2 || b.n < 2 || strcmp(a.f[0], b.f[0]) || strcmp(a.f[1], b.f[1])) {
            printf("UNEXPLAINED: the outputs are out of step at line %ld\n", lines);
            ++unexplained;
            break;
        }
        unesc(a.f[1], input);
        for (i = 0; i < sizeof rules / sizeof rules[0]; ++i)
            if (rules[i].explains(&a, &b, input)) break;
        if (i < sizeof rules / sizeof rules[0]) {
            ++rules[i].count;
            /* The rule also covers atof and scan lines, hence the check of the kind. */
            if (rules[i].explains == r_extended_rounding && is_kind(&a, "strtod")) ++strtod_ulp;
            continue;
        }
        ++unexplained;
        /* The first 50 are printed in full; later ones are still counted. */
        if (unexplained <= 50) {
            int k;
            printf("UNEXPLAINED at line %ld\n  vxrt:  ", lines);
            for (k = 0; k < a.n; ++k) printf("%s%s", k ? " | " : "", a.f[k]);
            printf("\n  glibc: ");
            for (k = 0; k < b.n; ++k) printf("%s%s", k ? " | " : "", b.f[k]);
            printf("\n");
        }
    }
    printf("%ld lines, %ld identical\n", lines, same);
    for (i = 0; i < sizeof rules / sizeof rules[0]; ++i)
        printf("  %-18s %6ld  %s\n", rules[i].name, rules[i].count, rules[i].reason);
    printf("strtod: %ld of %ld conversions one unit in the last place off the correctly rounded value\n",
           strtod_ulp, strtod_lines);
    printf("%ld unexplained\n", unexplained);
    printf("%d passed, %d failed\n", unexplained ? 0 : 1, unexplained ? 1 : 0);
    return unexplained ? 1 : 0;
}
