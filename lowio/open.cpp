// Opening, closing, duplicating and classifying handles.
#include "lowio/lowio.h"
#include "host/host.h"
#include "startup/errors.h"
#include "startup/startup.h"
#include <errno.h>
#include <fcntl.h>
#include <share.h>
#include <sys/stat.h>
#include <stdarg.h>
#include <io.h>
#include "startup/legacy_alias.h"

namespace {

// Moves to the end of a text file opened for update; a final Ctrl-Z there is
// cut off.  Failures leave the file as it is.
int CutTrailingCtrlZ(HFILE h) {
    unsigned long pos, got;
    // An empty file has no byte before its end, so the move fails and there is nothing to cut.
    if (HostSetFilePtr(h, -1, HOST_FILE_END, &pos)) return 0;
    unsigned char c;
    if (HostRead(h, &c, 1, &got)) return 0;
    int flags = 0;
    if (got == 1 && c == 0x1A) {
        // pos is the offset of the last byte, so making it the size drops that byte alone: in a
        // 100-byte file pos is 99 and 99 bytes remain.
        if (HostSetFileSize(h, pos)) return 0;
        // The flag tells _read that the mark is already gone, so a Ctrl-Z it later finds at the
        // end of a disk read counts as data.
        flags = HF_CTRLZCUT;
    }
    // The caller must get the handle positioned at the first byte, not at the end where the check
    // left it.
    HostSetFilePtr(h, 0, HOST_FILE_BEGIN, &pos);
    return flags;
}

bool ValidShare(int sh) {
    return sh == SH_DENYRW || sh == SH_DENYWR || sh == SH_DENYRD || sh == SH_DENYNO;
}

} // namespace

// Checks the arguments, turns them into the host's action, access and attributes, opens the file
// and records its flags in the handle table. Argument faults are collected in invalid, so EINVAL
// wins over the ENOENT of a null or empty path.
int _OpenHandle(const char *path, int oflag, int shflag, int pmode) {
    bool invalid = false;
    bool text = !(oflag & O_BINARY);

    // Creation action from O_CREAT, O_TRUNC and O_EXCL.
    unsigned long action;
    // O_EXCL counts only together with O_CREAT; alone or with O_TRUNC it changes nothing. The
    // default case is O_CREAT with O_EXCL, where an existing file must make the open fail, with or
    // without O_TRUNC.
    switch (oflag & (O_CREAT | O_TRUNC | O_EXCL)) {
    case 0:
    case O_EXCL:                     action = HOST_OPEN_EXISTING_OPEN; break;
    case O_CREAT:                    action = HOST_OPEN_NEW_CREATE | HOST_OPEN_EXISTING_OPEN; break;
    case O_TRUNC:
    case O_TRUNC | O_EXCL:           action = HOST_OPEN_EXISTING_REPLACE; break;
    case O_CREAT | O_TRUNC:          action = HOST_OPEN_NEW_CREATE | HOST_OPEN_EXISTING_REPLACE; break;
    default:                         action = HOST_OPEN_NEW_CREATE | HOST_OPEN_EXISTING_FAIL; break;
    }

    unsigned long access = 0;
    // The access values exclude one another: O_WRONLY | O_RDWR matches no case and is refused.
    switch (oflag & 7) {
    case O_WRONLY:
        // Text appending reads the last byte, so it needs read access too.
        access = (text && (oflag & O_APPEND)) ? HOST_ACCESS_READWRITE : HOST_ACCESS_WRITE;
        break;
    case O_RDWR:   access = HOST_ACCESS_READWRITE; break;
    case O_RDONLY:
        access = HOST_ACCESS_READ;
        if (oflag & (O_TRUNC | O_CREAT)) invalid = true;
        break;
    default: invalid = true; break;
    }
    if (!ValidShare(shflag)) invalid = true;
    if (oflag & O_CREAT) {
        if (!(pmode & (S_IREAD | S_IWRITE))) invalid = true;
    } else {
        // _open and _sopen pass 0 when O_CREAT is absent, which would come out as read-only in the
        // attributes below.
        pmode = S_IWRITE;
    }
    if ((oflag & O_TEXT) && (oflag & O_BINARY)) invalid = true;
    if (invalid) { errno = EINVAL; return -1; }
    if (!path || !*path) { errno = ENOENT; return -1; }

    // The file is writable only if pmode asks for S_IWRITE and the umask does not hold it back:
    // S_IREAD | S_IWRITE under a umask of S_IWRITE gives a read-only file.
    unsigned long attributes =
        (pmode & ~(int)_PGLOBAL_PTR->umask_bits & S_IWRITE) ? HOST_ATTR_NORMAL : HOST_ATTR_READONLY;
    unsigned long mode = access | (unsigned long)shflag | HOST_OPEN_FAILONERROR;
    if (oflag & O_NOINHERIT) mode |= HOST_OPEN_NOINHERIT;

    HFILE h;
    unsigned long taken = 0;
    APIRET rc;
    // When the process runs out of handles, the limit is raised by 64 and the open tried again. If
    // it cannot be raised, rc still holds the first failure and becomes EMFILE below.
    for (;;) {
        rc = HostOpen(path, &h, &taken, 0, attributes, action, mode, nullptr);
        if (rc != HOSTERR_TOO_MANY_HANDLES) break;
        unsigned long max;
        if (HostRaiseHandleLimit(64, &max)) break;
    }
    switch (rc) {
    case 0: break;
    case HOSTERR_FILE_NOT_FOUND: case HOSTERR_PATH_NOT_FOUND: case HOSTERR_INVALID_NAME:
        errno = ENOENT; return -1;
    case HOSTERR_TOO_MANY_HANDLES:
        errno = EMFILE; return -1;
    case HOSTERR_ACCESS_DENIED: case HOSTERR_SHARING_VIOLATION: case HOSTERR_SHARING_BUFFER:
    case HOSTERR_DEVICE_IN_USE: case HOSTERR_DISK_FULL:
        errno = EACCES; return -1;
    case HOSTERR_OPEN_FAILED:
        // With O_CREAT | O_EXCL the action fails on an existing file, hence EEXIST; with other
        // flags the same host code is reported as a missing file.
        errno = ((oflag & O_CREAT) && (oflag & O_EXCL)) ? EEXIST : ENOENT; return -1;
    default:
        _SetHostError(rc); return -1;
    }

    int flags = 0;
    unsigned long type;
    // A handle whose type cannot be queried is treated as a device. The Ctrl-Z check is left to
    // files that were there before, since one just created or replaced has no old contents.
    if (HostQueryHandleType(h, &type, nullptr) || (type & 0xFF) != HOST_HANDTYPE_FILE)
        flags = HF_DEVICE;
    else if (taken == HOST_ACTION_EXISTED && text && (oflag & (O_APPEND | O_RDWR)))
        flags = CutTrailingCtrlZ(h);
    if (oflag & O_APPEND) flags |= HF_APPEND;
    if (text) flags |= HF_TEXT;
    // This replaces the whole flags word, so nothing set for an earlier file under the same handle
    // number carries over.
    _HandleSetFlags((int)h, flags);
    return (int)h;
}

extern "C" {

int _open(const char *path, int oflag, ...) {
    va_list ap;
    va_start(ap, oflag);
    // The third argument may be read only with O_CREAT, because callers may leave it out
    // otherwise.
    int pmode = (oflag & O_CREAT) ? va_arg(ap, int) : 0;
    va_end(ap);
    return _OpenHandle(path, oflag, SH_DENYWR, pmode);
}

int _sopen(const char *path, int oflag, int shflag, ...) {
    va_list ap;
    va_start(ap, shflag);
    int pmode = (oflag & O_CREAT) ? va_arg(ap, int) : 0;
    va_end(ap);
    return _OpenHandle(path, oflag, shflag, pmode);
}

int _creat(const char *path, int pmode) {
    return _OpenHandle(path, O_RDWR | O_CREAT | O_TRUNC | O_TEXT, SH_DENYWR, pmode);
}

int _close(int h) {
    if (HostClose((HFILE)h)) { errno = EBADF; return -1; }
    // The flags are cleared only after the host has closed the handle; a failed close leaves the
    // entry as it was.
    _HandleSetFlags(h, 0);
    return 0;
}

int _dup(int h) { return _DupHandle(h, -1); }

int _dup2(int h, int h2) {
    // _DupHandle takes a negative target as a request for any free handle, so it must not get that
    // far.
    if (h2 < 0) { errno = EBADF; return -1; }
    return _DupHandle(h, h2);
}

int _setmode(int h, int mode) {
    if (mode != O_TEXT && mode != O_BINARY) { errno = EINVAL; return -1; }
    unsigned long type;
    if (HostQueryHandleType((HFILE)h, &type, nullptr)) { errno = EBADF; return -1; }
    int old = _HandleFlags(h);
    // HF_TEXT and HF_DEVICE are worked out afresh below and HF_CTRLZDROPPED is let go; the append,
    // device-end and cut marks survive the change of mode.
    int flags = (old & (HF_APPEND | HF_DEVEOF | HF_CTRLZCUT));
    if ((type & 0xFF) != HOST_HANDTYPE_FILE) flags |= HF_DEVICE;
    if (mode == O_TEXT) flags |= HF_TEXT;
    _HandleSetFlags(h, flags);
    return (old & HF_TEXT) ? O_TEXT : O_BINARY;
}

// Narrower than HF_DEVICE, which _OpenHandle sets for whatever is not a disk file: here the type
// must be the device type itself.
int _isatty(int h) {
    unsigned long type;
    return !HostQueryHandleType((HFILE)h, &type, nullptr) && (type & 0xFF) == HOST_HANDTYPE_DEVICE;
}

int _is_fd_open(int h) {
    unsigned long type;
    return !HostQueryHandleType((HFILE)h, &type, nullptr);
}

int _umask(int mask) {
    // The mask must hold one or both permission bits; other values, zero included, are refused and
    // leave the old mask in force. Only S_IWRITE has an effect in _OpenHandle.
    if (mask != S_IWRITE && mask != S_IREAD && mask != (S_IREAD | S_IWRITE)) {
        errno = EINVAL;
        return -1;
    }
    int old = (int)_PGLOBAL_PTR->umask_bits;
    _PGLOBAL_PTR->umask_bits = (unsigned long)mask;
    return old;
}

} // extern "C"

int _DupHandle(int h, int target) {
    HFILE t = target < 0 ? 0xFFFFFFFFul : (HFILE)target;
    APIRET rc = HostDupHandle((HFILE)h, &t);
    if (rc == HOSTERR_TOO_MANY_HANDLES) {
        unsigned long max;
        if (!HostRaiseHandleLimit(64, &max)) {
            // t carries the wanted handle in and the new one out, so it is set again before the
            // second try. Unlike _OpenHandle, this raises the limit only once.
            t = target < 0 ? 0xFFFFFFFFul : (HFILE)target;
            rc = HostDupHandle((HFILE)h, &t);
        }
    }
    switch (rc) {
    case 0: break;
    case HOSTERR_TOO_MANY_HANDLES: errno = EMFILE; return -1;
    case HOSTERR_INVALID_HANDLE: case HOSTERR_INVALID_TARGET_HANDLE: errno = EBADF; return -1;
    default: _SetHostError(rc); return -1;
    }
    // The duplicate starts with a copy of the flags, so text and append modes carry over. The two
    // entries are separate from then on: _setmode on one handle does not alter the other's flags.
    _HandleSetFlags((int)t, _HandleFlags(h));
    return target < 0 ? (int)t : 0;
}

VX_LEGACY_ALIAS(open, _open);
VX_LEGACY_ALIAS(sopen, _sopen);
VX_LEGACY_ALIAS(creat, _creat);
VX_LEGACY_ALIAS(close, _close);
VX_LEGACY_ALIAS(dup, _dup);
VX_LEGACY_ALIAS(dup2, _dup2);
VX_LEGACY_ALIAS(setmode, _setmode);
VX_LEGACY_ALIAS(isatty, _isatty);
VX_LEGACY_ALIAS(umask, _umask);
