// Interim byte routines the compiler may call; the string functions replace them.
#include <stddef.h>
extern "C" {
void *memcpy(void *d, const void *s, size_t n) { char *a = (char *)d; const char *b = (const char *)s; while (n--) *a++ = *b++; return d; }
void *memmove(void *d, const void *s, size_t n) {
    char *a = (char *)d; const char *b = (const char *)s;
    // Upward when the destination lies below the source, else downward from the end, so each
    // overlapped source byte is read before it is overwritten.
    if (a < b) while (n--) *a++ = *b++; else { a += n; b += n; while (n--) *--a = *--b; }
    return d;
}
void *memset(void *d, int c, size_t n) { char *a = (char *)d; while (n--) *a++ = (char)c; return d; }
int memcmp(const void *x, const void *y, size_t n) {
    const unsigned char *a = (const unsigned char *)x, *b = (const unsigned char *)y;
    // The result is the unsigned byte difference, not just a sign: 0x80 against 0x01 gives 127.
    for (; n; --n, ++a, ++b) if (*a != *b) return *a - *b;
    return 0;
}
size_t strlen(const char *s) { size_t n = 0; while (s[n]) ++n; return n; }
}
