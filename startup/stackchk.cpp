// The stack protector's failure call: a function found its canary
// overwritten on return.  Its frame, and perhaps the frames above it with
// the exception registrations they hold, cannot be trusted, so no handler
// runs and nothing returns into it: the fault report names the smashed
// stack, then the process ends as an unhandled fault does.
#include "startup/startup.h"
#include "startup/except.h"

namespace {

// frame: the failing call's own frame (its saved ebp, then the return
// address into the function whose canary was overwritten).
[[noreturn]] void Fail(unsigned long *frame) {
    *HostChainHead() = HOST_CHAIN_END;
    HostExceptionReport r = {};
    r.code = HOST_XCPT_BAD_STACK;
    r.address = (void *)frame[1];
    HostContext c = {};
    c.flags = HOST_CONTEXT_CONTROL;
    c.eip = frame[1];
    c.ebp = frame[0];
    c.esp = (unsigned long)(frame + 2);
    _ExceptionReport(&r, &c, nullptr);
    HostRaiseException(&r);
    HostExit(HOST_EXIT_PROCESS, 255);
}

} // namespace

extern "C" [[noreturn]] void __stack_chk_fail(void) {
    Fail((unsigned long *)__builtin_frame_address(0));
}

// The form position-independent code calls.
extern "C" [[noreturn]] void __stack_chk_fail_local(void) __attribute__((alias("__stack_chk_fail")));
