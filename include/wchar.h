/* Wide strings: 16-bit units ended by a 0 unit. */
#ifndef _WCHAR_H_VX
#define _WCHAR_H_VX
#include <_vxdefs.h>

_VX_BEGIN
size_t wcslen(const wchar_t *s);
wchar_t *wcscpy(wchar_t *dst, const wchar_t *src);
wchar_t *wcsncpy(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wcscat(wchar_t *dst, const wchar_t *src);
wchar_t *wcsncat(wchar_t *dst, const wchar_t *src, size_t n);
int wcscmp(const wchar_t *a, const wchar_t *b);
int wcsncmp(const wchar_t *a, const wchar_t *b, size_t n);
wchar_t *wcschr(const wchar_t *s, wchar_t c);
wchar_t *wcsrchr(const wchar_t *s, wchar_t c);
size_t wcsspn(const wchar_t *s, const wchar_t *set);
size_t wcscspn(const wchar_t *s, const wchar_t *set);
wchar_t *wcspbrk(const wchar_t *s, const wchar_t *set);
wchar_t *wcswcs(const wchar_t *s, const wchar_t *pattern);
_VX_END

/* ---- wide text to number ------------------------------------------------
   As strtol, strtoul, strtod and their kin, over wide text: a number is made
   of single-byte characters, so the first unit beyond 255 ends it. */
_VX_BEGIN
long wcstol(const wchar_t *s, wchar_t **end, int base);
unsigned long wcstoul(const wchar_t *s, wchar_t **end, int base);
double wcstod(const wchar_t *s, wchar_t **end);
_VX_END
#ifdef _VX_C99_VISIBLE
_VX_BEGIN
__extension__ long long wcstoll(const wchar_t *s, wchar_t **end, int base);
__extension__ unsigned long long wcstoull(const wchar_t *s, wchar_t **end, int base);
float wcstof(const wchar_t *s, wchar_t **end);
long double wcstold(const wchar_t *s, wchar_t **end);
_VX_END
#endif
/* ---- end of wide text to number ---------------------------------------- */

/* ---- wide formatted output and input ------------------------------------
   The plain printf and scanf rules: the wide format (and for swscanf the
   wide input) is converted to multibyte text as wcstombs converts, the
   engine runs over it, and swprintf converts its output back.  Results
   count wide characters; swprintf gives -1 when the output (and its 0)
   does not fit in n units. */
struct _FILE;
_VX_BEGIN
int swprintf(wchar_t *s, size_t n, const wchar_t *format, ...);
int vswprintf(wchar_t *s, size_t n, const wchar_t *format, __builtin_va_list args);
int wprintf(const wchar_t *format, ...);
int vwprintf(const wchar_t *format, __builtin_va_list args);
int fwprintf(struct _FILE *stream, const wchar_t *format, ...);
int vfwprintf(struct _FILE *stream, const wchar_t *format, __builtin_va_list args);
int swscanf(const wchar_t *s, const wchar_t *format, ...);
int wscanf(const wchar_t *format, ...);
int fwscanf(struct _FILE *stream, const wchar_t *format, ...);
_VX_END
#ifdef _VX_C99_VISIBLE
_VX_BEGIN
int vswscanf(const wchar_t *s, const wchar_t *format, __builtin_va_list args);
int vwscanf(const wchar_t *format, __builtin_va_list args);
int vfwscanf(struct _FILE *stream, const wchar_t *format, __builtin_va_list args);
_VX_END
#endif
/* ---- end of wide formatted output and input ---------------------------- */
#endif
