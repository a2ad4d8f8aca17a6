// std::nested_exception and the functions that throw and unpack exceptions
// carrying the exception that was being handled when they were made (C++11).
#ifndef _VX_BITS_NESTED_EXCEPTION_H
#define _VX_BITS_NESTED_EXCEPTION_H

#include <bits/exception_ptr.h>

#pragma GCC visibility push(default)

namespace std {

class nested_exception {
    exception_ptr __ptr;

public:
    nested_exception() noexcept : __ptr(current_exception()) {}
    nested_exception(const nested_exception &) noexcept = default;
    nested_exception &operator=(const nested_exception &) noexcept = default;
    virtual ~nested_exception() noexcept;
    [[noreturn]] void rethrow_nested() const {
        if (__ptr) rethrow_exception(__ptr);
        terminate();
    }
    exception_ptr nested_ptr() const noexcept { return __ptr; }
};

namespace __vx_nested {
template <class _T> struct __plain { typedef _T type; };
template <class _T> struct __plain<_T &> { typedef _T type; };
template <class _T> struct __plain<_T &&> { typedef _T type; };
template <class _T> struct __plain<const _T> { typedef _T type; };
template <class _T> struct __plain<const _T &> { typedef _T type; };
template <class _T> struct __plain<volatile _T> { typedef _T type; };
template <class _T> struct __plain<const volatile _T> { typedef _T type; };

// The thrown type: derived from both the program's class and
// nested_exception.
template <class _E> struct __with_nested : _E, nested_exception {
    explicit __with_nested(const _E &e) : _E(e) {}
    explicit __with_nested(_E &&e) : _E(static_cast<_E &&>(e)) {}
};

template <class _T, bool = __is_class(_T) && !__is_final(_T) && !__is_base_of(nested_exception, _T)>
struct __thrower {
    template <class _U> [[noreturn]] static void __throw(_U &&t) {
#if __cpp_exceptions
        throw __with_nested<_T>(static_cast<_U &&>(t));
#else
        (void)t;
        __builtin_abort();
#endif
    }
};
template <class _T> struct __thrower<_T, false> {
    template <class _U> [[noreturn]] static void __throw(_U &&t) {
#if __cpp_exceptions
        throw static_cast<_U &&>(t);
#else
        (void)t;
        __builtin_abort();
#endif
    }
};

// Whether nested_exception is an unambiguous, accessible base of _E (or
// not a base at all): only then can the unpacking cast be written.
template <class _E, class = void> struct __castable { static const bool value = !__is_base_of(nested_exception, _E); };
template <class _E>
struct __castable<_E, decltype((void)static_cast<const nested_exception *>((const _E *)0))> {
    static const bool value = true;
};

template <class _E, bool = __is_polymorphic(_E) && __castable<_E>::value>
struct __unpacker {
    static void __rethrow(const _E &e) {
#if __cpp_rtti
        if (const nested_exception *n = dynamic_cast<const nested_exception *>(&e)) n->rethrow_nested();
#else
        (void)e;
#endif
    }
};
template <class _E> struct __unpacker<_E, false> {
    static void __rethrow(const _E &) {}
};
} // namespace __vx_nested

// Without exceptions (-fno-exceptions) the program ends instead.
template <class _T> [[noreturn]] void throw_with_nested(_T &&t) {
    __vx_nested::__thrower<typename __vx_nested::__plain<_T>::type>::__throw(static_cast<_T &&>(t));
}

template <class _E> void rethrow_if_nested(const _E &e) {
    __vx_nested::__unpacker<_E>::__rethrow(e);
}

} // namespace std

#pragma GCC visibility pop

#endif
