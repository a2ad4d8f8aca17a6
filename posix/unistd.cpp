// The <unistd.h> calls the runtime has no function of its own for: pipes,
// links, file sizes, system values, ids and the host name.
#include "posix/posix.h"
#include "lowio/lowio.h"
#include <unistd.h>
#include <io.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>

// The handles are made without HOST_OPEN_NOINHERIT, which popen does pass. fd[0] is the reading
// end and fd[1] the writing end; fd is untouched on failure.
VX_POSIX int pipe(int fd[2]) {
    if (!fd) { errno = EINVAL; return -1; }
    HFILE r, w;
    APIRET rc = HostCreatePipe(&r, &w, 0);
    if (rc) return _PosixFail(rc);
    // Binary handles: a pipe carries bytes as they are.
    _HandleSetFlags((int)r, 0);
    _HandleSetFlags((int)w, 0);
    fd[0] = (int)r;
    fd[1] = (int)w;
    return 0;
}

VX_POSIX int fsync(int h) { return _PosixResult(HostFlushHandle((HFILE)h)); }

VX_POSIX int ftruncate(int h, off_t length) {
    // The cast to unsigned would turn a negative length into a huge size, so it must be caught
    // first.
    if (length < 0) { errno = EINVAL; return -1; }
    return _PosixResult(HostSetFileSize((HFILE)h, (unsigned long)length));
}

VX_POSIX int truncate(const char *path, off_t length) {
    if (!_PosixPathOk(path)) return -1;
    if (length < 0) { errno = EINVAL; return -1; }
    // There is no O_CREAT, so a missing file is an error and is not created.
    int h = _open(path, O_WRONLY | O_BINARY);
    if (h < 0) return -1;
    APIRET rc = HostSetFileSize((HFILE)h, (unsigned long)length);
    _close(h);
    // errno is set from the saved rc only after _close, so closing cannot disturb the error that
    // is reported.
    return _PosixResult(rc);
}

VX_POSIX ssize_t readlink(const char *path, char *buf, size_t size) {
    if (!_PosixPathOk(path)) return -1;
    if (!buf || size == 0) { errno = EINVAL; return -1; }
    unsigned long n = 0;
    APIRET rc = HostReadLink(path, buf, size, &n);
    return rc ? _PosixFail(rc) : (ssize_t)n;
}

VX_POSIX int symlink(const char *target, const char *path) {
    if (!_PosixPathOk(target) || !_PosixPathOk(path)) return -1;
    // The last argument chooses the kind of link: 1 here for a symbolic one, 0 in link for a hard
    // one.
    return _PosixResult(HostCreateLink(target, path, 1));
}

VX_POSIX int link(const char *existing, const char *path) {
    if (!_PosixPathOk(existing) || !_PosixPathOk(path)) return -1;
    return _PosixResult(HostCreateLink(existing, path, 0));
}

namespace {

long Limit(unsigned long resource) {
    unsigned long cur, max;
    if (HostQueryLimit(resource, &cur, &max)) return -1;
    // An unlimited value, or one too large for a signed 32-bit long, becomes -1. errno is not set
    // here, which is how sysconf tells "no limit" from an unknown name.
    return cur == RLIM_INFINITY || cur > 0x7FFFFFFFul ? -1 : (long)cur;
}

} // namespace

VX_POSIX long sysconf(int name) {
    switch (name) {
    case _SC_PAGESIZE: {
        // The query's result is not checked; 4096 is the value to fall back on.
        unsigned long page = 4096;
        HostQuerySysInfo(HOST_QSV_PAGE_SIZE, HOST_QSV_PAGE_SIZE, &page, sizeof page);
        return (long)page;
    }
    case _SC_OPEN_MAX: return Limit(RLIMIT_NOFILE);
    case _SC_CHILD_MAX: return Limit(6 /* processes */);
    case _SC_ARG_MAX: {
        // The kernel allows a quarter of the stack limit for arguments and
        // environment, at least 128 KB.
        long stack = Limit(RLIMIT_STACK);
        // A stack of 8 MB gives 2097152; one of 256 KB would give 65536 and is raised to 131072.
        // No stack limit gives the largest 32-bit signed value.
        return stack < 0 ? 0x7FFFFFFF : stack / 4 < 131072 ? 131072 : stack / 4;
    }
    // Must equal kTicksPerSecond in posix/time.cpp, the unit in which times counts.
    case _SC_CLK_TCK: return 100;
    case _SC_NGROUPS_MAX: return 65536;
    case _SC_LINE_MAX: return 2048;
    case _SC_HOST_NAME_MAX: return 64;
    case _SC_NPROCESSORS_CONF:
    case _SC_NPROCESSORS_ONLN: return (long)HostQueryProcessorCount();
    default: errno = EINVAL; return -1;
    }
}

namespace {

// The values do not depend on the file. pathconf and fpathconf query the node first only so that a
// bad path or handle fails with its own error.
long PathValue(int name) {
    switch (name) {
    case _PC_LINK_MAX: return 127;
    case _PC_NAME_MAX: return NAME_MAX;
    case _PC_PATH_MAX: return PATH_MAX;
    case _PC_PIPE_BUF: return PIPE_BUF;
    default: errno = EINVAL; return -1;
    }
}

} // namespace

VX_POSIX long pathconf(const char *path, int name) {
    if (!_PosixPathOk(path)) return -1;
    HostNodeStatus st;
    APIRET rc = HostQueryNodeStatus(path, 0, &st);
    if (rc) return _PosixFail(rc);
    return PathValue(name);
}

VX_POSIX long fpathconf(int h, int name) {
    HostNodeStatus st;
    APIRET rc = HostQueryHandleNodeStatus((HFILE)h, &st);
    if (rc) return _PosixFail(rc);
    return PathValue(name);
}

namespace {
// k follows the host's order: real user, effective user, real group, effective group.
unsigned long Id(int k) {
    unsigned long ids[4] = { 0, 0, 0, 0 };
    HostQueryIds(ids);
    return ids[k];
}
} // namespace

VX_POSIX uid_t getuid(void) { return (uid_t)Id(0); }
VX_POSIX uid_t geteuid(void) { return (uid_t)Id(1); }
VX_POSIX gid_t getgid(void) { return (gid_t)Id(2); }
VX_POSIX gid_t getegid(void) { return (gid_t)Id(3); }

VX_POSIX pid_t getppid(void) {
    HostProcessInfo *pi = nullptr;
    HostGetInfoBlocks(nullptr, &pi);
    // The pointer starts as null, so if the host supplies no process block the result is 0.
    return pi ? (pid_t)pi->ppid : 0;
}

VX_POSIX int gethostname(char *name, size_t size) {
    if (!name) { errno = EINVAL; return -1; }
    APIRET rc = HostQueryHostName(name, size);
    // A name that does not fit the buffer is an error with ENAMETOOLONG, not a shortened name
    // reported as success.
    if (rc == HOSTERR_BUFFER_OVERFLOW) { errno = ENAMETOOLONG; return -1; }
    return _PosixResult(rc);
}
