/*
 * Gives the ranges of the integer types for a target with 8-bit char and 32-bit int and long. The
 * long long limits and the POSIX path and I/O limits appear only under their feature macros.
 */
#ifndef _LIMITS_H_VX
#define _LIMITS_H_VX
#define _VX_VISIBILITY_ONLY
#include <_vxdefs.h>
#undef _VX_VISIBILITY_ONLY

#define CHAR_BIT   8
#define SCHAR_MIN  (-128)
#define SCHAR_MAX  127
#define UCHAR_MAX  255
#ifdef __CHAR_UNSIGNED__
/* With an unsigned plain char the range matches unsigned char, otherwise signed char. */
#define CHAR_MIN   0
#define CHAR_MAX   255
#else
#define CHAR_MIN   (-128)
#define CHAR_MAX   127
#endif
#define MB_LEN_MAX 2
#define SHRT_MIN   (-32768)
#define SHRT_MAX   32767
#define USHRT_MAX  65535
/* Written as a subtraction because 2147483648 does not fit in int, so -2147483648 would not have
   type int. */
#define INT_MIN    (-2147483647 - 1)
#define INT_MAX    2147483647
#define UINT_MAX   4294967295U
#define LONG_MIN   (-2147483647L - 1)
#define LONG_MAX   2147483647L
#define ULONG_MAX  4294967295UL
#ifdef _VX_C99_VISIBLE
#define LLONG_MIN  (-9223372036854775807LL - 1)
#define LLONG_MAX  9223372036854775807LL
#define ULLONG_MAX 18446744073709551615ULL
#endif
#define _MAX_PATH  260
#define _MAX_DRIVE 3
#define _MAX_DIR   256
#define _MAX_FNAME 256
#define _MAX_EXT   256

/* ---- POSIX limits ----------------------------------------------------- */
#if defined(_VX_POSIX_VISIBLE) || defined(_VX_XOPEN_VISIBLE)
#define PATH_MAX  4096     /* a Linux path name, with its terminating NUL */
#define NAME_MAX  255
#define SSIZE_MAX 2147483647
#define PIPE_BUF  4096
#define _POSIX_PATH_MAX 256
#define _POSIX_NAME_MAX 14
#define _POSIX_SSIZE_MAX 32767
#define IOV_MAX   1024
#endif
/* ---- end of POSIX limits ---------------------------------------------- */
#endif
