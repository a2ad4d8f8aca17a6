// File status and attributes by POSIX name: lstat, fchmod, chown, fchown,
// lchown, mkfifo, utimes.
#include "posix/posix.h"
#include <sys/stat.h>
#include <sys/time.h>

// A symbolic link itself: S_IFLNK with every permission, the length of its
// text as the size; anything else is what stat reports.
VX_POSIX int lstat(const char *path, struct stat *st) {
    if (!_PosixPathOk(path)) return -1;
    if (!st) { errno = EINVAL; return -1; }
    HostNodeStatus ns;
    // Without NOFOLLOW the host would describe the link's target, and the link test below could
    // not succeed.
    APIRET rc = HostQueryNodeStatus(path, HOST_NODE_NOFOLLOW, &ns);
    if (rc) return _PosixFail(rc);
    // 0170000 masks the file type bits out of the mode; the permission bits would spoil the
    // comparison.
    if ((ns.mode & 0170000) != S_IFLNK) return _stat(path, st);
    unsigned char *p = (unsigned char *)st;
    // Clears the whole structure, so that fields not assigned below read as zero rather than
    // leftover memory.
    for (unsigned i = 0; i < sizeof *st; ++i) p[i] = 0;
    st->st_mode = S_IFLNK | S_IREAD | S_IWRITE | S_IEXEC;
    st->st_nlink = (short)ns.nlink;
    st->st_size = (off_t)ns.size;
    st->st_atime = ns.atime;
    st->st_mtime = ns.mtime;
    st->st_ctime = ns.ctime;
    return 0;
}

// A null path makes the handle the target, as in fchown.
VX_POSIX int fchmod(int h, mode_t mode) { return _PosixResult(HostSetNodeMode(nullptr, (HFILE)h, mode)); }

VX_POSIX int chown(const char *path, uid_t uid, gid_t gid) {
    if (!_PosixPathOk(path)) return -1;
    return _PosixResult(HostSetNodeOwner(path, 0, (long)uid, (long)gid, 0));
}

// Differs from chown only in the flag: a symbolic link changes owner itself, not what it points
// to.
VX_POSIX int lchown(const char *path, uid_t uid, gid_t gid) {
    if (!_PosixPathOk(path)) return -1;
    return _PosixResult(HostSetNodeOwner(path, 0, (long)uid, (long)gid, HOST_NODE_NOFOLLOW));
}

VX_POSIX int fchown(int h, uid_t uid, gid_t gid) {
    return _PosixResult(HostSetNodeOwner(nullptr, (HFILE)h, (long)uid, (long)gid, 0));
}

VX_POSIX int mkfifo(const char *path, mode_t mode) {
    if (!_PosixPathOk(path)) return -1;
    return _PosixResult(HostCreateFifo(path, mode));
}

VX_POSIX int utimes(const char *path, const struct timeval tv[2]) {
    if (!_PosixPathOk(path)) return -1;
    // A null tv means the current time, which the host is left to supply.
    if (!tv) return _PosixResult(HostSetNodeTimes(path, nullptr, 0));
    if (tv[0].tv_usec < 0 || tv[0].tv_usec >= 1000000 || tv[1].tv_usec < 0 || tv[1].tv_usec >= 1000000) {
        errno = EINVAL;
        return -1;
    }
    // Access time first, then modification time, each as seconds and nanoseconds: 250000
    // microseconds become 250000000. The range check above keeps each nanosecond part below one
    // thousand million.
    long t[4] = { tv[0].tv_sec, tv[0].tv_usec * 1000, tv[1].tv_sec, tv[1].tv_usec * 1000 };
    return _PosixResult(HostSetNodeTimes(path, t, 0));
}
