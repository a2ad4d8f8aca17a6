/*
 * Declares the byte-block and narrow-string functions of the C library, with the runtime's
 * extensions after the standard ones. Including it brings in the wide-string declarations of
 * wchar.h as well. The extensions are declared unconditionally, apart from swab, which needs
 * _VX_LEGACY_NAMES.
 */
#ifndef _STRING_H_VX
#define _STRING_H_VX
#include <_vxdefs.h>
#include <wchar.h>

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
char *strdup(const char *s);
int stricmp(const char *a, const char *b);
int strcmpi(const char *a, const char *b);
int strnicmp(const char *a, const char *b, size_t n);
int memicmp(const void *a, const void *b, size_t n);
void *memccpy(void *dst, const void *src, int c, size_t n);
char *strupr(char *s);
char *strlwr(char *s);
char *strset(char *s, int c);
char *strnset(char *s, int c, size_t n);
char *strrev(char *s);
void _swab(char *src, char *dst, int n);
char *_strerror(const char *prefix);
_VX_END

#ifdef _VX_LEGACY_NAMES
void swab(char *src, char *dst, int n);
#endif
#endif
