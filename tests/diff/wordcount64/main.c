/* A word-frequency counter in the style of C99 tools: lines come from
   standard input through getline (the buffer grows as lines get longer),
   are split into words (letters, digits, apostrophes and hyphens, folded to
   lower case) and counted in an open-addressing hash table keyed by
   strdup'd strings, with 64-bit hashes and counters.  The table grows at
   70% load.  The words are then sorted with qsort (count down, then word)
   and printed with %zu, PRIu64 and friends; a second pass with getdelim
   over the same text (read back from a temporary file, split at spaces)
   must agree on the byte total. */
#define _POSIX_C_SOURCE 200809L
#include <ctype.h>
#include <errno.h>
#include <inttypes.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct entry {
    char *word;
    uint64_t count;
    uint64_t hash;
    size_t first_line;
};

struct table {
    struct entry *slot;
    size_t cap, used;
};

static uint64_t fnv1a(const char *s, size_t n) {
    uint64_t h = UINT64_C(14695981039346656037);
    for (size_t i = 0; i < n; ++i) {
        h ^= (unsigned char)s[i];
        h *= UINT64_C(1099511628211);
    }
    return h;
}

static bool grow(struct table *t) {
    size_t ncap = t->cap ? t->cap * 2 : 8;
    struct entry *ns = calloc(ncap, sizeof *ns);
    if (!ns) return false;
    for (size_t i = 0; i < t->cap; ++i) {
        if (!t->slot[i].word) continue;
        size_t j = (size_t)(t->slot[i].hash & (ncap - 1));
        while (ns[j].word) j = (j + 1) & (ncap - 1);
        ns[j] = t->slot[i];
    }
    free(t->slot);
    t->slot = ns;
    t->cap = ncap;
    return true;
}

static struct entry *lookup(struct table *t, const char *w, size_t n, size_t line) {
    if ((t->used + 1) * 10 > t->cap * 7 && !grow(t)) return NULL;
    uint64_t h = fnv1a(w, n);
    size_t j = (size_t)(h & (t->cap - 1));
    while (t->slot[j].word) {
        if (t->slot[j].hash == h && strlen(t->slot[j].word) == n &&
            memcmp(t->slot[j].word, w, n) == 0)
            return &t->slot[j];
        j = (j + 1) & (t->cap - 1);
    }
    char *copy = strndup(w, n);
    if (!copy) return NULL;
    t->slot[j] = (struct entry){ .word = copy, .count = 0, .hash = h, .first_line = line };
    t->used++;
    return &t->slot[j];
}

static int by_count(const void *a, const void *b) {
    const struct entry *x = *(const struct entry *const *)a;
    const struct entry *y = *(const struct entry *const *)b;
    if (x->count != y->count) return x->count < y->count ? 1 : -1;
    return strcmp(x->word, y->word);
}

static bool word_char(int c) {
    return isalnum(c) || c == '\'' || c == '-';
}

int main(void) {
    struct table t = { 0 };
    char *line = NULL;
    size_t linecap = 0, lineno = 0, longest = 0;
    ssize_t len;
    uint64_t bytes = 0, words = 0;
    FILE *copy = tmpfile();
    if (!copy) {
        perror("tmpfile");
        return 1;
    }
    while ((len = getline(&line, &linecap, stdin)) != -1) {
        ++lineno;
        bytes += (uint64_t)len;
        if ((size_t)len > longest) longest = (size_t)len;
        if (fwrite(line, 1, (size_t)len, copy) != (size_t)len) return 1;
        for (ssize_t i = 0; i < len;) {
            while (i < len && !word_char((unsigned char)line[i])) ++i;
            ssize_t start = i;
            while (i < len && word_char((unsigned char)line[i])) {
                line[i] = (char)tolower((unsigned char)line[i]);
                ++i;
            }
            if (i > start) {
                struct entry *e = lookup(&t, line + start, (size_t)(i - start), lineno);
                if (!e) {
                    fputs("out of memory\n", stderr);
                    return 1;
                }
                e->count++;
                words++;
            }
        }
    }
    if (ferror(stdin)) {
        perror("getline");
        return 1;
    }
    printf("lines %zu, bytes %" PRIu64 ", words %" PRIu64 ", distinct %zu\n",
           lineno, bytes, words, t.used);
    printf("longest line %zu bytes, buffer large enough: %s\n", longest,
           linecap > longest ? "yes" : "no");

    struct entry **order = malloc(t.used * sizeof *order);
    size_t n = 0;
    if (!order && t.used) return 1;
    for (size_t i = 0; i < t.cap; ++i)
        if (t.slot[i].word) order[n++] = &t.slot[i];
    qsort(order, n, sizeof *order, by_count);

    uint64_t check = 0;
    for (size_t i = 0; i < n; ++i) {
        check = check * 31 + order[i]->count * (uint64_t)(i + 1) + order[i]->hash;
        if (i < 25)
            printf("%3zu. %-14s %6" PRIu64 " %5.1f%%  first on line %zu  hash %016" PRIx64 "\n",
                   i + 1, order[i]->word, order[i]->count,
                   100.0 * (double)order[i]->count / (double)words,
                   order[i]->first_line, order[i]->hash);
    }
    printf("checksum %" PRIX64 " (%" PRId64 " signed)\n", check, (int64_t)check);

    /* Words used exactly once, by length: a histogram with %*zu. */
    size_t hist[16] = { 0 };
    for (size_t i = 0; i < n; ++i)
        if (order[i]->count == 1) {
            size_t l = strlen(order[i]->word);
            hist[l < 15 ? l : 15]++;
        }
    for (int l = 1; l < 16; ++l)
        if (hist[l]) printf("once, length %2d%s: %*zu\n", l, l == 15 ? "+" : " ", 4, hist[l]);

    /* Read the copy back in space-separated pieces with getdelim. */
    rewind(copy);
    uint64_t again = 0;
    size_t pieces = 0;
    while ((len = getdelim(&line, &linecap, ' ', copy)) != -1) {
        again += (uint64_t)len;
        pieces++;
    }
    printf("getdelim: %zu pieces, %" PRIu64 " bytes, %s\n", pieces, again,
           again == bytes ? "same total" : "DIFFERENT TOTAL");

    /* getline with bad arguments reports EINVAL. */
    errno = 0;
    len = getline(NULL, &linecap, copy);
    printf("getline(NULL, ...): %zd, EINVAL %s\n", len, errno == EINVAL ? "yes" : "no");
    fclose(copy);

    for (size_t i = 0; i < t.cap; ++i) free(t.slot[i].word);
    free(t.slot);
    free(order);
    free(line);
    return 0;
}
