/*
 * Supplies a signed pointer-difference type and member offsets computed by the compiler.
 */
#ifndef _STDDEF_H_VX
#define _STDDEF_H_VX
#include <_vxdefs.h>
typedef int ptrdiff_t;
#define offsetof(type, member) __builtin_offsetof(type, member)
#endif
