// std::exception, the base of every exception the library throws.  Its
// layout (a virtual table pointer and nothing else) is the one g++-compiled
// code assumes.
#ifndef _VX_BITS_EXCEPTION_H
#define _VX_BITS_EXCEPTION_H

#include <_vxcxx.h>

#pragma GCC visibility push(default)

namespace std {

class exception {
public:
    exception() _VX_NOEXCEPT {}
#if __cplusplus >= 201103L
    exception(const exception &) noexcept = default;
    exception &operator=(const exception &) noexcept = default;
    exception(exception &&) noexcept = default;
    exception &operator=(exception &&) noexcept = default;
#endif
    virtual ~exception() _VX_NOEXCEPT;
    virtual const char *what() const _VX_NOEXCEPT;
};

} // namespace std

#pragma GCC visibility pop

#endif
