// What the stream-class units share: storage from operator new with a
// failure the code can see, and the tables of the inserters and extractors.
#ifndef VXRT_IOSTREAM_IOSIMPL_H
#define VXRT_IOSTREAM_IOSIMPL_H

#include <iostream.h>
#include <new.h>

// Operator new through its second name, so that its null result is not
// assumed away: the compiler takes a call of operator new itself to succeed.
extern "C" void *__nw__FUi(unsigned int size);
inline void *_IosNew(unsigned n) { return __nw__FUi(n); }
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
