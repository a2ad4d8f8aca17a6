// The nothrow forms of the storage operators: each calls the plain form
// (the program's own when it replaced it) and gives null for an exception
// of the plain form.  Replaceable like the plain forms.  Compiled with exceptions
// (cmake/vxrt.cmake), the one place the library catches.
#include <new>

namespace std { const nothrow_t nothrow{}; }

#define VX_REPLACEABLE __attribute__((weak))

VX_REPLACEABLE void *operator new(std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
VX_REPLACEABLE void *operator new[](std::size_t size, const std::nothrow_t &) noexcept {
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}
VX_REPLACEABLE void operator delete(void *p, const std::nothrow_t &) noexcept { ::operator delete(p); }
VX_REPLACEABLE void operator delete[](void *p, const std::nothrow_t &) noexcept { ::operator delete[](p); }
