/* Common definitions of the vxrt public headers.
   Included with _VX_VISIBILITY_ONLY defined, it decides only which names are
   visible (for headers such as <limits.h> that may define nothing else);
   otherwise it also gives size_t, wchar_t, NULL and the linkage macros. */
#ifndef _VXDEFS_VISIBILITY_H
#define _VXDEFS_VISIBILITY_H
#ifdef __cplusplus
#define _VX_BEGIN extern "C" {
#define _VX_END }
#else
#define _VX_BEGIN
#define _VX_END
#endif

/* An operator new that returns null rather than throwing. */
#if defined(__cplusplus) && __cplusplus >= 201103L
#define _VX_NOEXCEPT noexcept
#define _VX_FINAL final
#elif defined(__cplusplus)
#define _VX_NOEXCEPT throw()
#define _VX_FINAL
#endif

#ifndef _VX_NORETURN
#define _VX_NORETURN __attribute__((__noreturn__))
#endif

/* Which names the headers declare.  Every header decides with these macros
   alone, never with the feature-test macros themselves.
     _VX_DEFAULT_SOURCE  no strict ISO mode and no feature-test macro, or
                         _DEFAULT_SOURCE / _BSD_SOURCE / _SVID_SOURCE / _GNU_SOURCE
     _VX_POSIX_VISIBLE   POSIX names (_VX_POSIX_LEVEL: the _POSIX_C_SOURCE value)
     _VX_XOPEN_VISIBLE   X/Open names beside POSIX
     _VX_GNU_VISIBLE     GNU extensions (asprintf, memrchr, ...): _GNU_SOURCE
     _VX_C99_VISIBLE     C99 names (strtoll, snprintf, ...)
     _VX_C11_VISIBLE     C11 names (aligned_alloc, quick_exit, timespec_get, ...)
     _VX_LEGACY_NAMES    this library's extensions without their underscore
   g++ defines _GNU_SOURCE, so C++ sees every name. */
#if defined(_GNU_SOURCE) || defined(_DEFAULT_SOURCE) || defined(_BSD_SOURCE) \
    || defined(_SVID_SOURCE) \
    || (!defined(__STRICT_ANSI__) && !defined(_ISOC99_SOURCE) \
        && !defined(_ISOC11_SOURCE) && !defined(_POSIX_SOURCE) \
        && !defined(_POSIX_C_SOURCE) && !defined(_XOPEN_SOURCE))
#define _VX_DEFAULT_SOURCE 1
#endif

#if defined(_GNU_SOURCE)
#define _VX_GNU_VISIBLE 1
#endif

#if defined(_VX_GNU_VISIBLE) || defined(_VX_DEFAULT_SOURCE)
#define _VX_POSIX_LEVEL 200809L
#elif defined(_XOPEN_SOURCE) && (_XOPEN_SOURCE + 0) >= 700
#define _VX_POSIX_LEVEL 200809L
#elif defined(_XOPEN_SOURCE) && (_XOPEN_SOURCE + 0) >= 600
#define _VX_POSIX_LEVEL 200112L
#elif defined(_XOPEN_SOURCE)
#define _VX_POSIX_LEVEL 199506L
#elif defined(_POSIX_C_SOURCE) && (_POSIX_C_SOURCE + 0) >= 1
#define _VX_POSIX_LEVEL (_POSIX_C_SOURCE + 0)
#elif defined(_POSIX_SOURCE) || defined(_POSIX_C_SOURCE)
#define _VX_POSIX_LEVEL 1L
#endif
#ifdef _VX_POSIX_LEVEL
#define _VX_POSIX_VISIBLE 1
#endif

#if defined(_XOPEN_SOURCE) || defined(_VX_DEFAULT_SOURCE)
#define _VX_XOPEN_VISIBLE 1
#endif

#if defined(__cplusplus) || defined(_VX_DEFAULT_SOURCE) || defined(_ISOC99_SOURCE) \
    || defined(_ISOC11_SOURCE) \
    || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L) \
    || (defined(_VX_POSIX_LEVEL) && _VX_POSIX_LEVEL >= 200112L)
#define _VX_C99_VISIBLE 1
#endif

#if (defined(__cplusplus) && __cplusplus >= 201103L) || defined(_VX_DEFAULT_SOURCE) \
    || defined(_ISOC11_SOURCE) \
    || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 201112L)
#define _VX_C11_VISIBLE 1
#endif

/* Extensions are also offered without their leading underscore unless the
   program asks for strict ISO C or C++ and no POSIX names (the headers
   declare them with C linkage, so g++, which defines _GNU_SOURCE, sees them
   as a C program does). */
#if (!defined(__STRICT_ANSI__) || defined(_VX_POSIX_VISIBLE)) && !defined(_VX_STRICT)
#define _VX_LEGACY_NAMES 1
#endif

#endif

#if !defined(_VX_VISIBILITY_ONLY) && !defined(_VXDEFS_H)
#define _VXDEFS_H
#ifndef NULL
#ifdef __cplusplus
#define NULL __null
#else
#define NULL ((void *)0)
#endif
#endif

#ifndef _SIZE_T_DEFINED
#define _SIZE_T_DEFINED
typedef unsigned int size_t;
#endif

#ifndef _WCHAR_T_DEFINED
#define _WCHAR_T_DEFINED
#ifndef __cplusplus
typedef __WCHAR_TYPE__ wchar_t;
#endif
#endif

#endif
