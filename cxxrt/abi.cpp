// What g++-compiled programs need from the run time beyond the C library:
// the pure-virtual trap (the same as the compiler family's) and static destructors registered with __cxa_atexit.
// Static destructors have their own list so that they never take the
// program's 32 atexit slots; they run at process end, newest first, before
// the library's own termination, and not at all after an abnormal end.
#include "startup/startup.h"
#include <stdlib.h>

namespace {

struct Dtor { void (*fn)(void *); void *arg; };
struct DtorChunk { DtorChunk *prev; unsigned count; Dtor d[62]; };

DtorChunk g_first;
DtorChunk *g_top = &g_first;

} // namespace

extern "C" {

void *__dso_handle = &__dso_handle;

int __cxa_atexit(void (*fn)(void *), void *arg, void *) {
    if (g_top->count == 62) {
        DtorChunk *c = (DtorChunk *)calloc(1, sizeof(DtorChunk));
        if (!c) return -1;
        c->prev = g_top;
        g_top = c;
    }
    g_top->d[g_top->count++] = Dtor{fn, arg};
    return 0;
}

int _VxRunProgramTerm(void) {
    if (_PGLOBAL_PTR->flags & GF_NOCLEANUP) return 0;
    for (;;) {
        while (g_top->count) {
            Dtor d = g_top->d[--g_top->count];
            d.fn(d.arg);
        }
        if (g_top == &g_first) break;
        DtorChunk *c = g_top;
        g_top = c->prev;
        free(c);
    }
    return 1;
}

// A call through a pure virtual slot ends the program as abort does (result
// 3), with no message of its own.
void __PureVirtualCalled(void) { abort(); }
void __cxa_pure_virtual(void) { abort(); }

}
