// An exception thrown by a callback passes through the frame of the library
// function that called it and reaches the program's handler.  LibrarySort
// stands in for qsort: it is compiled the way the library is (unwind tables,
// no exception support), so its frame has no handler data of its own.
#include <stdio.h>

extern "C" __attribute__((optimize("no-exceptions"), noipa))
void LibrarySort(void *base, unsigned int n, unsigned int size, int (*cmp)(const void *, const void *)) {
    char *a = (char *)base;
    for (unsigned int i = 1; i < n; ++i)
        for (unsigned int j = i; j > 0 && cmp(a + (j - 1) * size, a + j * size) > 0; --j)
            for (unsigned int k = 0; k < size; ++k) {
                char t = a[(j - 1) * size + k];
                a[(j - 1) * size + k] = a[j * size + k];
                a[j * size + k] = t;
            }
}

struct BadKey { int key; };
static int g_compares;

static int Compare(const void *x, const void *y) {
    int a = *(const int *)x, b = *(const int *)y;
    ++g_compares;
    if (a < 0) throw BadKey{a};
    if (b < 0) throw BadKey{b};
    return a < b ? -1 : a > b;
}

struct Guard { ~Guard() { puts("guard in the caller's frame destroyed"); } };

static void SortAll(int *v, unsigned int n) {
    Guard g;
    LibrarySort(v, n, sizeof *v, Compare);
}

int main() {
    int good[] = { 5, 3, 9, 1 };
    SortAll(good, 4);
    printf("sorted: %d %d %d %d\n", good[0], good[1], good[2], good[3]);
    int bad[] = { 4, 2, -7, 1 };
    try {
        SortAll(bad, 4);
        puts("wrong: no exception");
    } catch (const BadKey &k) {
        printf("comparison threw for key %d\n", k.key);
    }
    printf("compares made %d\n", g_compares);
    return 0;
}
