// File status, access tests, attributes, time stamps, directories, drives
// and the path-name helpers.
#include "tests/lowio/fixture.h"
#include "lowio/filetime.h"
#include "host/host.h"
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdlib.h>
#include <direct.h>
#include <sys/stat.h>
#include <sys/utime.h>

namespace {

// The loop stops at the first difference or at the end of a, so comparing the two characters it
// stopped on is true only when both strings ended together.
bool Same(const char *a, const char *b) {
    while (*a && *a == *b) { ++a; ++b; }
    return *a == *b;
}

// The scratch directory as the library names it: "C:\tmp\...".
const char *DosScratch() {
    // Callers share this one buffer and each call rebuilds it, so copy the result, as the tests do
    // with fx::Cat, before relying on it further.
    static char b[512];
    // The NUL after "C:" matters because fx::Cat finds the end of the text before it appends.
    b[0] = 'C'; b[1] = ':'; b[2] = 0;
    fx::Cat(b, vxh::ScratchDir());
    for (char *p = b; *p; ++p) if (*p == '/') *p = '\\';
    return b;
}

TEST(stat_modes_and_fields) {
    const char *dir = fx::Path("sdir");
    _mkdir(dir);
    struct stat st;
    EXPECT_EQ(_stat(dir, &st), 0);
    // 0x41C0 is the directory type 0x4000 plus read 0x100, write 0x80 and execute 0x40.
    EXPECT_EQ(st.st_mode, (unsigned short)0x41C0);
    EXPECT_EQ(st.st_nlink, (short)1);
    EXPECT_EQ(st.st_dev, (dev_t)2);          // C:
    EXPECT_EQ(st.st_rdev, (dev_t)2);

    struct Row { const char *name; bool ro; unsigned short mode; } rows[] = {
        { "prog.exe", true, 0x8140 },
        { "PROG.EXE", false, 0x81C0 },
        { "x.com", false, 0x81C0 },
        { "xcom", false, 0x8180 },            // ".com" needs its dot
        { "runcmd", false, 0x81C0 },          // "cmd" does not
        { "notes.txt", true, 0x8100 },
        { "a.b", false, 0x8180 },
    };
    // The expected modes start from 0x8000 for a regular file and add 0x100 for read, 0x80 when
    // the file is writable and 0x40 when the name's ending marks a program. So a read-only
    // prog.exe gives 0x8000 + 0x100 + 0x40 = 0x8140, and a writable a.b gives 0x8180.
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].name, (long)i);
        const char *f = fx::Path(rows[i].name);
        // The kernel applies the mode only when open creates the file, so a row's name must not
        // already exist in the scratch directory.
        fx::WriteRaw(f, "12345", 5, rows[i].ro ? 0444 : 0644);
        EXPECT_EQ(_stat(f, &st), 0);
        EXPECT_EQ(st.st_mode, rows[i].mode);
        EXPECT_EQ(st.st_size, (off_t)5);
        EXPECT_EQ(st.st_ino, (ino_t)0);
        EXPECT_TRUE(st.st_atime >= st.st_mtime - 2 && st.st_mtime > 0);
        // Write permission comes back through the kernel, not _chmod, so that a later WriteRaw can
        // open the file again.
        lx::sys2(lx::NR_chmod, (long)f, 0644);
    }
    CASE(nullptr, -1);
    // A drive letter gives the device number.
    char p[512] = "c:";
    fx::Cat(p, fx::Path("a.b"));
    EXPECT_EQ(_stat(p, &st), 0);
    // Device numbers count from 0 for A:, which makes C: 2, while _getdrive counts from 1 and
    // calls it 3.
    EXPECT_EQ(st.st_dev, (dev_t)2);
    // Clearing errno first proves that the code checked below was set by this failing call.
    errno = 0;
    EXPECT_EQ(_stat(fx::Path("nothing"), &st), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(fstat_of_files_devices_and_pipes) {
    const char *f = fx::Path("fst.txt");
    fx::WriteRaw(f, "abcdef", 6, 0444);
    int h = _open(f, O_RDONLY);
    struct stat st;
    EXPECT_EQ(_fstat(h, &st), 0);
    EXPECT_EQ(st.st_mode, (unsigned short)0x8100);
    EXPECT_EQ(st.st_size, (off_t)6);
    // Through a handle the device of a disk file is 0, where _stat on a path reports the drive.
    EXPECT_EQ(st.st_dev, (dev_t)0);
    _close(h);
    lx::sys2(lx::NR_chmod, (long)f, 0644);

    h = _open("/dev/null", O_RDWR);
    EXPECT_EQ(_fstat(h, &st), 0);
    EXPECT_EQ(st.st_mode, (unsigned short)0x2100);   // opened denying writers: readable
    _close(h);
    // With 0x40 as the sharing argument the same device also reports the write bit: 0x2100 + 0x80
    // = 0x2180.
    h = _sopen("/dev/null", O_RDWR, 0x40);
    EXPECT_EQ(_fstat(h, &st), 0);
    EXPECT_EQ(st.st_mode, (unsigned short)0x2180);
    EXPECT_EQ(st.st_size, (off_t)0);
    _close(h);

    long fds[2];
    // The pipe comes straight from the kernel, not from a library open, and _fstat is expected to
    // refuse its read end with EBADF.
    lx::sys1(lx::NR_pipe, (long)fds);
    errno = 0;
    EXPECT_EQ(_fstat((int)fds[0], &st), -1);
    EXPECT_EQ(errno, EBADF);
    _close((int)fds[0]);
    _close((int)fds[1]);
    EXPECT_EQ(_fstat(-1, &st), -1);
}

TEST(access_and_chmod) {
    const char *f = fx::Path("acc.txt");
    fx::WriteRaw(f, "a");
    EXPECT_EQ(_access(f, 0), 0);
    EXPECT_EQ(_access(f, 2), 0);
    EXPECT_EQ(_access(f, 4), 0);
    EXPECT_EQ(_access(f, 6), 0);
    errno = 0;
    // Modes 0, 2, 4 and 6 ask about existence, writing, reading and both; 1 is refused as a bad
    // argument although the file exists.
    EXPECT_EQ(_access(f, 1), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_access(fx::Path("none"), 0), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_access(fx::Path("none"), 4), -1);
    EXPECT_EQ(errno, ENOENT);
    // Only program searches match "x.exe" on "x": a status is of the name given.
    fx::WriteRaw(fx::Path("tool"), "t");
    struct stat tst;
    errno = 0;
    EXPECT_EQ(_access(fx::Path("tool.exe"), 0), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_stat(fx::Path("tool.exe"), &tst), -1);
    EXPECT_EQ(_chmod(fx::Path("tool.exe"), S_IREAD), -1);
    EXPECT_EQ(errno, ENOENT);

    EXPECT_EQ(_chmod(f, S_IREAD), 0);
    struct stat st;
    _stat(f, &st);
    EXPECT_EQ(st.st_mode & S_IWRITE, 0);
    EXPECT_EQ(_access(f, 2), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_access(f, 4), 0);
    EXPECT_EQ(_chmod(f, S_IREAD | S_IWRITE), 0);
    _stat(f, &st);
    EXPECT_EQ(st.st_mode & S_IWRITE, S_IWRITE);
    // A mode with neither the read nor the write bit is an argument error, while S_IWRITE alone
    // gets as far as looking for the file and so yields ENOENT below.
    EXPECT_EQ(_chmod(f, 0), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_chmod(fx::Path("none"), S_IWRITE), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(utime_sets_the_write_stamp) {
    const char *f = fx::Path("ut.txt");
    fx::WriteRaw(f, "u");
    // 2001-02-03 04:05:06 local time.
    _LocalTime lt = { 2001, 2, 3, 4, 5, 6 };
    long t = _LocalTimeToTime(&lt);
    // The access time comes first in utimbuf; making it 1000 seconds older shows that st_mtime
    // follows the second member.
    struct utimbuf ub = { t - 1000, t };
    EXPECT_EQ(_utime(f, &ub), 0);
    struct stat st;
    EXPECT_EQ(_stat(f, &st), 0);
    EXPECT_EQ(st.st_mtime, (time_t)t);
    // Stamps hold seconds / 2: an odd second comes back one lower.
    ub.modtime = t + 1;
    // Seconds 7 are stored as 7 / 2 = 3 and read back as 6, which is t again.
    _utime(f, &ub);
    _stat(f, &st);
    EXPECT_EQ(st.st_mtime, (time_t)t);
    // A time no stamp can hold fails and changes nothing.
    struct utimbuf early = { 0, 0 };
    errno = 0;
    // Time 0 falls in 1969 or 1970, depending on the zone, and stamps begin with 1980.
    EXPECT_EQ(_utime(f, &early), -1);
    EXPECT_EQ(errno, EINVAL);
    _stat(f, &st);
    EXPECT_EQ(st.st_mtime, (time_t)t);
    EXPECT_EQ(_utime(f, nullptr), 0);
    _stat(f, &st);
    // A null argument means the current time, so this needs a system clock more than a day past
    // the 2001 date.
    EXPECT_TRUE(st.st_mtime > t + 86400);
    errno = 0;
    EXPECT_EQ(_utime(fx::Path("none"), nullptr), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(stamp_conversion) {
    unsigned short d, tm;
    _LocalTime lt = { 1999, 12, 31, 23, 59, 58 };
    long t = _LocalTimeToTime(&lt);
    _FileTimeToStamp(t, &d, &tm);
    // The day fills the low five bits, the month starts at bit 5 and the years since 1980 at bit
    // 9: 1999 gives 19, and the whole date is 0x279F.
    EXPECT_EQ(d, (unsigned short)(31 | (12 << 5) | (19 << 9)));
    // Seconds are halved, 58 to 29, with minutes from bit 5 and hours from bit 11, giving 0xBF7D.
    EXPECT_EQ(tm, (unsigned short)(29 | (59 << 5) | (23 << 11)));
    EXPECT_EQ(_FileStampToTime(d, tm, 7), t);
    // The last argument is the fallback handed back for an empty stamp; the valid stamp above
    // ignored it.
    EXPECT_EQ(_FileStampToTime(0, 0, 7), 7l);
    _LocalTime back;
    _TimeToLocalTime(t, &back);
    EXPECT_EQ(back.year, 1999);
    EXPECT_EQ(back.second, 58);
    _FileTimeToStamp(0, &d, &tm);                     // 1969/1970: before the stamps' range
    EXPECT_EQ(d, (unsigned short)0);
}

TEST(directories) {
    // d points into one of fx::Path's eight rotating buffers. It survives the three Path calls
    // made before its last use, but the eighth later call would overwrite it.
    const char *d = fx::Path("newdir");
    EXPECT_EQ(_mkdir(d), 0);
    errno = 0;
    // An existing directory reports EACCES, not EEXIST, and removing a directory that still holds
    // a file gives the same code.
    EXPECT_EQ(_mkdir(d), -1);
    EXPECT_EQ(errno, EACCES);
    EXPECT_EQ(_mkdir(fx::Path("no/such/dir")), -1);
    EXPECT_EQ(errno, ENOENT);
    fx::WriteRaw(fx::Path("newdir/f"), "x");
    EXPECT_EQ(_rmdir(d), -1);
    EXPECT_EQ(errno, EACCES);
    lx::sys1(lx::NR_unlink, (long)fx::Path("newdir/f"));
    EXPECT_EQ(_rmdir(d), 0);
    EXPECT_EQ(_rmdir(d), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(current_directory_and_drive) {
    // With a null buffer the library allocates the name. It is kept to restore the directory at
    // the end, then freed.
    char *start = _getcwd(nullptr, 0);
    EXPECT_TRUE(start != nullptr);
    EXPECT_EQ(start[0], 'C');
    EXPECT_EQ(start[1], ':');
    EXPECT_EQ(start[2], '\\');
    EXPECT_EQ(_getdrive(), 3);

    const char *sub = fx::Path("cwd");
    _mkdir(sub);
    EXPECT_EQ(_chdir(sub), 0);
    char want[512];
    want[0] = 0;
    fx::Cat(want, DosScratch());
    fx::Cat(want, "\\cwd");
    char buf[512];
    EXPECT_TRUE(_getcwd(buf, sizeof buf) == buf);
    EXPECT_STREQ(buf, want);
    EXPECT_TRUE(_getdcwd(3, buf, sizeof buf) == buf);
    EXPECT_STREQ(buf, want);
    // Drive 0 stands for the current drive, so it must agree with drive 3.
    EXPECT_TRUE(_getdcwd(0, buf, sizeof buf) == buf);
    EXPECT_STREQ(buf, want);
    // Relative names now start here.
    fx::WriteRaw(fx::Path("cwd/here.txt"), "h");
    EXPECT_EQ(_access("here.txt", 0), 0);
    EXPECT_EQ(_access("..\\cwd\\here.txt", 0), 0);
    errno = 0;
    EXPECT_TRUE(_getcwd(buf, 5) == nullptr);
    EXPECT_EQ(errno, ERANGE);
    char *big = _getcwd(nullptr, 1000);
    EXPECT_STREQ(big, want);
    free(big);
    // A null buffer takes the larger of size and what the name needs.
    big = _getcwd(nullptr, -1);
    EXPECT_STREQ(big, want);
    free(big);

    EXPECT_EQ(_chdir("no-such-dir"), -1);
    EXPECT_EQ(errno, ENOENT);
    // Changing to a plain file reports ENOENT, just like a missing name.
    EXPECT_EQ(_chdir("here.txt"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_chdir("\\"), 0);
    EXPECT_STREQ(_getcwd(buf, sizeof buf), "C:\\");
    // The current directory belongs to the whole process, so it is put back before other tests use
    // relative names.
    EXPECT_EQ(_chdir(start), 0);
    EXPECT_STREQ(_getcwd(buf, sizeof buf), start);
    free(start);

    EXPECT_EQ(_chdrive(3), 0);
    EXPECT_EQ(_chdrive(1), -1);                   // A: is not mapped
    EXPECT_EQ(errno, 60);
    // Drives run from 1 for A: to 26 for Z:, so 27 is out of range whatever is mapped.
    EXPECT_EQ(_chdrive(27), -1);
    EXPECT_TRUE(_getdcwd(1, buf, sizeof buf) == nullptr);
}

TEST(fullpath) {
    char cwd[512], buf[512];
    _getcwd(cwd, sizeof cwd);
    EXPECT_STREQ(_fullpath(buf, ".", sizeof buf), cwd);
    EXPECT_STREQ(_fullpath(buf, nullptr, sizeof buf), cwd);
    EXPECT_STREQ(_fullpath(buf, "C:", sizeof buf), cwd);
    char *m = _fullpath(nullptr, ".", 0);
    EXPECT_STREQ(m, cwd);
    free(m);
    struct Row { const char *in, *out; } rows[] = {
        { "C:\\", "C:\\" },
        { "/", "C:\\" },
        { "c:/usr/./lib/../bin/", "C:\\usr\\bin" },
        { "\\a\\b\\", "C:\\a\\b" },
        { "\\..\\..\\x", "C:\\x" },
        { "/a//b", "C:\\a\\b" },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].in, (long)i);
        EXPECT_STREQ(_fullpath(buf, rows[i].in, sizeof buf), rows[i].out);
    }
    CASE(nullptr, -1);
    // Relative names join the current directory.
    char want[512];
    want[0] = 0;
    fx::Cat(want, cwd);
    // The root already ends in a backslash, and a second one would spoil the expected name.
    if (!Same(cwd, "C:\\")) fx::Cat(want, "\\");
    fx::Cat(want, "sub\\f.c");
    EXPECT_STREQ(_fullpath(buf, "sub/f.c", sizeof buf), want);
    errno = 0;
    // Four bytes hold no more than "C:\" and its NUL, so this check needs a current directory
    // below the root.
    EXPECT_TRUE(_fullpath(buf, ".", 4) == nullptr);
    EXPECT_EQ(errno, ERANGE);
    static char longname[300];
    // Static storage starts as zeros and the last element is left alone, which ends the name after
    // 299 letters.
    for (int i = 0; i < 299; ++i) longname[i] = 'a';
    EXPECT_TRUE(_fullpath(buf, longname, sizeof buf) == nullptr);
    EXPECT_EQ(errno, ERANGE);
}

TEST(splitpath_and_makepath) {
    struct Row { const char *path, *drive, *dir, *name, *ext; } rows[] = {
        { "c:\\a.b\\file", "c:", "\\a.b\\", "file", "" },
        { "x/y.tar.gz", "", "x/", "y.tar", ".gz" },
        { "", "", "", "", "" },
        { "name", "", "", "name", "" },
        { "d:", "d:", "", "", "" },
        { "\\dir\\.rc", "", "\\dir\\", "", ".rc" },
        { "a\\b/c.", "", "a\\b/", "c", "." },
    };
    // The last dot after the last separator starts the extension, so "y.tar.gz" splits into
    // "y.tar" and ".gz", and the dot in the directory "a.b" does not count. Each part keeps its
    // punctuation, and a missing part comes back empty.
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].path, (long)i);
        char dr[_MAX_DRIVE], di[_MAX_DIR], na[_MAX_FNAME], ex[_MAX_EXT];
        _splitpath(rows[i].path, dr, di, na, ex);
        EXPECT_STREQ(dr, rows[i].drive);
        EXPECT_STREQ(di, rows[i].dir);
        EXPECT_STREQ(na, rows[i].name);
        EXPECT_STREQ(ex, rows[i].ext);
    }
    CASE(nullptr, -1);
    char na[_MAX_FNAME];
    // Null outputs are allowed for parts the caller does not want.
    _splitpath("c:\\x\\y.z", nullptr, nullptr, na, nullptr);
    EXPECT_STREQ(na, "y");

    struct MRow { const char *drive, *dir, *name, *ext, *out; } mrows[] = {
        { "d", "x/", "f", "txt", "d:x/f.txt" },
        { "d:", "x", "f", ".txt", "d:x\\f.txt" },
        { "", "\\a\\", "b", "", "\\a\\b" },
        { nullptr, nullptr, "n", nullptr, "n" },
        { "", "", "", "c", ".c" },
    };
    // A missing colon, separator or dot is added and an existing one is not doubled; either slash
    // counts, but the added one is a backslash. Null or empty parts add nothing, punctuation
    // included.
    for (unsigned i = 0; i < sizeof mrows / sizeof mrows[0]; ++i) {
        CASE(mrows[i].out, (long)i);
        char out[_MAX_PATH];
        _makepath(out, mrows[i].drive, mrows[i].dir, mrows[i].name, mrows[i].ext);
        EXPECT_STREQ(out, mrows[i].out);
    }
}

TEST(searchenv) {
    _mkdir(fx::Path("se"));
    _mkdir(fx::Path("se/b"));
    fx::WriteRaw(fx::Path("se/b/tool.dat"), "t");
    static char var[600];
    var[0] = 0;
    fx::Cat(var, "VXLOWIO_SEARCH=");
    fx::Cat(var, fx::Path("se/missing"));
    fx::Cat(var, ";;");
    fx::Cat(var, fx::Path("se/a-file-not-a-dir"));
    fx::Cat(var, ";");
    fx::Cat(var, fx::Path("se/b"));
    _putenv(var);
    char result[_MAX_PATH];
    // The hit must come from the last entry, after a missing directory, an empty entry and a name
    // that was never created. The starting directory must hold no tool.dat, as it would be
    // searched first.
    _searchenv("tool.dat", "VXLOWIO_SEARCH", result);
    char want[512];
    want[0] = 0;
    // The entry is expected back as spelled in the variable, forward slashes included, with only
    // "\tool.dat" joined on.
    fx::Cat(want, fx::Path("se/b"));
    fx::Cat(want, "\\tool.dat");
    EXPECT_STREQ(result, want);
    _searchenv("absent.dat", "VXLOWIO_SEARCH", result);
    // An empty result is how a failed search shows, whether the file or the variable is missing.
    EXPECT_STREQ(result, "");
    _searchenv("tool.dat", "VXLOWIO_UNSET", result);
    EXPECT_STREQ(result, "");

    // The current directory comes first, with its full name.
    char cwd[512];
    _getcwd(cwd, sizeof cwd);
    _chdir(fx::Path("se/b"));
    // The variable is unset, so only the current directory can supply this match.
    _searchenv("tool.dat", "VXLOWIO_UNSET", result);
    want[0] = 0;
    fx::Cat(want, DosScratch());
    fx::Cat(want, "\\se\\b\\tool.dat");
    EXPECT_STREQ(result, want);
    _chdir(cwd);
}

} // namespace
