// What the stream-class units share: storage from operator new with a
// failure the code can see, and the tables of the inserters and extractors.
#ifndef VXRT_IOSTREAM_IOSIMPL_H
#define VXRT_IOSTREAM_IOSIMPL_H

#include <iostream.h>

inline void *operator new(unsigned int, void *p) noexcept { return p; }

// Operator new whose null result is not assumed away: the compiler takes the
// global operator new to throw rather than fail, and this library is built
// without exceptions.
inline void *_IosNew(unsigned n) {
    void *p = ::operator new(n);
    __asm__("" : "+r"(p));
    return p;
}
inline void _IosFree(void *p) { ::operator delete(p); }

// Builds a T in storage from operator new; null when there is none.
template <class T, class... A> T *_IosMake(A... a) {
    void *p = _IosNew(sizeof(T));
    return p ? new (p) T(a...) : 0;
}

// Decimal digit pairs: the ones digits of 0..99, then their tens digits.
extern const char _DigitPairs[200];

// The special-value words shared by insertion and extraction.
struct _IosSpecialWord { const char *upper, *lower; int length; };
extern const _IosSpecialWord _IosSpecialWords[3];   // NAN, INFINITY, INF

#endif
