/* 16-bit and 32-bit characters.  They hold the locale's characters as
   wchar_t does (a double-byte character as lead byte * 256 + second byte),
   so the conversions are those of mbrtowc and wcrtomb. */
#ifndef _UCHAR_H_VX
#define _UCHAR_H_VX
#include <_vxdefs.h>

#ifndef _MBSTATE_T_DEFINED
#define _MBSTATE_T_DEFINED
typedef struct { unsigned int _pending; } mbstate_t;
#endif
#if !defined(__cplusplus) || __cplusplus < 201103L
typedef __CHAR16_TYPE__ char16_t;
typedef __CHAR32_TYPE__ char32_t;
#endif

_VX_BEGIN
size_t mbrtoc16(char16_t *c, const char *s, size_t n, mbstate_t *ps);
size_t c16rtomb(char *s, char16_t c, mbstate_t *ps);
size_t mbrtoc32(char32_t *c, const char *s, size_t n, mbstate_t *ps);
size_t c32rtomb(char *s, char32_t c, mbstate_t *ps);
_VX_END
#endif
