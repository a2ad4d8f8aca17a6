// The g++ (Itanium C++ ABI) run time: type descriptors as the compiler lays
// them out, the interface of the compiler's unwinder, and the header the
// runtime puts in front of every thrown object.
#ifndef VXRT_CXXRT_ITANIUM_H
#define VXRT_CXXRT_ITANIUM_H

#include <cxxabi.h>

// ---- type descriptors: <cxxabi.h> ---------------------------------------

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
    // A primary exception (one thrown by a throw expression) counts what
    // holds it: its own throw until its last handler ends, every
    // std::exception_ptr to it, every dependent exception of it.  A
    // dependent exception (std::rethrow_exception) is a header of its own
    // that throws the primary's object again: primary is that object.
    int refs;
    void *primary;
    _Unwind_Exception unwind;
};

// The exception class the runtime's own exceptions carry ("VXRTC++\0").
const unsigned long long _VX_EXCEPTION_CLASS = 0x56585254432B2B00ULL;

inline _VxException *_VxHeader(_Unwind_Exception *u) {
    return (_VxException *)((char *)u - __builtin_offsetof(_VxException, unwind));
}
// The thrown object (for a dependent exception, its primary's).
inline void *_VxObject(_VxException *h) { return h->primary ? h->primary : (void *)(h + 1); }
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
