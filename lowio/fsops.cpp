// File-system operations on names: status, access tests, attributes, time
// stamps, directories, drives and the current directory.
#include "lowio/lowio.h"
#include "lowio/filetime.h"
#include "host/host.h"
#include "startup/errors.h"
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/utime.h>
#include <direct.h>
#include <io.h>
#include "startup/legacy_alias.h"

namespace {

// The build stops if struct stat stops being 32 bytes or one of these fields moves, so a changed
// type or member order cannot silently shift what _stat and _fstat hand to their callers.
static_assert(sizeof(struct stat) == 32, "struct stat size");
static_assert(__builtin_offsetof(struct stat, st_mode) == 4, "st_mode");
static_assert(__builtin_offsetof(struct stat, st_rdev) == 12, "st_rdev");
static_assert(__builtin_offsetof(struct stat, st_size) == 16, "st_size");
static_assert(__builtin_offsetof(struct stat, st_atime) == 20, "st_atime");
static_assert(__builtin_offsetof(struct stat, st_mtime) == 24, "st_mtime");
static_assert(__builtin_offsetof(struct stat, st_ctime) == 28, "st_ctime");

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }

// Executable by name: longer than 4 characters, ending in ".com", or in
// "exe" or "cmd", in any case.
bool ExecutableName(const char *p) {
    unsigned long n = 0;
    while (p[n]) ++n;
    // At least five characters are needed, which keeps p[n - 4] and the three letters at t inside
    // the string and turns away a bare ".com".
    if (n <= 4) return false;
    const char *t = p + n - 3;
    char a = Lower(t[0]), b = Lower(t[1]), c = Lower(t[2]);
    if (p[n - 4] == '.' && a == 'c' && b == 'o' && c == 'm') return true;
    return (a == 'e' && b == 'x' && c == 'e') || (a == 'c' && b == 'm' && c == 'd');
}

// Times of a status: last write; last access and creation fall back to it.
void SetTimes(struct stat *st, const HostFileStatus &fs) {
    // The write time has to be set first, because the next two lines pass it as the fallback for
    // stamps whose date and time words are both 0. A zero write stamp itself gives 0.
    st->st_mtime = _FileStampToTime(fs.write_date, fs.write_time, 0);
    st->st_atime = _FileStampToTime(fs.access_date, fs.access_time, st->st_mtime);
    st->st_ctime = _FileStampToTime(fs.create_date, fs.create_time, st->st_mtime);
}

// Zeroes every byte, so fields that the callers leave unset read as 0, then gives a link count of
// 1. It must run before any other field is filled.
void Clear(struct stat *st) {
    unsigned char *p = (unsigned char *)st;
    for (unsigned i = 0; i < sizeof *st; ++i) p[i] = 0;
    st->st_nlink = 1;
}

// Directory operations: 3 is a missing path, anything else access denied.
int DirResult(APIRET rc) {
    if (!rc) return 0;
    errno = rc == HOSTERR_PATH_NOT_FOUND ? ENOENT : EACCES;
    return -1;
}

// "X:" and the host's current directory of drive (1 for A) into buf; buf
// null: allocated, at least size bytes.
char *DriveCwd(unsigned long drive, char *buf, int size) {
    bool own = false;
    if (!buf) {
        // The first query passes no buffer and a length of 0, so the overflow code is the expected
        // answer and leaves the needed length in need; other codes end the call.
        unsigned long need = 0;
        APIRET rc = HostQueryCurrentDir(drive, nullptr, &need);
        if (rc != HOSTERR_BUFFER_OVERFLOW) { _SetHostError(rc); return nullptr; }
        // The three extra bytes are for the "X:\" prefix: a need of 8 makes the block at least 11
        // bytes, while a larger size from the caller is kept.
        if (size < (int)(need + 3)) size = (int)(need + 3);
        buf = (char *)malloc((size_t)size);
        if (!buf) { errno = ENOMEM; return nullptr; }
        own = true;
    }
    // The prefix takes three bytes and the terminator one, so a smaller buffer is refused before
    // anything is written to it.
    if (size < 4) { errno = ERANGE; return nullptr; }
    // Drive 1 gives character 65, 'A', and drive 3 gives 'C'.
    buf[0] = (char)(drive + 64);
    buf[1] = ':';
    buf[2] = '\\';
    // The host is told only what is left after the prefix: a size of 10 leaves 7.
    unsigned long len = (unsigned long)size - 3;
    APIRET rc = HostQueryCurrentDir(drive, buf + 3, &len);
    if (rc) {
        if (rc == HOSTERR_BUFFER_OVERFLOW) errno = ERANGE;
        else _SetHostError(rc);
        // Only a block allocated above is freed; a caller's buffer stays the caller's, with the
        // prefix already in it. On success an allocated block passes to the caller, who must free
        // it.
        if (own) free(buf);
        return nullptr;
    }
    return buf;
}

} // namespace

extern "C" {

int _stat(const char *path, struct stat *st) {
    HostFileStatus fs;
    // A null or empty path and every host failure give ENOENT, and st is not touched in these
    // cases.
    if (!path || !*path || HostQueryPathInfo(path, HOST_FIL_STANDARD, &fs, sizeof fs)) {
        errno = ENOENT;
        return -1;
    }
    Clear(st);
    // Directories are tested first, so neither the read-only attribute nor the name affects their
    // mode.
    if (fs.attributes & HOST_ATTR_DIRECTORY) {
        st->st_mode = S_IFDIR | S_IREAD | S_IWRITE | S_IEXEC;
    } else if (fs.attributes & 0x08) {
        st->st_mode = 0;
    } else {
        st->st_mode = S_IFREG | S_IREAD;
        if (!(fs.attributes & HOST_ATTR_READONLY)) st->st_mode |= S_IWRITE;
        if (ExecutableName(path)) st->st_mode |= S_IEXEC;
    }
    int drive;
    // Setting bit 0x20 folds the letter's case. path[1] is read only once path[0] is known to be a
    // letter, so the test cannot run past the terminator.
    if (((path[0] | 0x20) >= 'a' && (path[0] | 0x20) <= 'z') && path[1] == ':') {
        drive = Lower(path[0]) - 'a';
    } else {
        // Without a drive prefix the current drive is used. The host counts from 1 and st_dev from
        // 0, so drive 3 is stored as 2, the same value that "C:" gives above.
        unsigned long d = 0, map;
        HostQueryCurrentDrive(&d, &map);
        drive = (int)d - 1;
    }
    st->st_dev = st->st_rdev = (dev_t)drive;
    st->st_size = (off_t)fs.size;
    SetTimes(st, fs);
    return 0;
}

int _fstat(int h, struct stat *st) {
    unsigned long type;
    // Only the low byte of the type tells the kind of handle. Pipes are refused with EBADF, like a
    // handle the host does not know.
    if (HostQueryHandleType((HFILE)h, &type, nullptr) || (type & 0xFF) == HOST_HANDTYPE_PIPE) {
        errno = EBADF;
        return -1;
    }
    Clear(st);
    if ((type & 0xFF) == HOST_HANDTYPE_DEVICE) {
        // The result of the query is not checked; state starts at 0, which matches no case below
        // and adds no access bits.
        unsigned long state = 0;
        HostQueryHandleState((HFILE)h, &state);
        st->st_mode = S_IFCHR;
        switch (state & 0x70) {
        case 0x40: st->st_mode |= S_IREAD | S_IWRITE; break;
        case 0x30: st->st_mode |= S_IWRITE; break;
        case 0x20: st->st_mode |= S_IREAD; break;
        default: break;
        }
        // A device has no file information to query, so its size and times stay 0 from Clear.
        return 0;
    }
    HostFileStatus fs;
    if (HostQueryFileInfo((HFILE)h, HOST_FIL_STANDARD, &fs, sizeof fs)) { errno = EBADF; return -1; }
    // There is no name to examine here, so S_IEXEC is never set, and st_dev and st_rdev stay 0,
    // unlike in _stat.
    st->st_mode = S_IFREG | S_IREAD;
    if (!(fs.attributes & HOST_ATTR_READONLY)) st->st_mode |= S_IWRITE;
    st->st_size = (off_t)fs.size;
    SetTimes(st, fs);
    return 0;
}

int _access(const char *path, int mode) {
    // Mode 0 asks only whether the name exists, so nothing is opened.
    if (mode == 0) {
        HostFileStatus fs;
        if (!path || !*path || HostQueryPathInfo(path, HOST_FIL_STANDARD, &fs, sizeof fs)) {
            errno = ENOENT;
            return -1;
        }
        return 0;
    }
    // The mode is checked before the path: a bad mode with a null path gives EINVAL, not ENOENT.
    unsigned long access;
    switch (mode) {
    case 2: access = HOST_ACCESS_WRITE; break;
    case 4: access = HOST_ACCESS_READ; break;
    case 6: access = HOST_ACCESS_READWRITE; break;
    default: errno = EINVAL; return -1;
    }
    if (!path || !*path) { errno = ENOENT; return -1; }
    HFILE h;
    unsigned long taken;
    // Access is tested by really opening the file, which must already exist. Denying nothing to
    // others keeps the probe from shutting out other users of the file, and the handle is closed
    // at once.
    APIRET rc = HostOpen(path, &h, &taken, 0, HOST_ATTR_NORMAL, HOST_OPEN_EXISTING_OPEN,
                         access | HOST_SHARE_DENYNONE | HOST_OPEN_FAILONERROR, nullptr);
    switch (rc) {
    case 0: HostClose(h); return 0;
    case HOSTERR_FILE_NOT_FOUND: case HOSTERR_PATH_NOT_FOUND: case HOSTERR_OPEN_FAILED:
    case HOSTERR_INVALID_NAME:
        errno = ENOENT; return -1;
    case HOSTERR_ACCESS_DENIED: case HOSTERR_SHARING_VIOLATION:
        errno = EACCES; return -1;
    default:
        _SetHostError(rc); return -1;
    }
}

int _chmod(const char *path, int mode) {
    // Reading cannot be taken away, so S_IWRITE alone acts like both bits together; only S_IREAD
    // alone makes the file read-only.
    if (mode != S_IWRITE && mode != S_IREAD && mode != (S_IREAD | S_IWRITE)) {
        errno = EINVAL;
        return -1;
    }
    HostFileStatus fs;
    // The present attributes are read first so that the write below changes the read-only bit and
    // keeps the others.
    if (!path || !*path || HostQueryPathInfo(path, HOST_FIL_STANDARD, &fs, sizeof fs)) {
        errno = ENOENT;
        return -1;
    }
    if (mode == S_IREAD) fs.attributes |= HOST_ATTR_READONLY;
    else fs.attributes &= ~(unsigned long)HOST_ATTR_READONLY;
    // Zero stamps are left as they are: only the attribute changes.
    fs.create_date = fs.create_time = fs.access_date = fs.access_time = 0;
    fs.write_date = fs.write_time = 0;
    APIRET rc = HostSetPathInfo(path, HOST_FIL_STANDARD, &fs, sizeof fs, 0);
    if (rc) { _SetHostError(rc); return -1; }
    return 0;
}

int _utime(const char *path, struct utimbuf *times) {
    if (!path || !*path) { errno = ENOENT; return -1; }
    HFILE h;
    unsigned long taken;
    // The file is opened denying others both reading and writing, so a sharing conflict ends in
    // EACCES.
    APIRET rc = HostOpen(path, &h, &taken, 0, HOST_ATTR_NORMAL, HOST_OPEN_EXISTING_OPEN,
                         HOST_ACCESS_WRITE | HOST_SHARE_DENYRW | HOST_OPEN_FAILONERROR, nullptr);
    if (rc) {
        errno = rc == HOSTERR_TOO_MANY_HANDLES ? EMFILE
              : rc == HOSTERR_OPEN_FAILED ? ENOENT : EACCES;
        return -1;
    }
    HostFileStatus fs;
    // The query supplies the current attributes, which HostSetFileInfo writes back along with the
    // new stamp.
    rc = HostQueryFileInfo(h, HOST_FIL_STANDARD, &fs, sizeof fs);
    if (!rc) {
        unsigned short date, time;
        if (times) {
            _FileTimeToStamp((long)times->modtime, &date, &time);
        } else {
            HostDateTime now;
            HostGetDateTime(&now);
            // 15 June 1999 packs as 15 + 192 + 9728 = 9935. The time word counts in steps of two
            // seconds, so 13:45:31 and 13:45:30 both give 28079.
            date = (unsigned short)(now.day | (now.month << 5) | ((now.year - 1980) << 9));
            time = (unsigned short)((now.seconds / 2) | (now.minutes << 5) | (now.hours << 11));
        }
        // Midnight passes this test although its time word is 0, because a valid date has a day of
        // at least 1 and so a nonzero word.
        if (date == 0 && time == 0) {
            // Outside the stamps' years (1980-2107): a zero stamp would be
            // taken as "leave it", and the call would claim a change it
            // never made.
            HostClose(h);
            errno = EINVAL;
            return -1;
        }
        // Only the write stamp is changed; the access time in times is not read.
        fs.create_date = fs.create_time = fs.access_date = fs.access_time = 0;
        fs.write_date = date;
        fs.write_time = time;
        rc = HostSetFileInfo(h, HOST_FIL_STANDARD, &fs, sizeof fs);
    }
    // The handle is closed before rc is tested, so success and failure both release it, and rc
    // still holds the earlier result.
    HostClose(h);
    if (rc) { _SetHostError(rc); return -1; }
    return 0;
}

int _mkdir(const char *path) {
    if (!path || !*path) { errno = ENOENT; return -1; }
    return DirResult(HostCreateDir(path, nullptr));
}

int _rmdir(const char *path) {
    if (!path || !*path) { errno = ENOENT; return -1; }
    return DirResult(HostDeleteDir(path));
}

int _chdir(const char *path) {
    if (!path || !*path || HostSetCurrentDir(path)) { errno = ENOENT; return -1; }
    return 0;
}

int _chdrive(int drive) {
    // The drive number goes to the host unchecked, and the host's code decides whether it is
    // valid.
    APIRET rc = HostSetDefaultDrive((unsigned long)drive);
    if (rc) { _SetHostError(rc); return -1; }
    return 0;
}

int _getdrive(void) {
    unsigned long d, map;
    // Failure gives -1 without setting errno here, unlike _getcwd.
    if (HostQueryCurrentDrive(&d, &map)) return -1;
    return (int)d;
}

char *_getcwd(char *buffer, int size) {
    unsigned long d, map;
    APIRET rc = HostQueryCurrentDrive(&d, &map);
    if (rc) { _SetHostError(rc); return nullptr; }
    return DriveCwd(d, buffer, size);
}

char *_getdcwd(int drive, char *buffer, int size) {
    unsigned long d = (unsigned long)drive;
    // Drive 0 stands for the current drive, which is looked up; any other number goes to DriveCwd
    // as given, 1 being A.
    if (drive == 0) {
        unsigned long map;
        APIRET rc = HostQueryCurrentDrive(&d, &map);
        if (rc) { _SetHostError(rc); return nullptr; }
    }
    return DriveCwd(d, buffer, size);
}

} // extern "C"

// mkdir(path) and mkdir(path, mode) alike: the mode is not read, since the
// classic spelling passes none.
extern "C" __attribute__((weak)) int mkdir(const char *path, ...) { return _mkdir(path); }

// mkdir is not in this list because it has its own weak definition above, which accepts an
// optional second argument.
VX_LEGACY_ALIAS(access, _access);
VX_LEGACY_ALIAS(chmod, _chmod);
VX_LEGACY_ALIAS(getcwd, _getcwd);
VX_LEGACY_ALIAS(getdcwd, _getdcwd);
VX_LEGACY_ALIAS(chdir, _chdir);
VX_LEGACY_ALIAS(rmdir, _rmdir);
VX_LEGACY_ALIAS(chdrive, _chdrive);
VX_LEGACY_ALIAS(getdrive, _getdrive);
VX_LEGACY_ALIAS(stat, _stat);
VX_LEGACY_ALIAS(fstat, _fstat);
VX_LEGACY_ALIAS(utime, _utime);
