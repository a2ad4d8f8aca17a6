// Host errors as POSIX callers expect to see them in errno.
#include "posix/posix.h"
#include <limits.h>

// Turns host return codes into errno values and screens path arguments before they reach the host.
// _PosixFail maps a code in one switch, with several host codes sharing an errno, and hands
// unlisted ones to _SetHostError; its constant -1 lets a caller set errno and return in one
// statement. _PosixPathOk sets errno itself and reports by bool, so a caller has to stop on false.
int _PosixFail(APIRET rc) {
    switch (rc) {
    case HOSTERR_FILE_NOT_FOUND:
    case HOSTERR_PATH_NOT_FOUND:
    case HOSTERR_OPEN_FAILED:
    case HOSTERR_INVALID_DRIVE:     errno = ENOENT; break;
    case HOSTERR_ACCESS_DENIED:     errno = EACCES; break;
    case HOSTERR_TOO_MANY_HANDLES:  errno = EMFILE; break;
    case HOSTERR_INVALID_HANDLE:
    case HOSTERR_INVALID_TARGET_HANDLE: errno = EBADF; break;
    case HOSTERR_NOT_ENOUGH_MEMORY: errno = ENOMEM; break;
    case HOSTERR_FILE_EXISTS:
    case HOSTERR_ALREADY_EXISTS:    errno = EEXIST; break;
    case HOSTERR_INVALID_PARAMETER: errno = EINVAL; break;
    case HOSTERR_FILENAME_EXCED_RANGE: errno = ENAMETOOLONG; break;
    case HOSTERR_DISK_FULL:         errno = ENOSPC; break;
    case HOSTERR_NOT_SAME_DEVICE:   errno = EXDEV; break;
    case HOSTERR_SHARING_VIOLATION: errno = EBUSY; break;
    case HOSTERR_INTERRUPT:         errno = EINTR; break;
    case HOSTERR_BROKEN_PIPE:       errno = EPIPE; break;
    case HOSTERR_SEEK_ON_DEVICE:    errno = ESPIPE; break;
    case HOSTERR_BUFFER_OVERFLOW:   errno = ERANGE; break;
    case HOSTERR_NO_PROC_SLOTS:     errno = EAGAIN; break;
    case HOSTERR_WAIT_NO_CHILDREN:
    case HOSTERR_NO_CHILD_PROCESS:  errno = ECHILD; break;
    default:                        _SetHostError(rc); break;
    }
    return -1;
}

bool _PosixPathOk(const char *path) {
    if (!path) { errno = EINVAL; return false; }
    if (!*path) { errno = ENOENT; return false; }
    unsigned long n = 0;
    while (path[n] && n < PATH_MAX) ++n;
    // The count leaves out the NUL, so the longest path accepted has PATH_MAX - 1 characters and
    // one of exactly PATH_MAX is refused.
    if (n >= PATH_MAX) { errno = ENAMETOOLONG; return false; }
    return true;
}
