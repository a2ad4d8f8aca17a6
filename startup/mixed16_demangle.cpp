// The demangler's identifier entry points of the 16-bit side.  Their callers
// are 32-bit code on this host: each calls its 32-bit routine directly with
// the flat pointers it was given (a null pointer stays null) and removes its
// own arguments, as the 16-bit entries do.  A unit of its own, so that the
// console, which needs only the address conversions, does not bring the
// demangler in.
#include "startup/mixed16.h"
#include <demangle.h>

extern "C" {

int __attribute__((stdcall)) DEMANGLEID(const unsigned char *counted, char *buffer, unsigned long size) {
    return DemangleID32(counted, buffer, size);
}
int __attribute__((stdcall)) MANGLEID(void *a, void *b) { return MangleID32(a, b); }
int __attribute__((stdcall)) INITDEMANGLEID(void *a) { return InitDemangleID32(a); }
int __attribute__((stdcall)) INITMANGLEID(void *a) { return InitMangleID32(a); }

} // extern "C"
