/* Character classes and case mapping.  The macros and the functions read the
   same table: _ctype points at the class entry of character 0; the entry of
   EOF (-1) lies just in front of it, the upper-case map starts 257 entries
   on and the lower-case map 514 entries on.  The macros convert the argument
   to int as the functions' parameter does, so a char argument draws no
   subscript warning. */
#ifndef _CTYPE_H_VX
#define _CTYPE_H_VX
#include <_vxdefs.h>

_VX_BEGIN
extern unsigned short *_ctype;
int isalnum(int c);
int isalpha(int c);
int iscntrl(int c);
int isdigit(int c);
int isgraph(int c);
int islower(int c);
int isprint(int c);
int ispunct(int c);
int isspace(int c);
int isupper(int c);
int isxdigit(int c);
int toupper(int c);
int tolower(int c);
#ifdef _VX_C99_VISIBLE
int isblank(int c);
#endif
_VX_END

#define isalnum(c)  (_ctype[(int)(c)] & 0x102)
#define isalpha(c)  (_ctype[(int)(c)] & 0x100)
#define iscntrl(c)  (_ctype[(int)(c)] & 0x020)
#define isdigit(c)  (_ctype[(int)(c)] & 0x002)
#define isgraph(c)  (_ctype[(int)(c)] & 0x112)
#define islower(c)  (_ctype[(int)(c)] & 0x040)
#define isprint(c)  (_ctype[(int)(c)] & 0x116)
#define ispunct(c)  (_ctype[(int)(c)] & 0x010)
#define isspace(c)  (_ctype[(int)(c)] & 0x008)
#define isupper(c)  (_ctype[(int)(c)] & 0x080)
#define isxdigit(c) (_ctype[(int)(c)] & 0x001)
#define toupper(c)  ((int)(short)_ctype[(int)(c) + 257])
#define tolower(c)  ((int)(short)_ctype[(int)(c) + 514])
#endif
