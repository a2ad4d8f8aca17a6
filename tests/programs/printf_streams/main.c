/* The printf family on the standard streams: every stream entry point,
   results, LF becoming CR LF on the text streams, and output longer than the
   engine's gathering buffer. */
#include <stdio.h>

static int via_v(int ieee, FILE *f, const char *fmt, ...) {
    va_list ap;
    int r;
    va_start(ap, fmt);
    if (f == stdout) r = ieee ? _vprintfieee(fmt, ap) : vprintf(fmt, ap);
    else r = ieee ? _vfprintfieee(f, fmt, ap) : vfprintf(f, fmt, ap);
    va_end(ap);
    return r;
}

int main(void) {
    int i, r;
    union { unsigned long long u; double d; } bits;
    double inf;
    bits.u = 0x7FF0000000000000ull;  /* 1e308 * 10 would trap: overflow is unmasked */
    inf = bits.d;
    r = printf("printf %d|%5.2f|%-4x|\n", 42, 3.14159, 255);
    printf("= %d\n", r);
    r = _printf_ansi("ansi %F %d\n", 7);
    printf("= %d\n", r);
    r = _printfieee("ieee %F %e\n", 1.0, -inf);
    printf("= %d\n", r);
    r = fprintf(stdout, "fprintf %+d %s\n", 5, "x");
    printf("= %d\n", r);
    r = _fprintfieee(stdout, "%G %g\n", inf, 0.0001);
    printf("= %d\n", r);
    r = _fprintf_ansi(stdout, "%.0f %.2f\n", 0.5, 0.125);
    printf("= %d\n", r);
    r = via_v(0, stdout, "vprintf %c%c\n", 'o', 'k');
    printf("= %d\n", r);
    r = via_v(1, stdout, "_vprintfieee %f\n", -inf);
    printf("= %d\n", r);
    r = via_v(1, stderr, "_vfprintfieee %d\n", -1);
    fprintf(stderr, "= %d\n", r);
    r = via_v(0, stderr, "vfprintf %o\n", 8);
    fprintf(stderr, "= %d\n", r);
    /* 1200 characters in one call: three chunks for the stream. */
    r = printf("%0600d%600d\n", 1, 2);
    printf("= %d\n", r);
    for (i = 0; i < 3; ++i) printf("line %d of %d\n", i + 1, 3);
    return 0;
}
