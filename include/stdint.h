/* Integer types of given widths (i386: int and long are 32 bits, pointers
   32 bits).  The types are the ones g++ mangles for this target, so C++
   interfaces that use them link with code built elsewhere. */
#ifndef _STDINT_H_VX
#define _STDINT_H_VX

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
typedef signed char        int8_t;
typedef short              int16_t;
typedef int                int32_t;
/* __extension__ keeps pedantic pre-C99 builds from complaining about long long. */
__extension__ typedef long long int64_t;
typedef unsigned char      uint8_t;
typedef unsigned short     uint16_t;
typedef unsigned int       uint32_t;
__extension__ typedef unsigned long long uint64_t;

typedef signed char        int_least8_t;
typedef short              int_least16_t;
typedef int                int_least32_t;
__extension__ typedef long long int_least64_t;
typedef unsigned char      uint_least8_t;
typedef unsigned short     uint_least16_t;
typedef unsigned int       uint_least32_t;
__extension__ typedef unsigned long long uint_least64_t;

/* The fast types: a byte for 8 bits, a register for 16 and 32. */
typedef signed char        int_fast8_t;
/* A full 32-bit int, so code must not count on wrapping or truncation at 16 bits. */
typedef int                int_fast16_t;
typedef int                int_fast32_t;
__extension__ typedef long long int_fast64_t;
typedef unsigned char      uint_fast8_t;
typedef unsigned int       uint_fast16_t;
typedef unsigned int       uint_fast32_t;
__extension__ typedef unsigned long long uint_fast64_t;

/* Pointers are 32 bits, so int holds one without loss; storing one in a 16-bit type would cut it. */
typedef int                intptr_t;
typedef unsigned int       uintptr_t;
__extension__ typedef long long intmax_t;
__extension__ typedef unsigned long long uintmax_t;
#pragma GCC diagnostic pop

#define INT8_MIN    (-128)
/* Written as a subtraction to match the wider minimums below, where the positive magnitude would
   not fit the type: 2147483648 is too large for int. */
#define INT16_MIN   (-32767 - 1)
#define INT32_MIN   (-2147483647 - 1)
#define INT64_MIN   (-9223372036854775807LL - 1)
#define INT8_MAX    127
#define INT16_MAX   32767
#define INT32_MAX   2147483647
#define INT64_MAX   9223372036854775807LL
#define UINT8_MAX   255
#define UINT16_MAX  65535
#define UINT32_MAX  4294967295U
#define UINT64_MAX  18446744073709551615ULL

#define INT_LEAST8_MIN   INT8_MIN
#define INT_LEAST16_MIN  INT16_MIN
#define INT_LEAST32_MIN  INT32_MIN
#define INT_LEAST64_MIN  INT64_MIN
#define INT_LEAST8_MAX   INT8_MAX
#define INT_LEAST16_MAX  INT16_MAX
#define INT_LEAST32_MAX  INT32_MAX
#define INT_LEAST64_MAX  INT64_MAX
#define UINT_LEAST8_MAX  UINT8_MAX
#define UINT_LEAST16_MAX UINT16_MAX
#define UINT_LEAST32_MAX UINT32_MAX
#define UINT_LEAST64_MAX UINT64_MAX

#define INT_FAST8_MIN    INT8_MIN
/* Follows the type, not the name: int_fast16_t is int, so its limits are the 32-bit ones. Changing
   that typedef means changing these limits and the unsigned one too. */
#define INT_FAST16_MIN   INT32_MIN
#define INT_FAST32_MIN   INT32_MIN
#define INT_FAST64_MIN   INT64_MIN
#define INT_FAST8_MAX    INT8_MAX
#define INT_FAST16_MAX   INT32_MAX
#define INT_FAST32_MAX   INT32_MAX
#define INT_FAST64_MAX   INT64_MAX
#define UINT_FAST8_MAX   UINT8_MAX
#define UINT_FAST16_MAX  UINT32_MAX
#define UINT_FAST32_MAX  UINT32_MAX
#define UINT_FAST64_MAX  UINT64_MAX

#define INTPTR_MIN   INT32_MIN
#define INTPTR_MAX   INT32_MAX
#define UINTPTR_MAX  UINT32_MAX
#define INTMAX_MIN   INT64_MIN
#define INTMAX_MAX   INT64_MAX
#define UINTMAX_MAX  UINT64_MAX

#define PTRDIFF_MIN     INT32_MIN
#define PTRDIFF_MAX     INT32_MAX
/* size_t is a 32-bit unsigned type on this target, while ptrdiff_t is signed, so a difference
   reaches only half that range. */
#define SIZE_MAX        UINT32_MAX
#define SIG_ATOMIC_MIN  INT32_MIN
#define SIG_ATOMIC_MAX  INT32_MAX
/* wchar_t is 16 bits throughout the library. */
#define WCHAR_MIN       __WCHAR_MIN__
/* Taken from the compiler's own macros, so the limits follow the wchar_t it is really using. */
#define WCHAR_MAX       __WCHAR_MAX__
#define WINT_MIN        __WINT_MIN__
#define WINT_MAX        __WINT_MAX__

/* No suffix is needed: types narrower than int promote to int, and int32_t is int itself. */
#define INT8_C(c)    c
#define INT16_C(c)   c
#define INT32_C(c)   c
/* Pastes the suffix onto the literal, so INT64_C(5) becomes 5LL. The argument must be a bare
   literal: a macro name is pasted unexpanded, and an existing suffix would be doubled. */
#define INT64_C(c)   c ## LL
#define UINT8_C(c)   c
#define UINT16_C(c)  c
/* The U makes the constant unsigned from the start, so UINT32_C(1) - 2 wraps to 4294967295 instead
   of giving -1. */
#define UINT32_C(c)  c ## U
#define UINT64_C(c)  c ## ULL
#define INTMAX_C(c)  c ## LL
#define UINTMAX_C(c) c ## ULL

#endif
