/* String and memory-block benchmark: memcpy, memmove, memset, memcmp,
   strlen, strchr, strcmp and strcpy over a spread of lengths and
   alignments.  Built against vxrt and against the system C library; the
   same work either way.  Arguments: a phase (all lengths, lengths below 64
   bytes, lengths of 64 and more) or a number of rounds (default 2000), and
   optionally the name of one kernel to run alone (memcpy, memmove, memset,
   memcmp, strlen, strchr, strcmp, strcpy).
   The phase "keys" is a hash table's probe instead: keys of 5 to 20 bytes
   at every offset in their 16-byte block, compared with strcmp, strncmp and
   memcmp against equal and nearly equal keys at other offsets, and measured
   with strlen and strchr.
   BENCH_PHASES: all short long keys  Every call goes through a
   volatile pointer, so that it reaches the library on both sides: a compiler
   left to itself expands some of them in line for one library and not for
   the other. */
#include <string.h>

static void *(*volatile f_memcpy)(void *, const void *, size_t) = memcpy;
static void *(*volatile f_memmove)(void *, const void *, size_t) = memmove;
static void *(*volatile f_memset)(void *, int, size_t) = memset;
static int (*volatile f_memcmp)(const void *, const void *, size_t) = memcmp;
static size_t (*volatile f_strlen)(const char *) = strlen;
static char *(*volatile f_strchr)(const char *, int) = strchr;
static int (*volatile f_strcmp)(const char *, const char *) = strcmp;
static int (*volatile f_strncmp)(const char *, const char *, size_t) = strncmp;
static char *(*volatile f_strcpy)(char *, const char *) = strcpy;
#define memcpy f_memcpy
#define memmove f_memmove
#define memset f_memset
#define memcmp f_memcmp
#define strlen f_strlen
#define strchr f_strchr
#define strcmp f_strcmp
#define strncmp f_strncmp
#define strcpy f_strcpy

static unsigned char src[4096 + 64], dst[4096 + 64];
static char text[8][1100];   /* rows 4-7 repeat rows 0-3 */
static volatile unsigned sink;

static const unsigned sizes[] = {3, 8, 16, 31, 64, 100, 256, 1000, 4096};
static const unsigned lens[] = {0, 5, 12, 31, 64, 200, 1000};
#define COUNT(a) (sizeof a / sizeof a[0])

/* The lengths of the phase: lo <= length < hi. */
static unsigned lo = 0, hi = 1u << 30;
#define SKIP(n) ((n) < lo || (n) >= hi)

/* Block kernels: every size at four destination and source alignments. */
static unsigned k_memcpy(void) {
    unsigned i, j;
    for (i = 0; i < COUNT(sizes); ++i)
        for (j = 0; j < 4 && !SKIP(sizes[i]); ++j) memcpy(dst + j, src + (j * 3) % 4, sizes[i]);
    return dst[7];
}
static unsigned k_memmove(void) {
    unsigned i, j;
    for (i = 0; i < COUNT(sizes); ++i)
        for (j = 0; j < 4 && !SKIP(sizes[i]); ++j) {
            memmove(dst + j + 1, dst + j, sizes[i]);   /* backward */
            memmove(dst + j, dst + j + 5, sizes[i]);   /* forward */
        }
    return dst[9];
}
static unsigned k_memset(void) {
    unsigned i, j;
    for (i = 0; i < COUNT(sizes); ++i)
        for (j = 0; j < 4 && !SKIP(sizes[i]); ++j) memset(dst + j, (int)j, sizes[i]);
    return dst[5];
}
static unsigned k_memcmp(void) {
    unsigned i, j, acc = 0;
    for (i = 0; i < COUNT(sizes); ++i)
        for (j = 0; j < 4 && !SKIP(sizes[i]); ++j) acc += (unsigned)memcmp(src + j, src + 64 + j, sizes[i]);
    return acc;
}

/* String kernels: every length at four starting alignments. */
static unsigned for_texts(unsigned (*fn)(char *, unsigned)) {
    unsigned i, k, acc = 0;
    for (i = 0; i < COUNT(lens); ++i)
        for (k = 0; k < 4 && !SKIP(lens[i]); ++k) {
            char *s = text[k] + k, saved = s[lens[i]];
            s[lens[i]] = 0;
            acc += fn(s, k);
            s[lens[i]] = saved;
        }
    return acc;
}
static unsigned t_strlen(char *s, unsigned k) { (void)k; return (unsigned)strlen(s); }
static unsigned t_strchr(char *s, unsigned k) { (void)k; return strchr(s, '#') == 0; }
static unsigned t_strcmp(char *s, unsigned k) {
    /* the same text: same alignment, then mixed alignment */
    unsigned m = (k + 1) % 4;
    return (unsigned)strcmp(s, text[4 + k] + k) + (unsigned)strcmp(s, text[4 + m] + m);
}
static unsigned t_strcpy(char *s, unsigned k) { return (unsigned char)strcpy((char *)dst + k, s)[0]; }
static unsigned k_strlen(void) { return for_texts(t_strlen); }
static unsigned k_strchr(void) { return for_texts(t_strchr); }
static unsigned k_strcmp(void) { return for_texts(t_strcmp); }
static unsigned k_strcpy(void) { return for_texts(t_strcpy); }

static const struct { const char *name; unsigned (*fn)(void); } kernels[] = {
    {"memcpy", k_memcpy}, {"memmove", k_memmove}, {"memset", k_memset}, {"memcmp", k_memcmp},
    {"strlen", k_strlen}, {"strchr", k_strchr}, {"strcmp", k_strcmp}, {"strcpy", k_strcpy}};

/* 64 keys of 5 to 20 bytes, each at its own offset in a 16-byte block, and
   a copy of each at another offset; every fourth copy differs in its last
   byte. */
static char key_area[2][64 * 48 + 64];
static char *keys[2][64];

static void make_keys(void) {
    unsigned i, j, n;
    for (i = 0; i < 64; ++i) {
        n = 5 + (i * 7) % 16;
        for (j = 0; j < 2; ++j) {
            char *k = key_area[j] + i * 48 + (j ? (i * 5 + 3) % 16 : i % 16);
            unsigned c;
            for (c = 0; c < n; ++c) k[c] = (char)('a' + (i + c * 3) % 26);
            if (j && i % 4 == 0) k[n - 1] = '#';
            k[n] = 0;
            keys[j][i] = k;
        }
    }
}

static unsigned probe_keys(void) {
    unsigned i, acc = 0;
    for (i = 0; i < 64; ++i) {
        const char *a = keys[0][i], *b = keys[1][i], *c = keys[1][(i + 1) & 63];
        acc += (strcmp(a, b) == 0) + (strcmp(a, c) < 0);
        acc += strncmp(a, b, 8) == 0;
        acc += memcmp(a, b, 9) == 0;
        acc += (unsigned)strlen(a);
        acc += strchr(a, '#') != 0;
    }
    return acc;
}

static int same(const char *a, const char *b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

int main(int argc, char **argv) {
    int rounds = 0;
    unsigned acc = 0, i, k;
    const char *a = argc > 1 ? argv[1] : "2000";
    if (same(a, "all")) a = "2000";
    else if (same(a, "short")) a = "8000", hi = 64;
    else if (same(a, "long")) a = "2000", lo = 64;
    else if (same(a, "keys")) {
        make_keys();
        for (rounds = 0; rounds < 200000; ++rounds) acc += probe_keys();
        sink = acc;
        return 0;
    }
    while (*a >= '0' && *a <= '9') rounds = rounds * 10 + (*a++ - '0');
    for (i = 0; i < sizeof src; ++i) src[i] = (unsigned char)(i % 64);
    for (k = 0; k < 8; ++k) {
        /* from position k % 4 on, every row holds the same characters */
        for (i = 0; i < sizeof text[k] - 1; ++i) text[k][i] = (char)('a' + (i + 26 - k % 4) % 26);
        text[k][sizeof text[k] - 1] = 0;
    }
    for (; rounds > 0; --rounds)
        for (i = 0; i < COUNT(kernels); ++i)
            if (argc < 3 || same(argv[2], kernels[i].name)) acc += kernels[i].fn();
    sink = acc;
    return 0;
}
