// Kernel error numbers to host error codes.
#include "host/linux/hostimpl.h"

namespace lx {

// Tests membership in a 160-bit set packed into five 32-bit words, so a number needs no table of
// names. MapKernelError uses it to decide whether an errno without a case can be passed on.
bool HasPosixName(long kerr) {
    // EPERM ESRCH EIO ... ENOTRECOVERABLE, as <errno.h> names them
    static const unsigned int kNamed[5] = { 0xCEB8C0EAu, 0xF0000DF9u, 0xFF100D88u, 0x241FDFFFu, 0x0000000Cu };
    // The range check must come first, as it keeps the index within the five words and the shift
    // count non-negative. For 40, the word is 40 / 32 = 1 and the bit 40 % 32 = 8.
    return kerr > 0 && kerr < 160 && (kNamed[kerr / 32] >> (kerr % 32) & 1);
}

} // namespace lx

namespace hostimpl {

// Takes the positive errno, so callers negate a failed system call's result first. Zero is not
// treated as success: it falls through to HOSTERR_INVALID_FUNCTION.
APIRET MapKernelError(long kerr) {
    switch (kerr) {
    case lx::ENOENT:       return HOSTERR_FILE_NOT_FOUND;
    case lx::ENOTDIR:      return HOSTERR_PATH_NOT_FOUND;
    case lx::EMFILE:
    case lx::ENFILE:       return HOSTERR_TOO_MANY_HANDLES;
    // Several errnos share one host code here, so a caller cannot recover which one occurred.
    case lx::EACCES:
    case lx::EPERM:
    case lx::EROFS:
    case lx::EISDIR:
    case lx::ETXTBSY:
    case lx::ENOTEMPTY:    return HOSTERR_ACCESS_DENIED;
    case lx::EBADF:        return HOSTERR_INVALID_HANDLE;
    case lx::ENOMEM:       return HOSTERR_NOT_ENOUGH_MEMORY;
    case lx::ENOEXEC:      return HOSTERR_BAD_FORMAT;
    case lx::EXDEV:        return HOSTERR_NOT_SAME_DEVICE;
    case lx::EBUSY:        return HOSTERR_SHARING_VIOLATION;
    case lx::EEXIST:       return HOSTERR_OPEN_FAILED;
    case lx::EINVAL:       return HOSTERR_INVALID_PARAMETER;
    case lx::EAGAIN:       return HOSTERR_NO_PROC_SLOTS;
    case lx::EINTR:        return HOSTERR_INTERRUPT;
    case lx::EPIPE:        return HOSTERR_BROKEN_PIPE;
    case lx::ENOSPC:
    case lx::EDQUOT:
    case lx::EFBIG:        return HOSTERR_DISK_FULL;
    case lx::ESPIPE:       return HOSTERR_SEEK_ON_DEVICE;
    case lx::ECHILD:       return HOSTERR_WAIT_NO_CHILDREN;
    case lx::ENAMETOOLONG: return HOSTERR_FILENAME_EXCED_RANGE;
    case lx::ELOOP:        return HOSTERR_PATH_NOT_FOUND;
    // no host code of its own: the library's errno travels in the code
    case lx::EDOM:         return HOSTERR_SYSTEM_BASE + 1;
    case lx::ERANGE:       return HOSTERR_SYSTEM_BASE + 2;
    default:
        // EIO, 5, becomes base + 205. Results span base + 201 to base + 359, clear of the two
        // codes above.
        if (lx::HasPosixName(kerr)) return HOSTERR_SYSTEM_BASE + 200 + (APIRET)kerr;
        return HOSTERR_INVALID_FUNCTION;
    }
}

} // namespace hostimpl
