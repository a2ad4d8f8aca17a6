// terminate, unexpected and their setters.  Both handler slots are null at
// start; terminate ends in abort whether or not its handler returns.
#include "cxxrt/handlers.h"
#include "startup/startup.h"

namespace {
_TerminateHandler g_terminate;
_TerminateHandler g_unexpected;
}

_TerminateHandler _GetTerminateHandler() { return g_terminate; }
_TerminateHandler _GetUnexpectedHandler() { return g_unexpected; }

void terminate(void) {
    if (_TerminateHandler h = g_terminate) h();
    abort();
}

_TerminateHandler set_terminate(_TerminateHandler h) {
    _TerminateHandler old = g_terminate;
    g_terminate = h;
    return old;
}

_TerminateHandler set_unexpected(_TerminateHandler h) {
    _TerminateHandler old = g_unexpected;
    g_unexpected = h;
    return old;
}

extern "C" void __unexpected(void) {
    if (_TerminateHandler h = g_unexpected) {
        h();
        return;
    }
    terminate();
}

// The standard library's spellings of the same handlers.  std::unexpected
// never returns: a handler that does return ends the program through
// terminate.
namespace std {
typedef void (*terminate_handler)();
typedef void (*unexpected_handler)();

[[noreturn]] void terminate() noexcept;
terminate_handler set_terminate(terminate_handler h) noexcept;
terminate_handler get_terminate() noexcept;
[[noreturn]] void unexpected();
unexpected_handler set_unexpected(unexpected_handler h) noexcept;
unexpected_handler get_unexpected() noexcept;

void terminate() noexcept { ::terminate(); }
terminate_handler set_terminate(terminate_handler h) noexcept { return ::set_terminate(h); }
terminate_handler get_terminate() noexcept { return g_terminate; }
void unexpected() {
    __unexpected();
    ::terminate();
}
unexpected_handler set_unexpected(unexpected_handler h) noexcept { return ::set_unexpected(h); }
unexpected_handler get_unexpected() noexcept { return g_unexpected; }
}
