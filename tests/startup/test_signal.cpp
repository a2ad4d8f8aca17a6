// C signals over host exceptions: actions, raise, faults, deferred
// asynchronous events, the fault report, and non-local jumps.
#include "tests/harness/harness.h"
#include "startup/except.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include "host/linux/sys.h"
#include <signal.h>
#include <setjmp.h>
#include <stdlib.h>
#include <float.h>
#include <stdio.h>

namespace {

// A handler that also takes the code, passed where signal wants one argument.
void (*TwoArg(void (*f)(int, int)))(int) { return (void (*)(int))(void (*)())f; }

int g_hits, g_last_sig, g_last_code;
void Count(int sig) { ++g_hits; g_last_sig = sig; }
void CountWithCode(int sig, int code) { ++g_hits; g_last_sig = sig; g_last_code = code; }

void SendSelf(int linux_sig) { lx::sys2(lx::NR_kill, lx::getpid(), linux_sig); }

bool Contains(const char *hay, const char *needle) {
    for (; *hay; ++hay) {
        int i = 0;
        while (needle[i] && hay[i] == needle[i]) ++i;
        if (!needle[i]) return true;
    }
    return false;
}

TEST(signal_returns_previous_action_and_resets_after_delivery) {
    EXPECT_EQ((void *)signal(SIGINT, Count), (void *)SIG_DFL);
    EXPECT_EQ((void *)signal(SIGINT, Count), (void *)Count);
    g_hits = 0;
    EXPECT_EQ(raise(SIGINT), 0);
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(g_last_sig, SIGINT);
    EXPECT_EQ((void *)signal(SIGINT, SIG_DFL), (void *)SIG_DFL);   // default again
    EXPECT_EQ((void *)signal(SIGUSR2, SIG_IGN), (void *)SIG_DFL);
    EXPECT_EQ(raise(SIGUSR2), 0);
    signal(SIGUSR2, SIG_DFL);
}

TEST(signal_and_raise_refuse_other_numbers) {
    errno = 0;
    EXPECT_EQ((void *)signal(0, Count), (void *)SIG_ERR);
    EXPECT_EQ(errno, 36);
    errno = 0;
    EXPECT_EQ((void *)signal(11, Count), (void *)SIG_ERR);
    EXPECT_EQ(errno, 36);
    errno = 5;
    EXPECT_EQ(raise(11), -1);
    EXPECT_EQ(raise(0), -1);
    EXPECT_EQ(errno, 5);
    EXPECT_EQ(raise(SIGUSR1), 0);      // default: ignored
}

TEST(raise_sigfpe_passes_code_140) {
    signal(SIGFPE, TwoArg(CountWithCode));
    g_hits = 0;
    raise(SIGFPE);
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(g_last_code, 140);
}

void RaiseTerm(void *) { raise(SIGTERM); _exit(1); }
void RaiseAbort(void *) { raise(SIGABRT); _exit(1); }
void AbortWithHandler(void *) { signal(SIGABRT, Count); abort(); }
void EndMark() { unsigned long w; HostWrite(1, (_PGLOBAL_PTR->flags & GF_NOCLEANUP) ? "N" : "C", 1, &w); }
void RaiseTermMarked(void *) { HostAtProcessEnd(EndMark); raise(SIGTERM); }
void RaiseAbortMarked(void *) { HostAtProcessEnd(EndMark); raise(SIGABRT); }

TEST(default_actions_end_the_process) {
    vxh::Child c;
    vxh::RunChild(&c, RaiseTerm);
    EXPECT_EQ(c.exit_code, 99);
    vxh::RunChild(&c, RaiseAbort);
    EXPECT_EQ(c.exit_code, 3);
    vxh::RunChild(&c, AbortWithHandler);   // a handler that returns does not stop abort
    EXPECT_EQ(c.exit_code, 3);
    // clean-up still runs after SIGTERM's default, not after SIGABRT's
    vxh::RunChild(&c, RaiseTermMarked);
    EXPECT_STREQ(c.out, "C");
    vxh::RunChild(&c, RaiseAbortMarked);
    EXPECT_STREQ(c.out, "N");
}

volatile int g_zero = 0;
int __attribute__((noinline)) Divide(int a) { return a / g_zero; }

void DivideByZero(void *) { Divide(7); _exit(1); }

TEST(unhandled_division_by_zero_is_reported) {
    vxh::Child c;
    vxh::RunChild(&c, DivideByZero);
    EXPECT_EQ(c.signal, 8);              // ended by the host, as a fault
    // first line 102, the register dump, and 115 last
    EXPECT_TRUE(Contains(c.err, "Integer divide by zero exception"));
    EXPECT_TRUE(Contains(c.err, "Register dump at point of exception:"));
    EXPECT_TRUE(Contains(c.err, "EAX = "));
    EXPECT_TRUE(Contains(c.err, "Process terminating."));
    EXPECT_EQ(c.out_len, 0ul);
}

jmp_buf g_env;
void FpeJump(int sig, int code) { g_last_sig = sig; g_last_code = code; longjmp(g_env, 0); }

TEST(fault_handler_may_leave_with_longjmp) {
    HostExceptionRegistration *head = *HostChainHead();
    _control87(RC_UP, MCW_RC);
    unsigned cw = _control87(0, 0);
    int v = setjmp(g_env);
    if (v == 0) {
        signal(SIGFPE, TwoArg(FpeJump));
        _control87(RC_CHOP, MCW_RC);       // must be undone by longjmp
        Divide(1);
        EXPECT_TRUE(false);                // not reached
    }
    EXPECT_EQ(v, 1);                       // longjmp with 0 gives 1
    EXPECT_EQ(g_last_sig, SIGFPE);
    EXPECT_EQ(g_last_code, 145);
    EXPECT_EQ(_control87(0, 0), cw);
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
    signal(SIGFPE, SIG_DFL);
    _fpreset();
    // and a second fault is handled the same way
    if (setjmp(g_env) == 0) {
        signal(SIGFPE, TwoArg(FpeJump));
        Divide(2);
    }
    EXPECT_EQ(g_last_code, 145);
    signal(SIGFPE, SIG_DFL);
}

// Access violations are handled on the alternate stack: leaving them by
// longjmp ends their dispatch, so a later fault is not taken as nested.
jmp_buf g_segv_env;
void SegvJump(int) { longjmp(g_segv_env, 1); }
volatile int *g_bad = (int *)16;
void FaultsLeftByLongjmp(void *) {
    for (volatile int i = 0; i < 3; ++i) {
        if (setjmp(g_segv_env) == 0) {
            signal(SIGSEGV, SegvJump);
            *g_bad = i;
            _exit(1);
        }
    }
    *g_bad = 0;                   // unhandled now: reported
    _exit(2);
}

TEST(fault_handlers_left_by_longjmp_leave_no_dispatch_behind) {
    vxh::Child c;
    vxh::RunChild(&c, FaultsLeftByLongjmp);
    EXPECT_EQ(c.signal, 11);
    EXPECT_TRUE(Contains(c.err, "Access violation exception"));
    EXPECT_FALSE(Contains(c.err, "while another exception"));
}

int g_unwound;
unsigned long Unwinding(HostExceptionReport *r, HostExceptionRegistration *, HostContext *, void *) {
    if (r->flags & HOST_EH_UNWINDING) ++g_unwound;
    return HOST_XCPT_CONTINUE_SEARCH;
}

void __attribute__((noinline)) JumpFromDeep(jmp_buf env, int v) {
    HostExceptionRegistration a = { nullptr, Unwinding }, b = { nullptr, Unwinding };
    HostSetExceptionHandler(&a);
    HostSetExceptionHandler(&b);
    longjmp(env, v);
}

TEST(longjmp_unwinds_handlers_registered_after_setjmp) {
    jmp_buf env;
    HostExceptionRegistration *head = *HostChainHead();
    g_unwound = 0;
    volatile int step = 0;
    int v = setjmp(env);
    if (v == 0) {
        step = 1;
        JumpFromDeep(env, 42);
    }
    EXPECT_EQ(v, 42);
    EXPECT_EQ(step, 1);
    EXPECT_EQ(g_unwound, 2);
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
}

// A library-style function: the guard defers the interrupt to its return.
volatile int g_seen_inside;
int __attribute__((noinline)) GuardedWork(int x) {
    _CRITLIB_GUARD();
    SendSelf(2);                  // SIGINT arrives inside
    g_seen_inside = g_hits;       // not delivered yet
    return x * 3;
}
double __attribute__((noinline)) GuardedDouble(double x) {
    _CRITLIB_GUARD();
    SendSelf(2);
    return x * 1.5;
}

// Handlers run on a stack aligned as a call from compiled code leaves it.
unsigned long g_frame_align;
void __attribute__((noinline)) AlignProbe(int) { ++g_hits; g_frame_align = (unsigned long)__builtin_frame_address(0) & 15; }

long long __attribute__((noinline)) GuardedWide(long long x) {
    _CRITLIB_GUARD();
    SendSelf(2);
    return x * 3;                 // in edx:eax
}

TEST(interrupt_inside_a_library_function_is_delivered_on_return) {
    signal(SIGINT, Count);
    g_hits = 0;
    int r = GuardedWork(14);
    EXPECT_EQ(g_seen_inside, 0);
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(r, 42);
    signal(SIGINT, Count);
    double d = GuardedDouble(3.0);
    EXPECT_EQ(g_hits, 2);
    EXPECT_TRUE(d == 4.5);
    signal(SIGINT, Count);
    EXPECT_TRUE(GuardedWide(0x123456789LL) == 0x369D0369BLL);
    EXPECT_EQ(g_hits, 3);
    AlignProbe(0);
    unsigned long direct = g_frame_align;
    signal(SIGINT, AlignProbe);
    g_frame_align = 99;
    GuardedWork(1);
    EXPECT_EQ(g_hits, 5);
    EXPECT_EQ(g_frame_align, direct);
    EXPECT_EQ(_PendingSignals, 0ul);
}

// The classic interrupt handler leaves by longjmp.  It runs with the
// program's control word, and leaving must not stop later deferrals.
jmp_buf g_int_env;
unsigned g_handler_cw;
void JumpOut(int) { ++g_hits; g_handler_cw = _control87(0, 0); longjmp(g_int_env, 1); }

TEST(deferred_interrupt_handler_may_leave_with_longjmp) {
    g_hits = 0;
    signal(SIGINT, JumpOut);
    volatile int r = 0;
    if (setjmp(g_int_env) == 0) {
        r = GuardedWork(1);
        EXPECT_TRUE(false);               // not reached
    }
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(g_handler_cw, (unsigned)CW_DEFAULT);
    signal(SIGINT, Count);
    EXPECT_EQ(GuardedWork(2), 6);
    EXPECT_EQ(g_seen_inside, 1);
    EXPECT_EQ(g_hits, 2);                 // delivered on return again
    EXPECT_EQ(_PendingSignals, 0ul);
}

// A guarded call left by longjmp from a callback never returns to the
// delivery routine: longjmp raises what it had deferred.
jmp_buf g_cb_env;
void LeaveCallback() { longjmp(g_cb_env, 1); }
void __attribute__((noinline)) GuardedWithCallback(void (*cb)()) {
    _CRITLIB_GUARD();
    SendSelf(2);
    cb();
}

TEST(interrupt_deferred_in_a_call_left_by_longjmp_is_raised_by_longjmp) {
    g_hits = 0;
    signal(SIGINT, Count);
    if (setjmp(g_cb_env) == 0) GuardedWithCallback(LeaveCallback);
    EXPECT_EQ(g_hits, 1);
    EXPECT_EQ(_PendingSignals, 0ul);
    signal(SIGINT, Count);
    EXPECT_EQ(GuardedWork(3), 9);
    EXPECT_EQ(g_seen_inside, 1);
    EXPECT_EQ(g_hits, 2);
}

void InterruptWithDefault(void *) { GuardedWork(1); _exit(1); }
void TermOutsideLibrary(void *) { g_hits = 0; signal(SIGTERM, Count); SendSelf(15); _exit(g_hits == 1 ? 5 : 6); }

void InterruptWithDefaultMarked(void *) { HostAtProcessEnd(EndMark); GuardedWork(1); _exit(1); }
void TermWithDefaultMarked(void *) { HostAtProcessEnd(EndMark); SendSelf(15); _exit(1); }

TEST(interrupt_with_default_action_ends_the_process_at_once) {
    vxh::Child c;
    vxh::RunChild(&c, InterruptWithDefault);
    EXPECT_EQ(c.signal, 2);
    vxh::RunChild(&c, TermOutsideLibrary);   // program code: delivered at once
    EXPECT_EQ(c.exit_code, 5);
    // a host signal that nothing handles is an abnormal end: no clean-up
    static const struct { void (*fn)(void *); int sig; } kCases[] = {
        { InterruptWithDefaultMarked, 2 }, { TermWithDefaultMarked, 15 } };
    for (unsigned i = 0; i < 2; ++i) {
        CASE("case", i);
        vxh::RunChild(&c, kCases[i].fn);
        EXPECT_EQ(c.signal, kCases[i].sig);
        EXPECT_STREQ(c.out, "N");
    }
}

// A fault inside a library function: the report names the return address
// into the program, also when an interrupt deferred to that return has
// replaced it.
extern "C" int _putenv(char *);
void __attribute__((noinline)) CallBadPutenv() { _putenv((char *)16); }
int __attribute__((noinline)) GuardedFault(int *p) {
    _CRITLIB_GUARD();
    SendSelf(2);                  // deferred: the return address is replaced
    return *p;
}
void __attribute__((noinline)) CallGuardedFault() { GuardedFault((int *)16); }
void FaultInLibrary(void *) { CallBadPutenv(); _exit(1); }
void FaultAfterDeferral(void *) { signal(SIGINT, Count); CallGuardedFault(); _exit(1); }

// The 8-digit value of message 129.
unsigned long ReportedReturn(const char *err) {
    for (const char *p = err; *p; ++p) {
        if (p[0] == 'p' && p[1] == 'r' && p[2] == 'o' && p[3] == 'g' && p[4] == 'r' && p[5] == 'a' && p[6] == 'm' && p[7] == ':') {
            for (const char *q = p + 8; *q && *q != '\n'; ++q) {
                int n = 0; unsigned long v = 0;
                while (n < 8) {
                    char ch = q[n];
                    int d = ch >= '0' && ch <= '9' ? ch - '0' : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10 : -1;
                    if (d < 0) break;
                    v = v * 16 + (unsigned long)d; ++n;
                }
                if (n == 8) return v;
            }
            break;
        }
    }
    return 0;
}

// A fault inside a library function, left by longjmp from the program's
// handler, did not end the process: output buffered afterwards is written at
// exit and exit's code is the program's.
jmp_buf g_lib_fault_env;
void LibFaultJump(int) { longjmp(g_lib_fault_env, 1); }
void LibFaultLeftByLongjmp(void *) {
    HostAtProcessEnd(EndMark);
    signal(SIGSEGV, LibFaultJump);
    if (setjmp(g_lib_fault_env) == 0) CallBadPutenv();
    fputs("after the fault\n", stdout);      // buffered until exit
    exit(5);
}

TEST(library_fault_left_by_longjmp_keeps_the_clean_up) {
    vxh::Child c;
    vxh::RunChild(&c, LibFaultLeftByLongjmp);
    EXPECT_EQ(c.exit_code, 5);
    EXPECT_TRUE(Contains(c.err, "Access violation exception"));
    EXPECT_TRUE(Contains(c.out, "after the fault\r\n"));
    EXPECT_TRUE(Contains(c.out, "C"));       // clean-up ran at the process end
    EXPECT_FALSE(Contains(c.out, "N"));
}

// A handler that continues execution with a changed stack pointer gets it:
// here it plays a call to Marked, whose return leads to the site's return.
extern "C" void FaultSite(void);
extern "C" void FaultSiteResume(void);
__asm__(".text\n"
        "FaultSite:\n"
        "    movl $0, %eax\n"
        "    movl (%eax), %eax\n"
        "FaultSiteResume:\n"
        "    incl g_resumed\n"
        "    ret\n");
extern "C" int g_resumed;
int g_resumed;
int g_marked;
extern "C" void Marked(void) { ++g_marked; }
unsigned long PushAndCall(HostExceptionReport *r, HostExceptionRegistration *, HostContext *c, void *) {
    if (r->flags & HOST_EH_UNWINDING) return HOST_XCPT_CONTINUE_SEARCH;
    if (r->code != HOST_XCPT_ACCESS_VIOLATION || !(c->flags & HOST_CONTEXT_CONTROL))
        return HOST_XCPT_CONTINUE_SEARCH;
    c->esp -= 4;
    *(unsigned long *)c->esp = (unsigned long)(void *)FaultSiteResume;
    c->eip = (unsigned long)(void *)Marked;
    return HOST_XCPT_CONTINUE_EXECUTION;
}
void ContinueWithNewStack(void *) {
    HostExceptionRegistration reg = { nullptr, PushAndCall };
    HostSetExceptionHandler(&reg);
    FaultSite();
    HostUnsetExceptionHandler(&reg);
    _exit(g_marked == 1 && g_resumed == 1 ? 0 : 1);
}

TEST(continued_execution_takes_the_changed_stack_pointer) {
    vxh::Child c;
    vxh::RunChild(&c, ContinueWithNewStack);
    EXPECT_EQ(c.signal, 0);
    EXPECT_EQ(c.exit_code, 0);
}

TEST(fault_inside_library_reports_return_address_into_program) {
    static const struct { void (*fn)(void *); void (*caller)(); } kCases[] = {
        { FaultInLibrary, CallBadPutenv }, { FaultAfterDeferral, CallGuardedFault } };
    for (unsigned i = 0; i < 2; ++i) {
        CASE("case", i);
        vxh::Child c;
        vxh::RunChild(&c, kCases[i].fn);
        EXPECT_EQ(c.signal, 11);
        EXPECT_TRUE(Contains(c.err, "Access violation exception"));
        EXPECT_TRUE(Contains(c.err, "Return address into the program:"));
        unsigned long ret = ReportedReturn(c.err), lo = (unsigned long)(void *)kCases[i].caller;
        EXPECT_TRUE(ret > lo && ret < lo + 64);
    }
}

} // namespace
