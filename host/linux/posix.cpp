// The POSIX layer's host services: full file status, links, pipes, clocks,
// limits, ids and directory streams.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

// These are slots of the 32-bit x86 system call table, so they hold for that architecture alone.
enum : long {
    NR_link = 9, NR_mknod = 14, NR_times = 43, NR_uname = 122, NR_getrusage = 77,
    NR_symlink = 83, NR_readlink = 85, NR_lchown32 = 198, NR_fchown32 = 207,
    NR_chown32 = 212, NR_getgid32 = 200, NR_getegid32 = 202, NR_clock_getres = 266,
    NR_sched_getaffinity = 242, NR_utimensat = 320
};
// As the directory argument, kAtFdCwd makes a relative path start from the current directory, just
// as in the older calls that take none.
enum { kAtFdCwd = -100, kAtSymlinkNofollow = 0x100 };

// Kernel errors as the POSIX layer tells them apart.
APIRET Err(long r) {
    // A failed kernel call returns its error number negated, so r is turned positive before it is
    // matched. Call this only for results that lx::failed accepts.
    switch (-r) {
    case lx::EEXIST: return HOSTERR_FILE_EXISTS;
    case lx::ENOTDIR:
    case lx::ELOOP:  return HOSTERR_PATH_NOT_FOUND;
    default:         return MapKernelError(-r);
    }
}
// Each success becomes 0, so use this only where the kernel's result carries nothing else; a count
// or a descriptor needs its own check, as in HostReadLink.
APIRET Res(long r) { return lx::failed(r) ? Err(r) : 0; }

// The Linux name of a host name; an existing name is found as MapPath
// finds it, a new one keeps its own case.
APIRET Map(const char *path, char *out) {
    if (!path) return HOSTERR_INVALID_PARAMETER;
    if (!*path) return HOSTERR_FILE_NOT_FOUND;
    return MapPath(path, out, kMaxPath);
}

void Fill(const lx::stat64 &k, HostNodeStatus *st) {
    st->mode = k.st_mode;
    st->nlink = k.st_nlink;
    st->uid = k.st_uid;
    st->gid = k.st_gid;
    st->ino = k.st_ino;
    st->dev = k.st_dev;
    st->rdev = k.st_rdev;
    st->size = (unsigned long long)k.st_size;
    st->blksize = k.st_blksize;
    st->blocks = k.st_blocks;
    st->atime = (long)k.st_atime;
    st->mtime = (long)k.st_mtime;
    st->ctime = (long)k.st_ctime;
    st->atime_ns = k.st_atime_nsec;
    st->mtime_ns = k.st_mtime_nsec;
    st->ctime_ns = k.st_ctime_nsec;
}

struct KTms { long utime, stime, cutime, cstime; };
struct KTimeval { long sec, usec; };
// The kernel writes its whole structure, not just the two times, so rest must keep its 14 longs or
// the call would write past the object.
struct KRusage { KTimeval utime, stime; long rest[14]; };

} // namespace

extern "C" {

APIRET HostQueryNodeStatus(const char *path, unsigned long flags, HostNodeStatus *st) {
    char p[kMaxPath];
    if (!st) return HOSTERR_INVALID_PARAMETER;
    APIRET rc = Map(path, p);
    if (rc) return rc;
    lx::stat64 k;
    long r = (flags & HOST_NODE_NOFOLLOW) ? lx::lstat64p(p, &k) : lx::stat64p(p, &k);
    // The kernel fills the local k first, so a failure leaves the caller's *st untouched.
    if (lx::failed(r)) return Err(r);
    Fill(k, st);
    return 0;
}

APIRET HostQueryHandleNodeStatus(HFILE h, HostNodeStatus *st) {
    if (!st) return HOSTERR_INVALID_PARAMETER;
    lx::stat64 k;
    long r = lx::fstat64((long)h, &k);
    if (lx::failed(r)) return Err(r);
    Fill(k, st);
    return 0;
}

// A null path selects the handle h; otherwise h is ignored. The mask drops the file type bits, so
// a mode from HostQueryNodeStatus can be passed straight back: 0100644 becomes 0644.
APIRET HostSetNodeMode(const char *path, HFILE h, unsigned long mode) {
    mode &= 07777;
    if (!path) return Res(lx::sys2(lx::NR_fchmod, (long)h, (long)mode));
    char p[kMaxPath];
    APIRET rc = Map(path, p);
    return rc ? rc : Res(lx::sys2(lx::NR_chmod, (long)p, (long)mode));
}

// As in HostSetNodeMode, a null path selects h, and then flags has no effect. An id of -1 tells
// the kernel to leave that owner or group as it is.
APIRET HostSetNodeOwner(const char *path, HFILE h, long uid, long gid, unsigned long flags) {
    if (!path) return Res(lx::sys3(NR_fchown32, (long)h, uid, gid));
    char p[kMaxPath];
    APIRET rc = Map(path, p);
    if (rc) return rc;
    return Res(lx::sys3((flags & HOST_NODE_NOFOLLOW) ? NR_lchown32 : NR_chown32, (long)p, uid, gid));
}

// times4 holds access seconds and nanoseconds, then modification seconds and nanoseconds. A null
// times4 reaches the kernel as a null pointer, which sets both times to now.
APIRET HostSetNodeTimes(const char *path, const long *times4, unsigned long flags) {
    char p[kMaxPath];
    APIRET rc = Map(path, p);
    if (rc) return rc;
    lx::timespec32 ts[2];
    if (times4) {
        ts[0] = { times4[0], times4[1] };
        ts[1] = { times4[2], times4[3] };
        // The unsigned casts catch negative values too. The check also keeps the kernel's special
        // "now" and "omit" markers, which lie above 999999999, from being taken as nanoseconds.
        if ((unsigned long)ts[0].tv_nsec >= 1000000000ul || (unsigned long)ts[1].tv_nsec >= 1000000000ul)
            return HOSTERR_INVALID_PARAMETER;
    }
    return Res(lx::sys4(NR_utimensat, kAtFdCwd, (long)p, times4 ? (long)ts : 0,
                        (flags & HOST_NODE_NOFOLLOW) ? kAtSymlinkNofollow : 0));
}

APIRET HostCreateFifo(const char *path, unsigned long mode) {
    char p[kMaxPath];
    APIRET rc = Map(path, p);
    return rc ? rc : Res(lx::sys3(NR_mknod, (long)p, (long)(lx::S_IFIFO | (mode & 07777)), 0));
}

APIRET HostCreateLink(const char *target, const char *path, int symbolic) {
    char p[kMaxPath];
    if (!target) return HOSTERR_INVALID_PARAMETER;
    APIRET rc = Map(path, p);
    if (rc) return rc;
    if (symbolic) {
        // The link's text is kept as it stands: it is resolved against the
        // link's own directory whenever it is followed.
        if (!*target) return HOSTERR_FILE_NOT_FOUND;
        return Res(lx::sys2(NR_symlink, (long)target, (long)p));
    }
    // A hard link needs an existing target, so unlike the symbolic link's text it goes through Map
    // as well.
    char t[kMaxPath];
    rc = Map(target, t);
    return rc ? rc : Res(lx::sys2(NR_link, (long)t, (long)p));
}

APIRET HostReadLink(const char *path, char *buf, unsigned long len, unsigned long *actual) {
    char p[kMaxPath];
    if (!buf || !actual) return HOSTERR_INVALID_PARAMETER;
    APIRET rc = Map(path, p);
    if (rc) return rc;
    // The kernel adds no NUL and cuts a long text without an error, so callers must go by *actual;
    // a value equal to len may mean that the text was cut.
    long r = lx::sys3(NR_readlink, (long)p, (long)buf, (long)len);
    if (lx::failed(r)) return Err(r);
    *actual = (unsigned long)r;
    return 0;
}

// Opens the file for its identity only, then reads the link that /proc keeps for the descriptor.
// O_PATH needs no read permission on the file itself and does not block on a FIFO. This depends on
// /proc being mounted.
APIRET HostQueryNativeName(const char *path, char *buf, unsigned long len) {
    char p[kMaxPath];
    if (!buf) return HOSTERR_INVALID_PARAMETER;
    APIRET rc = Map(path, p);
    if (rc) return rc;
    // The kernel names what an open descriptor refers to.
    long fd = lx::sys3(lx::NR_openat, kAtFdCwd, (long)p, 010000000 /* O_PATH */ | lx::O_CLOEXEC);
    if (lx::failed(fd)) return Err(fd);
    char proc[32] = "/proc/self/fd/";
    int n = 14;
    char digits[12];
    int k = 0;
    // Digits come out lowest first and are then copied backwards: 12 is stored as '2', '1' and
    // appended as "12". Testing after the store gives descriptor 0 its one digit.
    for (unsigned long v = (unsigned long)fd; ; v /= 10) { digits[k++] = (char)('0' + v % 10); if (v < 10) break; }
    while (k) proc[n++] = digits[--k];
    proc[n] = 0;
    long r = lx::sys3(NR_readlink, (long)proc, (long)buf, (long)len);
    // The /proc entry exists only while the descriptor is open, so the close follows the read; it
    // precedes the checks so that no return path leaks it.
    lx::close(fd);
    if (lx::failed(r)) return Err(r);
    // A result that fills the buffer leaves no room for the NUL and may be cut: with len 5, "/tmp"
    // fits but "/home" fails.
    if ((unsigned long)r >= len) return HOSTERR_BUFFER_OVERFLOW;
    buf[r] = 0;
    return 0;
}

APIRET HostCreatePipe(HFILE *read_end, HFILE *write_end, unsigned long flags) {
    if (!read_end || !write_end) return HOSTERR_INVALID_PARAMETER;
    long fds[2];
    long r = lx::sys2(lx::NR_pipe2, (long)fds, (flags & HOST_OPEN_NOINHERIT) ? lx::O_CLOEXEC : 0);
    if (lx::failed(r)) return Err(r);
    *read_end = (HFILE)fds[0];
    *write_end = (HFILE)fds[1];
    return 0;
}

APIRET HostSleep(long seconds, long nanoseconds, long *remaining2) {
    if (seconds < 0 || nanoseconds < 0 || nanoseconds >= 1000000000l) return HOSTERR_INVALID_PARAMETER;
    // The kernel writes rem only when a signal interrupts the sleep, so the zeros are what a
    // completed sleep reports.
    lx::timespec32 req = { seconds, nanoseconds }, rem = { 0, 0 };
    long r = lx::sys2(lx::NR_nanosleep, (long)&req, (long)&rem);
    if (remaining2) { remaining2[0] = rem.tv_sec; remaining2[1] = rem.tv_nsec; }
    if (r == -lx::EINTR) return HOSTERR_INTERRUPT;
    return Res(r);
}

APIRET HostQueryClock(unsigned long clock, long *seconds, long *nanoseconds) {
    static const long kKernelClock[3] = { lx::CLOCK_REALTIME, lx::CLOCK_MONOTONIC, 2 /* process cputime */ };
    if (clock > 2 || !seconds || !nanoseconds) return HOSTERR_INVALID_PARAMETER;
    lx::timespec32 ts;
    long r = lx::clock_gettime(kKernelClock[clock], &ts);
    if (lx::failed(r)) return Err(r);
    *seconds = ts.tv_sec;
    *nanoseconds = ts.tv_nsec;
    return 0;
}

APIRET HostQueryClockResolution(unsigned long clock, long *seconds, long *nanoseconds) {
    // Keep this table in step with the one in HostQueryClock, so that a clock number means the
    // same clock in both.
    static const long kKernelClock[3] = { lx::CLOCK_REALTIME, lx::CLOCK_MONOTONIC, 2 };
    if (clock > 2 || !seconds || !nanoseconds) return HOSTERR_INVALID_PARAMETER;
    lx::timespec32 ts;
    long r = lx::sys2(NR_clock_getres, kKernelClock[clock], (long)&ts);
    if (lx::failed(r)) return Err(r);
    *seconds = ts.tv_sec;
    *nanoseconds = ts.tv_nsec;
    return 0;
}

APIRET HostQueryProcessTimes(unsigned long long *usec4) {
    if (!usec4) return HOSTERR_INVALID_PARAMETER;
    KRusage self, kids;
    long r = lx::sys2(NR_getrusage, 0 /* RUSAGE_SELF */, (long)&self);
    if (lx::failed(r)) return Err(r);
    r = lx::sys2(NR_getrusage, -1 /* RUSAGE_CHILDREN */, (long)&kids);
    if (lx::failed(r)) return Err(r);
    // This order is the layout of usec4: own user and system time, then those of children already
    // waited for. The sum is widened first, since 32 bits of microseconds overflow after about
    // 4294 seconds.
    const KTimeval *tv[4] = { &self.utime, &self.stime, &kids.utime, &kids.stime };
    for (int i = 0; i < 4; ++i)
        usec4[i] = (unsigned long long)tv[i]->sec * 1000000ull + (unsigned long long)tv[i]->usec;
    return 0;
}

APIRET HostQueryLimit(unsigned long resource, unsigned long *cur, unsigned long *max) {
    if (!cur || !max) return HOSTERR_INVALID_PARAMETER;
    lx::rlimit32 l;
    long r = lx::sys2(lx::NR_ugetrlimit, (long)resource, (long)&l);
    if (lx::failed(r)) return Err(r);
    *cur = l.cur;
    *max = l.max;
    return 0;
}

APIRET HostSetLimit(unsigned long resource, unsigned long cur, unsigned long max) {
    lx::rlimit32 l = { cur, max };
    return Res(lx::sys2(lx::NR_setrlimit, (long)resource, (long)&l));
}

APIRET HostQueryIds(unsigned long *ids4) {
    if (!ids4) return HOSTERR_INVALID_PARAMETER;
    // These calls cannot fail, so the results need no check.
    ids4[0] = (unsigned long)lx::sys0(lx::NR_getuid32);
    ids4[1] = (unsigned long)lx::sys0(lx::NR_geteuid32);
    ids4[2] = (unsigned long)lx::sys0(NR_getgid32);
    ids4[3] = (unsigned long)lx::sys0(NR_getegid32);
    return 0;
}

APIRET HostQueryHostName(char *buf, unsigned long len) {
    if (!buf) return HOSTERR_INVALID_PARAMETER;
    // The kernel fills six 65-byte strings; the second is the host name.
    char u[6][65];
    long r = lx::sys1(NR_uname, (long)u);
    if (lx::failed(r)) return Err(r);
    unsigned long n = Len(u[1]);
    if (n >= len) return HOSTERR_BUFFER_OVERFLOW;
    Copy(buf, u[1], n + 1);
    return 0;
}

// Counts the processors this thread may run on, not those installed, and falls back to 1.
unsigned long HostQueryProcessorCount(void) {
    unsigned long mask[32];
    long r = lx::sys3(NR_sched_getaffinity, 0, (long)sizeof mask, (long)mask);
    if (lx::failed(r) || r <= 0) return 1;
    unsigned long n = 0;
    // The raw call returns the bytes it wrote, hence r / 4 words. Each v &= v - 1 clears the
    // lowest set bit, so 0xD (1101) takes three rounds and adds 3.
    for (long i = 0; i < r / 4; ++i)
        for (unsigned long v = mask[i]; v; v &= v - 1) ++n;
    return n ? n : 1;
}

APIRET HostOpenDir(const char *path, HostDirStream *ds) {
    char p[kMaxPath];
    if (!ds) return HOSTERR_INVALID_PARAMETER;
    APIRET rc = Map(path, p);
    if (rc) return rc;
    long fd = lx::open(p, lx::O_RDONLY | lx::O_DIRECTORY | lx::O_CLOEXEC, 0);
    if (lx::failed(fd)) return Err(fd);
    ds->handle = (HFILE)fd;
    // Equal offsets mean an empty buffer, which makes the first HostReadDir call the kernel.
    ds->next = ds->end = 0;
    return 0;
}

APIRET HostReadDir(HostDirStream *ds, HostDirEntry *e) {
    if (!ds || !e) return HOSTERR_INVALID_PARAMETER;
    // One kernel call brings many whole records, and later calls consume them from ds->buf. The
    // offsets change only on success, so after an error or the end the next call asks the kernel
    // again.
    if (ds->next >= ds->end) {
        long r = lx::sys3(lx::NR_getdents64, (long)ds->handle, (long)ds->buf, (long)sizeof ds->buf);
        if (lx::failed(r)) return Err(r);
        if (r == 0) return HOSTERR_NO_MORE_FILES;
        ds->next = 0;
        ds->end = (unsigned long)r;
    }
    const lx::Dirent64 *d = (const lx::Dirent64 *)(ds->buf + ds->next);
    // Records vary in length, so d_reclen is the only way to the next one.
    ds->next += d->d_reclen;
    e->ino = d->d_ino;
    e->type = d->d_type;
    unsigned long n = Len(d->d_name);
    // With its NUL the name takes up to 256 bytes in e->name.
    if (n > 255) n = 255;
    Copy(e->name, d->d_name, n);
    e->name[n] = 0;
    return 0;
}

APIRET HostRewindDir(HostDirStream *ds) {
    if (!ds) return HOSTERR_INVALID_PARAMETER;
    unsigned long long pos;
    // Records still buffered belong to the old position and must be dropped, or they would be
    // returned before the first entry.
    ds->next = ds->end = 0;
    return Res(lx::llseek((long)ds->handle, 0, &pos, lx::SEEK_SET_));
}

// The stream keeps its old handle number, so it must go through HostOpenDir before it is used
// again.
APIRET HostCloseDir(HostDirStream *ds) {
    if (!ds) return HOSTERR_INVALID_PARAMETER;
    return Res(lx::close((long)ds->handle));
}

} // extern "C"
