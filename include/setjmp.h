#ifndef _SETJMP_H_VX
#define _SETJMP_H_VX
#include <_vxdefs.h>

/* Frame link, return position, stack position, three callee-saved
   registers, the exception-handler chain head, the control word. */
typedef unsigned long jmp_buf[8];

_VX_BEGIN
int setjmp(jmp_buf env) __attribute__((__returns_twice__));
void longjmp(jmp_buf env, int value) _VX_NORETURN;
_VX_END
#endif
