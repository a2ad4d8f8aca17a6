// C signals: the signal table, signal, raise and the default actions.
#include "startup/except.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include <stdlib.h>

namespace {

// Keeps one slot per signal number in a table hung off the global area: 0 means the default
// action, 1 ignore, anything else a handler's address. signal fills a slot; raise goes through
// _RaiseSignal, which resets the slot and calls the handler, or returns 1 so that raise applies
// _DefaultSignalAction.
typedef void (*Action)(int, int);

unsigned long *Table() { return (unsigned long *)_PGLOBAL_PTR->signal_table; }

// Acknowledges the host signal behind signals 4, 6 and 10 when an unwind
// passes (a handler left by longjmp), and lets the search go on.
struct AckRecord { HostExceptionRegistration reg; int signal; };

unsigned long _SignalAck(HostExceptionReport *r, HostExceptionRegistration *reg, HostContext *, void *) {
    if ((r->flags & HOST_EH_UNWINDING) && !(r->flags & HOST_EH_EXIT_UNWIND)) {
        // The cast relies on reg being the first member of AckRecord.
        int n = ((AckRecord *)reg)->signal;
        HostAcknowledgeSignal(n == VX_SIGTERM ? HOST_SIG_KILLPROC : n == VX_SIGINT ? HOST_SIG_INTR : HOST_SIG_BREAK);
    }
    return HOST_XCPT_CONTINUE_SEARCH;
}

} // namespace

unsigned long _SignalAction(int n) {
    unsigned long *t = Table();
    return t ? t[n] : 0;
}

int _RaiseSignal(int n, int code, bool from_exception) {
    unsigned long *t = Table();
    if (!t || t[n] == 0) return 1;
    if (t[n] == 1) return 0;
    Action a = (Action)t[n];
    // Back to default before the call: a second raise of n inside the handler takes the default
    // action unless the handler has called signal again.
    t[n] = 0;
    HostExceptionRegistration outer = { nullptr, _Exception };
    HostSetExceptionHandler(&outer);
    AckRecord ack = { { nullptr, _SignalAck }, n };
    bool acked = from_exception && (n == VX_SIGTERM || n == VX_SIGINT || n == VX_SIGBREAK);
    if (acked) HostSetExceptionHandler(&ack.reg);
    a(n, code);
    if (acked) HostUnsetExceptionHandler(&ack.reg);
    HostUnsetExceptionHandler(&outer);
    return 0;
}

void _DefaultSignalAction(int n) {
    switch (n) {
    case VX_SIGABRT:
        _PGLOBAL_PTR->flags |= GF_NOCLEANUP;
        // _terminate does not return, so control never falls into the cases below.
        _terminate(3);
    case VX_SIGUSR1:
    case VX_SIGUSR2:
    case VX_SIGUSR3:
        return;
    default:
        _terminate(99);
    }
}

extern "C" void (*signal(int n, void (*action)(int)))(int) {
    if (n < 1 || n > 10) {
        errno = 36;
        return (void (*)(int))-1;
    }
    _GlobalArea *g = _PGLOBAL_PTR;
    if (!g->signal_table) {
        // With no table every signal is at default already, so nothing needs storing.
        if (action == nullptr) return nullptr;
        unsigned long *t = (unsigned long *)malloc(64);
        if (!t) _internal_err("signal", 133);
        for (int i = 0; i < 16; ++i) t[i] = 0;
        g->signal_table = t;
    }
    unsigned long *t = Table();
    unsigned long old = t[n];
    t[n] = (unsigned long)action;
    return (void (*)(int))old;
}

extern "C" int raise(int n) {
    if (n < 1 || n > 10) return -1;
    if (_RaiseSignal(n, n == VX_SIGFPE ? 140 : 0, false)) _DefaultSignalAction(n);
    return 0;
}

// abort raises the abort signal; a handler that returns does not stop it.
extern "C" void abort(void) {
    raise(VX_SIGABRT);
    // Reached when the handler returned or the signal is ignored; the flag makes _RunStaticTerm
    // and _LibTerm skip their work.
    _PGLOBAL_PTR->flags |= GF_NOCLEANUP;
    _terminate(3);
}
