// Interim until locales land: there is no collation table to free.
#include "text/locale_term.h"
void _FreeLocaleCollation() {}
