/*
 * Gives the limits of float, double and long double as literal constants, then names the fields of
 * the x87 control and status words and declares the functions that work on them. The C99 and C11
 * limits appear only when their visibility macros are defined.
 */
#ifndef _FLOAT_H_VX
#define _FLOAT_H_VX
#define _VX_VISIBILITY_ONLY
#include <_vxdefs.h>
#undef _VX_VISIBILITY_ONLY

#define FLT_RADIX       2
/* To nearest. Being a literal, it stays 1 even after the rounding field is changed at run time. */
#define FLT_ROUNDS      1
#define FLT_DIG         6
#define FLT_EPSILON     1.192092896e-07F
#define FLT_MANT_DIG    24
#define FLT_MAX         3.402823466e+38F
#define FLT_MAX_10_EXP  38
#define FLT_MAX_EXP     128
#define FLT_MIN         1.175494351e-38F
#define FLT_MIN_10_EXP  (-37)
/* Exponents assume a significand in [0.5, 1), so FLT_MIN is 2^-126 although this says -125. */
#define FLT_MIN_EXP     (-125)
#define DBL_DIG         15
#define DBL_EPSILON     2.2204460492503131e-016
#define DBL_MANT_DIG    53
#define DBL_MAX         1.7976931348623158e+308
#define DBL_MAX_10_EXP  308
#define DBL_MAX_EXP     1024
#define DBL_MIN         2.2250738585072014e-308
#define DBL_MIN_10_EXP  (-307)
#define DBL_MIN_EXP     (-1021)
#define LDBL_DIG        18
#define LDBL_EPSILON    1.08420217248550443412e-019L
#define LDBL_MANT_DIG   64
#define LDBL_MAX        1.189731495357231765e+4932L
#define LDBL_MAX_10_EXP 4932
#define LDBL_MAX_EXP    16384
#define LDBL_MIN        3.3621031431120935063e-4932L
#define LDBL_MIN_10_EXP (-4931)
#define LDBL_MIN_EXP    (-16381)

#ifdef _VX_C99_VISIBLE
/* Arithmetic is done in the unit's 80-bit format. */
#ifdef __FLT_EVAL_METHOD__
#define FLT_EVAL_METHOD __FLT_EVAL_METHOD__
#else
#define FLT_EVAL_METHOD 2
#endif
/* A 64-bit significand needs 1 + 64 * log10(2) = 20.3 digits, rounded up, to survive a round trip. */
#define DECIMAL_DIG     21
#endif
#ifdef _VX_C11_VISIBLE
#define FLT_DECIMAL_DIG  9
#define DBL_DECIMAL_DIG  17
#define LDBL_DECIMAL_DIG 21
#define FLT_HAS_SUBNORM  1
#define DBL_HAS_SUBNORM  1
#define LDBL_HAS_SUBNORM 1
#define FLT_TRUE_MIN     1.40129846e-45F
#define DBL_TRUE_MIN     4.9406564584124654e-324
#define LDBL_TRUE_MIN    3.64519953188247460253e-4951L
#endif

/* x87 control word */
#define EM_INVALID    0x0001
#define EM_DENORMAL   0x0002
#define EM_ZERODIVIDE 0x0004
#define EM_OVERFLOW   0x0008
#define EM_UNDERFLOW  0x0010
#define EM_INEXACT    0x0020
#define MCW_EM        0x003F
#define PC_24         0x0000
#define PC_53         0x0200
#define PC_64         0x0300
/* A two-bit field: PC_64 sets both bits and so contains PC_53. Mask first, then compare for
   equality. */
#define MCW_PC        0x0300
#define RC_NEAR       0x0000
#define RC_DOWN       0x0400
#define RC_UP         0x0800
#define RC_CHOP       0x0C00
#define MCW_RC        0x0C00
/* PC_64 | EM_INEXACT | EM_DENORMAL, with RC_NEAR as zero. The other four exceptions are unmasked,
   so they trap. */
#define CW_DEFAULT    0x0322

/* x87 status word */
#define SW_INVALID    0x0001
#define SW_DENORMAL   0x0002
#define SW_ZERODIVIDE 0x0004
#define SW_OVERFLOW   0x0008
#define SW_UNDERFLOW  0x0010
#define SW_INEXACT    0x0020
/* The unit sets this together with SW_INVALID when its register stack overflows or underflows. */
#define SW_STACKFAULT 0x0040

_VX_BEGIN
unsigned int _control87(unsigned int new_cw, unsigned int mask);
unsigned int _clear87(void);
unsigned int _status87(void);
void _fpreset(void);
void _fpninit(void);
_VX_END
#endif
