// Waiting for children, the process id, and modules.
#include "host/host.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include "startup/except.h"
#include <process.h>
#include "startup/legacy_alias.h"

namespace {

// A child's end as _wait and _cwait report it: the exit code's low byte
// shifted left by 8 and the pid, or for an abnormal end the termination
// code's low byte, errno 35 and -1.
int Collect(unsigned long action, unsigned long pid, int *status) {
    HostResultCodes res;
    unsigned long got = 0;
    APIRET rc = HostWaitChild(action, HOST_DCWW_WAIT, &res, &got, pid);
    if (rc == HOSTERR_WAIT_NO_CHILDREN || rc == HOSTERR_NO_CHILD_PROCESS) { errno = 34; return -1; }
    if (rc) { _SetHostError(rc); return -1; }
    if (res.code_terminate == HOST_TC_EXIT) {
        if (status) *status = (int)((res.code_result & 0xFF) << 8);
        return (int)got;
    }
    if (status) *status = (int)(res.code_terminate & 0xFF);
    errno = 35;
    return -1;
}

} // namespace

extern "C" {

// No guard record for the waits (see spawn.cpp).
int _wait(int *status) {
    return Collect(HOST_DCWA_PROCESS, 0, status);
}

int _cwait(int *status, int pid, int action) {
    if (action != WAIT_CHILD && action != WAIT_GRANDCHILD) { errno = 36; return -1; }
    return Collect((unsigned long)action, (unsigned long)pid, status);
}

int _getpid(void) {
    HostProcessInfo *pi = _PGLOBAL_PTR->process_info;
    if (!pi) HostGetInfoBlocks(nullptr, &pi);
    return (int)pi->pid;
}

int _loadmod(const char *name, unsigned long *handle) {
    _CRITLIB_GUARD();
    HMODULE m;
    APIRET rc = HostLoadModule(nullptr, 0, name, &m);
    if (rc == HOSTERR_FILE_NOT_FOUND) { errno = 47; return -1; }
    if (rc) { _SetHostError(rc); return -1; }
    if (handle) *handle = m;
    return 0;
}

int _freemod(unsigned long handle) {
    _CRITLIB_GUARD();
    APIRET rc = HostFreeModule(handle);
    if (rc) { _SetHostError(rc); return -1; }
    return 0;
}

} // extern "C"

VX_LEGACY_ALIAS(cwait, _cwait);
VX_LEGACY_ALIAS(getpid, _getpid);
VX_LEGACY_ALIAS(wait, _wait);
