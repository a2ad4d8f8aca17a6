// Sharing modes among the process's handles.  Every handle that HostOpen
// opened is recorded with its file (device and inode), its access and its
// sharing value; an open that the recorded handles deny, or that would deny
// what they already do, fails with 32.  A record whose descriptor no longer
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
