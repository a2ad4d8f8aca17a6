// The standard storage rule (new_handler.h): the object the standard C++
// library's headers pull in, with the exception operator new throws under
// it.  A program's link that sets the rule itself keeps this object out.
#include "cxxrt/itanium.h"
#include "cxxrt/new_handler.h"
#include <new>

__asm__(".globl _VxNewRule\n.set _VxNewRule, 2\n");

void _VxThrowBadAlloc() {
    void *p = __cxa_allocate_exception(sizeof(std::bad_alloc));
    new (p) std::bad_alloc();
    __cxa_throw(p, const_cast<std::type_info *>(&typeid(std::bad_alloc)),
                [](void *o) { static_cast<std::bad_alloc *>(o)->~bad_alloc(); });
}
