// The process-wide handlers of the C++ support: one terminate handler and one
// unexpected handler, shared by the runtime's own exception handling and by
// the g++ exception runtime.  Setting a handler through either spelling
// (the classic global name or std::) sets the one both mechanisms call.
// The new-handler lives with the storage operators (new.cpp).
#ifndef VXRT_CXXRT_HANDLERS_H
#define VXRT_CXXRT_HANDLERS_H

typedef void (*_TerminateHandler)(void);

// Calls the terminate handler when one is set, then abort in every case.
void terminate(void) __attribute__((noreturn));
// Installs a terminate handler (null allowed); returns the previous one.
_TerminateHandler set_terminate(_TerminateHandler h);
// Installs an unexpected handler (null allowed); returns the previous one.
_TerminateHandler set_unexpected(_TerminateHandler h);

extern "C" {
// Calls the unexpected handler and returns when it returns; with no handler
// set, calls terminate.
void __unexpected(void);
}

// The handlers now installed (null when none).
_TerminateHandler _GetTerminateHandler();
_TerminateHandler _GetUnexpectedHandler();

#endif
