/* The debug heap as a program sees it when built with vxcc -vxdebug-heap:
   each scenario ends with the debug heap's report and abort's result 3, or
   normally.  Built without the option the calls go to the plain heap. */
#line 5 "main.c"
#include <malloc.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static char *volatile keep;

static int overrun(void) {
    char *p = malloc(10);
    memcpy(p, "overrun!", 8);
    p[10] = 0;            /* one byte past the end */
    free(p);              /* reported here */
    return 0;
}

static int twice(void) {
    char *p = malloc(24);
    free(p);
    free(p);              /* the second time */
    return 0;
}

static int after(void) {
    char *p = malloc(40);
    free(p);
    p[0] = 'x';           /* written after the free */
    keep = malloc(8);     /* the next call finds it */
    return 0;
}

static int foreign(void) {
    static char buf[64];
    char *volatile q = buf + 16;
    free(q);              /* not a heap block */
    return 0;
}

static int dump(void) {
    char *a = malloc(20), *b = calloc(3, 11), *c = malloc(5);
    strcpy(a, "first block\tdata");
    memcpy(c, "gone", 5);
    free(c);
    b = realloc(b, 40);   /* the same block */
    memset(b, 0xE9, 40);
    memcpy(b, "resized in place\r\n", 18);
    _dump_allocated(-1);
    _dump_allocated(0);
    free(a);
    free(b);
    _dump_allocated(-1);
    return 0;
}

static int clean(void) {
    int i;
    char *p[50];
    for (i = 0; i < 50; ++i) p[i] = malloc((size_t)(i * 37 + 1));
    for (i = 0; i < 50; i += 2) p[i] = realloc(p[i], (size_t)(i * 91 + 5));
    for (i = 0; i < 50; ++i) free(p[i]);
    _heap_check();
    printf("%d\n", _heapmin());
    return 0;
}

int main(int argc, char **argv) {
    const char *s = argc > 1 ? argv[1] : "";
#ifdef _VX_DEBUG_HEAP
    puts("debug heap");
#else
    puts("plain heap");
#endif
    fflush(stdout);
    if (!strcmp(s, "overrun")) return overrun();
    if (!strcmp(s, "twice")) return twice();
    if (!strcmp(s, "after")) return after();
    if (!strcmp(s, "foreign")) return foreign();
    if (!strcmp(s, "dump")) return dump();
    if (!strcmp(s, "clean")) return clean();
    return 0;
}
