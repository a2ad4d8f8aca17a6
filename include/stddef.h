#ifndef _STDDEF_H_VX
#define _STDDEF_H_VX
#include <_vxdefs.h>
typedef int ptrdiff_t;
#define offsetof(type, member) __builtin_offsetof(type, member)
#ifdef _VX_C11_VISIBLE
/* The most strictly aligned scalar type: 16 bytes on i386 (the heap's
   blocks are aligned to it). */
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlong-long"
typedef struct {
    __extension__ long long _ll __attribute__((__aligned__(__alignof__(long long))));
    long double _ld __attribute__((__aligned__(__alignof__(long double))));
} __attribute__((__aligned__(__BIGGEST_ALIGNMENT__))) max_align_t;
#pragma GCC diagnostic pop
#endif
#if defined(__cplusplus) && __cplusplus >= 201103L
typedef decltype(nullptr) nullptr_t;
#endif
#endif
