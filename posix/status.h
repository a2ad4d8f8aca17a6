// How the POSIX layer reports a child's end.
#ifndef VXRT_POSIX_STATUS_H
#define VXRT_POSIX_STATUS_H
#include "host/host.h"

// A Linux signal's number as <signal.h> gives it (32 + n for the ones it
// does not name).
int _PosixSignalNumber(unsigned long linux_sig);
// The wait status: exit code << 8, or the signal's number.
int _PosixStatus(const HostResultCodes &res);

#endif
