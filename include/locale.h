/*
 * Numbers the locale categories for setlocale and lays out the formatting record whose address
 * localeconv returns.
 */
#ifndef _LOCALE_H_VX
#define _LOCALE_H_VX
#include <_vxdefs.h>

#define LC_ALL      (-1)
#define LC_COLLATE  0
#define LC_CTYPE    1
#define LC_NUMERIC  2
#define LC_MONETARY 3
#define LC_TIME     4
#define LC_TIMEZONE 5

struct lconv {
    char *decimal_point;
    char *thousands_sep;
    char *grouping;
    char *int_curr_symbol;
    char *currency_symbol;
    char *mon_decimal_point;
    char *mon_thousands_sep;
    char *mon_grouping;
    char *positive_sign;
    char *negative_sign;
    /* This and the char fields below hold small numbers, not text; CHAR_MAX in one means the
       locale gives no value. */
    char int_frac_digits;
    char frac_digits;
    char p_cs_precedes;
    char p_sep_by_space;
    char n_cs_precedes;
    char n_sep_by_space;
    char p_sign_posn;
    char n_sign_posn;
};

_VX_BEGIN
char *setlocale(int category, const char *name);
struct lconv *localeconv(void);
_VX_END
#endif
