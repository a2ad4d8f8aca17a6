/* Accuracy probe: reads "name xhi xlo yhi ylo" lines (argument bits as two
   32-bit halves) and prints the result's bits "hi lo" per line.  Built with
   vxcc and with the system compiler and libm by tools/mathacc.py.  An
   argument "down", "up" or "zero" computes under that rounding mode of the
   x87 unit (its control word alone: both libraries compute there). */
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static double Of(unsigned hi, unsigned lo) {
    unsigned w[2];
    double d;
    w[0] = lo;
    w[1] = hi;
    memcpy(&d, w, 8);
    return d;
}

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
    if (!strcmp(f, "jn")) return jn((int)y, x);
    if (!strcmp(f, "yn")) return yn((int)y, x);
    if (!strcmp(f, "floor")) return floor(x);
    if (!strcmp(f, "ceil")) return ceil(x);
    if (!strcmp(f, "ldexp")) return ldexp(x, (int)y);
    if (!strcmp(f, "frexp")) return frexp(x, &e);
    if (!strcmp(f, "modf")) return modf(x, &ip);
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
