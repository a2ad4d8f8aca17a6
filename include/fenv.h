/* The floating-point environment of the x87 unit: rounding direction and
   exception flags, over the same control and status words as _control87,
   _status87 and _clear87 (a program may use both). */
#ifndef _FENV_H_VX
#define _FENV_H_VX
#include <_vxdefs.h>

_VX_BEGIN

/* The unit's environment as fnstenv stores it (28 bytes). */
typedef struct {
    unsigned short __control, __r1;
    unsigned short __status, __r2;
    unsigned short __tag, __r3;
    unsigned long __ip;
    unsigned short __cs, __opcode;
    unsigned long __dp;
    unsigned short __ds, __r4;
} fenv_t;
typedef unsigned short fexcept_t;

#define FE_INVALID    0x01
#define FE_DIVBYZERO  0x04
#define FE_OVERFLOW   0x08
#define FE_UNDERFLOW  0x10
#define FE_INEXACT    0x20
#define FE_ALL_EXCEPT 0x3D

#define FE_TONEAREST  0x000
#define FE_DOWNWARD   0x400
#define FE_UPWARD     0x800
#define FE_TOWARDZERO 0xC00

/* The library's start-up environment: control word 0x0322, no flags. */
#define FE_DFL_ENV ((const fenv_t *)-1)

int feclearexcept(int);
int fegetexceptflag(fexcept_t *, int);
int feraiseexcept(int);
int fesetexceptflag(const fexcept_t *, int);
int fetestexcept(int);
int fegetround(void);
int fesetround(int);
int fegetenv(fenv_t *);
int feholdexcept(fenv_t *);
int fesetenv(const fenv_t *);
int feupdateenv(const fenv_t *);

_VX_END
#endif
