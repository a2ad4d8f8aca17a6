/* The tiled and debug heaps beside the general heap, one phase per run:
     plain  a churn of small blocks (8 to 256 bytes, 200 live, 400,000
            operations) through malloc and free
     tiled  the same churn through _tmalloc and _tfree
     debug  the same churn through _debug_malloc and _debug_free, which check
            the whole heap (every live block) on each call
   On the system C library every phase uses malloc and free, so the table's
   vxrt column compares the three heaps of one run with each other, and each
   ratio compares one heap with glibc's malloc.  The checksum does not depend
   on addresses; its low byte is the exit status.
   BENCH_PHASES: plain tiled debug */
#include <stdlib.h>
#include <string.h>
#ifdef __VXRT__
#include <malloc.h>
#endif

enum { SLOTS = 200, OPS = 400000 };

static unsigned long rng_state = 0x2545F491UL;

static unsigned long rnd(void)
{
    unsigned long x = rng_state;
    x ^= (x << 13) & 0xFFFFFFFFUL;
    x ^= x >> 17;
    x ^= (x << 5) & 0xFFFFFFFFUL;
    rng_state = x;
    return x;
}

static void *get(int heap, size_t n)
{
#ifdef __VXRT__
    if (heap == 1) return _tmalloc(n);
    if (heap == 2) return _debug_malloc(n, __FILE__, __LINE__);
#endif
    (void)heap;
    return malloc(n);
}

static void put(int heap, void *p)
{
#ifdef __VXRT__
    if (heap == 1) { _tfree(p); return; }
    if (heap == 2) { _debug_free(p, __FILE__, __LINE__); return; }
#endif
    (void)heap;
    free(p);
}

int main(int argc, char **argv)
{
    static unsigned char *slot[SLOTS];
    static unsigned long size[SLOTS];
    const char *ph = argc > 1 ? argv[1] : "plain";
    int heap = !strcmp(ph, "tiled") ? 1 : !strcmp(ph, "debug") ? 2 : 0;
    unsigned long sum = 0, i;
    for (i = 0; i < OPS; ++i) {
        unsigned long k = rnd() % SLOTS;
        if (slot[k]) {
            sum += slot[k][0] + slot[k][size[k] - 1];
            put(heap, slot[k]);
            slot[k] = 0;
        } else {
            size[k] = 8 + rnd() % 249;
            slot[k] = get(heap, size[k]);
            if (!slot[k]) return 1;
            slot[k][0] = (unsigned char)k;
            slot[k][size[k] - 1] = (unsigned char)i;
        }
    }
    for (i = 0; i < SLOTS; ++i)
        if (slot[i]) put(heap, slot[i]);
    return (int)(sum & 0x7F) + 2;
}
