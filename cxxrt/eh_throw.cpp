// Throwing and catching for g++-compiled code.  A throw searches the stack
// for a handler first (the personality routine answers for each frame) and
// only then unwinds to it, running clean-ups on the way; a throw that nothing
// catches reports the exception's type and ends the program through
// terminate, with the stack as it was at the throw.
#include "cxxrt/itanium.h"
#include "cxxrt/handlers.h"
#include "startup/errors.h"
#include <io.h>
#include <new>
#include <string.h>

namespace {

_VxException *g_caught;      // top of the stack of exceptions being handled
int g_uncaught;              // thrown and not yet caught

void Write(const char *s) {
    if (s) _write(_MsgHandle(), s, strlen(s));
}

// Drops one hold on a primary exception; the last destroys its object.
void Release(_VxException *h) {
    if (--h->refs > 0) return;
    if (h->destructor) h->destructor(_VxObject(h));
    __cxa_free_exception(_VxObject(h));
}

// Ends a throw no handler holds any more: the unwinder calls this for
// _Unwind_DeleteException.  A dependent exception goes, and lets go of its
// primary.
void Cleanup(_Unwind_Reason_Code, _Unwind_Exception *u) {
    _VxException *h = _VxHeader(u);
    if (h->primary) {
        Release(_VxHeaderOfObject(h->primary));
        __cxa_free_exception(h + 1);
    } else {
        Release(h);
    }
}

[[noreturn]] void Raise(_VxException *h);

// Ends the program for an exception that cannot go on: the type (and the
// what() text of a std::exception) is reported first, unless a terminate
// handler of the program's own is set to deal with it.
[[noreturn]] void Fatal(_VxException *h, const char *what_happened) {
    __cxa_begin_catch(&h->unwind);
    if (!_GetTerminateHandler()) {
        Write("C++ exception of type ");
        Write(h->type->name());
        if (h->type->__vx_kind() == std::type_info::__vx_class) {
            bool found;
            const void *e = _VxUpcast(static_cast<const __cxxabiv1::__class_type_info *>(h->type),
                                      _VxObject(h),
                                      static_cast<const __cxxabiv1::__class_type_info *>(&typeid(std::exception)),
                                      &found);
            if (found) {
                Write(" (");
                Write(static_cast<const std::exception *>(e)->what());
                Write(")");
            }
        }
        Write(what_happened);
        Write("\r\n");
    }
    terminate();
}

[[noreturn]] void Uncaught(_VxException *h) { Fatal(h, " not caught"); }

template <class E> [[noreturn]] void ThrowNew() {
    void *p = __cxa_allocate_exception(sizeof(E));
    new (p) E();
    __cxa_throw(p, const_cast<std::type_info *>(&typeid(E)), [](void *o) { static_cast<E *>(o)->~E(); });
}

} // namespace

extern "C" {

void __cxa_throw(void *object, void *type, void (*destructor)(void *)) {
    _VxException *h = _VxHeaderOfObject(object);
    h->type = (const std::type_info *)type;
    h->destructor = destructor;
    h->refs = 1;
    Raise(h);
}

// A handler starts: the exception moves from thrown to handled.  Returns
// what the handler binds to.
void *__cxa_begin_catch(void *unwind) noexcept {
    _Unwind_Exception *u = (_Unwind_Exception *)unwind;
    if (u->exception_class != _VX_EXCEPTION_CLASS) {
        Write("Exception of another language run time reached a C++ handler\r\n");
        terminate();
    }
    _VxException *h = _VxHeader(u);
    if (g_uncaught > 0) --g_uncaught;
    h->rethrown = false;
    ++h->handlers;
    if (g_caught != h) {
        h->next_caught = g_caught;
        g_caught = h;
    }
    return h->adjusted;
}

// A handler ends: the exception is destroyed when no handler holds it and
// it did not leave by a rethrow.
void __cxa_end_catch() {
    _VxException *h = g_caught;
    if (!h) return;
    if (--h->handlers > 0) return;
    g_caught = h->next_caught;
    h->next_caught = nullptr;
    if (!h->rethrown) _Unwind_DeleteException(&h->unwind);
}

void __cxa_rethrow() {
    _VxException *h = g_caught;
    if (!h) terminate();
    h->rethrown = true;
    ++g_uncaught;
    _Unwind_Resume_or_Rethrow(&h->unwind);
    Uncaught(h);
}

// What a catch clause taking its parameter by value copies from, before the
// handler starts.
void *__cxa_get_exception_ptr(void *unwind) noexcept {
    return _VxHeader((_Unwind_Exception *)unwind)->adjusted;
}

std::type_info *__cxa_current_exception_type() noexcept {
    return g_caught ? const_cast<std::type_info *>(g_caught->type) : nullptr;
}

unsigned int __cxa_uncaught_exceptions() noexcept { return (unsigned int)g_uncaught; }

// An exception left a function that may not throw.
void __cxa_call_terminate(void *unwind) noexcept {
    _Unwind_Exception *u = (_Unwind_Exception *)unwind;
    if (u && u->exception_class == _VX_EXCEPTION_CLASS)
        Fatal(_VxHeader(u), " left a function that may not throw");
    terminate();
}

// An exception violated a throw() list (dynamic exceptions): the unexpected
// handler runs, and the program ends when it returns.
void __cxa_call_unexpected(void *unwind) {
    __cxa_begin_catch(unwind);
    __unexpected();
    terminate();
}

void __cxa_bad_cast() { ThrowNew<std::bad_cast>(); }
void __cxa_bad_typeid() { ThrowNew<std::bad_typeid>(); }
void __cxa_throw_bad_array_new_length() { ThrowNew<std::bad_array_new_length>(); }

} // extern "C"

namespace {
void Raise(_VxException *h) {
    h->unwind.exception_class = _VX_EXCEPTION_CLASS;
    h->unwind.exception_cleanup = Cleanup;
    ++g_uncaught;
    _Unwind_RaiseException(&h->unwind);
    Uncaught(h);
}
} // namespace

namespace std {

// ---- exception_ptr: a hold on a primary exception ----

exception_ptr::exception_ptr(void *object) noexcept : __object(object) {}

exception_ptr::exception_ptr(const exception_ptr &other) noexcept : __object(other.__object) {
    if (__object) ++_VxHeaderOfObject(__object)->refs;
}

exception_ptr::~exception_ptr() noexcept {
    if (__object) Release(_VxHeaderOfObject(__object));
}

const type_info *exception_ptr::__cxa_exception_type() const noexcept {
    return __object ? _VxHeaderOfObject(__object)->type : nullptr;
}

// The exception the innermost active handler holds (empty: none).
exception_ptr current_exception() noexcept {
    if (!g_caught) return exception_ptr();
    void *object = _VxObject(g_caught);
    ++_VxHeaderOfObject(object)->refs;
    return exception_ptr(object);
}

// Throws the object again through a dependent exception of its own, so that
// the same object may be in flight or handled several times at once.
void rethrow_exception(exception_ptr p) {
    if (!p.__object) terminate();
    _VxException *primary = _VxHeaderOfObject(p.__object);
    _VxException *d = _VxHeaderOfObject(__cxa_allocate_exception(0));
    d->primary = p.__object;
    d->type = primary->type;
    d->destructor = primary->destructor;
    ++primary->refs;
    Raise(d);
}

bool uncaught_exception() noexcept { return g_uncaught > 0; }
int uncaught_exceptions() noexcept { return g_uncaught; }
}
