// Waiting for children with the status word POSIX programs decode.
#include "posix/posix.h"
#include "posix/status.h"
#include <sys/wait.h>

namespace {

// Linux signal numbers to the numbers of <signal.h>.
struct SigPair { unsigned char linux_sig, ours; };
const SigPair kSignals[] = {
    { 4, 1 }, { 11, 2 }, { 8, 3 }, { 15, 4 }, { 6, 5 }, { 2, 6 }, { 10, 7 }, { 12, 8 },
    { 3, 10 }, { 1, 11 }, { 13, 12 }, { 14, 13 }, { 17, 14 }, { 7, 15 }, { 9, 16 },
};

} // namespace

int _PosixSignalNumber(unsigned long linux_sig) {
    for (const SigPair &p : kSignals)
        if (p.linux_sig == linux_sig) return p.ours;
    return (int)(32 + (linux_sig & 0x3F));
}

int _PosixStatus(const HostResultCodes &res) {
    if (res.code_terminate == HOST_TC_EXIT) return (int)((res.code_result & 0xFF) << 8);
    return _PosixSignalNumber(res.code_result);
}

VX_POSIX int waitpid(int pid, int *status, int options) {
    if (options & ~(WNOHANG | WUNTRACED)) { errno = EINVAL; return -1; }
    // pid -1 (and 0: this process's group, which holds only its children
    // here) is any child.
    unsigned long want = pid > 0 ? (unsigned long)pid : 0;
    if (pid < -1) { errno = ECHILD; return -1; }
    HostResultCodes res;
    unsigned long got = 0;
    APIRET rc = HostWaitChild(HOST_DCWA_PROCESS, (options & WNOHANG) ? HOST_DCWW_NOWAIT : HOST_DCWW_WAIT,
                              &res, &got, want);
    if (rc == HOSTERR_CHILD_NOT_COMPLETE) return 0;
    if (rc) return _PosixFail(rc);
    if (status) *status = _PosixStatus(res);
    return (pid_t)got;
}
