/* Heap benchmark, one phase per run (the phase is the first argument):
     churn  small blocks of 8 to 128 bytes freed and allocated at random
     mixed  sizes from 16 bytes to 64 KB, growing and shrinking with realloc,
            some blocks from calloc
     frag   rounds that leave holes of one size, ask for sizes that do not
            fit them, and keep a few blocks alive into the next round
     small  a large population of small blocks, half of them freed at
            random, then small blocks replaced while now and then a block
            of a few KB is asked for and soon freed
     grow   strings grown by realloc in small steps from a few bytes to
            1.5 MB, a few at a time
     step   one block grown to 8 MB in 4 KB steps by realloc, from 1 MB up
     plain  a population of 256 blocks of 8 bytes to 16 KB replaced at
            random, some resized, some from calloc, now and then one of
            70,000 bytes
     tiled  the same through _tmalloc, _tfree, _trealloc and _tcalloc
     debug  the same through the debug heap, which checks every live block
            and every free block it stamped on every call
     exit   a million blocks of 60 bytes allocated, then all freed, and
            main returns: the cost of ending a process that freed them
   The glibc build runs malloc in all three, so tiled and debug compare
   with plain in the same run.
   Every byte written is summed in a checksum that does not depend on
   addresses; its low byte is the exit status, so both libraries must agree.
   BENCH_PHASES: churn mixed frag small grow step plain tiled debug exit */
#include <stdlib.h>

static unsigned long rng_state = 0x9E3779B9UL;

static unsigned long rnd(void)
{
    unsigned long x = rng_state;
    x ^= (x << 13) & 0xFFFFFFFFUL;
    x ^= x >> 17;
    x ^= (x << 5) & 0xFFFFFFFFUL;
    rng_state = x;
    return x;
}

static unsigned long sum;

/* Writes the first and last byte and one byte per 256 in between. */
static void touch(unsigned char *p, unsigned long n, unsigned long tag)
{
    unsigned long i;
    for (i = 0; i < n; i += 256) p[i] = (unsigned char)(tag + i);
    p[n - 1] = (unsigned char)tag;
}

/* Reads back the first and last byte, which touch and every resize write. */
static void taste(const unsigned char *p, unsigned long n)
{
    sum += p[0] + p[n - 1] * 3UL;
}

#define CHURN_SLOTS 4096
static unsigned char *cp[CHURN_SLOTS];
static unsigned long cn[CHURN_SLOTS];

static void churn(void)
{
    unsigned long i, j;
    for (i = 0; i < 3000000UL; ++i) {
        j = rnd() & (CHURN_SLOTS - 1);
        if (cp[j]) {
            taste(cp[j], cn[j]);
            free(cp[j]);
        }
        cn[j] = 8 + rnd() % 121;
        cp[j] = (unsigned char *)malloc(cn[j]);
        if (!cp[j]) exit(1);
        touch(cp[j], cn[j], i);
    }
    for (j = 0; j < CHURN_SLOTS; ++j) free(cp[j]);
}

#define MIXED_SLOTS 1024
static unsigned char *mp[MIXED_SLOTS];
static unsigned long mn[MIXED_SLOTS];

static unsigned long mixed_size(void)
{
    unsigned long base = 16UL << (rnd() % 12);   /* 16 .. 32 KB */
    return base + rnd() % base;
}

static void mixed(void)
{
    unsigned long i, j, r, n;
    unsigned char *q;
    for (i = 0; i < 300000UL; ++i) {
        j = rnd() & (MIXED_SLOTS - 1);
        r = rnd() % 10;
        if (!mp[j] || r < 3) {
            if (mp[j]) {
                taste(mp[j], mn[j]);
                free(mp[j]);
            }
            n = mixed_size();
            q = (unsigned char *)(r == 0 ? calloc(n, 1) : malloc(n));
            if (!q) exit(1);
            if (r == 0) taste(q, n);
            touch(q, n, i);
        } else {
            /* grow by half, or shrink to a third */
            n = r < 8 ? mn[j] + mn[j] / 2 + rnd() % 64 : mn[j] / 3 + 1;
            if (n > 100000UL) n = mixed_size();
            q = (unsigned char *)realloc(mp[j], n);
            if (!q) exit(1);
            sum += q[0];
            if (n > mn[j]) touch(q + mn[j], n - mn[j], i);
            else q[n - 1] = (unsigned char)i;
        }
        mp[j] = q;
        mn[j] = n;
    }
    for (j = 0; j < MIXED_SLOTS; ++j) free(mp[j]);
}

#define FRAG_N 20000
static unsigned char *fp[FRAG_N];
static unsigned char *fq[FRAG_N / 2];
static unsigned char *fb[FRAG_N / 8];
static unsigned char *pins[FRAG_N / 64 + 1];

static unsigned char *get(unsigned long n, unsigned long tag)
{
    unsigned char *p = (unsigned char *)malloc(n);
    if (!p) exit(1);
    touch(p, n, tag);
    return p;
}

static void frag(void)
{
    unsigned long round, i, np = 0, nn;
    for (round = 0; round < 25; ++round) {
        for (i = 0; i < FRAG_N; ++i) fp[i] = get(i & 1 ? 200 : 24, i + round);
        for (i = 0; i < FRAG_N; i += 2) free(fp[i]);             /* holes of 24 */
        for (i = 0; i < FRAG_N / 2; ++i) fq[i] = get(40 + rnd() % 40, i);
        for (i = 0; i < np; ++i) free(pins[i]);                   /* last round's */
        for (i = 1, nn = 0; i < FRAG_N; i += 2) {
            if (i % 64 == 1) pins[nn++] = fp[i];                  /* kept a round */
            else free(fp[i]);
        }
        np = nn;
        for (i = 0; i < FRAG_N / 8; ++i) fb[i] = get(1000 + rnd() % 3000, i);
        for (i = 0; i < FRAG_N / 2; ++i) { taste(fq[i], 1); free(fq[i]); }
        for (i = 0; i < FRAG_N / 8; ++i) { taste(fb[i], 1); free(fb[i]); }
    }
    for (i = 0; i < np; ++i) free(pins[i]);
}

#define SMALL_N 200000
static unsigned char *sp[SMALL_N];
static unsigned long sn[SMALL_N];
static unsigned char *sm[16];

static void small(void)
{
    unsigned long i, j;
    for (i = 0; i < SMALL_N; ++i) {
        sn[i] = 8 + rnd() % 121;
        sp[i] = get(sn[i], i);
    }
    for (i = 0; i < SMALL_N / 2; ++i) {
        j = rnd() % SMALL_N;
        if (sp[j]) { taste(sp[j], sn[j]); free(sp[j]); sp[j] = 0; }
    }
    for (i = 0; i < 1000000UL; ++i) {
        j = rnd() % SMALL_N;
        if (sp[j]) { taste(sp[j], sn[j]); free(sp[j]); }
        sn[j] = 8 + rnd() % 121;
        sp[j] = get(sn[j], i);
        if ((i & 31) == 0) {
            j = (i >> 5) & 15;
            if (sm[j]) { taste(sm[j], 1); free(sm[j]); }
            sm[j] = get(2000 + rnd() % 14000, i);
        }
    }
    for (j = 0; j < 16; ++j) free(sm[j]);
    for (j = 0; j < SMALL_N; ++j) free(sp[j]);
}

static void grow(void)
{
    unsigned long r, k, n[4];
    unsigned char *s[4];
    for (r = 0; r < 6; ++r) {
        for (k = 0; k < 4; ++k) { s[k] = 0; n[k] = 0; }
        while (n[3] < 1536UL * 1024) {
            for (k = 0; k < 4; ++k) {
                unsigned long add = 1 + rnd() % (64 << k);
                s[k] = (unsigned char *)realloc(s[k], n[k] + add);
                if (!s[k]) exit(1);
                s[k][n[k]] = (unsigned char)add;
                s[k][n[k] + add - 1] = (unsigned char)r;
                n[k] += add;
            }
        }
        for (k = 0; k < 4; ++k) { taste(s[k], n[k]); free(s[k]); }
    }
}

static void step(void)
{
    unsigned long n;
    unsigned char *p = 0;
    for (n = 4096; n <= 8UL << 20; n += 4096) {
        p = (unsigned char *)realloc(p, n);
        if (!p) exit(1);
        p[n - 1] = (unsigned char)(n >> 12);
        sum += p[n - 4096];
    }
    free(p);
}

#ifdef __VXRT__
#include <malloc.h>
static void *d_alloc(size_t n) { return _debug_malloc(n, __FILE__, __LINE__); }
static void d_release(void *p) { _debug_free(p, __FILE__, __LINE__); }
static void *d_resize(void *p, size_t n) { return _debug_realloc(p, n, __FILE__, __LINE__); }
static void *d_zalloc(size_t c, size_t n) { return _debug_calloc(c, n, __FILE__, __LINE__); }
#define T_ALLOC _tmalloc
#define T_RELEASE _tfree
#define T_RESIZE _trealloc
#define T_ZALLOC _tcalloc
#else
#define d_alloc malloc
#define d_release free
#define d_resize realloc
#define d_zalloc calloc
#define T_ALLOC malloc
#define T_RELEASE free
#define T_RESIZE realloc
#define T_ZALLOC calloc
#endif

struct heap_ops {
    void *(*alloc)(size_t);
    void (*release)(void *);
    void *(*resize)(void *, size_t);
    void *(*zalloc)(size_t, size_t);
};

#define POP_SLOTS 256
static unsigned char *pp[POP_SLOTS];
static unsigned long pn[POP_SLOTS];

static unsigned long pop_size(void)
{
    unsigned long r = rnd() % 512;
    if (r == 0) return 70000;
    if (r < 16) return 2048 + rnd() % 14336;
    return 8 + rnd() % 1017;
}

static void population(const struct heap_ops *h)
{
    unsigned long i, j, n;
    for (i = 0; i < 100000UL; ++i) {
        j = rnd() & (POP_SLOTS - 1);
        if (pp[j] && (rnd() & 7) == 0) {
            n = pop_size();
            pp[j] = (unsigned char *)h->resize(pp[j], n);
            if (n > pn[j]) touch(pp[j] + pn[j], n - pn[j], j);
            pp[j][n - 1] = (unsigned char)j;
            pn[j] = n;
            taste(pp[j], n);
        } else if (pp[j]) {
            taste(pp[j], pn[j]);
            h->release(pp[j]);
            pp[j] = 0;
        } else {
            pn[j] = pop_size();
            pp[j] = (unsigned char *)((rnd() & 15) == 0 ? h->zalloc(1, pn[j]) : h->alloc(pn[j]));
            touch(pp[j], pn[j], j);
        }
    }
    for (j = 0; j < POP_SLOTS; ++j)
        if (pp[j]) h->release(pp[j]);
}

static void plain_heap(void)
{
    static const struct heap_ops ops = {malloc, free, realloc, calloc};
    population(&ops);
}

static void tiled_heap(void)
{
    static const struct heap_ops ops = {T_ALLOC, T_RELEASE, T_RESIZE, T_ZALLOC};
    population(&ops);
}

static void debug_heap(void)
{
    static const struct heap_ops ops = {d_alloc, d_release, d_resize, d_zalloc};
    population(&ops);
}

#define EXIT_N 1000000
static unsigned char *ep[EXIT_N];

static void exit_cost(void)
{
    unsigned long i;
    for (i = 0; i < EXIT_N; ++i) ep[i] = get(60, i);
    for (i = 0; i < EXIT_N; ++i) { taste(ep[i], 1); free(ep[i]); }
}

int main(int argc, char **argv)
{
    const char *ph = argc > 1 ? argv[1] : "";
    if (ph[0] == 'c') churn();
    else if (ph[0] == 'm') mixed();
    else if (ph[0] == 'f') frag();
    else if (ph[0] == 's' && ph[1] == 'm') small();
    else if (ph[0] == 'g') grow();
    else if (ph[0] == 's' && ph[1] == 't') step();
    else if (ph[0] == 'p') plain_heap();
    else if (ph[0] == 't') tiled_heap();
    else if (ph[0] == 'd') debug_heap();
    else if (ph[0] == 'e') exit_cost();
    else return 255;
    return (int)(sum % 251);
}
