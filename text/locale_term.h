// What library clean-up asks of the locale subsystem.
#ifndef VXRT_TEXT_LOCALE_TERM_H
#define VXRT_TEXT_LOCALE_TERM_H
// Frees the current locale's collation table.
void _FreeLocaleCollation();
#endif
