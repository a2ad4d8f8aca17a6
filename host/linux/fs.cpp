// File-system operations on names: status and attributes, date and time
// stamps, deleting and moving, finding entries and searching directory lists.
//
// The read-only attribute is the absence of the owner's write permission.
// Stamps are the host's local date and time words: the kernel's UTC seconds
// under the library's time-zone rule.
#include "host/linux/hostimpl.h"

using namespace hostimpl;

namespace {

const long kAtFdCwd = -100;
const long NR_utimensat_ = 320, NR_fstatat64_ = 300, NR_renameat2_ = 353;

bool IsDir(const lx::stat64 &st) { return (st.st_mode & lx::S_IFMT) == lx::S_IFDIR; }

// Error of a name that could not be found: 3 when a directory on the way is
// missing, else 2.
APIRET NotFound(long r) {
    if (r == -lx::ENOTDIR || r == -lx::ELOOP) return HOSTERR_PATH_NOT_FOUND;
    return MapKernelError(-r);
}

// Makes a Linux path absolute (against the working directory).
APIRET Absolute(const char *p, char *out, unsigned long len) {
    unsigned long n = 0;
    if (p[0] != '/') {
        long r = lx::sys2(lx::NR_getcwd, (long)out, (long)len);
        if (lx::failed(r)) return r == -34 ? (APIRET)HOSTERR_BUFFER_OVERFLOW : MapKernelError(-r);
        n = Len(out);
        if (n + 1 < len && (n == 0 || out[n - 1] != '/')) out[n++] = '/';
    }
    unsigned long k = Len(p);
    if (n + k + 1 > len) return HOSTERR_BUFFER_OVERFLOW;
    Copy(out + n, p, k + 1);
    return 0;
}

// ---- finding entries ----
struct Search {
    bool          used;
    long          fd;                  // the directory
    unsigned long attributes;
    char          pattern[260];
};
Search g_search[8];

bool Wild(const char *s) {
    for (; *s; ++s) if (*s == '*' || *s == '?') return true;
    return false;
}

bool Match(const char *p, const char *n, bool fold) {
    for (;;) {
        if (*p == '*') {
            while (*p == '*') ++p;
            if (!*p) return true;
            for (; *n; ++n) if (Match(p, n, fold)) return true;
            return false;
        }
        if (!*n) return !*p;
        if (!*p) return false;
        if (*p != '?' && (fold ? Lower(*p) != Lower(*n) : *p != *n)) return false;
        ++p; ++n;
    }
}

// A name matches the pattern as it stands or, for a pattern ending in ".EXE",
// without that ending.
bool MatchName(const char *pat, const char *name, bool fold) {
    if (Match(pat, name, fold)) return true;
    unsigned long n = Len(pat);
    if (n > 4 && pat[n - 4] == '.' && Lower(pat[n - 3]) == 'e' && Lower(pat[n - 2]) == 'x' &&
        Lower(pat[n - 1]) == 'e') {
        char cut[260];
        if (n - 4 >= sizeof cut) return false;
        Copy(cut, pat, n - 4);
        cut[n - 4] = 0;
        return Match(cut, name, fold);
    }
    return false;
}

bool Fits(const lx::stat64 &st, unsigned long attributes) {
    return !IsDir(st) || (attributes & HOST_ATTR_DIRECTORY);
}

void Fill(HostFindBuf *b, const lx::stat64 &st, const char *name) {
    FillStatus(st, &b->status);
    unsigned long n = Len(name);
    if (n > 255) n = 255;
    Copy(b->name, name, n);
    b->name[n] = 0;
    b->name_len = (unsigned char)n;
}

// The next entry of search s that matches; 18 when there is none.
APIRET Next(Search &s, HostFindBuf *b) {
    bool fold = FoldCase();
    char buf[1024];
    for (;;) {
        // One entry at a time keeps the directory offset right for the next call.
        long got = lx::sys3(lx::NR_getdents64, s.fd, (long)buf, sizeof buf);
        if (lx::failed(got)) return MapKernelError(-got);
        if (got == 0) return HOSTERR_NO_MORE_FILES;
        for (long off = 0; off < got;) {
            lx::Dirent64 *e = (lx::Dirent64 *)(buf + off);
            off += e->d_reclen;
            const char *nm = e->d_name;
            if (nm[0] == '.' && (!nm[1] || (nm[1] == '.' && !nm[2]))) continue;
            if (!MatchName(s.pattern, nm, fold)) continue;
            lx::stat64 st;
            if (lx::failed(lx::sys4(NR_fstatat64_, s.fd, (long)nm, (long)&st, 0))) continue;
            if (!Fits(st, s.attributes)) continue;
            Fill(b, st, nm);
            unsigned long long at;
            if (off < got) lx::llseek(s.fd, e->d_off, &at, 0);
            return 0;
        }
    }
}

// Probes one candidate name of a search: an existing file (not a directory).
// On success buf holds its fully qualified name.
APIRET Probe(const char *cand, char *buf, unsigned long len) {
    char p[kMaxPath];
    APIRET rc = MapPath(cand, p, sizeof p, kMapExe);
    if (rc) return rc;
    lx::stat64 st;
    long r = lx::stat64p(p, &st);
    if (lx::failed(r) || IsDir(st)) return HOSTERR_FILE_NOT_FOUND;
    char abs[kMaxPath];
    rc = Absolute(p, abs, sizeof abs);
    if (rc) return rc;
    return DosName(abs, buf, len);
}

APIRET Unlink(const char *path) {
    char p[kMaxPath];
    APIRET rc = MapPath(path, p, sizeof p);
    if (rc) return rc;
    lx::stat64 st;
    long r = lx::lstat64p(p, &st);
    if (lx::failed(r)) return NotFound(r);
    if (IsDir(st)) return HOSTERR_ACCESS_DENIED;
    if ((st.st_mode & lx::S_IFMT) == lx::S_IFREG) {
        if (ShareIsOpen(st) || ShareLockedElsewhere(p)) return HOSTERR_SHARING_VIOLATION;
        if (!(st.st_mode & 0200)) return HOSTERR_ACCESS_DENIED;   // read-only
    }
    return Result(lx::sys1(lx::NR_unlink, (long)p));
}

} // namespace

namespace hostimpl {

long DaysFromCivil(int y, int m, int d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    unsigned long yoe = (unsigned long)(y - era * 400);
    unsigned long doy = (153 * (unsigned long)(m + (m > 2 ? -3 : 9)) + 2) / 5 + (unsigned long)d - 1;
    unsigned long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + (long)doe - 719468;
}

void UtcToWords(long utc, unsigned short *date, unsigned short *time) {
    long local = UtcToLocal(utc);
    long days = local / 86400, rem = local % 86400;
    if (rem < 0) { rem += 86400; --days; }
    int y, m, d;
    Civil(days, &y, &m, &d);
    if (y < 1980 || y > 2107) { *date = 0; *time = 0; return; }
    *date = (unsigned short)(d | (m << 5) | ((y - 1980) << 9));
    *time = (unsigned short)((rem % 60) / 2 | ((rem / 60 % 60) << 5) | ((rem / 3600) << 11));
}

long WordsToUtc(unsigned short date, unsigned short time) {
    long local = DaysFromCivil(1980 + (date >> 9), (date >> 5) & 15, date & 31) * 86400 +
                 (long)(time >> 11) * 3600 + (long)((time >> 5) & 63) * 60 + (long)(time & 31) * 2;
    // Invert the rule: the offset in force at the UTC instant, found in two steps.
    long u = local - (UtcToLocal(local) - local);
    return local - (UtcToLocal(u) - u);
}

void FillStatus(const lx::stat64 &st, HostFileStatus *fs) {
    UtcToWords((long)st.st_ctime, &fs->create_date, &fs->create_time);
    UtcToWords((long)st.st_atime, &fs->access_date, &fs->access_time);
    UtcToWords((long)st.st_mtime, &fs->write_date, &fs->write_time);
    fs->size = st.st_size > 0xFFFFFFFFll ? 0xFFFFFFFFul : (unsigned long)st.st_size;
    unsigned long long alloc = st.st_blocks * 512;
    fs->alloc = alloc > 0xFFFFFFFFull ? 0xFFFFFFFFul : (unsigned long)alloc;
    unsigned long a = 0;
    if (IsDir(st)) a |= HOST_ATTR_DIRECTORY;
    if (!(st.st_mode & 0200)) a |= HOST_ATTR_READONLY;
    fs->attributes = a;
}

} // namespace hostimpl

extern "C" {

APIRET HostQueryPathInfo(const char *path, unsigned long level, void *buf, unsigned long len) {
    if (!path || !buf) return HOSTERR_INVALID_PARAMETER;
    if (level == HOST_FIL_QUERYFULLNAME) return FullName(path, (char *)buf, len);
    if (level != HOST_FIL_STANDARD) return HOSTERR_INVALID_PARAMETER;
    if (len < sizeof(HostFileStatus)) return HOSTERR_BUFFER_OVERFLOW;
    // The name as every other operation sees it: a status for "x.EXE" found
    // on "x" would tell _stat, _access and rename of a file that opening,
    // deleting and setting the status cannot reach.
    // Most names exist as written: the exact name's status is asked first,
    // and only a missing name goes through the search in other cases.  The
    // answer is the mapping's (a name that stat finds, lstat finds too).
    char p[kMaxPath];
    APIRET rc = MapPath(path, p, sizeof p, kMapExact);
    if (rc) return rc;
    lx::stat64 st;
    long r = lx::stat64p(p, &st);
    if (lx::failed(r) && FoldCase()) {
        rc = MapPath(path, p, sizeof p);
        if (rc) return rc;
        r = lx::stat64p(p, &st);
    }
    if (lx::failed(r)) return NotFound(r);
    FillStatus(st, (HostFileStatus *)buf);
    return 0;
}

// Level HOST_FIL_STANDARD: the read-only attribute is set or cleared as the
// status says, and the stamps whose date and time are not both 0 are set.
APIRET HostSetPathInfo(const char *path, unsigned long level, void *buf, unsigned long len,
                       unsigned long) {
    if (!path || !buf) return HOSTERR_INVALID_PARAMETER;
    if (level != HOST_FIL_STANDARD) return HOSTERR_INVALID_PARAMETER;
    if (len < sizeof(HostFileStatus)) return HOSTERR_BUFFER_OVERFLOW;
    const HostFileStatus *fs = (const HostFileStatus *)buf;
    char p[kMaxPath];
    APIRET rc = MapPath(path, p, sizeof p);
    if (rc) return rc;
    lx::stat64 st;
    long r = lx::stat64p(p, &st);
    if (lx::failed(r)) return NotFound(r);
    unsigned long mode = st.st_mode & 07777;
    unsigned long want = (fs->attributes & HOST_ATTR_READONLY) ? (mode & ~0222ul)
                       : (mode & 0200) ? mode : (mode | 0200);
    if (want != mode) {
        r = lx::sys2(lx::NR_chmod, (long)p, (long)want);
        if (lx::failed(r)) return MapKernelError(-r);
    }
    const long kOmit = (1l << 30) - 2;
    lx::timespec32 ts[2] = { { 0, kOmit }, { 0, kOmit } };
    if (fs->access_date || fs->access_time) ts[0] = { WordsToUtc(fs->access_date, fs->access_time), 0 };
    if (fs->write_date || fs->write_time) ts[1] = { WordsToUtc(fs->write_date, fs->write_time), 0 };
    if (ts[0].tv_nsec != kOmit || ts[1].tv_nsec != kOmit)
        return Result(lx::sys4(NR_utimensat_, kAtFdCwd, (long)p, (long)ts, 0));
    return 0;
}

// A file that a handle of the process holds open cannot be deleted (32), nor
// a read-only file or a directory (5).
APIRET HostDelete(const char *path) {
    if (!path) return HOSTERR_INVALID_PARAMETER;
    return Unlink(path);
}

// Linux keeps no recoverable copies: the same as HostDelete.
APIRET HostForceDelete(const char *path) {
    if (!path) return HOSTERR_INVALID_PARAMETER;
    return Unlink(path);
}

// Moves a file or directory; an existing target is refused (5), as is a file
// that a handle of the process holds open (32) and another file system (17).
APIRET HostMove(const char *old_path, const char *new_path) {
    if (!old_path || !new_path) return HOSTERR_INVALID_PARAMETER;
    char from[kMaxPath], to[kMaxPath];
    APIRET rc = MapPath(old_path, from, sizeof from);
    if (rc) return rc;
    rc = MapPath(new_path, to, sizeof to);
    if (rc) return rc;
    lx::stat64 st, tst;
    long r = lx::lstat64p(from, &st);
    if (lx::failed(r)) return NotFound(r);
    if (!lx::failed(lx::lstat64p(to, &tst))) {
        // A change of case only finds the old name itself: move to the name
        // as given.
        if (tst.st_dev != st.st_dev || tst.st_ino != st.st_ino) return HOSTERR_ACCESS_DENIED;
        rc = MapPath(new_path, to, sizeof to, kMapExact);
        if (rc) return rc;
    }
    if ((st.st_mode & lx::S_IFMT) == lx::S_IFREG && (ShareIsOpen(st) || ShareLockedElsewhere(from)))
        return HOSTERR_SHARING_VIOLATION;
    r = lx::sys5(NR_renameat2_, kAtFdCwd, (long)from, kAtFdCwd, (long)to, 1);   // RENAME_NOREPLACE
    if (r == -38 /* ENOSYS */ || r == -lx::EINVAL) r = lx::sys2(lx::NR_rename, (long)from, (long)to);
    if (r == -lx::EEXIST || r == -lx::ENOTEMPTY) return HOSTERR_ACCESS_DENIED;
    if (r == -lx::ENOENT) return HOSTERR_PATH_NOT_FOUND;   // the target's directory
    return Result(r);
}

APIRET HostFindFirst(const char *pattern, HDIR *hdir, unsigned long attributes, HostFindBuf *buf,
                     unsigned long len, unsigned long *count, unsigned long level) {
    if (!pattern || !hdir || !buf || len < sizeof(HostFindBuf) || level != HOST_FIL_STANDARD)
        return HOSTERR_INVALID_PARAMETER;
    if (count) *count = 0;
    unsigned long n = Len(pattern), k = n;
    while (k && !IsSep(pattern[k - 1]) && !(k == 2 && pattern[1] == ':')) --k;
    const char *last = pattern + k;
    if (!*last) return HOSTERR_FILE_NOT_FOUND;
    if (!Wild(last)) {
        // One name: look it up directly.
        char p[kMaxPath];
        APIRET rc = MapPath(pattern, p, sizeof p, kMapExe);
        if (rc) return rc;
        lx::stat64 st;
        long r = lx::stat64p(p, &st);
        if (lx::failed(r)) return r == -lx::ENOENT ? (APIRET)HOSTERR_NO_MORE_FILES : NotFound(r);
        if (!Fits(st, attributes)) return HOSTERR_NO_MORE_FILES;
        unsigned long pn = Len(p), pk = pn;
        while (pk && p[pk - 1] != '/') --pk;
        Fill(buf, st, p + pk);
        if (*hdir == HOST_HDIR_CREATE) *hdir = HOST_HDIR_SYSTEM;
        if (count) *count = 1;
        return 0;
    }
    if (n - k >= sizeof g_search[0].pattern) return HOSTERR_FILENAME_EXCED_RANGE;
    int slot;
    if (*hdir == HOST_HDIR_CREATE) {
        for (slot = 1; slot < 8 && g_search[slot].used; ++slot) {}
        if (slot == 8) return HOSTERR_NO_MORE_SEARCH_HANDLES;
    } else if (*hdir == HOST_HDIR_SYSTEM) {
        slot = 0;
    } else {
        slot = (int)*hdir - 1;
        if (slot < 1 || slot >= 8) return HOSTERR_INVALID_HANDLE;
    }
    Search &s = g_search[slot];
    if (s.used) { lx::close(s.fd); s.used = false; }
    char dir[kMaxPath];
    if (k == 0) { dir[0] = '.'; dir[1] = 0; }
    else {
        char d[kMaxPath];
        Copy(d, pattern, k);
        d[k] = 0;
        if (k == 2 && d[1] == ':') { d[2] = '.'; d[3] = 0; }
        APIRET rc = MapPath(d, dir, sizeof dir);
        if (rc) return rc;
    }
    long fd = lx::open(dir, lx::O_RDONLY | lx::O_DIRECTORY | lx::O_CLOEXEC, 0);
    if (lx::failed(fd)) return HOSTERR_PATH_NOT_FOUND;
    s.used = true;
    s.fd = fd;
    s.attributes = attributes;
    Copy(s.pattern, last, n - k + 1);
    APIRET rc = Next(s, buf);
    if (rc) { lx::close(fd); s.used = false; return rc; }
    *hdir = (HDIR)(slot + 1);
    if (count) *count = 1;
    return 0;
}

APIRET HostFindNext(HDIR hdir, HostFindBuf *buf, unsigned long len, unsigned long *count) {
    int slot = (int)hdir - 1;
    if (count) *count = 0;
    if (slot < 0 || slot >= 8) return HOSTERR_INVALID_HANDLE;
    if (!buf || len < sizeof(HostFindBuf)) return HOSTERR_INVALID_PARAMETER;
    if (!g_search[slot].used) return HOSTERR_NO_MORE_FILES;
    APIRET rc = Next(g_search[slot], buf);
    if (!rc && count) *count = 1;
    return rc;
}

APIRET HostFindClose(HDIR hdir) {
    int slot = (int)hdir - 1;
    if (slot < 0 || slot >= 8) return HOSTERR_INVALID_HANDLE;
    if (g_search[slot].used) { lx::close(g_search[slot].fd); g_search[slot].used = false; }
    return 0;
}

// Directory lists are separated by ";"; a ":" separates too unless it
// follows the single letter of a drive ("C:\bin;/usr/bin:/bin").
APIRET HostSearchPath(unsigned long control, const char *path_ref, const char *name,
                      char *buf, unsigned long len) {
    if (!name || !*name || !buf) return HOSTERR_INVALID_PARAMETER;
    const char *list = path_ref;
    if (control & HOST_SEARCH_ENVIRONMENT) list = path_ref ? Setting(path_ref) : nullptr;
    APIRET rc;
    bool absolute = IsSep(name[0]) || (name[0] && name[1] == ':');
    if (absolute) return Probe(name, buf, len) == 0 ? 0 : HOSTERR_FILE_NOT_FOUND;
    if (control & HOST_SEARCH_CUR_DIRECTORY) {
        rc = Probe(name, buf, len);
        if (rc != HOSTERR_FILE_NOT_FOUND && rc != HOSTERR_PATH_NOT_FOUND) return rc;
    }
    if (!list) return HOSTERR_FILE_NOT_FOUND;
    unsigned long nl = Len(name);
    const char *p = list;
    while (*p) {
        const char *b = p;
        for (; *p && *p != ';'; ++p)
            if (*p == ':' && !(p == b + 1 && ((*b | 0x20) >= 'a' && (*b | 0x20) <= 'z'))) break;
        unsigned long el = (unsigned long)(p - b);
        if (*p) ++p;
        if (!el) continue;
        char cand[kMaxPath];
        if (el + nl + 2 > sizeof cand) continue;
        Copy(cand, b, el);
        unsigned long c = el;
        if (!IsSep(cand[c - 1]) && !(c == 2 && cand[1] == ':')) cand[c++] = '\\';
        Copy(cand + c, name, nl + 1);
        rc = Probe(cand, buf, len);
        if (rc != HOSTERR_FILE_NOT_FOUND && rc != HOSTERR_PATH_NOT_FOUND &&
            rc != HOSTERR_INVALID_DRIVE) return rc;
    }
    return HOSTERR_FILE_NOT_FOUND;
}

} // extern "C"
