// The library's host-exception handlers: the guard of library functions with
// deferral of asynchronous events, the program's handler that turns host
// exceptions into C signals, and the exception table.
#include "startup/except.h"
#include "startup/startup.h"
#include "startup/errors.h"

namespace {

struct XcptRow {
    unsigned long code;
    bool          library_first;
    int           signal;     // 0: none
    int           sigcode;
    bool          report;
};

const XcptRow kTable[] = {
    { HOST_XCPT_ACCESS_VIOLATION,        true,  VX_SIGSEGV, 0,   true  },
    { HOST_XCPT_ARRAY_BOUNDS_EXCEEDED,   true,  VX_SIGFPE,  147, true  },
    { HOST_XCPT_ASYNC_PROCESS_TERMINATE, true,  0,          0,   false },
    { HOST_XCPT_BAD_STACK,               false, 0,          0,   true  },
    { HOST_XCPT_DATATYPE_MISALIGNMENT,   true,  VX_SIGSEGV, 0,   true  },
    { HOST_XCPT_FLOAT_DENORMAL,          true,  VX_SIGFPE,  130, true  },
    { HOST_XCPT_FLOAT_DIVIDE_BY_ZERO,    true,  VX_SIGFPE,  131, true  },
    { HOST_XCPT_FLOAT_INVALID,           true,  VX_SIGFPE,  129, true  },
    { HOST_XCPT_FLOAT_OVERFLOW,          true,  VX_SIGFPE,  132, true  },
    { HOST_XCPT_FLOAT_STACK_CHECK,       true,  VX_SIGFPE,  139, true  },
    { HOST_XCPT_FLOAT_UNDERFLOW,         true,  VX_SIGFPE,  133, true  },
    { HOST_XCPT_ILLEGAL_INSTRUCTION,     true,  VX_SIGILL,  0,   true  },
    { HOST_XCPT_INTEGER_DIVIDE_BY_ZERO,  true,  VX_SIGFPE,  145, true  },
    { HOST_XCPT_INVALID_DISPOSITION,     false, 0,          0,   true  },
    { HOST_XCPT_INVALID_LOCK_SEQUENCE,   true,  VX_SIGILL,  0,   true  },
    { HOST_XCPT_INVALID_UNWIND_TARGET,   false, 0,          0,   true  },
    { HOST_XCPT_IN_PAGE_ERROR,           false, 0,          0,   true  },
    { HOST_XCPT_NONCONTINUABLE,          false, 0,          0,   true  },
    { HOST_XCPT_PRIVILEGED_INSTRUCTION,  true,  VX_SIGILL,  0,   true  },
    { HOST_XCPT_UNABLE_TO_GROW_STACK,    false, 0,          0,   true  },
};

const XcptRow *FindRow(unsigned long code) {
    for (const XcptRow &r : kTable)
        if (r.code == code) return &r;
    return nullptr;
}

// Signal and pending bit of a host signal's kind.
int SignalOfKind(unsigned long kind, unsigned long *bit) {
    switch (kind) {
    case HOST_SIG_INTR:     *bit = PS_INTERRUPT; return VX_SIGINT;
    case HOST_SIG_BREAK:    *bit = PS_BREAK;     return VX_SIGBREAK;
    default:                *bit = PS_KILL;      return VX_SIGTERM;
    }
}

void **g_saved_slot;
void *g_saved_return;

const unsigned long kSwExceptions = 0x3F;   // x87 status: exception flags
const unsigned long kSwSummary = 0x80;      // error summary
const unsigned long kEflagsOF = 0x800;

bool HandlerIsGuard(HostExceptionRegistration *r) {
    return r && r != HOST_CHAIN_END && r->handler == _critlib_except;
}

} // namespace

unsigned long _PendingSignals;

extern "C" void _VxDeliverTrampoline(void);
extern "C" void _DeliverPendingSignals(void);
extern "C" void *_VxTakePendingReturn(void);

// The delivery routine a deferred event's return address leads to: the
// guarded function's results (eax, edx and the floating-point state) are kept
// while the pending events are raised, then it returns where the function
// would have.  The return address is taken back before anything is raised,
// so that a handler leaving by longjmp leaves no patch behind and an event
// arriving meanwhile is deferred afresh.  The handlers run on a 16-byte
// aligned stack with the program's control word (fnsave reinitialises the
// unit).  Its unwind table shows it as the frame of the guarded function
// returning to the program: an exception thrown by a handler passes on to
// the program's frame (the return slot holds the real return address once
// the handlers run).
__asm__(".text\n"
        ".globl _VxDeliverTrampoline\n"
        ".type _VxDeliverTrampoline,@function\n"
        "_VxDeliverTrampoline:\n"
        "  .cfi_startproc\n"
        "  .cfi_def_cfa %esp, 0\n"
        "  .cfi_undefined %eip\n"
        "  pushl $0\n"
        "  .cfi_def_cfa_offset 4\n"
        "  .cfi_offset %eip, -4\n"
        "  pushl %eax\n"
        "  .cfi_def_cfa_offset 8\n"
        "  pushl %edx\n"
        "  .cfi_def_cfa_offset 12\n"
        "  pushl %ecx\n"
        "  .cfi_def_cfa_offset 16\n"
        "  pushl %ebp\n"
        "  .cfi_def_cfa_offset 20\n"
        "  .cfi_offset %ebp, -20\n"
        "  movl %esp, %ebp\n"
        "  .cfi_def_cfa_register %ebp\n"
        "  subl $108, %esp\n"
        "  andl $-16, %esp\n"
        "  fnsave (%esp)\n"
        "  fldcw (%esp)\n"
        "  call _VxTakePendingReturn\n"
        "  movl %eax, 16(%ebp)\n"
        "  call _DeliverPendingSignals\n"
        "  frstor (%esp)\n"
        "  movl %ebp, %esp\n"
        "  .cfi_def_cfa_register %esp\n"
        "  popl %ebp\n"
        "  .cfi_def_cfa_offset 16\n"
        "  .cfi_restore %ebp\n"
        "  popl %ecx\n"
        "  .cfi_def_cfa_offset 12\n"
        "  popl %edx\n"
        "  .cfi_def_cfa_offset 8\n"
        "  popl %eax\n"
        "  .cfi_def_cfa_offset 4\n"
        "  ret\n"
        "  .cfi_endproc\n"
        ".size _VxDeliverTrampoline, .-_VxDeliverTrampoline\n");

extern "C" void *_VxTakePendingReturn(void) {
    void *r = g_saved_return;
    g_saved_return = nullptr;
    g_saved_slot = nullptr;
    return r;
}

// Raises the recorded events in their order: asynchronous termination, then
// interrupt, break and kill.
extern "C" void _DeliverPendingSignals(void) {
    unsigned long bits = _PendingSignals;
    _PendingSignals = 0;
    static const struct { unsigned long bit, code, kind; } kOrder[] = {
        { PS_ASYNCTERM, HOST_XCPT_ASYNC_PROCESS_TERMINATE, 0 },
        { PS_INTERRUPT, HOST_XCPT_SIGNAL, HOST_SIG_INTR },
        { PS_BREAK,     HOST_XCPT_SIGNAL, HOST_SIG_BREAK },
        { PS_KILL,      HOST_XCPT_SIGNAL, HOST_SIG_KILLPROC },
    };
    for (const auto &o : kOrder) {
        if (!(bits & o.bit)) continue;
        HostExceptionReport r = {};
        r.code = o.code;
        if (o.kind) { r.param_count = 1; r.params[0] = o.kind; }
        HostRaiseException(&r);
    }
}

void *_GuardReturnAddress(const _LibGuardRecord *g) {
    return g_saved_slot && g->ret_slot == g_saved_slot ? g_saved_return : *g->ret_slot;
}

// Events recorded for a guarded frame that was left by an unwind instead of
// returning: raised now (a guard still on the chain defers them again).
extern "C" void _DeliverAbandonedSignals(void) {
    if (_PendingSignals && !g_saved_slot) _DeliverPendingSignals();
}

// The guard of library functions.  Asynchronous events are recorded and
// delivered when the library call returns to its caller: the return address
// of the outermost guarded function of the innermost run of library frames
// is replaced by the delivery routine.
extern "C" unsigned long _critlib_except(HostExceptionReport *r, HostExceptionRegistration *reg,
                                         HostContext *c, void *d) {
    _LibGuardRecord *g = (_LibGuardRecord *)reg;
    if (r->flags & HOST_EH_UNWINDING) {
        // The frame whose return address leads to the delivery routine is
        // being left (longjmp, a C++ throw): it will never return there.
        // The events stay pending for _DeliverAbandonedSignals or the next
        // deferral.
        if (g_saved_slot && g->ret_slot == g_saved_slot) {
            g_saved_slot = nullptr;
            g_saved_return = nullptr;
        }
        // A reported fault that a handler leaves by longjmp did not end the
        // process: its clean-up is due again at exit.
        if (_ReportEndedCleanup && !(r->flags & HOST_EH_EXIT_UNWIND)) {
            _ReportEndedCleanup = false;
            _PGLOBAL_PTR->flags &= ~GF_NOCLEANUP;
        }
        return HOST_XCPT_CONTINUE_SEARCH;
    }
    if (r->flags & HOST_EH_NONCONTINUABLE) return HOST_XCPT_CONTINUE_SEARCH;
    switch (r->code) {
    case HOST_XCPT_GUARD_PAGE:
    case HOST_XCPT_BREAKPOINT:
    case HOST_XCPT_SINGLE_STEP:
    case HOST_XCPT_PROCESS_TERMINATE:
    case 0x20000:                         // C++ throw: not the library's business
        return HOST_XCPT_CONTINUE_SEARCH;
    default:
        break;
    }
    if (r->code == HOST_XCPT_ASYNC_PROCESS_TERMINATE || r->code == HOST_XCPT_SIGNAL) {
        if (_PGLOBAL_PTR->flags & GF_NOCLEANUP) return HOST_XCPT_CONTINUE_SEARCH;
        unsigned long bit = PS_ASYNCTERM;
        int sig = 0;
        if (r->code == HOST_XCPT_SIGNAL) sig = SignalOfKind(r->param_count ? r->params[0] : 0, &bit);
        if (sig && _SignalAction(sig) == 0) return HOST_XCPT_CONTINUE_SEARCH;   // ends the process now
        if (!g_saved_slot) {
            _LibGuardRecord *outer = g;
            while (HandlerIsGuard(outer->reg.prev)) outer = (_LibGuardRecord *)outer->reg.prev;
            g_saved_slot = outer->ret_slot;
            g_saved_return = *outer->ret_slot;
            *outer->ret_slot = (void *)_VxDeliverTrampoline;
        }
        _PendingSignals |= bit;
        return HOST_XCPT_CONTINUE_EXECUTION;
    }
    // A floating-point exception inside a math function is its math error.
    if (_Lib_excpt(r, reg, c, d) == HOST_XCPT_CONTINUE_EXECUTION) return HOST_XCPT_CONTINUE_EXECUTION;
    _ExceptionReport(r, c, _GuardReturnAddress(g));
    return HOST_XCPT_CONTINUE_SEARCH;
}

// The math functions' own handling of floating-point exceptions, supplied
// by the math library when it is linked.
extern "C" int _MathExceptionResume(int function, HostExceptionReport *r, HostContext *c)
    __attribute__((weak));

extern "C" unsigned long _Lib_excpt(HostExceptionReport *r, HostExceptionRegistration *reg,
                                    HostContext *c, void *) {
    if (_PGLOBAL_PTR->flags & GF_NOCLEANUP) return HOST_XCPT_CONTINUE_SEARCH;
    bool fp = r->code >= HOST_XCPT_FLOAT_DENORMAL && r->code <= HOST_XCPT_FLOAT_UNDERFLOW;
    if (!fp && r->code != HOST_XCPT_ILLEGAL_INSTRUCTION) return HOST_XCPT_CONTINUE_SEARCH;
    const _FunctionRange *fr = _FindFunctionRange((unsigned long)r->address);
    if (!fr || (fr->flags & FR_MATH) != FR_MATH) return HOST_XCPT_CONTINUE_SEARCH;
    // The innermost guard must be the faulting function's own: its frame is
    // the one the fault happened in.
    (void)reg;
    HostExceptionRegistration *inner = *HostChainHead();
    while (inner && inner != HOST_CHAIN_END && !HandlerIsGuard(inner)) inner = inner->prev;
    if (!HandlerIsGuard(inner) || !(c->flags & HOST_CONTEXT_CONTROL) ||
        (unsigned long)(((_LibGuardRecord *)inner)->ret_slot - 1) != c->ebp)
        return HOST_XCPT_CONTINUE_SEARCH;
    if (!(c->flags & HOST_CONTEXT_FLOATING_POINT) || !_MathExceptionResume)
        return HOST_XCPT_CONTINUE_SEARCH;
    return _MathExceptionResume((int)(fr->flags & 0xFFFF), r, c) ? HOST_XCPT_CONTINUE_EXECUTION
                                                                   : HOST_XCPT_CONTINUE_SEARCH;
}

// The handler a program links for its threads: host exceptions become C
// signals; what no signal handler takes is reported.
extern "C" unsigned long _Exception(HostExceptionReport *r, HostExceptionRegistration *reg,
                                    HostContext *c, void *d) {
    if (r->flags & HOST_EH_UNWINDING) return HOST_XCPT_CONTINUE_SEARCH;
    if ((r->flags & HOST_EH_NESTED_CALL) && (_PGLOBAL_PTR->flags & GF_NOCLEANUP))
        return HOST_XCPT_CONTINUE_SEARCH;

    if (r->code == HOST_XCPT_FLOAT_INEXACT_RESULT || r->code == HOST_XCPT_INTEGER_OVERFLOW) {
        if (_Lib_excpt(r, reg, c, d) == HOST_XCPT_CONTINUE_EXECUTION) return HOST_XCPT_CONTINUE_EXECUTION;
        bool inexact = r->code == HOST_XCPT_FLOAT_INEXACT_RESULT;
        if (_RaiseSignal(VX_SIGFPE, inexact ? 134 : 146, true) == 0) {
            if (inexact) {
                c->fp_env[1] &= ~(kSwExceptions | kSwSummary);
            } else {
                c->eflags &= ~kEflagsOF;
            }
            return HOST_XCPT_CONTINUE_EXECUTION;
        }
        _ExceptionReport(r, c, nullptr);
        return HOST_XCPT_CONTINUE_SEARCH;
    }

    if (r->code == HOST_XCPT_SIGNAL) {
        if (_Lib_excpt(r, reg, c, d) == HOST_XCPT_CONTINUE_EXECUTION) return HOST_XCPT_CONTINUE_EXECUTION;
        unsigned long bit;
        int sig = SignalOfKind(r->param_count ? r->params[0] : 0, &bit);
        if (_RaiseSignal(sig, 0, true) == 0) return HOST_XCPT_CONTINUE_EXECUTION;
        _ExceptionReport(r, c, nullptr);
        return HOST_XCPT_CONTINUE_SEARCH;
    }

    const XcptRow *row = FindRow(r->code);
    if (!row) return HOST_XCPT_CONTINUE_SEARCH;
    if (row->library_first && _Lib_excpt(r, reg, c, d) == HOST_XCPT_CONTINUE_EXECUTION)
        return HOST_XCPT_CONTINUE_EXECUTION;
    if (row->signal) {
        int code = row->sigcode;
        // A stack check caused by an underflow of the register stack.
        if (r->code == HOST_XCPT_FLOAT_STACK_CHECK && (c->flags & HOST_CONTEXT_FLOATING_POINT) &&
            !(c->fp_env[1] & 0x200))
            code = 138;
        if (_RaiseSignal(row->signal, code, true) == 0 && !row->report) return HOST_XCPT_CONTINUE_SEARCH;
        _ExceptionReport(r, c, nullptr);
        return HOST_XCPT_CONTINUE_SEARCH;
    }
    if (row->report) _ExceptionReport(r, c, nullptr);
    return HOST_XCPT_CONTINUE_SEARCH;
}

namespace { int g_has_focus; }

extern "C" unsigned long _EXE_Exception(HostExceptionReport *r, HostExceptionRegistration *reg,
                                        HostContext *c, void *d) {
    if ((r->flags & HOST_EH_UNWINDING) && (r->flags & HOST_EH_EXIT_UNWIND)) {
        if (g_has_focus) {
            HostSetSignalFocus(0);
            g_has_focus = 0;
        }
        return HOST_XCPT_CONTINUE_SEARCH;
    }
    return _Exception(r, reg, c, d);
}

namespace {
HMTX g_report_mutex;
int (*g_math_error_routine)(void *);
}

extern "C" int _matherr(void *) __attribute__((weak));

HMTX _ReportMutex() { return g_report_mutex; }

extern "C" unsigned long _exception_dllinit(int (*routine)(void *)) {
    if (routine && routine != _matherr) g_math_error_routine = routine;
    if (g_report_mutex) return 0;
    return HostCreateMutex(nullptr, &g_report_mutex, 0, 0);
}

extern "C" unsigned long _exception_procinit(int (*routine)(void *)) {
    if (HostSetSignalFocus(1) == 0) g_has_focus = 1;
    return _exception_dllinit(routine);
}

int (*_MathErrorRoutine())(void *) { return g_math_error_routine; }
