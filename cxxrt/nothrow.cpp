// The nothrow forms of operator new: the plain forms already return null when
// storage runs out, so these only forward.
#include <new>

namespace std { const nothrow_t nothrow{}; }

void *operator new(std::size_t size, const std::nothrow_t &) noexcept { return ::operator new(size); }
void *operator new[](std::size_t size, const std::nothrow_t &) noexcept { return ::operator new[](size); }
void operator delete(void *p, const std::nothrow_t &) noexcept { ::operator delete(p); }
void operator delete[](void *p, const std::nothrow_t &) noexcept { ::operator delete[](p); }
