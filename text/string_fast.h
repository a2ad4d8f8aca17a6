// The block and string functions that have a form for the SSE2 unit besides
// the scalar one.  The public functions call through a table that is filled
// at the first call: the SSE2 forms when the host reports the unit (and the
// fast paths are not turned off), else the scalar forms.  Both forms are
// exported here so that tests can hold them against each other.
#ifndef VXRT_TEXT_STRING_FAST_H
#define VXRT_TEXT_STRING_FAST_H

#include <stddef.h>

namespace strfast {

struct Kernels {
    void *(*memcpy)(void *, const void *, size_t);
    void *(*memmove)(void *, const void *, size_t);
    void *(*memset)(void *, int, size_t);
    void *(*memchr)(const void *, int, size_t);
    int (*memcmp)(const void *, const void *, size_t);
    size_t (*strlen)(const char *);
    char *(*strchr)(const char *, int);
    int (*strcmp)(const char *, const char *);
    char *(*strcpy)(char *, const char *);
    int (*strncmp)(const char *, const char *, size_t);
};

// What the public functions call (string_sse2.cpp).
extern Kernels g_kernels;
// The two sets.
extern const Kernels kScalar, kSse2;
// True when the processor runs the SSE2 forms.
bool HaveSse2();

// The scalar forms (mem.cpp, string.cpp).
void *ScalarMemcpy(void *, const void *, size_t);
void *ScalarMemmove(void *, const void *, size_t);
void *ScalarMemset(void *, int, size_t);
void *ScalarMemchr(const void *, int, size_t);
int ScalarMemcmp(const void *, const void *, size_t);
size_t ScalarStrlen(const char *);
char *ScalarStrchr(const char *, int);
int ScalarStrcmp(const char *, const char *);
char *ScalarStrcpy(char *, const char *);
int ScalarStrncmp(const char *, const char *, size_t);

} // namespace strfast

#endif
