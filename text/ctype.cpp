// Classification and case mapping: the class entry of c masked with the
// class's bits (the bits themselves are the true value), and the mapping
// entries sign-extended so that EOF maps to EOF.  The header's macros read
// the same entries.
#include <ctype.h>
#include "text/ctype_table.h"
#include <wctype.h>
#include <string.h>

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
// The blank class of C99: the space and the tab (the table's blank class
// holds the space alone).
int isblank(int c) { return c == '\t' ? (int)CT_SPACE : (int)(_ctype[c] & CT_BLANK); }
int toupper(int c) { return (short)_ctype[CT_UPPER_MAP + c]; }
int tolower(int c) { return (short)_ctype[CT_LOWER_MAP + c]; }

} // extern "C"

// ---- wide characters ----------------------------------------------------
// A single-byte character has its table classes; a double-byte character of
// the code page is a letter (so also alphanumeric, graphic, printable) and
// has no case; anything else, WEOF included, is in no class.

namespace {

unsigned WideClass(wint_t c) {
    if (c < 256) return _ctype[c];
    if (c <= 0xFFFF && _IsLeadByte((unsigned char)(c >> 8)) == 1) return CT_ALPHA;
    return 0;
}

// wctype's classes, numbered from 1 in this order.
const char *const kClassNames[] = { "alnum", "alpha", "blank", "cntrl", "digit", "graph",
                                    "lower", "print", "punct", "space", "upper", "xdigit" };

} // namespace

extern "C" {

int iswalnum(wint_t c) { return WideClass(c) & (CT_ALPHA | CT_DIGIT); }
int iswalpha(wint_t c) { return WideClass(c) & CT_ALPHA; }
int iswblank(wint_t c) { return c == '\t' ? (int)CT_SPACE : (int)(WideClass(c) & CT_BLANK); }
int iswcntrl(wint_t c) { return WideClass(c) & CT_CNTRL; }
int iswdigit(wint_t c) { return WideClass(c) & CT_DIGIT; }
int iswgraph(wint_t c) { return WideClass(c) & (CT_ALPHA | CT_PUNCT | CT_DIGIT); }
int iswlower(wint_t c) { return WideClass(c) & CT_LOWER; }
int iswprint(wint_t c) { return WideClass(c) & (CT_ALPHA | CT_PUNCT | CT_BLANK | CT_DIGIT); }
int iswpunct(wint_t c) { return WideClass(c) & CT_PUNCT; }
int iswspace(wint_t c) { return WideClass(c) & CT_SPACE; }
int iswupper(wint_t c) { return WideClass(c) & CT_UPPER; }
int iswxdigit(wint_t c) { return WideClass(c) & CT_XDIGIT; }

// The low byte of the mapping entry, as strupr and strlwr take it.
wint_t towupper(wint_t c) { return c < 256 ? (wint_t)(_ctype[CT_UPPER_MAP + c] & 0xFF) : c; }
wint_t towlower(wint_t c) { return c < 256 ? (wint_t)(_ctype[CT_LOWER_MAP + c] & 0xFF) : c; }

wctype_t wctype(const char *name) {
    if (!name) return 0;
    for (unsigned i = 0; i < sizeof kClassNames / sizeof kClassNames[0]; ++i)
        if (strcmp(name, kClassNames[i]) == 0) return i + 1;
    return 0;
}

int iswctype(wint_t c, wctype_t type) {
    static int (*const kTests[])(wint_t) = { iswalnum, iswalpha, iswblank, iswcntrl,
                                             iswdigit, iswgraph, iswlower, iswprint,
                                             iswpunct, iswspace, iswupper, iswxdigit };
    if (type == 0 || type > sizeof kTests / sizeof kTests[0]) return 0;
    return kTests[type - 1](c);
}

// 1 "tolower", 2 "toupper".
wctrans_t wctrans(const char *name) {
    if (!name) return 0;
    if (strcmp(name, "tolower") == 0) return 1;
    if (strcmp(name, "toupper") == 0) return 2;
    return 0;
}

wint_t towctrans(wint_t c, wctrans_t map) {
    return map == 1 ? towlower(c) : map == 2 ? towupper(c) : c;
}

} // extern "C"
