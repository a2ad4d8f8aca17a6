/* Wide character classes and case mapping.  A single-byte character has the
   classes and case of the current character table (as <ctype.h>); a
   double-byte character of the locale's code page is alphabetic, graphic
   and printable, and has no case. */
#ifndef _WCTYPE_H_VX
#define _WCTYPE_H_VX
#include <_vxdefs.h>

#ifndef _WINT_T_DEFINED
#define _WINT_T_DEFINED
typedef __WINT_TYPE__ wint_t;
#endif
#ifndef WEOF
#define WEOF ((wint_t)0xFFFFFFFFu)
#endif
typedef unsigned int wctype_t;          /* 0 for no class */
typedef unsigned int wctrans_t;         /* 0 for no mapping */

_VX_BEGIN
int iswalnum(wint_t c);
int iswalpha(wint_t c);
int iswcntrl(wint_t c);
int iswdigit(wint_t c);
int iswgraph(wint_t c);
int iswlower(wint_t c);
int iswprint(wint_t c);
int iswpunct(wint_t c);
int iswspace(wint_t c);
int iswupper(wint_t c);
int iswxdigit(wint_t c);
#ifdef _VX_C99_VISIBLE
int iswblank(wint_t c);
#endif
wint_t towlower(wint_t c);
wint_t towupper(wint_t c);
wctype_t wctype(const char *name);
int iswctype(wint_t c, wctype_t type);
wctrans_t wctrans(const char *name);
wint_t towctrans(wint_t c, wctrans_t map);
_VX_END
#endif
