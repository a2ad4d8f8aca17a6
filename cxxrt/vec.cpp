// Arrays of class objects for compiled code: construction, destruction,
// copy and assignment of element runs, and the two helpers through which
// the unwinder runs clean-up actions.
//
// Elements are size bytes apart.  Destructors are called as (object, 2).
// An array whose count must be found again at deletion carries an 8-byte
// prefix in front of its first element: the count, then 0x1010BEEF.
//
// The loops that may meet an exception run in guarded regions (_VxGuarded),
// which both the frame-table mechanism and a g++ exception's unwinder see: a
// constructor that throws has the elements already built destroyed, last
// first, and the exception goes on outward; a throw during that clean-up
// ends in terminate.
#include "cxxrt/frame_eh.h"
#include "cxxrt/new_handler.h"
#include "cxxrt/handlers.h"

extern "C" void *__nw__FUi(unsigned int size);

namespace {

const unsigned long kPrefixSignature = 0x1010BEEFul;
const unsigned long kPrefixSize = 8;

typedef void (*Ctor)(void *);
typedef void (*Dtor)(void *, int);
typedef void (*Copy)(void *, void *);

struct Run {
    char         *first;
    long          count;
    unsigned long size;
    Ctor          ctor;
    Dtor          dtor;
    Copy          copy;
    char         *source;
    long          done;      // elements built, or the element being destroyed
};

char *Element(const Run *r, long i) { return r->first + (unsigned long)i * r->size; }

// Destroys the elements below r->done, last first.
void DestroyBelowDone(void *arg) {
    Run *r = (Run *)arg;
    for (long i = r->done - 1; i >= 0; --i) r->dtor(Element(r, i), 2);
}

// A failed construction or copy: the elements built so far go, under a
// guard that ends in terminate.
void UndoBuilt(void *arg) {
    Run *r = (Run *)arg;
    if (r->dtor && r->done > 0) _VxGuarded(DestroyBelowDone, r, nullptr);
}

void ConstructAll(void *arg) {
    Run *r = (Run *)arg;
    for (long i = 0; i < r->count; ++i) {
        r->ctor(Element(r, i));
        r->done = i + 1;
    }
}

void CopyAll(void *arg) {
    Run *r = (Run *)arg;
    for (long i = 0; i < r->count; ++i) {
        r->copy(Element(r, i), r->source + (unsigned long)i * r->size);
        r->done = i + 1;
    }
}

// Destroys every element, last first; r->done names the one in hand, so
// that when its destructor throws the ones below it are still destroyed.
void DestroyAll(void *arg) {
    Run *r = (Run *)arg;
    for (r->done = r->count - 1; r->done >= 0; --r->done) r->dtor(Element(r, r->done), 2);
}

void Construct(char *first, long count, unsigned long size, Ctor ctor, Dtor dtor) {
    Run r = {first, count, size, ctor, dtor, nullptr, nullptr, 0};
    _VxGuarded(ConstructAll, &r, UndoBuilt);
}

void VecDelete(char *first, long count, unsigned long size, Dtor dtor, const char *file,
               unsigned int line, bool debug) {
    if (!first) return;
    bool release = false;
    if (count == -1) {
        unsigned long *prefix = (unsigned long *)(first - kPrefixSize);
        if (prefix[1] != kPrefixSignature) return;
        count = (long)prefix[0];
        release = true;
    }
    if (count > 0 && dtor) {
        Run r = {first, count, size, nullptr, dtor, nullptr, nullptr, 0};
        _VxGuarded(DestroyAll, &r, UndoBuilt);
    }
    if (release) {
        if (debug)
            operator delete(first - kPrefixSize, file, line);
        else
            operator delete(first - kPrefixSize);
    }
}

struct Invocation {
    const _CleanupEntry *e;
    void                *location;
};

void RunDelete(void *arg) {
    Invocation *v = (Invocation *)arg;
    ((void (*)(void *, long))v->e->function)(*(void **)v->location, v->e->extra);
}

void RunDestructor(void *arg) {
    Invocation *v = (Invocation *)arg;
    if (v->e->kind == 1)
        ((Dtor)v->e->function)(v->location, 2);
    else
        __vec__delete(v->location, v->e->kind, (unsigned long)v->e->extra, (Dtor)v->e->function);
}

} // namespace

extern "C" {

void *__vec__new(void *storage, long count, unsigned long size, Ctor ctor, Dtor dtor) {
    if (count <= 0) return storage;
    if (!storage) {
        unsigned long long bytes = (unsigned long long)(unsigned long)count * size;
        if (dtor) bytes += kPrefixSize;
        if (bytes > 0xFFFFFFFFull) return nullptr;
        // Through the operator's second name: the compiler takes a call of
        // operator new itself to succeed and would drop the null test.
        char *block = (char *)__nw__FUi((unsigned int)bytes);
        if (!block) return nullptr;
        if (dtor) {
            ((unsigned long *)block)[0] = (unsigned long)count;
            ((unsigned long *)block)[1] = kPrefixSignature;
            block += kPrefixSize;
        }
        storage = block;
    }
    if (ctor) Construct((char *)storage, count, size, ctor, dtor);
    return storage;
}

void *__vec__new__place(void *storage, long count, unsigned long size, Ctor ctor, Dtor dtor) {
    if (!storage) return nullptr;
    ((unsigned long *)storage)[0] = (unsigned long)count;
    ((unsigned long *)storage)[1] = kPrefixSignature;
    char *first = (char *)storage + kPrefixSize;
    if (count > 0 && ctor) Construct(first, count, size, ctor, dtor);
    return first;
}

void __vec__delete(void *first, long count, unsigned long size, Dtor dtor) {
    VecDelete((char *)first, count, size, dtor, nullptr, 0, false);
}

void __vec__debug__delete(void *first, const char *file, unsigned int line, long count,
                          unsigned long size, Dtor dtor) {
    VecDelete((char *)first, count, size, dtor, file, line, true);
}

void *__vec__copy(void *dst, void *src, long count, unsigned long size, Copy copy, Dtor dtor) {
    if (count > 0) {
        Run r = {(char *)dst, count, size, nullptr, dtor, copy, (char *)src, 0};
        _VxGuarded(CopyAll, &r, UndoBuilt);
    }
    return dst;
}

void *__vec__assign(void *dst, void *src, long count, unsigned long size, Copy assign) {
    for (long i = 0; i < count; ++i)
        assign((char *)dst + (unsigned long)i * size, (char *)src + (unsigned long)i * size);
    return dst;
}

void __Invoke__Delete(const _CleanupEntry *e, void **location) {
    Invocation v = {e, location};
    _VxGuarded(RunDelete, &v, nullptr);
}

void __Invoke__Destructor(const _CleanupEntry *e, void *location) {
    Invocation v = {e, location};
    _VxGuarded(RunDestructor, &v, nullptr);
}

} // extern "C"
