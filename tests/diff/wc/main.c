/* A word, line and byte counter in the manner of wc: for each file named
   on the command line, the lines, words and characters read through a
   text stream, the carriage returns among them, the longest line, and the
   file's size in bytes from a binary stream (fseek to the end, ftell).
   Totals at the end; a file that cannot be opened is reported and counted. */
#include <stdio.h>
#include <ctype.h>
#include <errno.h>
#include <string.h>

struct counts {
    long lines, words, chars, crs, longest, bytes;
};

static int count_text(const char *name, struct counts *c) {
    FILE *f = fopen(name, "r");
    int ch, in_word = 0;
    long col = 0;
    if (!f) return -1;
    while ((ch = fgetc(f)) != EOF) {
        ++c->chars;
        if (ch == '\r') ++c->crs;
        if (ch == '\n') {
            ++c->lines;
            if (col > c->longest) c->longest = col;
            col = 0;
        } else {
            ++col;
        }
        if (isspace(ch)) {
            in_word = 0;
        } else if (!in_word) {
            in_word = 1;
            ++c->words;
        }
    }
    if (col > c->longest) c->longest = col;
    if (ferror(f)) {
        fclose(f);
        return -1;
    }
    return fclose(f);
}

static long byte_size(const char *name) {
    FILE *f = fopen(name, "rb");
    long n;
    if (!f) return -1;
    if (fseek(f, 0L, SEEK_END) != 0) n = -1;
    else n = ftell(f);
    fclose(f);
    return n;
}

static void show(const struct counts *c, const char *name) {
    printf("%7ld %7ld %7ld %5ld %5ld %8ld %s\n", c->lines, c->words, c->chars, c->crs, c->longest,
           c->bytes, name);
}

int main(int argc, char **argv) {
    struct counts total;
    int i, failed = 0;
    memset(&total, 0, sizeof total);
    printf("%7s %7s %7s %5s %5s %8s %s\n", "lines", "words", "chars", "cr", "long", "bytes", "file");
    for (i = 1; i < argc; ++i) {
        struct counts c;
        memset(&c, 0, sizeof c);
        errno = 0;
        if (count_text(argv[i], &c) != 0) {
            printf("wc: %s: %s\n", argv[i], strerror(errno));
            ++failed;
            continue;
        }
        c.bytes = byte_size(argv[i]);
        show(&c, argv[i]);
        total.lines += c.lines;
        total.words += c.words;
        total.chars += c.chars;
        total.crs += c.crs;
        total.bytes += c.bytes;
        if (c.longest > total.longest) total.longest = c.longest;
    }
    show(&total, "total");
    printf("%d file(s) could not be read\n", failed);
    return 0;
}
