// __cxxabiv1::__forced_unwind: the type a handler would see for an unwinding
// that is not an exception (none is started on this runtime; the class
// exists for code that names it in a catch clause).
#ifndef _VX_BITS_CXXABI_FORCED_H
#define _VX_BITS_CXXABI_FORCED_H

#include <_vxcxx.h>

#pragma GCC visibility push(default)

namespace __cxxabiv1 {
class __forced_unwind {
    virtual ~__forced_unwind() throw();
    // No object of this class exists; nothing catches one by value.
    virtual void __pure_dummy() = 0;
};
} // namespace __cxxabiv1

#pragma GCC visibility pop

#endif
