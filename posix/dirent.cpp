// Directory streams over the host's directory reading.
#include "posix/posix.h"
#include <dirent.h>
#include <stdlib.h>
#include <string.h>

struct _VxDir {
    HostDirStream stream;
    struct dirent entry;
};

VX_POSIX DIR *opendir(const char *path) {
    if (!_PosixPathOk(path)) return nullptr;
    DIR *d = (DIR *)malloc(sizeof(DIR));
    if (!d) { errno = ENOMEM; return nullptr; }
    APIRET rc = HostOpenDir(path, &d->stream);
    if (rc) {
        free(d);
        if (rc == HOSTERR_PATH_NOT_FOUND) {
            // A name that exists but is not a directory.
            HostNodeStatus st;
            if (HostQueryNodeStatus(path, 0, &st) == 0) { errno = ENOTDIR; return nullptr; }
        }
        _PosixFail(rc);
        return nullptr;
    }
    return d;
}

// The next entry ("." and ".." included), or null at the end (errno kept)
// or on an error (errno set).
VX_POSIX struct dirent *readdir(DIR *d) {
    if (!d) { errno = EBADF; return nullptr; }
    HostDirEntry e;
    APIRET rc = HostReadDir(&d->stream, &e);
    if (rc == HOSTERR_NO_MORE_FILES) return nullptr;
    if (rc) { _PosixFail(rc); return nullptr; }
    d->entry.d_ino = (unsigned long)e.ino;
    d->entry.d_type = e.type;
    memcpy(d->entry.d_name, e.name, strlen(e.name) + 1);
    return &d->entry;
}

VX_POSIX int closedir(DIR *d) {
    if (!d) { errno = EBADF; return -1; }
    APIRET rc = HostCloseDir(&d->stream);
    free(d);
    return _PosixResult(rc);
}

VX_POSIX void rewinddir(DIR *d) {
    if (d) HostRewindDir(&d->stream);
}

VX_POSIX int dirfd(DIR *d) {
    if (!d) { errno = EINVAL; return -1; }
    return (int)d->stream.handle;
}
