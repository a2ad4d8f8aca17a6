#ifndef _STRING_H_VX
#define _STRING_H_VX
#include <_vxdefs.h>
#ifdef _VX_LEGACY_NAMES
#include <wchar.h>
#endif
#ifdef _VX_DEFAULT_SOURCE
#include <strings.h>
#endif

_VX_BEGIN
/* memory blocks */
void *memcpy(void *dst, const void *src, size_t n);
/* Unlike memcpy, this allows the two blocks to overlap. */
void *memmove(void *dst, const void *src, size_t n);
void *memset(void *dst, int c, size_t n);
int memcmp(const void *a, const void *b, size_t n);
void *memchr(const void *s, int c, size_t n);

/* strings */
size_t strlen(const char *s);
char *strcpy(char *dst, const char *src);
/* Writes no terminator when src holds n or more characters; a shorter src is padded with zeros up
   to n. */
char *strncpy(char *dst, const char *src, size_t n);
char *strcat(char *dst, const char *src);
char *strncat(char *dst, const char *src, size_t n);
int strcmp(const char *a, const char *b);
int strncmp(const char *a, const char *b, size_t n);
char *strchr(const char *s, int c);
char *strrchr(const char *s, int c);
char *strstr(const char *s, const char *pattern);
size_t strspn(const char *s, const char *set);
size_t strcspn(const char *s, const char *set);
char *strpbrk(const char *s, const char *set);
/* A null s continues the previous scan. The string is modified: a zero replaces the delimiter that
   ends a token. */
char *strtok(char *s, const char *delim);
int strcoll(const char *a, const char *b);
size_t strxfrm(char *dst, const char *src, size_t n);
/* the text of an errno value */
char *strerror(int errnum);

/* extensions */
void _swab(char *src, char *dst, int n);
char *_strerror(const char *prefix);
#if defined(_VX_XOPEN_VISIBLE) || defined(_VX_LEGACY_NAMES) \
    || (defined(_VX_POSIX_VISIBLE) && _VX_POSIX_LEVEL >= 200809L)
char *strdup(const char *s);
void *memccpy(void *dst, const void *src, int c, size_t n);
#endif
#ifdef _VX_LEGACY_NAMES
int stricmp(const char *a, const char *b);
int strcmpi(const char *a, const char *b);
int strnicmp(const char *a, const char *b, size_t n);
int memicmp(const void *a, const void *b, size_t n);
char *strupr(char *s);
char *strlwr(char *s);
char *strset(char *s, int c);
char *strnset(char *s, int c, size_t n);
char *strrev(char *s);
void swab(char *src, char *dst, int n);
#endif

/* POSIX */
#ifdef _VX_POSIX_VISIBLE
char *strtok_r(char *s, const char *delim, char **save);
#if _VX_POSIX_LEVEL >= 200112L
/* The text of errnum into buf (at most size bytes with the NUL): 0, or
   ERANGE when it was cut, EINVAL for a number without a text of its own. */
int strerror_r(int errnum, char *buf, size_t size);
#endif
#if _VX_POSIX_LEVEL >= 200809L
size_t strnlen(const char *s, size_t max);
char *strndup(const char *s, size_t max);
char *stpcpy(char *dst, const char *src);
char *stpncpy(char *dst, const char *src, size_t n);
char *strsignal(int sig);
#endif
#endif
#ifdef _VX_DEFAULT_SOURCE
char *strsep(char **sp, const char *delim);
#endif
#ifdef _VX_GNU_VISIBLE
void *memmem(const void *s, size_t n, const void *pattern, size_t m);
void *memrchr(const void *s, int c, size_t n);
int strverscmp(const char *a, const char *b);
#endif
_VX_END
#endif
