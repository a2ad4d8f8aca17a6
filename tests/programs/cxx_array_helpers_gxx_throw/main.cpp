// A g++ exception thrown by an element constructor passes the array helper
// to the program's handler once the elements already built are destroyed.
#include <stdio.h>

extern "C" void *__vec__new(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));

static char st[100];
static void ctor(void *p) { if ((char *)p - st == 24) throw 42; }
static void dtor(void *p, int) { printf("d%d ", (int)((char *)p - st) / 12); }

int main() {
    try {
        __vec__new(st, 5, 12, ctor, dtor);
    } catch (int v) {
        printf("caught %d\n", v);
    }
    return 0;
}
