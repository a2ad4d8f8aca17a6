// Host exceptions and C signals: the guard that exported library functions
// register, the signal table, and the handlers.
#ifndef VXRT_STARTUP_EXCEPT_H
#define VXRT_STARTUP_EXCEPT_H

#include "host/host.h"

// Signal numbers.
enum { VX_SIGILL = 1, VX_SIGSEGV = 2, VX_SIGFPE = 3, VX_SIGTERM = 4, VX_SIGABRT = 5,
       VX_SIGINT = 6, VX_SIGUSR1 = 7, VX_SIGUSR2 = 8, VX_SIGUSR3 = 9, VX_SIGBREAK = 10 };

// Pending-signal bits.
enum { PS_BREAK = 0x2, PS_INTERRUPT = 0x4, PS_KILL = 0x8, PS_ASYNCTERM = 0x10 };

extern "C" {
unsigned long _critlib_except(HostExceptionReport *, HostExceptionRegistration *, HostContext *, void *);
unsigned long _Exception(HostExceptionReport *, HostExceptionRegistration *, HostContext *, void *);
unsigned long _EXE_Exception(HostExceptionReport *, HostExceptionRegistration *, HostContext *, void *);
unsigned long _Lib_excpt(HostExceptionReport *, HostExceptionRegistration *, HostContext *, void *);
unsigned long _exception_dllinit(int (*math_error_routine)(void *));
unsigned long _exception_procinit(int (*math_error_routine)(void *));
void _mig_eib_store(void *first, void *end);
extern int _fullDump;
// Raises the asynchronous events deferred to the return of a library call
// that an unwind left instead (longjmp calls it once the chain is unwound).
void _DeliverAbandonedSignals(void);
extern unsigned long _PendingSignals;
}

// The registration record of a guarded library function: the host's two
// words, then where the function's return address lies.
struct _LibGuardRecord {
    HostExceptionRegistration reg;
    void **ret_slot;
};

// Links the guard on entry and unlinks it on return.  Declared first in the
// function; the return-address slot is found through the function's frame.
class _CritLibGuard {
    _LibGuardRecord r_;
public:
    __attribute__((always_inline)) explicit _CritLibGuard(void **ret_slot) {
        HostExceptionRegistration **head = HostChainHead();
        r_.reg.handler = _critlib_except;
        r_.ret_slot = ret_slot;
        r_.reg.prev = *head;
        // An event may arrive at any instruction: the record is complete
        // before it is linked.
        __asm__ volatile("" ::: "memory");
        *head = &r_.reg;
    }
    __attribute__((always_inline)) ~_CritLibGuard() { *HostChainHead() = r_.reg.prev; }
    _CritLibGuard(const _CritLibGuard &) = delete;
    _CritLibGuard &operator=(const _CritLibGuard &) = delete;
};
// The guarded function's return address into its caller, also while it is
// replaced by the delivery routine of deferred events.
void *_GuardReturnAddress(const _LibGuardRecord *g);

#define _CRITLIB_GUARD() _CritLibGuard _vx_critlib_guard((void **)__builtin_frame_address(0) + 1)

// Raises signal n with code; from_exception for the host's events.  Returns
// 1 when the default action applies, 0 when the signal was handled.
int _RaiseSignal(int n, int code, bool from_exception);
// Carries out the default action of signal n (returns for the ignored ones).
void _DefaultSignalAction(int n);
// The action currently set for n (0 default when there is no table).
unsigned long _SignalAction(int n);

// Prints the numbered fault report; ret is the library function's return
// address into the program (or null).
void _ExceptionReport(HostExceptionReport *r, HostContext *c, void *ret);
// Set while a report has marked the process as ending abnormally and the
// fault may still be left by longjmp from a handler further out.
extern bool _ReportEndedCleanup;

// The report mutex, and the program's math-error routine (null: the
// library's own).
HMTX _ReportMutex();
int (*_MathErrorRoutine())(void *);

// Function ranges: library code, and the math functions' numbers.
struct _FunctionRange { unsigned long first, end, flags; };
enum { FR_LIBRARY = 0x80000000u, FR_MATH = 0xC0000000u };
const _FunctionRange *_FindFunctionRange(unsigned long address);

#endif
