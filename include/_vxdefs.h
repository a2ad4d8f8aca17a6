/* Common definitions of the vxrt public headers. */
#ifndef _VXDEFS_H
#define _VXDEFS_H

#ifdef __cplusplus
#define _VX_BEGIN extern "C" {
#define _VX_END }
#else
#define _VX_BEGIN
#define _VX_END
#endif

#ifndef NULL
#ifdef __cplusplus
#define NULL 0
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

#ifndef _VX_NORETURN
#define _VX_NORETURN __attribute__((__noreturn__))
#endif

/* Extensions are also offered without their leading underscore unless the
   program asks for strict ISO C. */
#if !defined(__STRICT_ANSI__) && !defined(_VX_STRICT)
#define _VX_LEGACY_NAMES 1
#endif

#endif
