// The g++ (Itanium C++ ABI) run time: type descriptors as the compiler lays
// them out, the interface of the compiler's unwinder, and the header the
// runtime puts in front of every thrown object.
#ifndef VXRT_CXXRT_ITANIUM_H
#define VXRT_CXXRT_ITANIUM_H

#include <typeinfo>

// ---- type descriptors ----------------------------------------------------
// The compiler emits one object of these classes per type it describes; the
// classes' names and data members are fixed by the ABI, their virtual
// functions (and so their tables) are the runtime's own.
namespace __cxxabiv1 {

class __fundamental_type_info : public std::type_info {
public:
    explicit __fundamental_type_info(const char *n) : std::type_info(n) {}
    ~__fundamental_type_info() override;
    __vx_kind_t __vx_kind() const override;
};

class __array_type_info : public std::type_info {
public:
    explicit __array_type_info(const char *n) : std::type_info(n) {}
    ~__array_type_info() override;
};

class __function_type_info : public std::type_info {
public:
    explicit __function_type_info(const char *n) : std::type_info(n) {}
    ~__function_type_info() override;
    __vx_kind_t __vx_kind() const override;
};

class __enum_type_info : public std::type_info {
public:
    explicit __enum_type_info(const char *n) : std::type_info(n) {}
    ~__enum_type_info() override;
};

// A class without bases.
class __class_type_info : public std::type_info {
public:
    explicit __class_type_info(const char *n) : std::type_info(n) {}
    ~__class_type_info() override;
    __vx_kind_t __vx_kind() const override;
    bool __vx_catches(const std::type_info *thrown, void **object) const override;
    // Direct bases: their number, and base i's descriptor with its offset
    // and flags word (offset << 8 | __virtual_mask | __public_mask).
    virtual unsigned __vx_base_count() const;
    virtual const __class_type_info *__vx_base(unsigned i, long *offset_flags) const;
};

// A class with one public, non-virtual base at offset 0.
class __si_class_type_info : public __class_type_info {
public:
    const __class_type_info *__base_type;
    explicit __si_class_type_info(const char *n, const __class_type_info *b)
        : __class_type_info(n), __base_type(b) {}
    ~__si_class_type_info() override;
    unsigned __vx_base_count() const override;
    const __class_type_info *__vx_base(unsigned i, long *offset_flags) const override;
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
    ~__vmi_class_type_info() override;
    unsigned __vx_base_count() const override;
    const __class_type_info *__vx_base(unsigned i, long *offset_flags) const override;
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
    ~__pbase_type_info() override;
    bool __vx_catches(const std::type_info *thrown, void **object) const override;
};

class __pointer_type_info : public __pbase_type_info {
public:
    explicit __pointer_type_info(const char *n, int f, const std::type_info *p)
        : __pbase_type_info(n, f, p) {}
    ~__pointer_type_info() override;
    __vx_kind_t __vx_kind() const override;
};

class __pointer_to_member_type_info : public __pbase_type_info {
public:
    const __class_type_info *__context;
    explicit __pointer_to_member_type_info(const char *n, int f, const std::type_info *p,
                                           const __class_type_info *c)
        : __pbase_type_info(n, f, p), __context(c) {}
    ~__pointer_to_member_type_info() override;
    __vx_kind_t __vx_kind() const override;
};

} // namespace __cxxabiv1

// The address of the unique public subobject of type target within an
// object of class type type at object (null: none, not unique, or not
// public).  *found tells a found public base with a null object apart.
const void *_VxUpcast(const __cxxabiv1::__class_type_info *type, const void *object,
                      const __cxxabiv1::__class_type_info *target, bool *found);

// ---- the unwinder ----------------------------------------------------------
extern "C" {

enum _Unwind_Reason_Code {
    _URC_NO_REASON = 0, _URC_FOREIGN_EXCEPTION_CAUGHT = 1, _URC_FATAL_PHASE2_ERROR = 2,
    _URC_FATAL_PHASE1_ERROR = 3, _URC_NORMAL_STOP = 4, _URC_END_OF_STACK = 5,
    _URC_HANDLER_FOUND = 6, _URC_INSTALL_CONTEXT = 7, _URC_CONTINUE_UNWIND = 8
};
typedef int _Unwind_Action;
enum {
    _UA_SEARCH_PHASE = 1, _UA_CLEANUP_PHASE = 2, _UA_HANDLER_FRAME = 4,
    _UA_FORCE_UNWIND = 8, _UA_END_OF_STACK = 16
};

struct _Unwind_Exception {
    unsigned long long exception_class;
    void (*exception_cleanup)(_Unwind_Reason_Code, _Unwind_Exception *);
    unsigned long private_1;
    unsigned long private_2;
} __attribute__((aligned(16)));

struct _Unwind_Context;

_Unwind_Reason_Code _Unwind_RaiseException(_Unwind_Exception *);
_Unwind_Reason_Code _Unwind_Resume_or_Rethrow(_Unwind_Exception *);
void _Unwind_DeleteException(_Unwind_Exception *);
unsigned long _Unwind_GetIPInfo(_Unwind_Context *, int *before);
void *_Unwind_GetLanguageSpecificData(_Unwind_Context *);
unsigned long _Unwind_GetRegionStart(_Unwind_Context *);
unsigned long _Unwind_GetTextRelBase(_Unwind_Context *);
unsigned long _Unwind_GetDataRelBase(_Unwind_Context *);
unsigned long _Unwind_GetCFA(_Unwind_Context *);
void _Unwind_SetGR(_Unwind_Context *, int reg, unsigned long value);
void _Unwind_SetIP(_Unwind_Context *, unsigned long ip);

} // extern "C"

// ---- thrown objects ----------------------------------------------------------
// What the runtime keeps in front of a thrown object.  The unwinder's block
// comes last, so that the object directly follows it.
struct _VxException {
    const std::type_info *type;
    void (*destructor)(void *);
    _VxException *next_caught;       // the stack of exceptions being handled
    int handlers;                    // catch clauses now active for it
    bool rethrown;                   // left its handler by a rethrow
    // Found by the search and used again when the unwind reaches the frame.
    int switch_value;
    unsigned long landing_pad;
    void *adjusted;
    _Unwind_Exception unwind;
};

// The exception class the runtime's own exceptions carry ("VXRTC++\0").
const unsigned long long _VX_EXCEPTION_CLASS = 0x56585254432B2B00ULL;

inline _VxException *_VxHeader(_Unwind_Exception *u) {
    return (_VxException *)((char *)u - __builtin_offsetof(_VxException, unwind));
}
inline void *_VxObject(_VxException *h) { return h + 1; }
inline _VxException *_VxHeaderOfObject(void *object) { return (_VxException *)object - 1; }

// Whether a handler of type catch_type (null: catch-all) takes the thrown
// exception; *adjusted receives what the handler binds to.
bool _VxCatches(const std::type_info *catch_type, _VxException *h, void **adjusted);

extern "C" {
void *__cxa_allocate_exception(unsigned int size) noexcept;
void __cxa_free_exception(void *object) noexcept;
// The descriptor is declared as the compiler declares it (void *).
void __cxa_throw(void *object, void *type, void (*destructor)(void *)) __attribute__((noreturn));
void *__cxa_begin_catch(void *unwind) noexcept;
void __cxa_end_catch();
void __cxa_rethrow() __attribute__((noreturn));
void __cxa_call_terminate(void *unwind) noexcept __attribute__((noreturn));
}

#endif
