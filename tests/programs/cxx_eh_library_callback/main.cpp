// An exception thrown by a callback passes through the frame of the library
// function that called it (qsort: unwind tables, no exception support, no
// handler data of its own) and reaches the program's handler.
#include <stdio.h>
#include <stdlib.h>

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
    qsort(v, n, sizeof *v, Compare);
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
    printf("compares made: %s\n", g_compares > 0 ? "yes" : "no");
    return 0;
}
