// The aligned forms of the storage operators (C++17 alignas types beyond
// 16 bytes), under the program's storage rule like the plain forms, and
// replaceable like them.  Compiled with exceptions (cmake/vxrt.cmake): the
// nothrow forms catch.
#include "cxxrt/new_handler.h"
#include <new>

#define VX_REPLACEABLE __attribute__((weak))

VX_REPLACEABLE void *operator new(std::size_t n, std::align_val_t a) { return _VxNew(n, (std::size_t)a); }
VX_REPLACEABLE void *operator new[](std::size_t n, std::align_val_t a) { return ::operator new(n, a); }
VX_REPLACEABLE void operator delete(void *p, std::align_val_t) noexcept { _VxDeleteAligned(p); }
VX_REPLACEABLE void operator delete[](void *p, std::align_val_t a) noexcept { ::operator delete(p, a); }
VX_REPLACEABLE void operator delete(void *p, std::size_t, std::align_val_t a) noexcept { ::operator delete(p, a); }
VX_REPLACEABLE void operator delete[](void *p, std::size_t, std::align_val_t a) noexcept { ::operator delete[](p, a); }
VX_REPLACEABLE void *operator new(std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept {
    try {
        return ::operator new(n, a);
    } catch (...) {
        return nullptr;
    }
}
VX_REPLACEABLE void *operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept {
    try {
        return ::operator new[](n, a);
    } catch (...) {
        return nullptr;
    }
}
VX_REPLACEABLE void operator delete(void *p, std::align_val_t a, const std::nothrow_t &) noexcept {
    ::operator delete(p, a);
}
VX_REPLACEABLE void operator delete[](void *p, std::align_val_t a, const std::nothrow_t &) noexcept {
    ::operator delete[](p, a);
}
