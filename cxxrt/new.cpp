// Storage operators and the new-handler.
//
// Under the classic rule operator new takes a request of 0 as 1 byte and,
// when the heap has no room, calls the new-handler once and tries once
// more: the handler gets exactly one chance, and the second result is
// returned, null or not.  Under the standard rule (programs built with the
// standard C++ library, see new_handler.h) the handler is called until the
// heap has room, and std::bad_alloc is thrown when no handler is set.
// errno is left alone.
//
// Every replaceable form is a weak definition, so that a program may
// replace any set of them with its own; the forms that the standard
// defines in terms of another (the array forms, the sized deletes) call
// that one, so that they follow the program's replacement.
//
// operator new and delete are exported twice: under g++'s names (what
// programs built with vxc++ call) and, through an alias of the same code,
// under the compiler family's own encoding of the signature (__nw__FUi is
// operator new(unsigned int)), which is how the library's export table
// names them.  The aliases keep the library's own code.
//
// The debug forms allocate and release through the debug heap, with the
// caller's file and line.
#include "cxxrt/new_handler.h"
#include <stdlib.h>
#include <malloc.h>

namespace {
_NewHandler g_new_handler;

// The heap's block for n bytes at a multiple of align (0: the heap's own
// alignment).  An aligned block keeps the heap's block address in the word
// before it.
void *Take(unsigned int n, unsigned int align, const char *file, unsigned int line, bool debug) {
    if (!align) return debug ? _debug_malloc(n, file, line) : malloc(n);
    if (align < sizeof(void *)) align = sizeof(void *);
    unsigned int total = n + align + sizeof(void *);
    if (total < n || (align & (align - 1))) return nullptr;
    char *raw = (char *)malloc(total);
    if (!raw) return nullptr;
    char *p = (char *)(((unsigned long)raw + sizeof(void *) + align - 1) & ~(unsigned long)(align - 1));
    ((void **)p)[-1] = raw;
    return p;
}

void *Allocate(unsigned int n, unsigned int align, const char *file = nullptr, unsigned int line = 0,
               bool debug = false) {
    if (n == 0) n = 1;
    void *p = Take(n, align, file, line, debug);
    if (p) return p;
    if (!_VxNewThrows()) {
        if (_NewHandler h = g_new_handler) {
            h();
            p = Take(n, align, file, line, debug);
        }
        return p;
    }
    for (;;) {
        _NewHandler h = g_new_handler;
        if (!h) {
            if (!_VxThrowBadAlloc) return nullptr;   // the rule set without its object
            _VxThrowBadAlloc();
        }
        h();
        if ((p = Take(n, align, file, line, debug))) return p;
    }
}
} // namespace

void *_VxNew(unsigned int n, unsigned int align) { return Allocate(n, align); }
void _VxDeleteAligned(void *p) {
    if (p) free(((void **)p)[-1]);
}

// Second names of the same code, as symbols of equal address.
#define VX_ALIAS(name, target) __asm__(".globl " #name "\n.set " #name ", " #target "\n")
#define VX_REPLACEABLE __attribute__((weak))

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
VX_REPLACEABLE void *operator new(unsigned int n) { return Allocate(n, 0); }
VX_REPLACEABLE void *operator new[](unsigned int n) { return ::operator new(n); }
VX_REPLACEABLE void operator delete(void *p) noexcept { free(p); }
VX_REPLACEABLE void operator delete[](void *p) noexcept { ::operator delete(p); }
VX_REPLACEABLE void operator delete(void *p, unsigned int) noexcept { ::operator delete(p); }
VX_REPLACEABLE void operator delete[](void *p, unsigned int) noexcept { ::operator delete[](p); }
VX_ALIAS(__nw__FUi, _Znwj);
VX_ALIAS(__dl__FPv, _ZdlPv);

// ---- placement forms: the place, nothing else ----
void *operator new(unsigned int, void *place) noexcept { return place; }
void *operator new(unsigned int, const char *, unsigned int, void *place) noexcept { return place; }
VX_ALIAS(__nw__FUiPv, _ZnwjPv);
VX_ALIAS(__nw__FUiPCcUiPv, _ZnwjPKcjPv);

// ---- debug forms ----
void *operator new(unsigned int n, const char *file, unsigned int line) { return Allocate(n, 0, file, line, true); }
void operator delete(void *p, const char *file, unsigned int line) noexcept { _debug_free(p, file, line); }
VX_ALIAS(__nw__FUiPCcUi, _ZnwjPKcj);
VX_ALIAS(__dl__FPvPCcUi, _ZdlPvPKcj);
