// <cxxabi.h>: the C++ ABI's run-time interface: the classes of the type
// descriptors the compiler emits, the exception runtime's entry points and
// the demangler of the compiler's names (__cxa_demangle).
#ifndef _VX_CXXABI_H
#define _VX_CXXABI_H

#include <_vxcxx.h>
#include <typeinfo>
#include <bits/cxxabi_forced.h>

#pragma GCC visibility push(default)

// The compiler emits one object of these classes per type it describes; the
// classes' names and data members are fixed by the ABI, their virtual
// functions (and so their tables) are the runtime's own.
namespace __cxxabiv1 {

class __fundamental_type_info : public std::type_info {
public:
    explicit __fundamental_type_info(const char *n) : std::type_info(n) {}
    ~__fundamental_type_info() _VX_OVERRIDE;
    __vx_kind_t __vx_kind() const _VX_OVERRIDE;
};

class __array_type_info : public std::type_info {
public:
    explicit __array_type_info(const char *n) : std::type_info(n) {}
    ~__array_type_info() _VX_OVERRIDE;
};

class __function_type_info : public std::type_info {
public:
    explicit __function_type_info(const char *n) : std::type_info(n) {}
    ~__function_type_info() _VX_OVERRIDE;
    __vx_kind_t __vx_kind() const _VX_OVERRIDE;
};

class __enum_type_info : public std::type_info {
public:
    explicit __enum_type_info(const char *n) : std::type_info(n) {}
    ~__enum_type_info() _VX_OVERRIDE;
};

// A class without bases.
class __class_type_info : public std::type_info {
public:
    explicit __class_type_info(const char *n) : std::type_info(n) {}
    ~__class_type_info() _VX_OVERRIDE;
    __vx_kind_t __vx_kind() const _VX_OVERRIDE;
    bool __vx_catches(const std::type_info *thrown, void **object) const _VX_OVERRIDE;
    // Direct bases: their number, and base i's descriptor with its offset
    // and flags word (offset << 8 | __virtual_mask | __public_mask).
    virtual unsigned __vx_base_count() const;
    virtual const __class_type_info *__vx_base(unsigned i, long *offset_flags) const;
    // Whether an object of this class at *object has a unique public base
    // subobject of class target; if so *object is moved to it.  The catch
    // matching asks the thrown object's class, so that a class may derive
    // its own rule (the standard library's stream failure does).
    virtual bool __do_upcast(const __class_type_info *target, void **object) const;
};

// A class with one public, non-virtual base at offset 0.
class __si_class_type_info : public __class_type_info {
public:
    const __class_type_info *__base_type;
    explicit __si_class_type_info(const char *n, const __class_type_info *b)
        : __class_type_info(n), __base_type(b) {}
    ~__si_class_type_info() _VX_OVERRIDE;
    unsigned __vx_base_count() const _VX_OVERRIDE;
    const __class_type_info *__vx_base(unsigned i, long *offset_flags) const _VX_OVERRIDE;
};

struct __base_class_type_info {
    const __class_type_info *__base_type;
    // For a virtual base, the offset is where the base's displacement lies
    // in the vtable (negative, from the address point).
    long __offset_flags;
    enum { __virtual_mask = 1, __public_mask = 2, __offset_shift = 8 };
};

// Any other class: several bases, or virtual or non-public ones.
class __vmi_class_type_info : public __class_type_info {
public:
    unsigned int __flags;
    unsigned int __base_count;
    __base_class_type_info __base_info[1];
    enum { __non_diamond_repeat_mask = 1, __diamond_shaped_mask = 2 };
    explicit __vmi_class_type_info(const char *n, int f) : __class_type_info(n), __flags(f), __base_count(0) {}
    ~__vmi_class_type_info() _VX_OVERRIDE;
    unsigned __vx_base_count() const _VX_OVERRIDE;
    const __class_type_info *__vx_base(unsigned i, long *offset_flags) const _VX_OVERRIDE;
};

// Pointers and pointers to members: the pointee's qualifiers and type.
class __pbase_type_info : public std::type_info {
public:
    unsigned int __flags;
    const std::type_info *__pointee;
    enum {
        __const_mask = 0x1, __volatile_mask = 0x2, __restrict_mask = 0x4,
        __incomplete_mask = 0x8, __incomplete_class_mask = 0x10,
        __transaction_safe_mask = 0x20, __noexcept_mask = 0x40
    };
    explicit __pbase_type_info(const char *n, int f, const std::type_info *p)
        : std::type_info(n), __flags(f), __pointee(p) {}
    ~__pbase_type_info() _VX_OVERRIDE;
    bool __vx_catches(const std::type_info *thrown, void **object) const _VX_OVERRIDE;
};

class __pointer_type_info : public __pbase_type_info {
public:
    explicit __pointer_type_info(const char *n, int f, const std::type_info *p)
        : __pbase_type_info(n, f, p) {}
    ~__pointer_type_info() _VX_OVERRIDE;
    __vx_kind_t __vx_kind() const _VX_OVERRIDE;
};

class __pointer_to_member_type_info : public __pbase_type_info {
public:
    const __class_type_info *__context;
    explicit __pointer_to_member_type_info(const char *n, int f, const std::type_info *p,
                                           const __class_type_info *c)
        : __pbase_type_info(n, f, p), __context(c) {}
    ~__pointer_to_member_type_info() _VX_OVERRIDE;
    __vx_kind_t __vx_kind() const _VX_OVERRIDE;
};

} // namespace __cxxabiv1

namespace __cxxabiv1 {
extern "C" {

void *__cxa_allocate_exception(__SIZE_TYPE__ size) _VX_NOEXCEPT;
void __cxa_free_exception(void *object) _VX_NOEXCEPT;
// The descriptor is declared as the compiler declares it (void *).
void __cxa_throw(void *object, void *type, void (*destructor)(void *)) _VX_NORETURN;
void *__cxa_get_exception_ptr(void *unwind) _VX_NOEXCEPT;
void *__cxa_begin_catch(void *unwind) _VX_NOEXCEPT;
void __cxa_end_catch();
void __cxa_rethrow() _VX_NORETURN;
std::type_info *__cxa_current_exception_type() _VX_NOEXCEPT;
unsigned int __cxa_uncaught_exceptions() _VX_NOEXCEPT;
void __cxa_bad_cast() _VX_NORETURN;
void __cxa_bad_typeid() _VX_NORETURN;
void __cxa_throw_bad_array_new_length() _VX_NORETURN;
int __cxa_atexit(void (*fn)(void *), void *arg, void *dso);

// The readable form of a name in the compiler's encoding (_Z... or a type
// as typeid(...).name() gives it), in a buffer from malloc: buffer (with its
// size in *length) is used or grown with realloc when it is not null.
// *status: 0 done, -1 no storage, -2 not a name this demangler reads, -3 an
// invalid argument.
char *__cxa_demangle(const char *mangled, char *buffer, __SIZE_TYPE__ *length, int *status);

} // extern "C"
} // namespace __cxxabiv1

namespace abi = __cxxabiv1;

#pragma GCC visibility pop

#endif
