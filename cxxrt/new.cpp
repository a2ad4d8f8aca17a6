// Storage operators and the new-handler.
//
// operator new takes a request of 0 as 1 byte and, when the heap has no
// room, calls the new-handler once and tries once more: the handler gets
// exactly one chance, and the second result is returned, null or not.
// Nothing here throws and errno is left alone.
//
// Every operator is exported twice: under g++'s names (what programs built
// with vxc++ call) and, through an alias of the same code, under the
// compiler family's own encoding of the signature (__nw__FUi is
// operator new(unsigned int)), which is how the library's export table
// names them.
//
// The debug forms allocate and release through the debug heap, with the
// caller's file and line.
#include "cxxrt/new_handler.h"
#include <stdlib.h>
#include <malloc.h>

namespace {
_NewHandler g_new_handler;

void *Allocate(unsigned int n, const char *file = nullptr, unsigned int line = 0, bool debug = false) {
    if (n == 0) n = 1;
    void *p = debug ? _debug_malloc(n, file, line) : malloc(n);
    if (!p) {
        if (_NewHandler h = g_new_handler) {
            h();
            p = debug ? _debug_malloc(n, file, line) : malloc(n);
        }
    }
    return p;
}
} // namespace

// Second names of the same code, as symbols of equal address.
#define VX_ALIAS(name, target) __asm__(".globl " #name "\n.set " #name ", " #target "\n")

_NewHandler set_new_handler(_NewHandler h) {
    _NewHandler old = g_new_handler;
    g_new_handler = h;
    return old;
}
VX_ALIAS(set_new_handler__FPFv_v, _Z15set_new_handlerPFvvE);

_NewHandler _GetNewHandler() { return g_new_handler; }

// The standard library's spelling of the same handler.
namespace std {
typedef void (*new_handler)();
new_handler set_new_handler(new_handler h) noexcept;
new_handler get_new_handler() noexcept;
new_handler set_new_handler(new_handler h) noexcept { return ::set_new_handler(h); }
new_handler get_new_handler() noexcept { return g_new_handler; }
}

// ---- plain forms ----
void *operator new(unsigned int n) { return Allocate(n); }
void *operator new[](unsigned int n) { return Allocate(n); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, unsigned int) noexcept { free(p); }
void operator delete[](void *p, unsigned int) noexcept { free(p); }
VX_ALIAS(__nw__FUi, _Znwj);
VX_ALIAS(__dl__FPv, _ZdlPv);

// ---- placement forms: the place, nothing else ----
void *operator new(unsigned int, void *place) noexcept { return place; }
void *operator new(unsigned int, const char *, unsigned int, void *place) noexcept { return place; }
VX_ALIAS(__nw__FUiPv, _ZnwjPv);
VX_ALIAS(__nw__FUiPCcUiPv, _ZnwjPKcjPv);

// ---- debug forms ----
void *operator new(unsigned int n, const char *file, unsigned int line) { return Allocate(n, file, line, true); }
void operator delete(void *p, const char *file, unsigned int line) noexcept { _debug_free(p, file, line); }
VX_ALIAS(__nw__FUiPCcUi, _ZnwjPKcj);
VX_ALIAS(__dl__FPvPCcUi, _ZdlPvPKcj);
