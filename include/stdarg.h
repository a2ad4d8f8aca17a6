/*
 * Maps the variable-argument macros onto compiler builtins. va_copy is held back in strict pre-C99
 * mode, while the reserved spelling __va_copy stays available there.
 */
#ifndef _STDARG_H_VX
#define _STDARG_H_VX
#define _VX_VISIBILITY_ONLY
#include <_vxdefs.h>
#undef _VX_VISIBILITY_ONLY
/* On i386 a va_list points at the argument slots. */
typedef __builtin_va_list va_list;
#define va_start(ap, last) __builtin_va_start(ap, last)
#define va_arg(ap, type)   __builtin_va_arg(ap, type)
#define va_end(ap)         __builtin_va_end(ap)
#define __va_copy(d, s)    __builtin_va_copy(d, s)
#if defined(_VX_C99_VISIBLE) || !defined(__STRICT_ANSI__)
#define va_copy(d, s)      __builtin_va_copy(d, s)
#endif
#endif
