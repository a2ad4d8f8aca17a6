// Internals shared by the Linux host implementation.
#ifndef VXRT_HOST_LINUX_HOSTIMPL_H
#define VXRT_HOST_LINUX_HOSTIMPL_H

#include "host/host.h"
#include "host/linux/sys.h"

namespace hostimpl {

// Kernel error number (positive) to host error code.
APIRET MapKernelError(long kerr);
// Result of a raw system call to 0 or a host error code.
inline APIRET Result(long r) { return lx::failed(r) ? MapKernelError(-r) : 0; }

inline unsigned long Len(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }
inline void Copy(void *d, const void *s, unsigned long n) {
    char *dp = (char *)d; const char *sp = (const char *)s;
    while (n--) *dp++ = *sp++;
}

// Host paths: a drive letter and both separators in, a Linux path out.
// Returns 0 or a host error (206 when the result does not fit).
APIRET MapPath(const char *in, char *out, unsigned long outlen);
enum { kMaxPath = 4096 };

// Runs the process-end calls once (newest first).
void RunProcessEnd();
// Makes the kernel's fault and termination signals host exceptions.
void InstallSignalHandlers();

} // namespace hostimpl

#endif
