// POSIX signal calls over the library's signals.  Signals 1-10 are the
// library's own (signal/raise rules: the action returns to the default
// before a handler runs, asynchronous ones are deferred while the library
// runs); SIGHUP, SIGPIPE, SIGALRM, SIGCHLD and SIGBUS are kernel signals
// whose handlers the kernel calls when they arrive.
#include "posix/posix.h"
#include "posix/status.h"
#include <signal.h>
#include <unistd.h>
#include <sys/types.h>

// Splits POSIX signal calls between two mechanisms by signal number. Signals 1-10 go to signal and
// raise; higher ones are translated through kKernel and handed to the host. For those the host is
// given KernelCall as the common handler, which finds the program's own handler in g_actions,
// where sigaction stored it. A sigset_t holds signal s in bit s, while kernel masks hold signal k
// in bit k - 1, so sigprocmask converts in both directions.
extern "C" int _getpid(void);

namespace {

// <signal.h> numbers to kernel numbers (0: none).
const unsigned char kKernel[_VX_NSIG] = { 0, 4, 11, 8, 15, 6, 2, 10, 12, 0, 3, 1, 13, 14, 17, 7, 9 };

// Signal 0 is not valid here, so kill tests for it separately. Passing this check keeps sig within
// kKernel and g_actions.
bool Valid(int sig) { return sig >= 1 && sig < _VX_NSIG; }
bool Library(int sig) { return sig >= 1 && sig <= 10; }

// Indexed by <signal.h> number; sigaction fills it only for signals above 10.
struct sigaction g_actions[_VX_NSIG];
sigset_t g_library_blocked;

// Numbers <signal.h> does not name come back as 32 + n, hence the range check before indexing. The
// handler is copied out first because SA_RESETHAND overwrites the slot before the call.
extern "C" void KernelCall(int ksig) {
    int sig = _PosixSignalNumber((unsigned long)ksig);
    if (!Valid(sig)) return;
    void (*h)(int) = g_actions[sig].sa_handler;
    if (g_actions[sig].sa_flags & SA_RESETHAND) g_actions[sig].sa_handler = SIG_DFL;
    if (h != SIG_DFL && h != SIG_IGN) h(sig);
}

// Kernel number 13 becomes bit 12. Entries of 0 are skipped, as they would shift by -1.
unsigned long long KernelMask(sigset_t set) {
    unsigned long long m = 0;
    for (int s = 1; s < _VX_NSIG; ++s)
        if ((set >> s & 1) && kKernel[s] && !Library(s)) m |= 1ull << (kKernel[s] - 1);
    return m;
}

// The reverse of KernelMask; kernel signals without a <signal.h> number are dropped.
sigset_t FromKernel(unsigned long long m) {
    sigset_t set = 0;
    for (int s = 11; s < _VX_NSIG; ++s)
        if (kKernel[s] && (m >> (kKernel[s] - 1) & 1)) set |= 1ul << s;
    return set;
}

} // namespace

VX_POSIX int sigemptyset(sigset_t *set) {
    if (!set) { errno = EINVAL; return -1; }
    *set = 0;
    return 0;
}

// Bit 0 is cleared because there is no signal 0: a limit of 4 would give 15 & ~1 = 14, signals 1
// to 3.
VX_POSIX int sigfillset(sigset_t *set) {
    if (!set) { errno = EINVAL; return -1; }
    *set = ((1ul << _VX_NSIG) - 1) & ~1ul;
    return 0;
}

VX_POSIX int sigaddset(sigset_t *set, int sig) {
    if (!set || !Valid(sig)) { errno = EINVAL; return -1; }
    *set |= 1ul << sig;
    return 0;
}

VX_POSIX int sigdelset(sigset_t *set, int sig) {
    if (!set || !Valid(sig)) { errno = EINVAL; return -1; }
    *set &= ~(1ul << sig);
    return 0;
}

VX_POSIX int sigismember(const sigset_t *set, int sig) {
    if (!set || !Valid(sig)) { errno = EINVAL; return -1; }
    return (int)(*set >> sig & 1);
}

VX_POSIX int sigaction(int sig, const struct sigaction *act, struct sigaction *old) {
    if (!Valid(sig) || (act && sig == SIGKILL)) { errno = EINVAL; return -1; }
    if (Library(sig)) {
        // signal tells the old handler only by setting a new one, so a query sets the default and
        // then puts prev back. Of act, only sa_handler counts for these signals.
        void (*prev)(int) = signal(sig, act ? act->sa_handler : SIG_DFL);
        if (prev == SIG_ERR) return -1;
        if (!act) signal(sig, prev);   // only asked
        if (old) {
            old->sa_handler = prev;
            old->sa_mask = 0;
            old->sa_flags = SA_RESETHAND;
        }
        return 0;
    }
    if (old) *old = g_actions[sig];
    if (!act) return 0;
    // Default and ignore are left to the host; a real handler is reached through KernelCall.
    void (*fn)(int) = act->sa_handler == SIG_DFL ? HOST_SIGCALL_DEFAULT
                    : act->sa_handler == SIG_IGN ? HOST_SIGCALL_IGNORE : KernelCall;
    unsigned long flags = ((act->sa_flags & SA_RESETHAND) ? HOST_SIGCALL_RESETHAND : 0) |
                          ((act->sa_flags & SA_NODEFER) ? HOST_SIGCALL_NODEFER : 0) |
                          ((act->sa_flags & SA_RESTART) ? HOST_SIGCALL_RESTART : 0);
    if (sig != SIGBUS) {
        APIRET rc = HostSetSignalCall(kKernel[sig], fn, flags);
        if (rc) return _PosixFail(rc);
    }
    // Recorded only after the host has accepted the change, so a failed call leaves the earlier
    // action in place.
    g_actions[sig] = *act;
    return 0;
}

VX_POSIX int sigprocmask(int how, const sigset_t *set, sigset_t *old) {
    if (how != SIG_BLOCK && how != SIG_UNBLOCK && how != SIG_SETMASK) { errno = EINVAL; return -1; }
    unsigned long long was = 0;
    // Bits 1 to 10, the library's signals, which KernelMask leaves out.
    const sigset_t kLibrary = 0x7FEul;
    sigset_t before = g_library_blocked;
    if (set) {
        // The host goes first: if it fails, g_library_blocked is still unchanged.
        APIRET rc = HostBlockSignals(how, KernelMask(*set), &was);
        if (rc) return _PosixFail(rc);
        sigset_t lib = *set & kLibrary;
        g_library_blocked = how == SIG_BLOCK ? (g_library_blocked | lib)
                          : how == SIG_UNBLOCK ? (g_library_blocked & ~lib) : lib;
    } else {
        // Blocking an empty mask changes nothing and only fetches the current one.
        APIRET rc = HostBlockSignals(SIG_BLOCK, 0, &was);
        if (rc) return _PosixFail(rc);
    }
    if (old) *old = FromKernel(was) | before;
    return 0;
}

// To this process: the library's signals are raised; the others go through
// the kernel (blocked ones wait there).
VX_POSIX int kill(pid_t pid, int sig) {
    if (sig != 0 && !Valid(sig)) { errno = EINVAL; return -1; }
    int self = _getpid();
    if (pid == 0 || pid == self) {
        if (sig == 0) return 0;
        if (Library(sig)) return raise(sig) ? -1 : 0;
        return _PosixResult(HostSignalProcess((unsigned long)self, kKernel[sig]));
    }
    if (pid < 0) { errno = EPERM; return -1; }
    if (sig != 0 && !kKernel[sig]) { errno = EINVAL; return -1; }
    APIRET rc = HostSignalProcess((unsigned long)pid, sig ? kKernel[sig] : 0);
    // _PosixFail would give ECHILD and EACCES for these two, but kill reports ESRCH and EPERM.
    if (rc == HOSTERR_NO_CHILD_PROCESS) { errno = ESRCH; return -1; }
    if (rc == HOSTERR_ACCESS_DENIED) { errno = EPERM; return -1; }
    return _PosixResult(rc);
}

// The host's result is not examined; prev starts at 0 so that the return value is defined
// regardless.
VX_POSIX unsigned int alarm(unsigned int seconds) {
    unsigned long prev = 0;
    HostSetAlarm(seconds, &prev);
    return (unsigned int)prev;
}
