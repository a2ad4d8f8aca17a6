// aligned_alloc and posix_memalign: every power-of-two alignment from 1 to
// 64 KB at sizes around the heap's order boundaries; the blocks are freed by
// free, measured by _msize, moved by realloc, and give their memory back.
#include "tests/harness/harness.h"
#include "memory/heap.h"
#include <stdlib.h>
#include <malloc.h>
#include <string.h>
#include <errno.h>

TEST(aligned_blocks_for_every_alignment_and_size) {
    const size_t sizes[] = { 1, 15, 16, 17, 100, 4080, 4096, 65536, 0xFFFF0, 0x100000 };
    for (size_t align = 1; align <= 65536; align *= 2) {
        for (size_t size : sizes) {
            CASE("align", (long)align);
            void *p = aligned_alloc(align, size);
            EXPECT_TRUE(p != nullptr);
            if (!p) continue;
            EXPECT_EQ((unsigned long)p % align, 0ul);
            EXPECT_EQ(_msize(p), size);
            memset(p, 0xAB, size);           // the whole block is writable
            void *q = nullptr;
            EXPECT_EQ(posix_memalign(&q, align < sizeof(void *) ? sizeof(void *) : align, size), 0);
            EXPECT_TRUE(q != nullptr && (unsigned long)q % align == 0);
            EXPECT_TRUE((char *)q + size <= (char *)p || (char *)p + size <= (char *)q);
            free(q);
            void (*volatile release)(void *) = free;
            release(p);
            // a second free does nothing (while the enclosing block stays in
            // the pool: a direct block's pages have gone back to the host)
            if (size + align <= HEAP_MAX_POOL) release(p);
        }
    }
    CASE(nullptr, -1);
}

TEST(aligned_blocks_give_their_memory_back) {
    // Freeing an aligned block puts its enclosing block back on its list:
    // the same request made again gets the same place (the lists are LIFO),
    // and a plain request of the enclosing block's order gets that block.
    const size_t aligns[] = { 32, 256, 4096 }, sizes[] = { 1, 300, 5000 };
    for (size_t align : aligns) {
        for (size_t size : sizes) {
            CASE("align", (long)align);
            unsigned long p = (unsigned long)aligned_alloc(align, size);
            free((void *)p);
            void *q = aligned_alloc(align, size);
            EXPECT_EQ((unsigned long)q, p);
            free(q);
            unsigned long m = (unsigned long)malloc(size + align);
            EXPECT_TRUE(m < p && p <= m + align);
            free((void *)m);
        }
    }
    CASE(nullptr, -1);
}

TEST(realloc_moves_an_aligned_block) {
    char *p = (char *)aligned_alloc(64, 40);
    for (int i = 0; i < 40; ++i) p[i] = (char)i;
    char *q = (char *)realloc(p, 1000);
    EXPECT_TRUE(q != nullptr);
    for (int i = 0; i < 40; ++i) EXPECT_EQ(q[i], (char)i);
    EXPECT_EQ(_msize(q), 1000u);
    char *r = (char *)aligned_alloc(128, 100);
    memset(r, 7, 100);
    char *s = (char *)realloc(r, 10);            // shrinking too
    EXPECT_TRUE(s != nullptr && s[9] == 7);
    free(q);
    free(s);
    EXPECT_TRUE(realloc(aligned_alloc(64, 8), 0) == nullptr);
}

TEST(aligned_alloc_refuses_bad_requests) {
    struct { size_t align, size; int err; } cases[] = {
        { 0, 16, EINVAL }, { 3, 16, EINVAL }, { 48, 16, EINVAL }, { 0x80000001u, 1, EINVAL },
        { 64, 0xFFFFFFF0u, ENOMEM }, { 0x80000000u, 0x80000000u, ENOMEM },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("aligned_alloc", i);
        errno = 0;
        EXPECT_TRUE(aligned_alloc(cases[i].align, cases[i].size) == nullptr);
        EXPECT_EQ(errno, cases[i].err);
    }
    CASE(nullptr, -1);
    EXPECT_TRUE(aligned_alloc(64, 0) == nullptr);      // as malloc(0)
    void *keep = (void *)1;
    struct { size_t align, size; int rc; } pm[] = {
        { 2, 8, EINVAL }, { 12, 8, EINVAL }, { 0, 8, EINVAL }, { 64, 0xFFFFFFF0u, ENOMEM },
    };
    for (unsigned i = 0; i < sizeof pm / sizeof pm[0]; ++i) {
        CASE("posix_memalign", i);
        void *out = keep;
        EXPECT_EQ(posix_memalign(&out, pm[i].align, pm[i].size), pm[i].rc);
        EXPECT_TRUE(out == keep);                        // untouched on failure
    }
    CASE(nullptr, -1);
    void *out = keep;
    EXPECT_EQ(posix_memalign(&out, 64, 0), 0);
    EXPECT_TRUE(out == nullptr);
    // a pointer into an ordinary block, and a forged aligned header, are ignored
    char *m = (char *)malloc(256);
    void (*volatile release)(void *) = free;
    release(m + 32);
    // a forged header with the aligned mark over a block it does not lie in
    unsigned short *mark = (unsigned short *)(m + 64 - 2);
    *(const char **)(m + 64 - 12) = (const char *)m + 4096 * 16;
    *mark = 0xA5D7;
    release(m + 64);
    EXPECT_EQ(_msize(m), 256u);
    free(m);
}
