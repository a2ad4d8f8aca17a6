/* An interpreter's allocation and formatting pattern, under each library's
   default floating-point control word:
     objects  boxed values, list cells and hash-table entries of 8 to 200
              bytes, most freed at once, some kept in a table that is
              replaced at random, now and then an array of a few KB
     strings  strings built by appending pieces: short ones grown by realloc
              to their exact length, now and then a buffer grown by half
              again up to megabytes, each released when done
     format   numbers turned to text: sprintf "%.14g" of computed doubles
              and "%d" of computed integers, the text kept as new strings
     all      the three phases one after another at a third of the work
   The exit status is a checksum of sizes and integer text that does not
   depend on addresses or on the last digit of a double.
   BENCH_PHASES: objects strings format all */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static unsigned rng = 0x2545F491u;
static unsigned rnd(void) {
    rng ^= rng << 13;
    rng ^= rng >> 17;
    rng ^= rng << 5;
    return rng;
}

static unsigned long sum;

/* ---- values ------------------------------------------------------------ */

enum { T_NUM, T_STR, T_LIST };

typedef struct Value {
    int type;
    int refs;
    union {
        double num;
        struct { unsigned len; char *text; } str;
        struct { unsigned len; struct Value **items; } list;
    } u;
} Value;

static Value *new_num(double d) {
    Value *v = (Value *)malloc(sizeof *v);
    if (!v) exit(1);
    v->type = T_NUM;
    v->refs = 1;
    v->u.num = d;
    return v;
}

static Value *new_str(const char *s, unsigned len) {
    Value *v = (Value *)malloc(sizeof *v);
    if (!v) exit(1);
    v->type = T_STR;
    v->refs = 1;
    v->u.str.len = len;
    v->u.str.text = (char *)malloc(len + 1);
    if (!v->u.str.text) exit(1);
    memcpy(v->u.str.text, s, len);
    v->u.str.text[len] = 0;
    return v;
}

static void unref(Value *v) {
    unsigned i;
    if (!v || --v->refs) return;
    if (v->type == T_STR) free(v->u.str.text);
    if (v->type == T_LIST) {
        for (i = 0; i < v->u.list.len; ++i) unref(v->u.list.items[i]);
        free(v->u.list.items);
    }
    free(v);
}

static Value *new_list(unsigned n) {
    Value *v = (Value *)malloc(sizeof *v);
    unsigned i;
    if (!v) exit(1);
    v->type = T_LIST;
    v->refs = 1;
    v->u.list.len = n;
    v->u.list.items = (Value **)malloc((n ? n : 1) * sizeof(Value *));
    if (!v->u.list.items) exit(1);
    for (i = 0; i < n; ++i) v->u.list.items[i] = 0;
    return v;
}

/* ---- a chained hash table of named values ------------------------------- */

typedef struct Entry {
    struct Entry *next;
    unsigned hash;
    Value *value;
    char key[1];
} Entry;

#define BUCKETS 4096
static Entry *table[BUCKETS];

static unsigned hash_of(const char *s, unsigned len) {
    unsigned h = 2166136261u;
    while (len--) h = (h ^ (unsigned char)*s++) * 16777619u;
    return h;
}

static void table_set(const char *key, unsigned len, Value *v) {
    unsigned h = hash_of(key, len);
    Entry **pe = &table[h & (BUCKETS - 1)], *e;
    for (e = *pe; e; e = e->next) {
        if (e->hash == h && !memcmp(e->key, key, len) && !e->key[len]) {
            unref(e->value);
            e->value = v;
            return;
        }
    }
    e = (Entry *)malloc(sizeof *e + len);
    if (!e) exit(1);
    memcpy(e->key, key, len);
    e->key[len] = 0;
    e->hash = h;
    e->value = v;
    e->next = *pe;
    *pe = e;
}

static void table_clear(void) {
    unsigned i;
    for (i = 0; i < BUCKETS; ++i) {
        while (table[i]) {
            Entry *e = table[i];
            table[i] = e->next;
            unref(e->value);
            free(e);
        }
    }
}

/* ---- phases --------------------------------------------------------------- */

static void objects(unsigned rounds) {
    unsigned r, i, n;
    char key[16];
    for (r = 0; r < rounds; ++r) {
        /* A short-lived list of numbers and small strings: an expression's
           temporaries. */
        n = 1 + rnd() % 24;
        Value *l = new_list(n);
        for (i = 0; i < n; ++i) {
            unsigned x = rnd();
            if (x & 1) l->u.list.items[i] = new_num((double)(x >> 8));
            else l->u.list.items[i] = new_str("temporary text of some length", 1 + (x >> 8) % 30);
        }
        sum += l->u.list.len;
        /* Now and then a variable is assigned: the list, a string or an
           array of a few KB. */
        if ((r & 7) == 0) {
            unsigned k = rnd() % 20000;
            unsigned klen = (unsigned)sprintf(key, "v%u", k);
            unsigned what = rnd() % 16;
            if (what == 0) {
                Value *a = new_list(256 + rnd() % 768);
                table_set(key, klen, a);
            } else if (what < 8) {
                ++l->refs;
                table_set(key, klen, l);
            } else {
                table_set(key, klen, new_str(key, klen));
            }
        }
        unref(l);
    }
    table_clear();
}

static void strings(unsigned rounds) {
    unsigned r, i;
    static const char piece[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (r = 0; r < rounds; ++r) {
        /* A short string grown by exact appends: "s = s .. x". */
        unsigned len = 0, n = 4 + rnd() % 60;
        char *s = 0;
        for (i = 0; i < n; ++i) {
            unsigned add = 1 + rnd() % 24;
            s = (char *)realloc(s, len + add + 1);
            if (!s) exit(1);
            memcpy(s + len, piece + (rnd() % 32), add);
            len += add;
            s[len] = 0;
        }
        sum += len + (unsigned char)s[len / 2];
        free(s);
        /* Every 512th round a buffer grows by half again from 16 bytes to
           between 256 KB and 4 MB while text is appended to it. */
        if ((r & 511) == 0) {
            unsigned cap = 16, used = 0, target = 256u * 1024 << (rnd() % 5);
            char *b = (char *)malloc(cap);
            if (!b) exit(1);
            while (used < target) {
                unsigned add = 16 + rnd() % 48;
                if (used + add > cap) {
                    cap += cap / 2 + add;
                    b = (char *)realloc(b, cap);
                    if (!b) exit(1);
                }
                /* The piece's first and last byte: the copy itself would be
                   the program's code, not the library's. */
                b[used] = piece[add & 31];
                b[used + add - 1] = piece[add & 15];
                used += add;
            }
            sum += used + (unsigned char)b[used - 1];
            free(b);
        }
    }
}

static void format(unsigned rounds) {
    unsigned r;
    char text[64];
    double x = 1.0, y = 0.5;
    Value *ring[256] = {0};
    for (r = 0; r < rounds; ++r) {
        int len;
        /* Computed values, kept finite and away from zero. */
        x = x * 1.000173 + 0.3183098861837907;
        if (x > 1e9) x = x / 7777.77;
        y = y * 0.99991 + x / (r + 3.0);
        int k = (int)(rnd() % 2000001) - 1000000;
        len = sprintf(text, "%.14g", r & 1 ? x : -y / 3.0);
        sum += len > 0;
        Value *v = new_str(text, (unsigned)len);
        unref(ring[r & 255]);
        ring[r & 255] = v;
        len = sprintf(text, "%d", k * (int)(r & 1023));
        sum += (unsigned)len + (unsigned char)text[len - 1];
        v = new_str(text, (unsigned)len);
        unref(ring[(r + 128) & 255]);
        ring[(r + 128) & 255] = v;
    }
    for (r = 0; r < 256; ++r) unref(ring[r]);
}

static int same(const char *a, const char *b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

int main(int argc, char **argv) {
    const char *ph = argc > 1 ? argv[1] : "all";
    if (same(ph, "objects")) objects(600000);
    else if (same(ph, "strings")) strings(200000);
    else if (same(ph, "format")) format(300000);
    else if (same(ph, "all")) {
        objects(200000);
        strings(66667);
        format(100000);
    } else {
        return 255;
    }
    return (int)(sum % 251);
}
