// Files and handles on Linux: handles are file descriptors.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

// Why a file to open is absent: 3 when its directory is missing, else 110
// (nothing to open).
APIRET Missing(const char *path) {
    lx::stat64 st;
    long r = lx::stat64p(path, &st);
    // These errors already say the walk along the path failed, so the directory needs no look of
    // its own.
    if (r == -lx::ENOTDIR || r == -lx::ELOOP) return HOSTERR_PATH_NOT_FOUND;
    if (r == -lx::ENAMETOOLONG) return HOSTERR_FILENAME_EXCED_RANGE;
    // Cuts the name after its last slash: "/tmp/x.txt" leaves n at 5 and dir "/tmp/". A name
    // without a slash lies in the working directory, so only the file itself can be absent.
    unsigned long n = Len(path);
    while (n && path[n - 1] != '/') --n;
    if (n == 0) return HOSTERR_OPEN_FAILED;
    char dir[kMaxPath];
    Copy(dir, path, n);
    dir[n] = 0;
    r = lx::stat64p(dir, &st);
    if (lx::failed(r) || (st.st_mode & lx::S_IFMT) != lx::S_IFDIR) return HOSTERR_PATH_NOT_FOUND;
    return HOSTERR_OPEN_FAILED;
}

} // namespace

extern "C" {

// Looks at the file first and then opens it, since the answer depends on whether it exists. The
// handle and action are written only on success, and a descriptor refused after the open is closed
// again.
APIRET HostOpen(const char *name, HFILE *handle, unsigned long *action,
                unsigned long size, unsigned long attributes,
                unsigned long open_flags, unsigned long open_mode, void *) {
    if (!name || !handle) return HOSTERR_INVALID_PARAMETER;
    char path[kMaxPath];
    APIRET rc = MapPath(name, path, sizeof path);
    if (rc) return rc;

    // The low three bits give the access and bits 4 to 6 the sharing: 0x42 splits into access 2
    // and share 0x40.
    unsigned long access = open_mode & 7, share = open_mode & 0x70;
    long flags;
    switch (access) {
    case HOST_ACCESS_READ:      flags = lx::O_RDONLY; break;
    case HOST_ACCESS_WRITE:     flags = lx::O_WRONLY; break;
    case HOST_ACCESS_READWRITE: flags = lx::O_RDWR; break;
    default: return HOSTERR_INVALID_ACCESS;
    }
    if (share < HOST_SHARE_DENYRW || share > HOST_SHARE_DENYNONE) return HOSTERR_INVALID_PARAMETER;
    if (open_mode & HOST_OPEN_NOINHERIT) flags |= lx::O_CLOEXEC;
    if (open_mode & HOST_OPEN_WRITETHROUGH) flags |= lx::O_DSYNC;
    // Opening a terminal must not make it the controlling terminal of the process.
    flags |= lx::O_NOCTTY;

    // The low four bits say what to do with a file that exists, the next four what to do when
    // there is none.
    unsigned long if_exists = open_flags & 0x0F, if_new = open_flags & 0xF0;
    // Another process may create or remove the file between the status call and the open. Such a
    // race starts the decision again, at most four times.
    for (int tries = 0; tries < 4; ++tries) {
        lx::stat64 st;
        bool exists = !lx::failed(lx::stat64p(path, &st));
        long fd;
        unsigned long act;
        if (exists) {
            if (if_exists == HOST_OPEN_EXISTING_FAIL) return HOSTERR_OPEN_FAILED;
            // A directory is not a file to open.
            if ((st.st_mode & lx::S_IFMT) == lx::S_IFDIR) return HOSTERR_ACCESS_DENIED;
            // The read-only attribute holds for every user, the superuser too.
            if ((st.st_mode & lx::S_IFMT) == lx::S_IFREG && !(st.st_mode & 0200) &&
                (access != HOST_ACCESS_READ || if_exists == HOST_OPEN_EXISTING_REPLACE))
                return HOSTERR_ACCESS_DENIED;
            // Sharing is decided before anything (truncation) touches the file.
            rc = ShareCheck(st, access, share);
            if (rc) return rc;
            // No O_TRUNC here, even for a replacement: the contents must survive if one of the
            // checks on the open descriptor refuses it.
            fd = lx::open(path, flags, 0);
            if (fd == -lx::ENOENT) continue;      // removed meanwhile: decide again
            act = if_exists == HOST_OPEN_EXISTING_REPLACE ? HOST_ACTION_REPLACED : HOST_ACTION_EXISTED;
        } else {
            if (if_new != HOST_OPEN_NEW_CREATE) return Missing(path);
            long perm = (attributes & HOST_ATTR_READONLY) ? 0444 : 0666;
            // O_EXCL makes the open fail if the file has appeared since the status call, so
            // HOST_ACTION_CREATED is reported only for a file made here.
            fd = lx::open(path, flags | lx::O_CREAT | lx::O_EXCL, perm);
            if (fd == -lx::EEXIST) continue;      // created meanwhile: decide again
            if (fd == -lx::ENOENT || fd == -lx::ENOTDIR) return HOSTERR_PATH_NOT_FOUND;
            act = HOST_ACTION_CREATED;
        }
        if (lx::failed(fd)) return MapKernelError(-fd);
        lx::stat64 now;
        if (!lx::failed(lx::fstat64(fd, &now))) {
            // The name may have come to mean another file since the status call. A different
            // device or inode means the first sharing check was for the wrong file, so it is
            // repeated on the opened one.
            if (exists && (now.st_dev != st.st_dev || now.st_ino != st.st_ino) &&
                (rc = ShareCheck(now, access, share)) != 0) {
                lx::close(fd);
                return rc;
            }
            // Other processes' handles on the file.
            if ((now.st_mode & lx::S_IFMT) == lx::S_IFREG && (rc = ShareLock(fd, access, share)) != 0) {
                lx::close(fd);
                return rc;
            }
            // Recorded only after the checks have passed, so no refusal above has a record to
            // undo.
            ShareRecord(fd, now, access, share);
        }
        if (act == HOST_ACTION_REPLACED) lx::sys3(lx::NR_ftruncate64, fd, 0, 0);
        // The initial size counts only for a new file. The length goes to the kernel as a low and
        // a high word, the high one being 0.
        if (act == HOST_ACTION_CREATED && size) lx::sys3(lx::NR_ftruncate64, fd, (long)size, 0);
        *handle = (HFILE)fd;
        if (action) *action = act;
        return 0;
    }
    return HOSTERR_OPEN_FAILED;
}

APIRET HostClose(HFILE h) {
    long r = lx::close((long)h);
    // A descriptor the kernel does not know loses its record too; otherwise a later file given the
    // same number would meet a stale one.
    if (!lx::failed(r) || r == -lx::EBADF) ShareRelease((long)h);
    return Result(r);
}

// Makes one successful read call, so fewer bytes than asked for may arrive; at the end of the file
// the result is 0 with *actual 0.
APIRET HostRead(HFILE h, void *buf, unsigned long count, unsigned long *actual) {
    long r;
    do r = lx::read((long)h, buf, count); while (r == -lx::EINTR);
    if (lx::failed(r)) { if (actual) *actual = 0; return MapKernelError(-r); }
    if (actual) *actual = (unsigned long)r;
    return 0;
}

// Repeats the call until everything is written, as the kernel may take only part. If 60 of 100
// bytes fit before the disk is full, the result is 0 with *actual 60; if none fit, it is an error.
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
        // A call that takes nothing without an error ends the loop, which would otherwise spin for
        // ever.
        if (r == 0) break;
        done += (unsigned long)r;
    }
    if (actual) *actual = done;
    return 0;
}

APIRET HostSetFilePtr(HFILE h, long distance, unsigned long method, unsigned long *newpos) {
    // The method is handed to llseek unchanged, so values above the last known one are stopped
    // here.
    if (method > HOST_FILE_END) return HOSTERR_INVALID_FUNCTION;
    // A position beyond 31 bits cannot be handed back: the move is refused
    // and the handle stays where it was (a move from the end needs the old
    // position noted first; one from here is undone by its distance).
    unsigned long long pos = 0, before = 0;
    if (method == HOST_FILE_END) {
        long r = lx::llseek((long)h, 0, &before, HOST_FILE_CURRENT);
        if (r == -lx::ESPIPE) return HOSTERR_SEEK_ON_DEVICE;
        if (lx::failed(r)) return MapKernelError(-r);
    }
    long r = lx::llseek((long)h, (long long)distance, &pos, (long)method);
    if (r == -lx::ESPIPE) return HOSTERR_SEEK_ON_DEVICE;
    if (r == -lx::EINVAL) return HOSTERR_NEGATIVE_SEEK;
    if (lx::failed(r)) return MapKernelError(-r);
    if (pos > 0x7FFFFFFFull) {
        // The distance is widened with its sign before the subtraction, so moves in both
        // directions are undone: pos 0x80000010 after a move of 0x20 gives back 0x7FFFFFF0.
        if (method == HOST_FILE_CURRENT) before = pos - (unsigned long long)(long long)distance;
        if (method != HOST_FILE_BEGIN) lx::llseek((long)h, (long long)before, &pos, HOST_FILE_BEGIN);
        return HOSTERR_INVALID_PARAMETER;
    }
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
    // Directories also end up here, not only regular files.
    default:           t = HOST_HANDTYPE_FILE; break;
    }
    if (type) *type = t;
    if (device_attr) *device_attr = t == HOST_HANDTYPE_DEVICE ? 0x8000 : 0;
    return 0;
}

APIRET HostSetFileSize(HFILE h, unsigned long size) {
    long fl = lx::sys2(lx::NR_fcntl64, (long)h, lx::F_GETFL);
    if (lx::failed(fl)) return MapKernelError(-fl);
    if ((fl & 3) == lx::O_RDONLY) return HOSTERR_ACCESS_DENIED;
    // With a high word of 0, a size of 0x80000000 or more stays a positive length despite the cast
    // to long.
    long r = lx::sys3(lx::NR_ftruncate64, (long)h, (long)size, 0);
    if (r == -lx::EINVAL) return HOSTERR_ACCESS_DENIED;   // not a regular file
    return Result(r);
}

APIRET HostQueryFileInfo(HFILE h, unsigned long level, void *buf, unsigned long len) {
    if (level != HOST_FIL_STANDARD) return HOSTERR_INVALID_PARAMETER;
    if (!buf || len < sizeof(HostFileStatus)) return HOSTERR_BUFFER_OVERFLOW;
    lx::stat64 st;
    long r = lx::fstat64((long)h, &st);
    if (lx::failed(r)) return MapKernelError(-r);
    // The same conversion serves queries by name, so both report a file alike.
    FillStatus(st, (HostFileStatus *)buf);
    return 0;
}

// Level HOST_FIL_STANDARD: the stamps whose date and time are not both 0 are
// set (last access, last write); the other fields are ignored.
APIRET HostSetFileInfo(HFILE h, unsigned long level, void *buf, unsigned long len) {
    if (level != HOST_FIL_STANDARD) return HOSTERR_INVALID_PARAMETER;
    if (!buf || len < sizeof(HostFileStatus)) return HOSTERR_BUFFER_OVERFLOW;
    const HostFileStatus *fs = (const HostFileStatus *)buf;
    // The nanosecond value that tells utimensat to leave a stamp as it is (UTIME_OMIT).
    const long kOmit = (1l << 30) - 2;
    lx::timespec32 ts[2] = { { 0, kOmit }, { 0, kOmit } };
    if (fs->access_date || fs->access_time) ts[0] = { WordsToUtc(fs->access_date, fs->access_time), 0 };
    if (fs->write_date || fs->write_time) ts[1] = { WordsToUtc(fs->write_date, fs->write_time), 0 };
    // With both stamps omitted utimensat would succeed without looking at the descriptor, so
    // fstat64 is what reports a bad handle.
    if (ts[0].tv_nsec == kOmit && ts[1].tv_nsec == kOmit) {
        lx::stat64 st;
        return Result(lx::fstat64((long)h, &st));
    }
    return Result(lx::sys4(320, (long)h, 0, (long)ts, 0));   // utimensat(fd, NULL, ...)
}

APIRET HostQueryHandleState(HFILE h, unsigned long *state) {
    long fl = lx::sys2(lx::NR_fcntl64, (long)h, lx::F_GETFL);
    if (lx::failed(fl)) return MapKernelError(-fl);
    long fdfl = lx::sys2(lx::NR_fcntl64, (long)h, lx::F_GETFD);
    unsigned long access, share;
    // Prefers the recorded access and sharing. Without a record the access comes from the
    // descriptor's flags, and the sharing, which the kernel does not keep there, is given as
    // deny-none.
    if (!ShareState((long)h, &access, &share)) {
        access = (fl & 3) == lx::O_WRONLY ? HOST_ACCESS_WRITE
               : (fl & 3) == lx::O_RDWR ? HOST_ACCESS_READWRITE : HOST_ACCESS_READ;
        share = HOST_SHARE_DENYNONE;
    }
    unsigned long s = access | share;
    // Close-on-exec belongs to the descriptor and comes from F_GETFD; the write-through flag
    // belongs to the open file and comes from F_GETFL.
    if (!lx::failed(fdfl) && (fdfl & lx::FD_CLOEXEC)) s |= HOST_OPEN_NOINHERIT;
    if (fl & lx::O_DSYNC) s |= HOST_OPEN_WRITETHROUGH;
    if (state) *state = s;
    return 0;
}

APIRET HostDupHandle(HFILE h, HFILE *target) {
    if (!target) return HOSTERR_INVALID_PARAMETER;
    lx::stat64 st;
    // Proves the source handle first, so that EBADF from dup2 below can only mean the target.
    long r = lx::fstat64((long)h, &st);
    if (lx::failed(r)) return HOSTERR_INVALID_HANDLE;
    // All bits set asks for a new handle; other values name the handle to be replaced.
    if (*target == 0xFFFFFFFFul) {
        r = lx::sys1(lx::NR_dup, (long)h);
        if (lx::failed(r)) return MapKernelError(-r);
    } else {
        if ((long)*target < 0) return HOSTERR_INVALID_TARGET_HANDLE;
        // Must return before the release below, which would drop the record of the very handle
        // being copied.
        if (*target == h) return 0;
        r = lx::sys2(lx::NR_dup2, (long)h, (long)*target);
        if (r == -lx::EBADF) return HOSTERR_INVALID_TARGET_HANDLE;
        if (lx::failed(r)) return MapKernelError(-r);
        // dup2 has silently closed what the target number stood for, so its old record goes before
        // the source's is copied to it.
        ShareRelease(r);
    }
    ShareCopy((long)h, r);
    *target = (HFILE)r;
    return 0;
}

// Raises the soft limit on open handles by delta, as far as the hard limit
// allows; refused (4) when nothing could be added.
APIRET HostRaiseHandleLimit(long delta, unsigned long *new_max) {
    struct { unsigned long long cur, max; } now, want;
    // Process 0 means the caller; with no new limit given, this only reads the current ones.
    long r = lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, 0, (long)&now);
    if (lx::failed(r)) return MapKernelError(-r);
    want = now;
    if (delta > 0) {
        // With cur 1024 and max 4096, a delta of 5000 gives 4096; a second such call can add
        // nothing and is refused.
        want.cur = now.cur + (unsigned long long)delta;
        if (want.cur > now.max) want.cur = now.max;
        if (want.cur <= now.cur) return HOSTERR_TOO_MANY_HANDLES;
    } else if (delta < 0) {
        // Widened before the sign is turned, because the lowest 32-bit long has no positive
        // counterpart.
        unsigned long long d = (unsigned long long)-(long long)delta;
        // Never goes below 3, which leaves room for descriptors 0 to 2. The comparison also keeps
        // the unsigned subtraction from wrapping: cur 10 and d 20 give 3.
        want.cur = now.cur > d + 3 ? now.cur - d : 3;
    }
    // A delta of 0 changes nothing and just reports the limit.
    if (want.cur != now.cur) {
        r = lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, (long)&want, 0);
        if (lx::failed(r)) return HOSTERR_TOO_MANY_HANDLES;
    }
    if (new_max) *new_max = want.cur > 0xFFFFFFFFull ? 0xFFFFFFFFul : (unsigned long)want.cur;
    return 0;
}

APIRET HostFlushHandle(HFILE h) {
    long r = lx::sys1(lx::NR_fsync, (long)h);
    // Pipes, terminals and other devices hold nothing to commit.
    if (r == -lx::EINVAL || r == -lx::EROFS) return 0;
    return Result(r);
}

} // extern "C"

namespace {
// VXRT_TEXT_EOL: 0 unset (CR LF, Ctrl-Z ends), 1 "LF" (writes LF alone),
// 2 "native" (text mode translates nothing either way).
int TextSetting() {
    // The setting is read once, at the first call; later changes to it have no effect.
    static int mode = -1;
    if (mode < 0) {
        const char *v = hostimpl::Setting("VXRT_TEXT_EOL");
        auto is = [v](const char *w) {
            if (!v) return false;
            int i = 0;
            // Setting bit 0x20 folds capitals, so "LF" matches "lf". A value that is too short
            // stops at its terminator, which becomes 0x20 and equals no letter.
            for (; w[i]; ++i)
                if ((v[i] | 0x20) != w[i]) return false;
            return v[i] == 0;
        };
        mode = is("lf") ? 1 : is("native") ? 2 : 0;
    }
    return mode;
}
} // namespace

// True for "native" as well, since untranslated text gets no CR either.
bool HostTextWritesLF() { return TextSetting() != 0; }
bool HostTextNative() { return TextSetting() == 2; }

