// POSIX file calls: status of links and special files, modes and owners,
// times, links, pipes, sizes, directories, unique names and canonical
// names, with the errno each bad input gives.
#include "tests/lowio/fixture.h"
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>
#include <limits.h>
#include <dirent.h>
#include <utime.h>
#include <sys/types.h>
#include <sys/stat.h>
#include <sys/time.h>

namespace {

// The string is PATH_MAX + 15 characters long plus its terminator, so it goes over the path limit
// however PATH_MAX is defined. It is a global because the captureless lambdas in the table below
// cannot reach a caller's locals.
char g_long[PATH_MAX + 16];
const char *LongName() {
    for (unsigned i = 0; i < sizeof g_long - 1; ++i) g_long[i] = 'a';
    g_long[sizeof g_long - 1] = 0;
    return g_long;
}

TEST(lstat_links_fifos_and_files) {
    const char *file = fx::Path("lst_file"), *lnk = fx::Path("lst_link"), *fifo = fx::Path("lst_fifo");
    fx::WriteRaw(file, "hello");
    EXPECT_EQ(symlink(file, lnk), 0);
    EXPECT_EQ(mkfifo(fifo, 0600), 0);
    struct stat st;
    EXPECT_EQ(lstat(lnk, &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // A link's size is the length of the target text it stores, not the 5 bytes of the file it
    // leads to.
    EXPECT_EQ((long)st.st_size, (long)strlen(file));
    EXPECT_EQ(_stat(lnk, &st), 0);          // stat follows the link
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ((long)st.st_size, 5L);
    EXPECT_EQ(lstat(file, &st), 0);        // a file: as stat reports it
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(lstat(fifo, &st), 0);
    EXPECT_FALSE(S_ISLNK(st.st_mode));
    char buf[PATH_MAX];
    // readlink returns a byte count and writes no terminator, so the result is compared by memcmp
    // over n bytes and not as a string.
    ssize_t n = readlink(lnk, buf, sizeof buf);
    EXPECT_EQ((long)n, (long)strlen(file));
    EXPECT_TRUE(n > 0 && memcmp(buf, file, (size_t)n) == 0);
    EXPECT_EQ((long)readlink(lnk, buf, 3), 3L);   // cut short, not terminated
    // the mode bits agree with the runtime's own names
    EXPECT_EQ(S_IRUSR, S_IREAD);
    EXPECT_EQ(S_IWUSR, S_IWRITE);
    EXPECT_EQ(S_IXUSR, S_IEXEC);
}

TEST(bad_paths_give_errno) {
    // Rows that need something that exists but is neither a link nor a directory use this file, so
    // the errno they get cannot come from a missing path.
    fx::WriteRaw(fx::Path("bad_file"), "x");
    struct Call { const char *what; int (*fn)(); int want; } calls[] = {
        { "lstat null", [] { struct stat s; return lstat(nullptr, &s); }, EINVAL },
        { "lstat missing", [] { struct stat s; return lstat(fx::Path("no/such"), &s); }, ENOENT },
        { "lstat long", [] { struct stat s; return lstat(LongName(), &s); }, ENAMETOOLONG },
        { "lstat empty", [] { struct stat s; return lstat("", &s); }, ENOENT },
        { "readlink not a link", [] { char b[8]; return (int)readlink(fx::Path("bad_file"), b, 8); }, EINVAL },
        { "readlink missing", [] { char b[8]; return (int)readlink(fx::Path("no/such"), b, 8); }, ENOENT },
        { "readlink null", [] { char b[8]; return (int)readlink(nullptr, b, 8); }, EINVAL },
        { "symlink long", [] { return symlink("x", LongName()); }, ENAMETOOLONG },
        { "link missing", [] { return link(fx::Path("no/such"), fx::Path("bad_l2")); }, ENOENT },
        { "mkfifo existing", [] { return mkfifo(fx::Path("bad_file"), 0600); }, EEXIST },
        { "chown null", [] { return chown(nullptr, 0, 0); }, EINVAL },
        { "chown missing", [] { return chown(fx::Path("no/such"), (uid_t)-1, (gid_t)-1); }, ENOENT },
        { "fchown bad handle", [] { return fchown(999, (uid_t)-1, (gid_t)-1); }, EBADF },
        { "utimes missing", [] { return utimes(fx::Path("no/such"), nullptr); }, ENOENT },
        { "truncate missing", [] { return truncate(fx::Path("no/such"), 0); }, ENOENT },
        { "ftruncate bad handle", [] { return ftruncate(999, 0); }, EBADF },
        { "pathconf missing", [] { return (int)pathconf(fx::Path("no/such"), _PC_NAME_MAX); }, ENOENT },
        { "pipe null", [] { return pipe(nullptr); }, EINVAL },
        { "symlink existing", [] { return symlink("x", fx::Path("bad_file")); }, EEXIST },
        { "link existing", [] { return link(fx::Path("bad_file"), fx::Path("bad_file")); }, EEXIST },
        { "mkfifo missing dir", [] { return mkfifo(fx::Path("no/such"), 0600); }, ENOENT },
        { "fchmod bad handle", [] { return fchmod(999, 0600); }, EBADF },
        { "ftruncate negative", [] { return ftruncate(0, -1); }, EINVAL },
        { "utimes bad usec", [] {
              // The file exists and 2000000 is outside the 0 to 999999 range for microseconds,
              // which leaves the time value as the only reason to fail.
              struct timeval tv[2] = { { 1, 2000000 }, { 1, 0 } };
              return utimes(fx::Path("bad_file"), tv); }, EINVAL },
        { "opendir file", [] { return opendir(fx::Path("bad_file")) ? 0 : -1; }, ENOTDIR },
        { "opendir missing", [] { return opendir(fx::Path("no/such")) ? 0 : -1; }, ENOENT },
        { "opendir null", [] { return opendir(nullptr) ? 0 : -1; }, EINVAL },
        { "realpath missing", [] { return realpath(fx::Path("no/such"), nullptr) ? 0 : -1; }, ENOENT },
        { "realpath null", [] { return realpath(nullptr, nullptr) ? 0 : -1; }, EINVAL },
        { "mkstemp bad template", [] { char t[] = "abcXXXXY"; return mkstemp(t); }, EINVAL },
        { "mkdtemp short template", [] { char t[] = "XXX"; return mkdtemp(t) ? 0 : -1; }, EINVAL },
    };
    for (unsigned i = 0; i < sizeof calls / sizeof calls[0]; ++i) {
        CASE(calls[i].what, (long)i);
        // Cleared before each row, so a call that fails without setting errno cannot pass on the
        // value left by the row before. Calls that return pointers are turned into 0 or -1 in
        // their lambdas, so one check serves the whole table.
        errno = 0;
        EXPECT_EQ(calls[i].fn(), -1);
        EXPECT_EQ(errno, calls[i].want);
    }
    CASE(nullptr, -1);
    // each new errno value has a text of its own
    struct Msg { int e; const char *word; } msgs[] = {
        { ENAMETOOLONG, "too long" }, { ENOTDIR, "irectory" }, { EPIPE, "pipe" },
        { EPERM, "not permitted" }, { ESRCH, "process" }, { EBUSY, "in use" }, { ELOOP, "symbolic" },
    };
    // Only a fragment of each text is looked for, so the full wording may vary; "irectory" leaves
    // off its first letter to match either case.
    for (const Msg &m : msgs) {
        CASE(m.word, m.e);
        EXPECT_TRUE(strstr(strerror(m.e), m.word) != nullptr);
    }
    CASE(nullptr, -1);
}

// Runs as an unprivileged user (the superuser reads everything): the
// checks' failures come back as the child's exit code.
void Unreadable(void *dirp) {
    const char *dir = (const char *)dirp;
    // The group goes first: once the user id has been given up, the process no longer has the
    // right to change its group.
    lx::sys1(214 /* setgid32 */, 65534);
    lx::sys1(213 /* setuid32 */, 65534);
    char inner[512];
    strcpy(inner, dir);
    strcat(inner, "/f");
    struct stat st;
    // One bit per check, so the exit code names the failures: 10 would mean that opendir (2) and
    // realpath (8) went wrong. The highest sum, 31, fits in an exit status.
    int bad = 0;
    errno = 0;
    // Nothing creates "f". The kernel refuses the search of the directory before it looks up the
    // name, so the answer is EACCES and not ENOENT.
    if (lstat(inner, &st) != -1 || errno != EACCES) bad |= 1;
    errno = 0;
    if (opendir(dir) != nullptr || errno != EACCES) bad |= 2;
    char buf[8];
    errno = 0;
    if (readlink(inner, buf, sizeof buf) != -1 || errno != EACCES) bad |= 4;
    errno = 0;
    if (realpath(inner, nullptr) != nullptr || errno != EACCES) bad |= 8;
    errno = 0;
    if (mkfifo(inner, 0600) != -1 || errno != EACCES) bad |= 16;
    lx::exit_group(bad);
}

TEST(unreadable_paths_give_eacces) {
    const char *dir = fx::Path("locked");
    _mkdir(dir);
    lx::sys2(lx::NR_chmod, (long)dir, 0711);
    // Other users must be able to pass through the scratch directory. A refusal there would also
    // read as EACCES, and the checks would pass without testing the locked directory.
    lx::sys2(lx::NR_chmod, (long)vxh::ScratchDir(), 0755);
    lx::sys2(lx::NR_chmod, (long)dir, 0);
    vxh::Child c;
    // Giving up the ids cannot be undone within a process, so it happens in a child; the parent
    // keeps the rights it needs to restore the mode afterwards.
    vxh::RunChild(&c, Unreadable, (void *)dir);
    EXPECT_EQ(c.exit_code, 0);
    lx::sys2(lx::NR_chmod, (long)dir, 0755);
}

TEST(modes_owners_and_times) {
    const char *file = fx::Path("mode_file");
    fx::WriteRaw(file, "abc");
    int h = _open(file, O_RDWR | O_BINARY);
    EXPECT_TRUE(h >= 0);
    EXPECT_EQ(fchmod(h, 0640), 0);
    lx::stat64 k;
    lx::stat64p(file, &k);
    // The mask drops the file type bits: a regular file with these permissions has st_mode
    // 0100640.
    EXPECT_EQ(k.st_mode & 07777u, 0640u);
    EXPECT_EQ(fchown(h, getuid(), getgid()), 0);   // to one's own ids: allowed
    // An id of -1 means leave it as it is, so this succeeds without changing the owner.
    EXPECT_EQ(chown(file, (uid_t)-1, (gid_t)-1), 0);
    EXPECT_EQ(ftruncate(h, 1), 0);
    EXPECT_EQ(fx::Size(file), 1L);
    EXPECT_EQ(fsync(h), 0);
    // 255 is the name limit of the common Linux file systems; a scratch directory on one with a
    // shorter limit would fail here.
    EXPECT_EQ(fpathconf(h, _PC_NAME_MAX), 255L);
    _close(h);
    EXPECT_EQ(truncate(file, 0), 0);
    EXPECT_EQ(fx::Size(file), 0L);

    // Access time comes first, then modification time. The 500000 microseconds of the second entry
    // must come back as 500000000 nanoseconds.
    struct timeval tv[2] = { { 1000000000, 250000 }, { 1200000000, 500000 } };
    EXPECT_EQ(utimes(file, tv), 0);
    lx::stat64p(file, &k);
    EXPECT_EQ((long)k.st_atime, 1000000000L);
    EXPECT_EQ((long)k.st_mtime, 1200000000L);
    EXPECT_EQ((long)k.st_mtime_nsec, 500000000L);
    struct utimbuf ub = { 1300000000, 1400000000 };
    EXPECT_EQ(_utime(file, &ub), 0);        // the runtime's own utime, through <utime.h>
    lx::stat64p(file, &k);
    EXPECT_EQ((long)k.st_mtime, 1400000000L);
}

TEST(links_and_pipes_carry_bytes) {
    const char *file = fx::Path("ln_src"), *hard = fx::Path("ln_hard");
    fx::WriteRaw(file, "data");
    EXPECT_EQ(link(file, hard), 0);
    lx::stat64 k;
    lx::stat64p(file, &k);
    // Both names lead to the same inode, so asking through the first name already shows the
    // second.
    EXPECT_EQ(k.st_nlink, 2u);
    int fd[2];
    EXPECT_EQ(pipe(fd), 0);
    // binary: CR LF and Ctrl-Z pass as they are
    const char msg[] = "a\r\nb\x1a" "c\n";
    // Seven bytes without the terminator. They fit in the pipe's buffer, so one thread can write
    // them before anyone reads. The literal is split because the c would otherwise be read as
    // another hex digit of \x1a.
    EXPECT_EQ(write(fd[1], msg, sizeof msg - 1), (int)sizeof msg - 1);
    // The write end must be closed before the second read below: that read gives 0 for end of file
    // only when no writer is left, and would otherwise block.
    close(fd[1]);
    char got[32];
    int n = read(fd[0], got, sizeof got);
    EXPECT_EQ(n, (int)sizeof msg - 1);
    EXPECT_MEMEQ(got, msg, sizeof msg - 1);
    EXPECT_EQ(read(fd[0], got, sizeof got), 0);
    close(fd[0]);
}

TEST(directory_streams) {
    const char *dir = fx::Path("dstream");
    _mkdir(dir);
    const char *names[] = { "one", "Two", "three.txt", ".hidden" };
    for (const char *n : names) {
        char p[512];
        strcpy(p, dir); strcat(p, "/"); strcat(p, n);
        fx::WriteRaw(p, "x");
    }
    DIR *d = opendir(dir);
    EXPECT_TRUE(d != nullptr);
    if (!d) return;
    EXPECT_TRUE(dirfd(d) >= 0);
    // The second pass runs after rewinddir and must find the same entries again.
    for (int pass = 0; pass < 2; ++pass) {
        // seen gets one bit per expected name, 1 + 2 + 4 + 8 = 15. A name listed twice would leave
        // it at 15, but files would then count 5.
        int seen = 0, dots = 0, files = 0;
        while (struct dirent *e = readdir(d)) {
            if (!strcmp(e->d_name, ".") || !strcmp(e->d_name, "..")) { ++dots; continue; }
            for (unsigned i = 0; i < 4; ++i)
                if (!strcmp(e->d_name, names[i])) seen |= 1 << i;
            files += e->d_type == DT_REG;
        }
        CASE("pass", pass);
        EXPECT_EQ(seen, 15);       // exact names, in their own case, dot files too
        EXPECT_EQ(dots, 2);
        EXPECT_EQ(files, 4);
        rewinddir(d);
    }
    CASE(nullptr, -1);
    EXPECT_EQ(closedir(d), 0);
}

TEST(unique_names_and_real_paths) {
    // mkstemp writes the chosen name over the X characters, so the template has to be a writable
    // copy.
    char t[512];
    strcpy(t, fx::Path("tmpXXXXXX"));
    int h = mkstemp(t);
    EXPECT_TRUE(h >= 0);
    EXPECT_TRUE(strstr(t, "XXXXXX") == nullptr);
    // In text mode the LF would become CR LF and the size below would be 3.
    EXPECT_EQ(write(h, "a\n", 2), 2);      // binary: two bytes on disk
    close(h);
    EXPECT_EQ(fx::Size(t), 2L);
    char t2[512];
    strcpy(t2, fx::Path("dirXXXXXX"));
    EXPECT_TRUE(mkdtemp(t2) == t2);
    lx::stat64 k;
    EXPECT_EQ(lx::stat64p(t2, &k), 0L);
    EXPECT_EQ(k.st_mode & 0170000u, 0040000u);

    // realpath gives the Linux name, links and dots resolved
    char rel[512];
    // Builds a name such as dirAb12Cd/../tmpXy34Zw. The new directory must exist for the ".." to
    // resolve, and both names must share a parent for the result to be the file made above.
    strcpy(rel, t2); strcat(rel, "/../"); strcat(rel, strrchr(t, '/') + 1);
    // With a null buffer realpath allocates the result, which is freed below.
    char *r = realpath(rel, nullptr);
    EXPECT_TRUE(r != nullptr);
    if (r) {
        EXPECT_EQ(r[0], '/');
        EXPECT_TRUE(strstr(r, "/..") == nullptr);
        // Only the last component is compared, since links higher up in the path may resolve to
        // other names.
        EXPECT_STREQ(strrchr(r, '/'), strrchr(t, '/'));
        free(r);
    }
    const char *lnk = fx::Path("rp_link");
    symlink(t2, lnk);
    char buf[PATH_MAX];
    EXPECT_TRUE(realpath(lnk, buf) == buf);
    // The name must end in that of the target directory and not in rp_link, which shows that a
    // link in last place is followed too.
    EXPECT_STREQ(strrchr(buf, '/'), strrchr(t2, '/'));
}

} // namespace
