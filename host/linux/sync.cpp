// Guards around steps that must not be interrupted.  The library starts no
// threads, so suspending the process's other threads only counts the nesting;
// holding back asynchronous signals blocks SIGINT, SIGQUIT, SIGTERM and
// SIGHUP until the outermost guard ends (they are delivered then).
//
// These are weak: the exception layer may provide its own forms.
#include "host/linux/hostimpl.h"

namespace {

const long NR_rt_sigprocmask_ = 175;
unsigned long g_crit;
unsigned long g_must;
unsigned long g_saved[2];

} // namespace

extern "C" {

__attribute__((weak)) APIRET HostEnterCritSec(void) { ++g_crit; return 0; }

__attribute__((weak)) APIRET HostExitCritSec(void) {
    if (!g_crit) return HOSTERR_INVALID_FUNCTION;
    --g_crit;
    return 0;
}

__attribute__((weak)) APIRET HostEnterMustComplete(unsigned long *nesting) {
    if (g_must++ == 0) {
        unsigned long set[2] = { (1ul << (2 - 1)) | (1ul << (3 - 1)) | (1ul << (15 - 1)) |
                                 (1ul << (1 - 1)), 0 };
        lx::sys4(NR_rt_sigprocmask_, 0 /* SIG_BLOCK */, (long)set, (long)g_saved, 8);
    }
    if (nesting) *nesting = g_must;
    return 0;
}

__attribute__((weak)) APIRET HostExitMustComplete(unsigned long *nesting) {
    if (!g_must) return HOSTERR_INVALID_FUNCTION;
    if (--g_must == 0) lx::sys4(NR_rt_sigprocmask_, 2 /* SIG_SETMASK */, (long)g_saved, 0, 8);
    if (nesting) *nesting = g_must;
    return 0;
}

} // extern "C"
