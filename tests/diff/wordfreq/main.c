/* A word-frequency counter: words from standard input (letters and
   apostrophes, folded to lower case) go into a chained hash table of
   malloc'd nodes holding strdup'd words; the table doubles (realloc of the
   bucket array, nodes rehashed) as it fills.  Then the same is done for a
   long generated text (a fixed linear congruential sequence, not rand) to
   put the heap under churn: nodes are freed and re-made as the vocabulary
   is pruned.  Output: totals, the most frequent words (an insertion sort of
   pointers by count, then by word) and a checksum over all counts. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <ctype.h>

struct node {
    char *word;
    long count;
    struct node *next;
};

struct table {
    struct node **bucket;
    unsigned long size, used;
};

static unsigned long hash(const char *s) {
    unsigned long h = 5381;
    while (*s) h = (h * 33 + (unsigned char)*s++) & 0xFFFFFFFFUL;
    return h;
}

static int grow(struct table *t) {
    unsigned long i, n = t->size ? t->size * 2 : 16;
    struct node **b = realloc(t->bucket, n * sizeof *b), *p, *next, *chain = NULL;
    if (!b) return -1;
    /* Collect every node, then rehash into the larger array. */
    for (i = 0; i < t->size; ++i)
        for (p = b[i]; p; p = next) {
            next = p->next;
            p->next = chain;
            chain = p;
        }
    for (i = 0; i < n; ++i) b[i] = NULL;
    for (p = chain; p; p = next) {
        unsigned long h = hash(p->word) % n;
        next = p->next;
        p->next = b[h];
        b[h] = p;
    }
    t->bucket = b;
    t->size = n;
    return 0;
}

static struct node *add(struct table *t, const char *word) {
    struct node *p;
    unsigned long h;
    if (t->used >= t->size * 2 && grow(t) != 0) return NULL;
    h = hash(word) % t->size;
    for (p = t->bucket[h]; p; p = p->next)
        if (strcmp(p->word, word) == 0) {
            ++p->count;
            return p;
        }
    p = malloc(sizeof *p);
    if (!p) return NULL;
    p->word = strdup(word);
    if (!p->word) {
        free(p);
        return NULL;
    }
    p->count = 1;
    p->next = t->bucket[h];
    t->bucket[h] = p;
    ++t->used;
    return p;
}

/* Removes the words seen fewer than min times; returns how many went. */
static unsigned long prune(struct table *t, long min) {
    unsigned long i, gone = 0;
    for (i = 0; i < t->size; ++i) {
        struct node **pp = &t->bucket[i];
        while (*pp) {
            struct node *p = *pp;
            if (p->count < min) {
                *pp = p->next;
                free(p->word);
                free(p);
                ++gone;
            } else {
                pp = &p->next;
            }
        }
    }
    t->used -= gone;
    return gone;
}

static void clear(struct table *t) {
    prune(t, 0x7FFFFFFFL);
    free(t->bucket);
    t->bucket = NULL;
    t->size = t->used = 0;
}

static int before(const struct node *a, const struct node *b) {
    return a->count > b->count || (a->count == b->count && strcmp(a->word, b->word) < 0);
}

static void report(const char *title, struct table *t, int top) {
    struct node **all = malloc((t->used + 1) * sizeof *all), *p;
    unsigned long i, n = 0, j, sum = 0, total = 0;
    if (!all) return;
    for (i = 0; i < t->size; ++i)
        for (p = t->bucket[i]; p; p = p->next) {
            all[n++] = p;
            total += (unsigned long)p->count;
            sum = (sum * 31 + hash(p->word) + (unsigned long)p->count) & 0xFFFFFFFFUL;
        }
    /* Insertion sort by descending count, then word. */
    for (i = 1; i < n; ++i) {
        struct node *x = all[i];
        for (j = i; j > 0 && before(x, all[j - 1]); --j) all[j] = all[j - 1];
        all[j] = x;
    }
    printf("%s: %lu words, %lu distinct, %lu buckets\n", title, total, n, t->size);
    for (i = 0; i < n && i < (unsigned long)top; ++i)
        printf("  %3lu. %-16s %6ld %5.1f%%\n", i + 1, all[i]->word, all[i]->count,
               100.0 * all[i]->count / total);
    printf("  count checksum %08lx (order-dependent: buckets are walked in order)\n", sum);
    free(all);
}

static unsigned long seed = 12345;
static unsigned long next_random(void) {
    seed = (seed * 1103515245UL + 12345UL) & 0x7FFFFFFFUL;
    return seed >> 8;
}

int main(void) {
    struct table t = {NULL, 0, 0};
    char word[64];
    int c, n = 0, round;
    while ((c = getchar()) != EOF || n) {
        if (c != EOF && (isalpha(c) || (c == '\'' && n))) {
            if (n < (int)sizeof word - 1) word[n++] = (char)tolower(c);
            continue;
        }
        if (n) {
            word[n] = 0;
            add(&t, word);
            n = 0;
        }
        if (c == EOF) break;
    }
    report("input", &t, 12);
    clear(&t);

    for (round = 0; round < 4; ++round) {
        long i;
        for (i = 0; i < 60000; ++i) {
            /* Words of 1-9 letters, skewed towards short ones. */
            int len = 1 + (int)(next_random() % 3) + (int)(next_random() % 4) * (int)(next_random() % 3);
            int k;
            for (k = 0; k < len; ++k) word[k] = (char)('a' + next_random() % (k < 2 ? 6 : 26));
            word[len] = 0;
            add(&t, word);
        }
        printf("round %d: %lu distinct, pruned %lu rare words\n", round, t.used, prune(&t, 2 + round));
    }
    report("generated", &t, 10);
    clear(&t);
    {
        /* The heap gives back what was freed: a burst of the same sizes fits again. */
        char *p[200];
        int i, ok = 1;
        for (i = 0; i < 200; ++i) ok &= (p[i] = malloc((size_t)(i * 37 % 500 + 1))) != NULL;
        for (i = 0; i < 200; ++i) memset(p[i], i, (size_t)(i * 37 % 500 + 1));
        for (i = 0; i < 200; ++i) ok &= (unsigned char)p[i][i * 37 % 500] == (unsigned char)i;
        for (i = 199; i >= 0; --i) free(p[i]);
        printf("burst %s\n", ok ? "ok" : "FAILED");
    }
    return 0;
}
