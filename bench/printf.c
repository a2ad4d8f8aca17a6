/* Formatted output: sprintf of integers, strings and floating values, and
   printf to a fully buffered stream (the engine's 496-byte gathering
   buffer).  Built against vxrt and against the system C library; the exit
   status is a checksum of the output lengths, which both sides agree on.
   The g14 phase prints random doubles with "%.14g" under each library's
   own default control word (the others run with exceptions masked on
   both sides).
   The int64 phase prints 64-bit integers of every magnitude with ll.
   BENCH_PHASES: integers int64 strings floats stream g14 */
#include <stdio.h>

#define N 200000

static unsigned rng = 0x9E3779B9u;
static unsigned rnd(void) {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return rng;
}

static int same(const char *a, const char *b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

int main(int argc, char **argv) {
    const char *phase = argc > 1 ? argv[1] : "integers";
    static char buf[256];
    unsigned sum = 0;
    int i;
    unsigned short cw = 0x037F;
    if (same(phase, "g14")) {
        union { double d; unsigned long long u; } x;
        for (i = 0; i < 300000; ++i) {
            /* Finite doubles of every magnitude, uniform in their bits. */
            do {
                x.u = (unsigned long long)rnd() << 32 | rnd();
            } while ((x.u >> 52 & 0x7FF) == 0x7FF);
            sum += (unsigned)sprintf(buf, "%.14g", x.d) > 5;
        }
        return (int)(sum & 0x7F);
    }
    /* Masked exceptions on both sides. */
    __asm__ volatile("fldcw %0" : : "m"(cw));
    if (same(phase, "integers")) {
        for (i = 0; i < N; ++i) {
            unsigned v = rnd();
            sum += (unsigned)sprintf(buf, "%d %u %08x %-6o|%+5hd", (int)v, v >> 3, v, v & 0777, (int)v);
        }
    } else if (same(phase, "int64")) {
        for (i = 0; i < N; ++i) {
            /* magnitudes from one digit to twenty */
            unsigned long long v = ((unsigned long long)rnd() << 32 | rnd()) >> (rnd() & 63);
            sum += (unsigned)sprintf(buf, "%lld %llu %016llx %-21lld|%+lld", (long long)v, v, v,
                                     -(long long)v, (long long)(v >> 7));
        }
    } else if (same(phase, "strings")) {
        static const char *const words[] = { "a", "word", "a longer string of text", "" };
        for (i = 0; i < N; ++i) {
            unsigned v = rnd();
            sum += (unsigned)sprintf(buf, "[%s] %-12s|%.3s|%c%c", words[v & 3], words[(v >> 2) & 3],
                                     words[(v >> 4) & 3], 'a' + (int)(v % 26), 'x');
        }
    } else if (same(phase, "floats")) {
        for (i = 0; i < N / 4; ++i) {
            double d = (double)(int)rnd() / ((rnd() & 0xFFFF) + 1);
            sum += (unsigned)sprintf(buf, "%.2f %e %g", d, d, d) > 20;
        }
    } else {
        /* A fully buffered disk file (a device would be written through). */
        FILE *f = fopen("bench_printf.tmp", "w");
        if (!f) return 1;
        for (i = 0; i < N; ++i) sum += (unsigned)fprintf(f, "line %d: %s %5x\n", i, "text", (unsigned)i);
        fclose(f);
        remove("bench_printf.tmp");
    }
    return (int)(sum & 0x7F);
}
