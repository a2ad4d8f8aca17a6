// Frame-table exception handling: the contract with compiled code of the
// compiler family (frame records, clean-up tables, exception records, type
// descriptors) and what the array helpers use of it.
#ifndef VXRT_CXXRT_FRAME_EH_H
#define VXRT_CXXRT_FRAME_EH_H

#include "host/host.h"

// The host exception a throw raises.
enum : unsigned long { _CXX_THROW_CODE = 0x20000ul };
enum : unsigned long { _CLEANUP_SIGNATURE = 0xBEEFDEADul };

// Entry kinds and location flags of a clean-up table.
enum { CK_DELETE = -3 };
enum { CF_RELATIVE = 1, CF_INDIRECT = 2, CF_ABSOLUTE = 4 };

// The info block a function keeps in its frame; the signed word just below
// its registration record (which lies 8 bytes below the frame base) is the
// block's offset from the frame base.
struct _FrameInfo {
    long            state;        // innermost active region (<= 0: none)
    unsigned long   saved_sp;     // stack to return to after a catch
    const void     *table;        // the clean-up table
    char           *object_base;  // base of object-relative entries
    long            base_flag;    // non-zero: stop at a relative indirect entry
};

struct _CleanupEntry {
    long            location;
    void           *function;
    long            kind;         // -3 delete, >= 0 destructor (element count), else try region
    long            extra;        // element size, or the delete function's second argument
    unsigned short  flags;
    unsigned short  next_state;
};

struct _CleanupTable {
    unsigned long   signature;    // 0xBEEFDEAD
    unsigned long   count;        // entries, the highest state
    _CleanupEntry   entry[1];     // entry[k - 1] for state k
};

struct _TypeDescriptor {
    unsigned long   reserved;
    void          (*destructor)(void *object, int flag);
    const char     *type_list;
};

struct _ExceptionRecord {
    _ExceptionRecord      *previous;     // the current exception when thrown
    unsigned long          thrower_sp;
    unsigned long          catch_sp;
    unsigned long          catch_frame;
    const _TypeDescriptor *type;
    void                  *object;
    unsigned long          match_mode;   // 0, or the mode character - 47
    unsigned long          saved_pointer;
    unsigned short         state;        // recorded at the catch
    unsigned short         throw_count;
};

static_assert(sizeof(_FrameInfo) == 20, "info block");
static_assert(sizeof(_CleanupEntry) == 20, "clean-up entry");
static_assert(__builtin_offsetof(_CleanupTable, entry) == 8, "clean-up table");
static_assert(sizeof(_TypeDescriptor) == 12, "type descriptor");
static_assert(__builtin_offsetof(_ExceptionRecord, type) == 16, "exception record");
static_assert(__builtin_offsetof(_ExceptionRecord, saved_pointer) == 28, "exception record");
static_assert(__builtin_offsetof(_ExceptionRecord, state) == 32, "exception record");
static_assert(sizeof(_ExceptionRecord) == 36, "exception record");

extern "C" {
unsigned long _FrameHandler(HostExceptionReport *, HostExceptionRegistration *, HostContext *, void *);
void __Throw(_ExceptionRecord *x, const _TypeDescriptor *t, void *object) __attribute__((noreturn));
void __ReThrow(unsigned long unused) __attribute__((noreturn));
void *__CatchMatch(const char *catch_type);
void __CleanupCatch(long level);
_ExceptionRecord **__CurrentException(void);
void __RestoreRegsAndJump(void *code, void *frame_base) __attribute__((noreturn));
void _ProfileThrow32(const _TypeDescriptor *t);
void _ProfileUnwind32(void *frame_base);

void __Invoke__Delete(const _CleanupEntry *e, void **location);
void __Invoke__Destructor(const _CleanupEntry *e, void *location);
void __vec__delete(void *first, long count, unsigned long size, void (*dtor)(void *, int));

// Runs body(arg) in a try region of its own frame record.  An exception
// that reaches the region enters its catch-any code, which calls
// on_throw(arg) and then rethrows; with on_throw null it calls terminate.
// A g++ exception is treated alike through the routine's unwind tables.
void _VxGuarded(void (*body)(void *), void *arg, void (*on_throw)(void *));
}

#endif
