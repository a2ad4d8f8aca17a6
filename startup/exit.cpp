// The exit list and the ways a process ends.
#include "startup/startup.h"
#include "startup/except.h"
#include <stdlib.h>
#include "startup/legacy_alias.h"

extern "C" void _VxRunThreadDtors(void);

_ExitList _ExitListStatic = { 0, 32, 0, {} };

// Runs the exit functions last registered first, each removed before it is
// called, so that one registered meanwhile with _onexit runs in its turn.  A
// nested exit skips them.  The destructors of thread-local objects run
// first.  Streams are flushed by the host's process-end call.
extern "C" void exit(int status) {
    _CRITLIB_GUARD();
    _GlobalArea *g = _PGLOBAL_PTR;
    if (!(g->flags & GF_EXITING)) {
        g->flags |= GF_EXITING;
        _VxRunThreadDtors();
        _ExitList *l = g->exit_list;
        while (l->count > 0) {
            --l->count;
            l->slots[l->count]();
        }
    }
    _terminate(status);
}

static int Register(void (*fn)(void), _ExitList *l = _PGLOBAL_PTR->exit_list) {
    if (l->count >= l->capacity) return 1;
    l->slots[l->count++] = fn;
    return 0;
}

extern "C" int atexit(void (*fn)(void)) {
    _CRITLIB_GUARD();
    if (_PGLOBAL_PTR->flags & GF_EXITING) return 1;
    return Register(fn);
}

extern "C" _onexit_t _onexit(_onexit_t fn) {
    _CRITLIB_GUARD();
    return Register((void (*)(void))fn) ? nullptr : fn;
}

extern "C" void _exit(int status) {
    _PGLOBAL_PTR->flags |= GF_NOCLEANUP;
    _terminate(status);
}

extern "C" void _Exit(int status) { _exit(status); }

// The list of quick_exit, apart from the exit list: exit does not run it,
// quick_exit runs nothing else.  Streams are not flushed.
static _ExitList g_quick_list = { 0, 32, 0, {} };

extern "C" int at_quick_exit(void (*fn)(void)) {
    _CRITLIB_GUARD();
    return Register(fn, &g_quick_list);
}

extern "C" void quick_exit(int status) {
    {
        _CRITLIB_GUARD();
        while (g_quick_list.count > 0) {
            --g_quick_list.count;
            g_quick_list.slots[g_quick_list.count]();
        }
    }
    _exit(status);
}

extern "C" void _terminate(int status) {
    HostExit(HOST_EXIT_PROCESS, (unsigned long)status);
}

VX_LEGACY_ALIAS(onexit, _onexit);
