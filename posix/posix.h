// The POSIX layer: calls POSIX programs make, each a thin mapping onto the
// runtime's handles, streams, processes and the host's services.  Every
// call is a weak definition, so that a program that defines a function of
// the same name for itself (getline, basename, ...) keeps its own.
#ifndef VXRT_POSIX_POSIX_H
#define VXRT_POSIX_POSIX_H

#include "host/host.h"
#include "startup/errors.h"
#include <errno.h>

#define VX_POSIX extern "C" __attribute__((weak))

// Sets errno for a host error (POSIX meaning) and returns -1.
int _PosixFail(APIRET rc);
// 0 for 0, else _PosixFail.
inline int _PosixResult(APIRET rc) { return rc ? _PosixFail(rc) : 0; }
// A path argument: null gives EFAULT-like EINVAL, empty ENOENT, longer than
// PATH_MAX ENAMETOOLONG; true when usable (errno set otherwise).
bool _PosixPathOk(const char *path);

#endif
