// Files and handles on Linux: handles are file descriptors.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

extern "C" {

APIRET HostOpen(const char *name, HFILE *handle, unsigned long *action,
                unsigned long size, unsigned long attributes,
                unsigned long open_flags, unsigned long open_mode, void *) {
    if (!name || !handle) return HOSTERR_INVALID_PARAMETER;
    char path[kMaxPath];
    APIRET rc = MapPath(name, path, sizeof path);
    if (rc) return rc;

    long flags;
    switch (open_mode & 7) {
    case HOST_ACCESS_READ:      flags = lx::O_RDONLY; break;
    case HOST_ACCESS_WRITE:     flags = lx::O_WRONLY; break;
    case HOST_ACCESS_READWRITE: flags = lx::O_RDWR; break;
    default: return HOSTERR_INVALID_ACCESS;
    }
    if (open_mode & HOST_OPEN_NOINHERIT) flags |= lx::O_CLOEXEC;
    if (open_mode & HOST_OPEN_WRITETHROUGH) flags |= lx::O_DSYNC;
    flags |= lx::O_NOCTTY;

    unsigned long if_exists = open_flags & 0x0F, if_new = open_flags & 0xF0;
    lx::stat64 st;
    bool exists = !lx::failed(lx::stat64p(path, &st));
    long fd;
    unsigned long act;
    if (exists) {
        if (if_exists == HOST_OPEN_EXISTING_FAIL) return HOSTERR_OPEN_FAILED;
        if (if_exists == HOST_OPEN_EXISTING_REPLACE) flags |= lx::O_TRUNC;
        fd = lx::open(path, flags, 0);
        act = if_exists == HOST_OPEN_EXISTING_REPLACE ? HOST_ACTION_REPLACED : HOST_ACTION_EXISTED;
    } else {
        if (if_new != HOST_OPEN_NEW_CREATE) return HOSTERR_OPEN_FAILED;
        long perm = (attributes & HOST_ATTR_READONLY) ? 0444 : 0666;
        fd = lx::open(path, flags | lx::O_CREAT | lx::O_EXCL, perm);
        act = HOST_ACTION_CREATED;
    }
    if (lx::failed(fd)) return MapKernelError(-fd);
    if (act == HOST_ACTION_CREATED && size) lx::sys2(lx::NR_ftruncate, fd, (long)size);
    *handle = (HFILE)fd;
    if (action) *action = act;
    return 0;
}

APIRET HostClose(HFILE h) { return Result(lx::close((long)h)); }

APIRET HostRead(HFILE h, void *buf, unsigned long count, unsigned long *actual) {
    long r;
    do r = lx::read((long)h, buf, count); while (r == -lx::EINTR);
    if (lx::failed(r)) { if (actual) *actual = 0; return MapKernelError(-r); }
    if (actual) *actual = (unsigned long)r;
    return 0;
}

APIRET HostWrite(HFILE h, const void *buf, unsigned long count, unsigned long *actual) {
    unsigned long done = 0;
    while (done < count) {
        long r = lx::write((long)h, (const char *)buf + done, count - done);
        if (r == -lx::EINTR) continue;
        if (lx::failed(r)) {
            if (actual) *actual = done;
            // A full disk after part of the data is a short write, not an error.
            if (done && (r == -lx::ENOSPC || r == -lx::EDQUOT)) return 0;
            return MapKernelError(-r);
        }
        if (r == 0) break;
        done += (unsigned long)r;
    }
    if (actual) *actual = done;
    return 0;
}

APIRET HostSetFilePtr(HFILE h, long distance, unsigned long method, unsigned long *newpos) {
    if (method > HOST_FILE_END) return HOSTERR_INVALID_FUNCTION;
    unsigned long long pos = 0;
    long r = lx::llseek((long)h, (long long)distance, &pos, (long)method);
    if (r == -lx::ESPIPE) return HOSTERR_SEEK_ON_DEVICE;
    if (r == -lx::EINVAL) return HOSTERR_NEGATIVE_SEEK;
    if (lx::failed(r)) return MapKernelError(-r);
    if (pos > 0x7FFFFFFFull) return HOSTERR_INVALID_PARAMETER;
    if (newpos) *newpos = (unsigned long)pos;
    return 0;
}

APIRET HostQueryHandleType(HFILE h, unsigned long *type, unsigned long *device_attr) {
    lx::stat64 st;
    long r = lx::fstat64((long)h, &st);
    if (lx::failed(r)) return MapKernelError(-r);
    unsigned long t;
    switch (st.st_mode & lx::S_IFMT) {
    case lx::S_IFCHR:
    case lx::S_IFBLK:  t = HOST_HANDTYPE_DEVICE; break;
    case lx::S_IFIFO:
    case lx::S_IFSOCK: t = HOST_HANDTYPE_PIPE; break;
    default:           t = HOST_HANDTYPE_FILE; break;
    }
    if (type) *type = t;
    if (device_attr) *device_attr = t == HOST_HANDTYPE_DEVICE ? 0x8000 : 0;
    return 0;
}

} // extern "C"
