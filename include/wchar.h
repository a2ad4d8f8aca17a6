/* Wide strings: 16-bit units ended by a 0 unit.  A wide character holds a
   single-byte character as its value and a double-byte character of the
   locale's code page as lead byte * 256 + second byte. */
#ifndef _WCHAR_H_VX
#define _WCHAR_H_VX
#include <_vxdefs.h>

#ifndef _WINT_T_DEFINED
#define _WINT_T_DEFINED
typedef __WINT_TYPE__ wint_t;
#endif
#ifndef WEOF
#define WEOF ((wint_t)0xFFFFFFFFu)
#endif
#ifndef WCHAR_MIN
#define WCHAR_MIN __WCHAR_MIN__
#define WCHAR_MAX __WCHAR_MAX__
#endif
/* The conversion state: a lead byte waiting for its second byte, or 0. */
#ifndef _MBSTATE_T_DEFINED
#define _MBSTATE_T_DEFINED
typedef struct { unsigned int _pending; } mbstate_t;
#endif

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
#ifdef _VX_LEGACY_NAMES
wchar_t *wcswcs(const wchar_t *s, const wchar_t *pattern);
#endif
_VX_END

/* ---- wide characters: searching, memory, conversion, streams ---------- */
_VX_BEGIN
wchar_t *wcsstr(const wchar_t *s, const wchar_t *pattern);
wchar_t *wcstok(wchar_t *s, const wchar_t *delim, wchar_t **save);
wchar_t *wmemchr(const wchar_t *s, wchar_t c, size_t n);
int wmemcmp(const wchar_t *a, const wchar_t *b, size_t n);
wchar_t *wmemcpy(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wmemmove(wchar_t *dst, const wchar_t *src, size_t n);
wchar_t *wmemset(wchar_t *dst, wchar_t c, size_t n);

/* Restartable conversions over the locale's code page: (size_t)-1 and
   EILSEQ for a sequence that is no character, (size_t)-2 for a lead byte
   whose second byte has not come yet (kept in the state). */
wint_t btowc(int c);
int wctob(wint_t c);
int mbsinit(const mbstate_t *ps);
size_t mbrlen(const char *s, size_t n, mbstate_t *ps);
size_t mbrtowc(wchar_t *wc, const char *s, size_t n, mbstate_t *ps);
size_t wcrtomb(char *s, wchar_t wc, mbstate_t *ps);
size_t mbsrtowcs(wchar_t *dst, const char **src, size_t n, mbstate_t *ps);
size_t wcsrtombs(char *dst, const wchar_t **src, size_t n, mbstate_t *ps);

struct _FILE;
/* Wide characters on byte streams: each is read or written as its
   multibyte form. */
wint_t fgetwc(struct _FILE *stream);
wint_t getwc(struct _FILE *stream);
wint_t getwchar(void);
wint_t fputwc(wchar_t c, struct _FILE *stream);
wint_t putwc(wchar_t c, struct _FILE *stream);
wint_t putwchar(wchar_t c);
wint_t ungetwc(wint_t c, struct _FILE *stream);
wchar_t *fgetws(wchar_t *buf, int n, struct _FILE *stream);
int fputws(const wchar_t *s, struct _FILE *stream);
int fwide(struct _FILE *stream, int mode);
_VX_END
/* ---- end of wide characters ------------------------------------------- */

/* ---- wide text to number ------------------------------------------------
   As strtol, strtoul, strtod and their kin, over wide text: a number is made
   of single-byte characters, so the first unit beyond 255 ends it. */
_VX_BEGIN
long wcstol(const wchar_t *s, wchar_t **end, int base);
unsigned long wcstoul(const wchar_t *s, wchar_t **end, int base);
double wcstod(const wchar_t *s, wchar_t **end);
_VX_END
#ifdef _VX_C99_VISIBLE
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
_VX_BEGIN
__extension__ long long wcstoll(const wchar_t *s, wchar_t **end, int base);
__extension__ unsigned long long wcstoull(const wchar_t *s, wchar_t **end, int base);
float wcstof(const wchar_t *s, wchar_t **end);
long double wcstold(const wchar_t *s, wchar_t **end);
_VX_END
#pragma GCC diagnostic pop
#endif
/* ---- end of wide text to number ---------------------------------------- */

/* ---- collation and time text over the locale's multibyte rules --------- */
struct tm;
_VX_BEGIN
int wcscoll(const wchar_t *a, const wchar_t *b);
size_t wcsxfrm(wchar_t *dst, const wchar_t *src, size_t n);
size_t wcsftime(wchar_t *s, size_t max, const wchar_t *format, const struct tm *tm);
_VX_END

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
