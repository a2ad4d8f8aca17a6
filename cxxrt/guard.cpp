// Guards of function-local static objects, for code compiled with
// -fthreadsafe-statics (vxc++ turns them off: the library runs no threads),
// and the vtable entry of a deleted virtual function.
// Byte 0 of the 64-bit guard: initialised; byte 1: initialisation running.
#include "cxxrt/handlers.h"
#include "startup/startup.h"

extern "C" {

// 1 when the caller is to initialise the object, 0 when it already is.  An
// initialisation that reaches its own object again cannot complete.
int __cxa_guard_acquire(unsigned long long *guard) {
    unsigned char *g = (unsigned char *)guard;
    if (g[0]) return 0;
    if (g[1]) terminate();
    g[1] = 1;
    return 1;
}

void __cxa_guard_release(unsigned long long *guard) {
    unsigned char *g = (unsigned char *)guard;
    g[1] = 0;
    g[0] = 1;
}

// The initialisation ended by an exception: the next pass tries again.
void __cxa_guard_abort(unsigned long long *guard) { ((unsigned char *)guard)[1] = 0; }

// A deleted virtual function was called (only a damaged object gets here).
void __cxa_deleted_virtual(void) { abort(); }

}
