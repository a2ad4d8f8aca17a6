// Appended to the standard library's configuration header, so that every
// program that includes a standard header takes the library's objects for
// the standard rules (docs/cxx.md): the standard storage rule (operator new
// throws std::bad_alloc) and a start with every floating-point exception
// masked.  The references pull those objects in; a program that includes no
// standard header gets neither.
// vxrt's own <new>, <exception> and <typeinfo> include the configuration
// too (_VX_SUPPORT_HEADER): for them, no reference.
#if !defined(_VXRT_STD_H) && !defined(_VX_SUPPORT_HEADER)
#define _VXRT_STD_H
__asm__(".globl _VxNewRule\n\t.globl _VxMaskedStart");
#endif
