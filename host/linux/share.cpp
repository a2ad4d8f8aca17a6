// Sharing modes among the process's handles.  Every handle that HostOpen
// opened is recorded with its file (device and inode), its access and its
// sharing value; an open of a regular file that the recorded handles deny,
// or that would deny what they already do, fails with 32.  A record whose descriptor no longer
// refers to its file (closed behind the host's back) is dropped when met.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

struct ShareRec {
    unsigned long long dev, ino;
    unsigned char      used, access, share;
};

ShareRec     *g_rec;       // indexed by descriptor
unsigned long g_cap;       // records allocated
unsigned long g_top;       // highest recorded descriptor + 1

bool Reading(unsigned long a) { return a == HOST_ACCESS_READ || a == HOST_ACCESS_READWRITE; }
bool Writing(unsigned long a) { return a == HOST_ACCESS_WRITE || a == HOST_ACCESS_READWRITE; }
bool DeniesRead(unsigned long s) { return s == HOST_SHARE_DENYRW || s == HOST_SHARE_DENYREAD; }
bool DeniesWrite(unsigned long s) { return s == HOST_SHARE_DENYRW || s == HOST_SHARE_DENYWRITE; }

bool Conflict(unsigned long a1, unsigned long s1, unsigned long a2, unsigned long s2) {
    return (Reading(a2) && DeniesRead(s1)) || (Writing(a2) && DeniesWrite(s1)) ||
           (Reading(a1) && DeniesRead(s2)) || (Writing(a1) && DeniesWrite(s2));
}

// Is record fd still the file it was recorded for?
bool Live(unsigned long fd) {
    ShareRec &r = g_rec[fd];
    if (!r.used) return false;
    lx::stat64 st;
    if (lx::failed(lx::fstat64((long)fd, &st)) || st.st_dev != r.dev || st.st_ino != r.ino) {
        r.used = 0;
        return false;
    }
    return true;
}

bool Reserve(unsigned long fd) {
    if (fd < g_cap) return true;
    unsigned long cap = g_cap ? g_cap : 256;
    while (cap <= fd) cap *= 2;
    void *mem;
    if (HostAllocMem(&mem, cap * sizeof(ShareRec), HOST_PAG_DEFAULT)) return false;
    if (g_rec) {
        Copy(mem, g_rec, g_cap * sizeof(ShareRec));
        HostFreeMem(g_rec);
    }
    g_rec = (ShareRec *)mem;
    g_cap = cap;
    return true;
}

} // namespace

namespace hostimpl {

APIRET ShareCheck(const lx::stat64 &st, unsigned long access, unsigned long share) {
    // Sharing guards a file's data: a terminal, /dev/null or the two ends of
    // a FIFO are opened as often as a program likes.
    if ((st.st_mode & lx::S_IFMT) != lx::S_IFREG) return 0;
    for (unsigned long fd = 0; fd < g_top; ++fd) {
        ShareRec &r = g_rec[fd];
        if (!r.used || r.dev != st.st_dev || r.ino != st.st_ino || !Live(fd)) continue;
        if (Conflict(r.access, r.share, access, share)) return HOSTERR_SHARING_VIOLATION;
    }
    return 0;
}

void ShareRecord(long fd, const lx::stat64 &st, unsigned long access, unsigned long share) {
    if (fd < 0 || !Reserve((unsigned long)fd)) return;
    ShareRec &r = g_rec[fd];
    r.dev = st.st_dev;
    r.ino = st.st_ino;
    r.access = (unsigned char)access;
    r.share = (unsigned char)share;
    r.used = 1;
    if ((unsigned long)fd >= g_top) g_top = (unsigned long)fd + 1;
}

void ShareRelease(long fd) {
    if (fd >= 0 && (unsigned long)fd < g_top) g_rec[fd].used = 0;
}

void ShareCopy(long from, long to) {
    if (from < 0 || (unsigned long)from >= g_top || !g_rec[from].used) return;
    if (to < 0 || !Reserve((unsigned long)to)) return;
    g_rec[to] = g_rec[from];
    if ((unsigned long)to >= g_top) g_top = (unsigned long)to + 1;
}

bool ShareIsOpen(const lx::stat64 &st) {
    for (unsigned long fd = 0; fd < g_top; ++fd) {
        ShareRec &r = g_rec[fd];
        if (r.used && r.dev == st.st_dev && r.ino == st.st_ino && Live(fd)) return true;
    }
    return false;
}

bool ShareState(long fd, unsigned long *access, unsigned long *share) {
    if (fd < 0 || (unsigned long)fd >= g_top || !Live((unsigned long)fd)) return false;
    *access = g_rec[fd].access;
    *share = g_rec[fd].share;
    return true;
}

} // namespace hostimpl

// Between processes the same rules hold through open-file-description locks,
// which belong to the open file and vanish with it (also when a process
// dies).  Four ranges far beyond any data stand for "open for reading",
// "open for writing", "denies reading" and "denies writing"; a handle locks
// one byte in each range that applies to it, and an open fails when a range
// it must respect is locked by another open file.  A descriptor that can
// read takes a shared lock on the range's first byte; a write-only one
// cannot, and takes an exclusive lock on a byte of its own further in.
namespace {

struct Flock64 {
    short     l_type;
    short     l_whence;
    long long l_start;
    long long l_len;
    int       l_pid;
} __attribute__((packed));
static_assert(sizeof(Flock64) == 24, "kernel flock64 layout");

const long F_OFD_GETLK_ = 36, F_OFD_SETLK_ = 37;
const short F_RDLCK_ = 0, F_WRLCK_ = 1, F_UNLCK_ = 2;
const long long kLockBase = 1ll << 62, kRange = 1ll << 20;
enum { kReading, kWriting, kDenyRead, kDenyWrite };

long long RangeStart(int which) { return kLockBase + which * kRange; }

// Is any byte of range which locked by another open file?
bool Held(long fd, int which) {
    Flock64 fl = { F_WRLCK_, 0, RangeStart(which), kRange, 0 };
    long r = lx::sys3(lx::NR_fcntl64, fd, F_OFD_GETLK_, (long)&fl);
    return !lx::failed(r) && fl.l_type != F_UNLCK_;
}

bool Take(long fd, int which, bool readable, unsigned long seed) {
    if (readable) {
        Flock64 fl = { F_RDLCK_, 0, RangeStart(which), 1, 0 };
        return !lx::failed(lx::sys3(lx::NR_fcntl64, fd, F_OFD_SETLK_, (long)&fl));
    }
    for (unsigned long i = 0; i < 64; ++i) {
        long long at = RangeStart(which) + 1 + (long long)((seed + i * 7919) % (unsigned long)(kRange - 1));
        Flock64 fl = { F_WRLCK_, 0, at, 1, 0 };
        long r = lx::sys3(lx::NR_fcntl64, fd, F_OFD_SETLK_, (long)&fl);
        if (!lx::failed(r)) return true;
        if (r != -lx::EAGAIN && r != -lx::EACCES) return false;
    }
    return false;
}

} // namespace

namespace hostimpl {

APIRET ShareLock(long fd, unsigned long access, unsigned long share) {
    bool reads = Reading(access), writes = Writing(access);
    unsigned long seed = (unsigned long)lx::getpid() * 2654435761u + (unsigned long)fd * 40503u;
    // Take first, then look: a lock taken at the same moment elsewhere is
    // seen by at least one side, and an open file never sees its own locks.
    bool ok = (!reads || Take(fd, kReading, reads, seed)) &&
              (!writes || Take(fd, kWriting, reads, seed + 1)) &&
              (!DeniesRead(share) || Take(fd, kDenyRead, reads, seed + 2)) &&
              (!DeniesWrite(share) || Take(fd, kDenyWrite, reads, seed + 3));
    if (!ok) {
        // No locks here (a file system without them): sharing stays within
        // the process.
        Flock64 fl = { F_UNLCK_, 0, kLockBase, 4 * kRange, 0 };
        lx::sys3(lx::NR_fcntl64, fd, F_OFD_SETLK_, (long)&fl);
        return 0;
    }
    if ((reads && Held(fd, kDenyRead)) || (writes && Held(fd, kDenyWrite)) ||
        (DeniesRead(share) && Held(fd, kReading)) || (DeniesWrite(share) && Held(fd, kWriting)))
        return HOSTERR_SHARING_VIOLATION;
    return 0;
}

bool ShareLockedElsewhere(const char *path) {
    long fd = lx::open(path, lx::O_RDONLY | lx::O_CLOEXEC | lx::O_NOCTTY | lx::O_NONBLOCK, 0);
    if (lx::failed(fd)) return false;
    bool held = Held(fd, kReading) || Held(fd, kWriting);
    lx::close(fd);
    return held;
}

} // namespace hostimpl
