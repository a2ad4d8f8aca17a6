// Classification and case mapping: the class entry of c masked with the
// class's bits (the bits themselves are the true value), and the mapping
// entries sign-extended so that EOF maps to EOF.  The header's macros read
// the same entries.
#include <ctype.h>
#include "text/ctype_table.h"

#undef isalnum
#undef isalpha
#undef iscntrl
#undef isdigit
#undef isgraph
#undef islower
#undef isprint
#undef ispunct
#undef isspace
#undef isupper
#undef isxdigit
#undef toupper
#undef tolower

extern "C" {

int isalnum(int c) { return _ctype[c] & (CT_ALPHA | CT_DIGIT); }
int isalpha(int c) { return _ctype[c] & CT_ALPHA; }
int iscntrl(int c) { return _ctype[c] & CT_CNTRL; }
int isdigit(int c) { return _ctype[c] & CT_DIGIT; }
int isgraph(int c) { return _ctype[c] & (CT_ALPHA | CT_PUNCT | CT_DIGIT); }
int islower(int c) { return _ctype[c] & CT_LOWER; }
int isprint(int c) { return _ctype[c] & (CT_ALPHA | CT_PUNCT | CT_BLANK | CT_DIGIT); }
int ispunct(int c) { return _ctype[c] & CT_PUNCT; }
int isspace(int c) { return _ctype[c] & CT_SPACE; }
int isupper(int c) { return _ctype[c] & CT_UPPER; }
int isxdigit(int c) { return _ctype[c] & CT_XDIGIT; }
int toupper(int c) { return (short)_ctype[CT_UPPER_MAP + c]; }
int tolower(int c) { return (short)_ctype[CT_LOWER_MAP + c]; }

} // extern "C"
