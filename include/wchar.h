/* Wide strings: 16-bit units ended by a 0 unit. */
#ifndef _WCHAR_H_VX
#define _WCHAR_H_VX
#include <_vxdefs.h>

/* Lengths and the n arguments count 16-bit units, not bytes. */
_VX_BEGIN
size_t wcslen(const wchar_t *s);
wchar_t *wcscpy(wchar_t *dst, const wchar_t *src);
/* Leaves dst without a terminator when src has n or more units. */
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
/* Finds the first occurrence of pattern in s, the wide counterpart of strstr. */
wchar_t *wcswcs(const wchar_t *s, const wchar_t *pattern);
_VX_END
#endif
