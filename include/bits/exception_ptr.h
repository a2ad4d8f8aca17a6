// std::exception_ptr: a counted reference to a thrown object, which keeps it
// alive after its handler ends so that it can be thrown again (C++11).
#ifndef _VX_BITS_EXCEPTION_PTR_H
#define _VX_BITS_EXCEPTION_PTR_H

#include <bits/exception.h>

#pragma GCC visibility push(default)

namespace std {

class type_info;
class exception_ptr;

exception_ptr current_exception() noexcept;
[[noreturn]] void rethrow_exception(exception_ptr);

class exception_ptr {
    void *__object;                  // the thrown object, or null
    explicit exception_ptr(void *object) noexcept;
    friend exception_ptr current_exception() noexcept;
    friend void rethrow_exception(exception_ptr);

public:
    exception_ptr() noexcept : __object(0) {}
    exception_ptr(decltype(nullptr)) noexcept : __object(0) {}
    exception_ptr(const exception_ptr &other) noexcept;
    exception_ptr(exception_ptr &&other) noexcept : __object(other.__object) { other.__object = 0; }
    ~exception_ptr() noexcept;
    exception_ptr &operator=(const exception_ptr &other) noexcept {
        exception_ptr(other).swap(*this);
        return *this;
    }
    exception_ptr &operator=(exception_ptr &&other) noexcept {
        exception_ptr(static_cast<exception_ptr &&>(other)).swap(*this);
        return *this;
    }
    void swap(exception_ptr &other) noexcept {
        void *t = __object;
        __object = other.__object;
        other.__object = t;
    }
    explicit operator bool() const noexcept { return __object != 0; }
    // The type of the object referred to (null when empty).
    const type_info *__cxa_exception_type() const noexcept;

    friend bool operator==(const exception_ptr &a, const exception_ptr &b) noexcept {
        return a.__object == b.__object;
    }
#if __cpp_impl_three_way_comparison < 201907L
    friend bool operator!=(const exception_ptr &a, const exception_ptr &b) noexcept {
        return a.__object != b.__object;
    }
#endif
};

inline void swap(exception_ptr &a, exception_ptr &b) noexcept { a.swap(b); }

// A pointer to a copy of e, thrown and caught for the purpose.
template <class _E> exception_ptr make_exception_ptr(_E e) noexcept {
#if __cpp_exceptions
    try {
        throw e;
    } catch (...) {
        return current_exception();
    }
#else
    (void)e;
    return exception_ptr();
#endif
}

} // namespace std

#pragma GCC visibility pop

#endif
