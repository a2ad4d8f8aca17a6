/* Stream benchmark: the buffered character paths (putc, getc), lines in
   text mode (fputs, fgets), blocks (fwrite, fread) and short lines written
   one by one to a text stream (textout),
   on a scratch file in the current directory.  Built against vxrt and against the system C
   library; the same work either way, and the exit status is a checksum of
   what was read back.
   BENCH_PHASES: putc getc lines blocks textout */
#include <stdio.h>
#include <string.h>

#define NAME "vxbench_stdio.tmp"
#define BYTES (8u << 20)

static unsigned phase_putc(void) {
    FILE *f = fopen(NAME, "wb");
    unsigned i;
    if (!f) return 1;
    for (i = 0; i < BYTES; ++i) putc((int)(i * 7 + (i >> 9)) & 0xFF, f);
    fclose(f);
    return 0;
}

static unsigned phase_getc(void) {
    FILE *f;
    unsigned sum = 0;
    int c;
    phase_putc();
    f = fopen(NAME, "rb");
    if (!f) return 1;
    while ((c = getc(f)) != EOF) sum = sum * 31 + (unsigned)c;
    fclose(f);
    return sum;
}

static unsigned phase_lines(void) {
    char line[128];
    unsigned i, sum = 0;
    FILE *f = fopen(NAME, "w");
    if (!f) return 1;
    for (i = 0; i < 200000; ++i) {
        fputs("the quick brown fox jumps over the lazy dog ", f);
        fputs(i & 1 ? "odd\n" : "even line\n", f);
    }
    fclose(f);
    f = fopen(NAME, "r");
    if (!f) return 1;
    while (fgets(line, sizeof line, f)) sum += (unsigned)strlen(line) + (unsigned char)line[45];
    fclose(f);
    return sum;
}

static unsigned phase_blocks(void) {
    static unsigned char block[4096];
    unsigned i, sum = 0;
    size_t n;
    FILE *f = fopen(NAME, "wb");
    if (!f) return 1;
    for (i = 0; i < sizeof block; ++i) block[i] = (unsigned char)i;
    for (i = 0; i < 4096; ++i) {
        block[0] = (unsigned char)i;
        fwrite(block, 1, i % 3 ? sizeof block : 1000, f);
    }
    fclose(f);
    f = fopen(NAME, "rb");
    if (!f) return 1;
    while ((n = fread(block, 1, 3000, f)) != 0) sum += block[0] + block[n - 1] + (unsigned)n;
    fclose(f);
    return sum;
}

static unsigned phase_textout(void) {
    static char text[64 * 16];
    unsigned i, n = 0;
    FILE *f = fopen(NAME, "w");
    if (!f) return 1;
    /* 64 lines of 0 to 14 characters, each ending in LF. */
    for (i = 0; i < 64; ++i) {
        char *l = text + i * 16;
        unsigned k, len = (i * 7) % 15;
        for (k = 0; k < len; ++k) l[k] = (char)('a' + (i + k) % 26);
        l[len] = '\n';
        l[len + 1] = 0;
    }
    for (i = 0; i < 3000000; ++i) n += fputs(text + (i & 63) * 16, f) >= 0;
    fclose(f);
    return n;
}

int main(int argc, char **argv) {
    const char *p = argc > 1 ? argv[1] : "";
    unsigned sum;
    if (!strcmp(p, "putc")) sum = phase_putc();
    else if (!strcmp(p, "getc")) sum = phase_getc();
    else if (!strcmp(p, "lines")) sum = phase_lines();
    else if (!strcmp(p, "blocks")) sum = phase_blocks();
    else if (!strcmp(p, "textout")) sum = phase_textout();
    else sum = phase_putc() + phase_getc() + phase_lines() + phase_blocks();
    remove(NAME);
    return (int)(sum % 251);
}
