// Host exceptions on Linux.  The thread's handler chain is a list of
// registration records kept here; kernel signals become host exceptions with
// a context record filled from the signal frame, and "continue execution"
// returns into the (possibly changed) context.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {


// The dispatches in progress, by the stack position they run at, so that a
// dispatch started inside another one is marked nested.  A longjmp out of a
// handler abandons them (HostAbandonFrames).
unsigned long g_dispatch_sp[16];
int g_dispatch_depth;
unsigned char *g_altstack;
const unsigned long kAltStackSize = 65536;

bool OnAltStack(unsigned long sp) {
    return g_altstack && sp >= (unsigned long)g_altstack && sp < (unsigned long)g_altstack + kAltStackSize;
}

// ---- kernel signal interface ------------------------------------------
enum {
    SIGHUP = 1, SIGINT = 2, SIGQUIT = 3, SIGILL = 4, SIGTRAP = 5, SIGABRT = 6, SIGBUS = 7,
    SIGFPE = 8, SIGKILL = 9, SIGSEGV = 11, SIGPIPE = 13, SIGTERM = 15
};
enum : unsigned long {
    SA_SIGINFO = 4, SA_RESTORER = 0x04000000, SA_ONSTACK = 0x08000000,
    SA_RESTART = 0x10000000, SA_NODEFER = 0x40000000
};
enum { NR_rt_sigreturn = 173, NR_rt_sigaction = 174, NR_rt_sigprocmask = 175,
       NR_sigaltstack = 186, NR_tgkill = 270 };
enum { SIG_BLOCK_ = 0, SIG_UNBLOCK_ = 1 };

struct KSigaction {
    void        (*handler)(int, void *, void *);
    unsigned long flags;
    void        (*restorer)(void);
    unsigned long mask[2];
};

struct KSigInfo {
    int   signo;
    int   err;
    int   code;
    void *addr;      // faulting address for SIGSEGV, SIGBUS, SIGILL, SIGFPE
};

// The i386 machine context in the signal frame.
enum { R_GS, R_FS, R_ES, R_DS, R_EDI, R_ESI, R_EBP, R_ESP, R_EBX, R_EDX, R_ECX, R_EAX,
       R_TRAPNO, R_ERR, R_EIP, R_CS, R_EFL, R_UESP, R_SS, R_COUNT };

struct KFpState {
    unsigned long  env[7];        // cw, sw, tag, ipoff, cssel, dataoff, datasel
    unsigned char  st[8][10];
    unsigned short status;
    unsigned short magic;         // 0xFFFF: plain x87 frame; 0: an fxsave image follows
    unsigned long  fxsr_env[6];
};

struct KUContext {
    unsigned long uc_flags;
    void         *uc_link;
    void         *ss_sp;
    int           ss_flags;
    unsigned long ss_size;
    unsigned long gregs[R_COUNT];
    KFpState     *fpregs;
    unsigned long oldmask;
    unsigned long cr2;
};

extern "C" void vx_host_sigreturn(void);
__asm__(".text\n"
        ".globl vx_host_sigreturn\n"
        ".type vx_host_sigreturn,@function\n"
        "vx_host_sigreturn:\n"
        "  movl $173, %eax\n"
        "  int $0x80\n");

long SigAction(int sig, void (*h)(int, void *, void *), unsigned long flags) {
    KSigaction a;
    a.handler = h;
    a.flags = flags | SA_RESTORER;
    a.restorer = vx_host_sigreturn;
    a.mask[0] = a.mask[1] = 0;
    return lx::sys4(NR_rt_sigaction, sig, (long)&a, 0, 8);
}

void SetDefault(int sig) {
    KSigaction a = {};
    a.handler = nullptr;   // SIG_DFL
    lx::sys4(NR_rt_sigaction, sig, (long)&a, 0, 8);
}

void Unblock(int sig) {
    unsigned long set[2] = { 1ul << (sig - 1), 0 };
    lx::sys4(NR_rt_sigprocmask, SIG_UNBLOCK_, (long)set, 0, 8);
}

// The x87 status word's exception bits.
enum { SW_IE = 0x01, SW_DE = 0x02, SW_ZE = 0x04, SW_OE = 0x08, SW_UE = 0x10, SW_PE = 0x20,
       SW_SF = 0x40 };

unsigned long FpeCode(int si_code, const KFpState *fp) {
    unsigned long sw = fp ? fp->env[1] : 0, cw = fp ? fp->env[0] : 0x37F;
    unsigned long raised = sw & ~cw & 0x3F;
    switch (si_code) {
    case 1: return HOST_XCPT_INTEGER_DIVIDE_BY_ZERO;
    case 2: return HOST_XCPT_INTEGER_OVERFLOW;
    case 3: return HOST_XCPT_FLOAT_DIVIDE_BY_ZERO;
    case 4: return HOST_XCPT_FLOAT_OVERFLOW;
    case 5: return (raised & (SW_UE | SW_DE)) == SW_DE ? HOST_XCPT_FLOAT_DENORMAL
                                                      : HOST_XCPT_FLOAT_UNDERFLOW;
    case 6: return HOST_XCPT_FLOAT_INEXACT_RESULT;
    case 7: return (sw & SW_SF) ? HOST_XCPT_FLOAT_STACK_CHECK : HOST_XCPT_FLOAT_INVALID;
    case 8: return HOST_XCPT_ARRAY_BOUNDS_EXCEEDED;
    default:
        if (raised & SW_IE) return (sw & SW_SF) ? HOST_XCPT_FLOAT_STACK_CHECK : HOST_XCPT_FLOAT_INVALID;
        if (raised & SW_ZE) return HOST_XCPT_FLOAT_DIVIDE_BY_ZERO;
        if (raised & SW_OE) return HOST_XCPT_FLOAT_OVERFLOW;
        if (raised & SW_UE) return HOST_XCPT_FLOAT_UNDERFLOW;
        if (raised & SW_DE) return HOST_XCPT_FLOAT_DENORMAL;
        if (raised & SW_PE) return HOST_XCPT_FLOAT_INEXACT_RESULT;
        return HOST_XCPT_INTEGER_DIVIDE_BY_ZERO;
    }
}

void FromFrame(HostContext *c, const KUContext *uc) {
    const unsigned long *g = uc->gregs;
    c->flags = HOST_CONTEXT_CONTROL | HOST_CONTEXT_INTEGER | HOST_CONTEXT_SEGMENTS;
    c->gs = g[R_GS] & 0xFFFF; c->fs = g[R_FS] & 0xFFFF; c->es = g[R_ES] & 0xFFFF; c->ds = g[R_DS] & 0xFFFF;
    c->edi = g[R_EDI]; c->esi = g[R_ESI]; c->eax = g[R_EAX]; c->ebx = g[R_EBX];
    c->ecx = g[R_ECX]; c->edx = g[R_EDX];
    c->ebp = g[R_EBP]; c->eip = g[R_EIP]; c->cs = g[R_CS] & 0xFFFF; c->eflags = g[R_EFL];
    c->esp = g[R_ESP]; c->ss = g[R_SS] & 0xFFFF;
    if (uc->fpregs) {
        c->flags |= HOST_CONTEXT_FLOATING_POINT;
        for (int i = 0; i < 7; ++i) c->fp_env[i] = uc->fpregs->env[i];
        for (int i = 0; i < 8; ++i) Copy(&c->fp_regs[i], uc->fpregs->st[i], 10);
    }
}

// Writes a handler's changes back into the frame the kernel resumes from.
void ToFrame(const HostContext *c, KUContext *uc) {
    unsigned long *g = uc->gregs;
    if (c->flags & HOST_CONTEXT_SEGMENTS) {
        g[R_GS] = c->gs; g[R_FS] = c->fs; g[R_ES] = c->es; g[R_DS] = c->ds;
    }
    if (c->flags & HOST_CONTEXT_INTEGER) {
        g[R_EDI] = c->edi; g[R_ESI] = c->esi; g[R_EAX] = c->eax; g[R_EBX] = c->ebx;
        g[R_ECX] = c->ecx; g[R_EDX] = c->edx;
    }
    if (c->flags & HOST_CONTEXT_CONTROL) {
        g[R_EBP] = c->ebp; g[R_EIP] = c->eip; g[R_EFL] = c->eflags; g[R_ESP] = g[R_UESP] = c->esp;
    }
    if ((c->flags & HOST_CONTEXT_FLOATING_POINT) && uc->fpregs) {
        KFpState *fp = uc->fpregs;
        for (int i = 0; i < 7; ++i) fp->env[i] = c->fp_env[i];
        for (int i = 0; i < 8; ++i) Copy(fp->st[i], &c->fp_regs[i], 10);
        fp->status = (unsigned short)c->fp_env[1];
        if (fp->magic == 0) {
            // The kernel restores from the fxsave image: control and status
            // words share its first word.
            fp->fxsr_env[0] = (c->fp_env[0] & 0xFFFF) | ((c->fp_env[1] & 0xFFFF) << 16);
        }
    }
}

// Walks the chain innermost first.  True when a handler continues execution.
bool Dispatch(HostExceptionReport *report, HostContext *ctx) {
    if (g_dispatch_depth > 0) report->flags |= HOST_EH_NESTED_CALL;
    if (g_dispatch_depth < 16) g_dispatch_sp[g_dispatch_depth] = (unsigned long)__builtin_frame_address(0);
    ++g_dispatch_depth;
    bool resumed = false;
    for (HostExceptionRegistration *r = _HostChain; r && r != HOST_CHAIN_END;) {
        unsigned long res = r->handler(report, r, ctx, nullptr);
        if (res == HOST_XCPT_CONTINUE_EXECUTION && !(report->flags & HOST_EH_NONCONTINUABLE)) {
            resumed = true;
            break;
        }
        r = r->prev;
    }
    --g_dispatch_depth;
    return resumed;
}


// Nothing handled it: the process ends by the kernel signal's own default,
// after the process-end calls (which do nothing after an abnormal end).
[[noreturn]] void DefaultAction(int sig) {
    RunProcessEnd();
    SetDefault(sig);
    Unblock(sig);
    lx::sys3(NR_tgkill, lx::getpid(), lx::sys0(lx::NR_gettid), sig);
    // A signal whose default is to ignore or that was caught again: end anyway.
    lx::exit_group(128 + sig);
}

void OnSignal(int sig, void *info, void *ucv) {
    KSigInfo *si = (KSigInfo *)info;
    KUContext *uc = (KUContext *)ucv;
    HostExceptionReport rep = {};
    HostContext ctx;
    FromFrame(&ctx, uc);
    rep.address = (void *)uc->gregs[R_EIP];
    switch (sig) {
    case SIGSEGV:
        rep.code = si->code == 0x80 ? HOST_XCPT_PRIVILEGED_INSTRUCTION : HOST_XCPT_ACCESS_VIOLATION;
        rep.param_count = 2;
        rep.params[0] = (uc->gregs[R_ERR] & 2) ? 1 : 0;   // 1 write, 0 read
        rep.params[1] = (unsigned long)si->addr;
        break;
    case SIGBUS:
        rep.code = si->code == 1 ? HOST_XCPT_DATATYPE_MISALIGNMENT : HOST_XCPT_ACCESS_VIOLATION;
        rep.param_count = 2;
        rep.params[1] = (unsigned long)si->addr;
        break;
    case SIGILL:
        rep.code = si->code == 5 ? HOST_XCPT_PRIVILEGED_INSTRUCTION : HOST_XCPT_ILLEGAL_INSTRUCTION;
        break;
    case SIGFPE:
        rep.code = FpeCode(si->code, uc->fpregs);
        break;
    case SIGINT:
    case SIGTERM:
    case SIGQUIT:
        rep.code = HOST_XCPT_SIGNAL;
        rep.param_count = 1;
        rep.params[0] = sig == SIGINT ? HOST_SIG_INTR : sig == SIGTERM ? HOST_SIG_KILLPROC : HOST_SIG_BREAK;
        rep.address = nullptr;
        break;
    default:
        return;
    }
    // Handlers, the fault report and the ends of the process see the
    // terminal with its own settings; a resumed key wait gets key mode back.
    unsigned console = ConsoleSuspend();
    bool resumed = Dispatch(&rep, &ctx);
    if (resumed) {
        ConsoleResume(console);
        ToFrame(&ctx, uc);
        return;
    }
    DefaultAction(sig);
}


int SignalOf(unsigned long code) {
    switch (code) {
    case HOST_XCPT_SIGNAL: return SIGTERM;
    case HOST_XCPT_ASYNC_PROCESS_TERMINATE: return SIGTERM;
    case HOST_XCPT_ACCESS_VIOLATION:
    case HOST_XCPT_DATATYPE_MISALIGNMENT: return SIGSEGV;
    case HOST_XCPT_ILLEGAL_INSTRUCTION:
    case HOST_XCPT_INVALID_LOCK_SEQUENCE:
    case HOST_XCPT_PRIVILEGED_INSTRUCTION: return SIGILL;
    default:
        if (code >= HOST_XCPT_ARRAY_BOUNDS_EXCEEDED && code <= HOST_XCPT_INTEGER_OVERFLOW) return SIGFPE;
        return SIGABRT;
    }
}

unsigned long g_must_complete;
unsigned long g_crit_sec;

struct Mutex { int used; unsigned long owners; };
Mutex g_mutexes[32];

} // namespace

HostExceptionRegistration *_HostChain = HOST_CHAIN_END;

void hostimpl::InstallSignalHandlers() {
    void *stack = nullptr;
    // An alternate stack so that a stack overflow can still be reported.
    if (HostAllocMem(&stack, kAltStackSize, HOST_PAG_DEFAULT) == 0) {
        g_altstack = (unsigned char *)stack;
        struct { void *sp; int flags; unsigned long size; } ss = { stack, 0, kAltStackSize };
        lx::sys2(NR_sigaltstack, (long)&ss, 0);
    }
    const unsigned long common = SA_SIGINFO | SA_NODEFER | SA_RESTART;
    SigAction(SIGSEGV, OnSignal, common | SA_ONSTACK);
    SigAction(SIGBUS, OnSignal, common | SA_ONSTACK);
    SigAction(SIGILL, OnSignal, common);
    SigAction(SIGFPE, OnSignal, common);
    SigAction(SIGINT, OnSignal, common);
    SigAction(SIGTERM, OnSignal, common);
    SigAction(SIGQUIT, OnSignal, common);
    // The host has no broken-pipe signal: a write to a pipe nobody reads
    // fails with host error 109 instead of ending the process.  (A child
    // started by the host must get the default back before exec.)
    KSigaction ign = {};
    ign.handler = (void (*)(int, void *, void *))1;   // SIG_IGN
    lx::sys4(NR_rt_sigaction, SIGPIPE, (long)&ign, 0, 8);
}

extern "C" {

APIRET HostSetExceptionHandler(HostExceptionRegistration *r) {
    if (!r) return HOSTERR_INVALID_PARAMETER;
    r->prev = _HostChain;
    _HostChain = r;
    return 0;
}

APIRET HostUnsetExceptionHandler(HostExceptionRegistration *r) {
    for (HostExceptionRegistration **p = &_HostChain; *p && *p != HOST_CHAIN_END; p = &(*p)->prev) {
        if (*p == r) {
            *p = r->prev;
            return 0;
        }
    }
    return HOSTERR_INVALID_PARAMETER;
}

APIRET HostRaiseException(HostExceptionReport *report) {
    if (!report) return HOSTERR_INVALID_PARAMETER;
    HostContext ctx = {};
    ctx.flags = HOST_CONTEXT_CONTROL;
    ctx.eip = (unsigned long)__builtin_return_address(0);
    ctx.ebp = *(unsigned long *)__builtin_frame_address(0);   // the caller's frame
    ctx.esp = (unsigned long)__builtin_frame_address(0) + 8;
    if (!report->address) report->address = (void *)ctx.eip;
    if (Dispatch(report, &ctx)) return 0;
    if ((report->code & 0xC0000000ul) == 0xC0000000ul) {
        int sig = SignalOf(report->code);
        if (report->code == HOST_XCPT_SIGNAL && report->param_count)
            sig = report->params[0] == HOST_SIG_INTR ? SIGINT
                : report->params[0] == HOST_SIG_BREAK ? SIGQUIT : SIGTERM;
        DefaultAction(sig);
    }
    return 1;
}

// The unwinding itself; the assembly entry below continues at the
// continuation address when one is given.
APIRET vx_host_unwind(HostExceptionRegistration *target, HostExceptionReport *report) {
    HostExceptionReport local = {};
    if (!report) {
        local.code = HOST_XCPT_PROCESS_TERMINATE;
        report = &local;
    }
    report->flags |= HOST_EH_UNWINDING;
    if (target == HOST_CHAIN_END) report->flags |= HOST_EH_EXIT_UNWIND;
    HostContext ctx = {};
    while (_HostChain && _HostChain != HOST_CHAIN_END && _HostChain != target) {
        HostExceptionRegistration *r = _HostChain;
        _HostChain = r->prev;
        r->handler(report, r, &ctx, nullptr);
    }
    report->flags &= ~(unsigned long)(HOST_EH_UNWINDING | HOST_EH_EXIT_UNWIND);
    return _HostChain == target ? 0 : HOSTERR_INVALID_PARAMETER;
}

__asm__(".text\n"
        ".globl HostUnwindException\n"
        ".type HostUnwindException,@function\n"
        "HostUnwindException:\n"
        "  pushl 12(%esp)\n"           // report
        "  pushl 8(%esp)\n"            // target
        "  call vx_host_unwind\n"
        "  addl $8, %esp\n"
        "  movl 8(%esp), %ecx\n"       // continuation
        "  testl %ecx, %ecx\n"
        "  jz 1f\n"
        "  movl %ecx, (%esp)\n"        // continue there, as if returning
        "1:\n"
        "  ret\n");

void HostAbandonFrames(void *stack) {
    unsigned long sp = (unsigned long)stack;
    bool alt = OnAltStack(sp);
    while (g_dispatch_depth > 0) {
        int i = g_dispatch_depth - 1;
        if (i >= 16) { --g_dispatch_depth; continue; }
        unsigned long d = g_dispatch_sp[i];
        bool over = OnAltStack(d) != alt ? !alt : d < sp;
        if (!over) break;
        --g_dispatch_depth;
    }
}

// The kernel has already delivered the signal and resumes it; there is no
// acknowledgement to give.
APIRET HostAcknowledgeSignal(unsigned long kind) {
    return (kind == HOST_SIG_INTR || kind == HOST_SIG_KILLPROC || kind == HOST_SIG_BREAK)
               ? 0 : HOSTERR_INVALID_PARAMETER;
}

// The terminal delivers its keyboard signals to the foreground process
// group, which this process is part of; nothing to ask for.
APIRET HostSetSignalFocus(unsigned long on) { return on <= 1 ? 0 : HOSTERR_INVALID_PARAMETER; }

APIRET HostEnterMustComplete(unsigned long *nesting) {
    if (g_must_complete++ == 0) {
        unsigned long set[2] = { (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1)) | (1ul << (SIGQUIT - 1)), 0 };
        lx::sys4(NR_rt_sigprocmask, SIG_BLOCK_, (long)set, 0, 8);
    }
    if (nesting) *nesting = g_must_complete;
    return 0;
}

APIRET HostExitMustComplete(unsigned long *nesting) {
    if (g_must_complete == 0) return HOSTERR_INVALID_FUNCTION;
    if (--g_must_complete == 0) {
        unsigned long set[2] = { (1ul << (SIGINT - 1)) | (1ul << (SIGTERM - 1)) | (1ul << (SIGQUIT - 1)), 0 };
        lx::sys4(NR_rt_sigprocmask, SIG_UNBLOCK_, (long)set, 0, 8);
    }
    if (nesting) *nesting = g_must_complete;
    return 0;
}

// The library starts no threads: there are none to suspend.
APIRET HostEnterCritSec(void) { ++g_crit_sec; return 0; }
APIRET HostExitCritSec(void) { if (!g_crit_sec) return HOSTERR_INVALID_FUNCTION; --g_crit_sec; return 0; }

APIRET HostCreateMutex(const char *, HMTX *m, unsigned long, int owned) {
    if (!m) return HOSTERR_INVALID_PARAMETER;
    for (unsigned i = 0; i < sizeof g_mutexes / sizeof g_mutexes[0]; ++i) {
        if (!g_mutexes[i].used) {
            g_mutexes[i].used = 1;
            g_mutexes[i].owners = owned ? 1 : 0;
            *m = i + 1;
            return 0;
        }
    }
    return HOSTERR_NOT_ENOUGH_MEMORY;
}

// One thread: a request always succeeds and nests.
APIRET HostRequestMutex(HMTX m, unsigned long) {
    if (m == 0 || m > 32 || !g_mutexes[m - 1].used) return HOSTERR_INVALID_HANDLE;
    ++g_mutexes[m - 1].owners;
    return 0;
}

APIRET HostReleaseMutex(HMTX m) {
    if (m == 0 || m > 32 || !g_mutexes[m - 1].used) return HOSTERR_INVALID_HANDLE;
    if (g_mutexes[m - 1].owners == 0) return 288;   // not owned
    --g_mutexes[m - 1].owners;
    return 0;
}

namespace {
void (*g_signal_calls[65])(int);
void SignalCall(int sig, void *, void *) {
    if (sig > 0 && sig <= 64 && g_signal_calls[sig]) g_signal_calls[sig](sig);
}
} // namespace

APIRET HostSetSignalCall(unsigned long sig, void (*fn)(int), unsigned long flags) {
    if (sig < 1 || sig > 64 || sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE ||
        sig == SIGINT || sig == SIGTERM || sig == SIGQUIT || sig == 9 || sig == 19)
        return HOSTERR_INVALID_PARAMETER;
    KSigaction a = {};
    if (fn == HOST_SIGCALL_DEFAULT || fn == HOST_SIGCALL_IGNORE) {
        unsigned long disposition = fn == HOST_SIGCALL_IGNORE || (int)sig == SIGPIPE ? 1 : 0;
        __builtin_memcpy(&a.handler, &disposition, sizeof disposition);
        g_signal_calls[sig] = nullptr;
    } else {
        // An rt frame (SA_SIGINFO) so that the host's return path fits; the
        // call takes only the number.
        g_signal_calls[sig] = fn;
        a.handler = SignalCall;
        a.flags = SA_SIGINFO | SA_RESTORER;
        a.restorer = vx_host_sigreturn;
        if (flags & HOST_SIGCALL_RESETHAND) a.flags |= 0x80000000ul;
        if (flags & HOST_SIGCALL_NODEFER) a.flags |= SA_NODEFER;
        if (flags & HOST_SIGCALL_RESTART) a.flags |= SA_RESTART;
    }
    return Result(lx::sys4(NR_rt_sigaction, (long)sig, (long)&a, 0, 8));
}

APIRET HostSignalProcess(unsigned long pid, unsigned long sig) {
    if (sig > 64 || pid == 0 || pid > 0x7FFFFFFFul) return HOSTERR_INVALID_PARAMETER;
    long r = lx::sys2(lx::NR_kill, (long)pid, (long)sig);
    if (r == -lx::ESRCH) return HOSTERR_NO_CHILD_PROCESS;
    return Result(r);
}

APIRET HostBlockSignals(int how, unsigned long long mask, unsigned long long *old) {
    if (how < 0 || how > 2) return HOSTERR_INVALID_PARAMETER;
    // The host's own fault signals stay deliverable.
    const unsigned long long kFaults = (1ull << (SIGSEGV - 1)) | (1ull << (SIGBUS - 1)) |
                                       (1ull << (SIGILL - 1)) | (1ull << (SIGFPE - 1));
    unsigned long set[2] = { (unsigned long)(mask & ~kFaults), (unsigned long)((mask & ~kFaults) >> 32) };
    unsigned long was[2] = { 0, 0 };
    long r = lx::sys4(NR_rt_sigprocmask, how, (long)set, (long)was, 8);
    if (lx::failed(r)) return MapKernelError(-r);
    if (old) *old = (unsigned long long)was[0] | (unsigned long long)was[1] << 32;
    return 0;
}

APIRET HostSetAlarm(unsigned long seconds, unsigned long *previous) {
    long r = lx::sys1(27 /* alarm */, (long)seconds);
    if (previous) *previous = (unsigned long)r;
    return 0;
}

} // extern "C"
