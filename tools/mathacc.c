/* Accuracy probe: reads "name xhi xlo yhi ylo" lines (argument bits as two
   32-bit halves) and prints the result's bits "hi lo" per line.  Lines
   "=name k w0 w1 w2 v0 v1 v2 u0 u1 u2" call the C99 function of kind k
   (f float, d double, l long double) with up to three arguments given by
   their words (float: bits; double: hi, lo; long double: sign and exponent,
   significand hi, lo) and print the result's three words.  Built with vxcc
   and with the system compiler and libm by tools/mathacc.py.  An argument
   "down", "up" or "zero" computes under that rounding mode of the x87 unit
   (its control word alone: both libraries compute there). */
#define _GNU_SOURCE 1
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Joins the two halves into a double by copying bytes, so no numeric conversion touches the bits.
   The low half goes first, which assumes a little-endian machine; main splits the result in the
   same order. For example, hi 1072693248 and lo 0 give 1.0. */
static double Of(unsigned hi, unsigned lo) {
    unsigned w[2];
    double d;
    w[0] = lo;
    w[1] = hi;
    memcpy(&d, w, 8);
    return d;
}

/* One-argument functions ignore y. An unknown name yields 0, which main prints as "0 0", the same
   as a true zero result. */
static double Call(const char *f, double x, double y) {
    int e;
    double ip;
    if (!strcmp(f, "sqrt")) return sqrt(x);
    if (!strcmp(f, "log")) return log(x);
    if (!strcmp(f, "log10")) return log10(x);
    if (!strcmp(f, "exp")) return exp(x);
    if (!strcmp(f, "pow")) return pow(x, y);
    if (!strcmp(f, "sin")) return sin(x);
    if (!strcmp(f, "cos")) return cos(x);
    if (!strcmp(f, "tan")) return tan(x);
    if (!strcmp(f, "asin")) return asin(x);
    if (!strcmp(f, "acos")) return acos(x);
    if (!strcmp(f, "atan")) return atan(x);
    if (!strcmp(f, "atan2")) return atan2(x, y);
    if (!strcmp(f, "sinh")) return sinh(x);
    if (!strcmp(f, "cosh")) return cosh(x);
    if (!strcmp(f, "tanh")) return tanh(x);
    if (!strcmp(f, "fmod")) return fmod(x, y);
    if (!strcmp(f, "hypot")) return hypot(x, y);
    if (!strcmp(f, "erf")) return erf(x);
    if (!strcmp(f, "erfc")) return erfc(x);
    if (!strcmp(f, "lgamma")) return lgamma(x);
    if (!strcmp(f, "j0")) return j0(x);
    if (!strcmp(f, "j1")) return j1(x);
    if (!strcmp(f, "y0")) return y0(x);
    if (!strcmp(f, "y1")) return y1(x);
    /* The order comes from y, cut to an int, while x stays the argument. */
    if (!strcmp(f, "jn")) return jn((int)y, x);
    if (!strcmp(f, "yn")) return yn((int)y, x);
    if (!strcmp(f, "floor")) return floor(x);
    if (!strcmp(f, "ceil")) return ceil(x);
    if (!strcmp(f, "ldexp")) return ldexp(x, (int)y);
    /* Only the fraction is returned and the exponent in e is dropped: 8.0 gives 0.5. */
    if (!strcmp(f, "frexp")) return frexp(x, &e);
    if (!strcmp(f, "modf")) return modf(x, &ip);
    return 0;
}

typedef long double L;
static L Word3(char k, unsigned a, unsigned b, unsigned c) {
    L v = 0;
    if (k == 'f') { float f; memcpy(&f, &a, 4); v = f; }
    else if (k == 'd') v = Of(a, b);
    else { unsigned w[3]; w[0] = c; w[1] = b; w[2] = a; memcpy(&v, w, 10); }
    return v;
}
static void Out3(char k, L r) {
    unsigned w[3] = { 0, 0, 0 };
    if (k == 'f') { float f = (float)r; memcpy(&w[0], &f, 4); printf("%u 0 0\n", w[0]); }
    else if (k == 'd') { double d = (double)r; memcpy(w, &d, 8); printf("%u %u 0\n", w[1], w[0]); }
    else { memcpy(w, &r, 10); printf("%u %u %u\n", w[2] & 0xFFFF, w[1], w[0]); }
}
#define F1(n) if (!strcmp(f, #n)) { if (k == 'f') return n##f((float)x); if (k == 'd') return n((double)x); return n##l(x); }
#define F2(n) if (!strcmp(f, #n)) { if (k == 'f') return n##f((float)x, (float)y); if (k == 'd') return n((double)x, (double)y); return n##l(x, y); }
static L Call99(const char *f, char k, L x, L y, L z) {
    int q;
    F1(sqrt) F1(exp) F1(exp2) F1(expm1) F1(log) F1(log2) F1(log10) F1(log1p)
    F1(sin) F1(cos) F1(tan) F1(asin) F1(acos) F1(atan) F1(sinh) F1(cosh) F1(tanh)
    F1(asinh) F1(acosh) F1(atanh) F1(cbrt) F1(erf) F1(erfc) F1(lgamma) F1(tgamma)
    F1(rint) F1(exp10)
    F2(atan2) F2(pow) F2(hypot) F2(fmod) F2(remainder)
    if (!strcmp(f, "fma")) {
        if (k == 'f') return fmaf((float)x, (float)y, (float)z);
        if (k == 'd') return fma((double)x, (double)y, (double)z);
        return fmal(x, y, z);
    }
    if (!strcmp(f, "remquo")) {
        if (k == 'f') return remquof((float)x, (float)y, &q);
        if (k == 'd') return remquo((double)x, (double)y, &q);
        return remquol(x, y, &q);
    }
    return 0;
}

static unsigned short ControlWord(void) {
    unsigned short cw;
    __asm__ volatile("fnstcw %0" : "=m"(cw));
    return cw;
}
static void SetControlWord(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }

int main(int argc, char **argv) {
    char line[200], name[32];
    unsigned short nearest = ControlWord(), mode = nearest;
    if (argc > 1 && !strcmp(argv[1], "down")) mode = (unsigned short)((nearest & ~0xC00) | 0x400);
    if (argc > 1 && !strcmp(argv[1], "up")) mode = (unsigned short)((nearest & ~0xC00) | 0x800);
    if (argc > 1 && !strcmp(argv[1], "zero")) mode = (unsigned short)(nearest | 0xC00);
    while (fgets(line, sizeof line, stdin)) {
        char *p = line, *q;
        unsigned a, b, c, d, w[2];
        double r;
        if (*p == '=') {
            unsigned v[9];
            char k;
            int i;
            q = strchr(++p, ' ');
            if (!q || q - p >= (int)sizeof name) continue;
            memcpy(name, p, q - p);
            name[q - p] = 0;
            k = q[1];
            p = q + 2;
            for (i = 0; i < 9; ++i) v[i] = strtoul(p, &p, 10);
            Out3(k, Call99(name, k, Word3(k, v[0], v[1], v[2]), Word3(k, v[3], v[4], v[5]), Word3(k, v[6], v[7], v[8])));
            continue;
        }
        q = strchr(p, ' ');
        if (!q || q - p >= (int)sizeof name) continue;
        memcpy(name, p, q - p);
        name[q - p] = 0;
        a = strtoul(q, &p, 10);
        b = strtoul(p, &p, 10);
        c = strtoul(p, &p, 10);
        d = strtoul(p, &p, 10);
        SetControlWord(mode);
        r = Call(name, Of(a, b), Of(c, d));
        SetControlWord(nearest);
        memcpy(w, &r, 8);
        printf("%u %u\n", w[1], w[0]);
    }
    return 0;
}
