// The handle table and opening, closing, duplicating and classifying handles.
#include "tests/lowio/fixture.h"
#include "lowio/lowio.h"
#include "host/host.h"
#include <errno.h>
#include <fcntl.h>
#include <share.h>
#include <io.h>
#include <sys/stat.h>

namespace {

// The table's name built independently: "\SHAREMEM\HXR4" + "@@@@.@@@" with
// the base-36 digits of the process id right-aligned around the dot.
void ExpectedName(char *out) {
    HostProcessInfo *pi;
    HostGetInfoBlocks(nullptr, &pi);
    char digits[16];
    int n = 0;
    unsigned long v = pi->pid;
    do { digits[n++] = "0123456789abcdefghijklmnopqrstuvwxyz"[v % 36]; v /= 36; } while (v);
    char tail[9] = "@@@@@@@@";           // 8 slots, the dot goes in later
    for (int i = 0; i < n; ++i) tail[7 - i] = digits[i];
    const char *head = "\\SHAREMEM\\HXR4";
    int k = 0;
    for (; head[k]; ++k) out[k] = head[k];
    for (int i = 0; i < 4; ++i) out[k++] = tail[i + 1];
    out[k++] = '.';
    for (int i = 0; i < 3; ++i) out[k++] = tail[i + 5];
    out[k] = 0;
    (void)tail[0];
}

TEST(table_layout_name_and_growth) {
    unsigned long *e0 = _HandleEntry(0);
    EXPECT_TRUE(e0 != nullptr);
    _HandleTable *t = (_HandleTable *)((char *)e0 - 64);
    EXPECT_EQ(((unsigned long)t) & 4095, 0ul);
    EXPECT_TRUE(t->committed >= 1008ul);
    for (int i = 0; i < 60; ++i) EXPECT_EQ(t->reserved[i], (unsigned char)0);

    char name[32];
    ExpectedName(name);
    EXPECT_EQ(fx::Len(name), 22ul);
    void *base = nullptr;
    EXPECT_EQ(HostGetNamedSharedMem(&base, name, HOST_PAG_READ | HOST_PAG_WRITE), 0ul);
    EXPECT_EQ(base, (void *)t);

    // One entry past the committed ones commits exactly one more page.
    unsigned long c = t->committed;
    EXPECT_TRUE(_HandleEntry((int)c) != nullptr);
    EXPECT_EQ(t->committed, c + 1024);
    EXPECT_EQ(_HandleEntry((int)c), &t->entry[c]);
    EXPECT_TRUE(_HandleEntry(65535) != nullptr);
    EXPECT_EQ(t->committed, 1008ul + 64 * 1024);

    EXPECT_TRUE(_HandleEntry(65536) == nullptr);
    EXPECT_TRUE(_HandleEntry(-1) == nullptr);
    EXPECT_EQ(_HandleFlags(70000), 0);
    EXPECT_EQ(_HandleSetFlags(70000, HF_TEXT), -1);
    EXPECT_EQ(_HandleAddFlags(70000, HF_TEXT), -1);
    EXPECT_EQ(_HandleHasFlags(70000, 0xFFFF), 0);
}

TEST(flag_accessors) {
    const int h = 900;
    EXPECT_EQ(_HandleSetFlags(h, HF_TEXT | HF_APPEND), HF_TEXT | HF_APPEND);
    EXPECT_EQ(_HandleAddFlags(h, HF_DEVICE), HF_TEXT | HF_APPEND | HF_DEVICE);
    EXPECT_EQ(_HandleHasFlags(h, HF_DEVEOF | HF_DEVICE), 1);
    EXPECT_EQ(_HandleHasFlags(h, HF_DEVEOF), 0);
    // Bits 16-31 stay zero.
    EXPECT_EQ(_HandleSetFlags(h, 0x12345), 0x2345);
    EXPECT_EQ(*_HandleEntry(h), 0x2345ul);
    _HandleSetFlags(h, 0);
}

TEST(open_argument_errors) {
    const char *f = fx::Path("args.txt");
    fx::WriteRaw(f, "x");
    struct Row { int oflag, share, pmode; bool null_path; int err; } rows[] = {
        { O_RDONLY | O_CREAT, SH_DENYWR, S_IWRITE, false, EINVAL },
        { O_RDONLY | O_TRUNC, SH_DENYWR, S_IWRITE, false, EINVAL },
        { O_RDWR | O_TEXT | O_BINARY, SH_DENYWR, 0, false, EINVAL },
        { 3, SH_DENYWR, 0, false, EINVAL },
        { 0, SH_DENYWR, 0, false, EINVAL },
        { O_RDWR, 0x50, 0, false, EINVAL },
        { O_RDWR, 0, 0, false, EINVAL },
        { O_RDWR | O_CREAT, SH_DENYWR, 0, false, EINVAL },
        { O_RDWR | O_CREAT, SH_DENYWR, S_IEXEC, false, EINVAL },
        // Argument errors come before the name is looked at.
        { O_RDONLY | O_CREAT, SH_DENYWR, S_IWRITE, true, EINVAL },
        { O_RDONLY, SH_DENYWR, 0, true, ENOENT },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("open argument row", (long)i);
        errno = 0;
        EXPECT_EQ(_sopen(rows[i].null_path ? nullptr : f, rows[i].oflag, rows[i].share, rows[i].pmode), -1);
        EXPECT_EQ(errno, rows[i].err);
    }
    CASE(nullptr, -1);
    errno = 0;
    EXPECT_EQ(_open("", O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_open(fx::Path("missing.txt"), O_RDONLY), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(_open(fx::Path("nodir/x.txt"), O_WRONLY | O_CREAT, S_IWRITE), -1);
    EXPECT_EQ(errno, ENOENT);
}

TEST(open_creation_actions) {
    const char *f = fx::Path("act.txt");
    fx::WriteRaw(f, "hello");
    // O_CREAT | O_EXCL on an existing file.
    errno = 0;
    EXPECT_EQ(_open(f, O_CREAT | O_EXCL | O_WRONLY, S_IWRITE), -1);
    EXPECT_EQ(errno, EEXIST);
    // O_TRUNC alone replaces an existing file, fails on a missing one.
    int h = _open(f, O_TRUNC | O_WRONLY | O_BINARY);
    EXPECT_TRUE(h >= 0);
    _close(h);
    EXPECT_EQ(fx::Size(f), 0l);
    EXPECT_EQ(_open(fx::Path("act2.txt"), O_TRUNC | O_WRONLY), -1);
    EXPECT_EQ(errno, ENOENT);
    // O_CREAT opens an existing file without cutting it, creates a missing one.
    fx::WriteRaw(f, "hello");
    h = _open(f, O_CREAT | O_WRONLY | O_BINARY, S_IREAD | S_IWRITE);
    EXPECT_TRUE(h >= 0);
    _close(h);
    EXPECT_EQ(fx::Size(f), 5l);
    h = _open(fx::Path("act3.txt"), O_CREAT | O_EXCL | O_RDWR, S_IREAD | S_IWRITE);
    EXPECT_TRUE(h >= 0);
    EXPECT_EQ(_HandleFlags(h), HF_TEXT);
    _close(h);
    // _creat: read and write, replacing.
    h = _creat(f, S_IREAD | S_IWRITE);
    EXPECT_TRUE(h >= 0);
    EXPECT_EQ(_write(h, "ab", 2), 2);
    EXPECT_EQ(_lseek(h, 0, 0), 0l);
    char b[4];
    EXPECT_EQ(_read(h, b, 4), 2);
    EXPECT_EQ(_HandleFlags(h), HF_TEXT);
    _close(h);
}

TEST(open_read_only_permission) {
    const char *f = fx::Path("ro.txt");
    int h = _open(f, O_CREAT | O_WRONLY, S_IREAD);
    EXPECT_TRUE(h >= 0);
    // The new handle itself may write; the file is read-only afterwards.
    EXPECT_EQ(_write(h, "data", 4), 4);
    _close(h);
    EXPECT_EQ(fx::Mode(f) & 0222, 0u);
    errno = 0;
    EXPECT_EQ(_open(f, O_WRONLY), -1);
    EXPECT_EQ(errno, EACCES);
    h = _open(f, O_RDONLY);
    EXPECT_TRUE(h >= 0);
    _close(h);
}

void UmaskChild(void *) {
    vxh::Child *none = nullptr;
    (void)none;
    errno = 0;
    if (_umask(0) != -1 || errno != EINVAL) lx::exit_group(1);
    if (_umask(0x200) != -1) lx::exit_group(2);
    if (_umask(S_IWRITE) != 0) lx::exit_group(3);             // the first valid call
    if (_umask(S_IWRITE) != S_IWRITE) lx::exit_group(4);
    const char *f = fx::Path("umask.txt");
    int h = _open(f, O_CREAT | O_RDWR, S_IREAD | S_IWRITE);
    if (h < 0) lx::exit_group(5);
    _close(h);
    if (fx::Mode(f) & 0222) lx::exit_group(6);               // masked to read-only
    lx::exit_group(0);
}

// The open mode handed to the host: the access, the sharing value as given,
// and O_NOINHERIT as a handle children do not get.
TEST(open_mode_reaches_the_host) {
    const char *f = fx::Path("mode.txt");
    fx::WriteRaw(f, "m");
    struct Row { int oflag, share; unsigned long state; } rows[] = {
        { O_RDONLY, SH_DENYWR, HOST_ACCESS_READ | HOST_SHARE_DENYWRITE },
        { O_WRONLY | O_NOINHERIT, SH_DENYRD, HOST_ACCESS_WRITE | HOST_SHARE_DENYREAD | HOST_OPEN_NOINHERIT },
        { O_RDWR, SH_DENYNO, HOST_ACCESS_READWRITE | HOST_SHARE_DENYNONE },
        // Text appending reads the last byte: read and write.
        { O_WRONLY | O_APPEND, SH_DENYNO, HOST_ACCESS_READWRITE | HOST_SHARE_DENYNONE },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("mode row", (long)i);
        int h = _sopen(f, rows[i].oflag, rows[i].share);
        EXPECT_TRUE(h >= 0);
        unsigned long st = 0;
        EXPECT_EQ(HostQueryHandleState((HFILE)h, &st), 0ul);
        EXPECT_EQ(st & 0xF7, rows[i].state);
        _close(h);
    }
}

TEST(umask_values_and_effect) {
    vxh::Child c;
    vxh::RunChild(&c, UmaskChild);
    EXPECT_EQ(c.exit_code, 0);
}

TEST(text_open_for_update_cuts_final_ctrl_z) {
    const char *f = fx::Path("ctrlz.txt");
    struct Row { int oflag; long size; bool cut; } rows[] = {
        { O_RDWR, 3, true },
        { O_WRONLY | O_APPEND, 3, true },
        { O_RDONLY, 4, false },
        { O_WRONLY, 4, false },
        { O_RDWR | O_BINARY, 4, false },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("ctrl-z row", (long)i);
        fx::WriteRaw(f, "ab\n\x1A");
        int h = _open(f, rows[i].oflag);
        EXPECT_TRUE(h >= 0);
        EXPECT_EQ(_tell(h), 0l);
        EXPECT_EQ(_HandleHasFlags(h, HF_CTRLZCUT), rows[i].cut ? 1 : 0);
        _close(h);
        EXPECT_EQ(fx::Size(f), rows[i].size);
    }
    CASE(nullptr, -1);
    // An empty file and one without a final Ctrl-Z are left alone.
    fx::WriteRaw(f, "");
    int h = _open(f, O_RDWR);
    EXPECT_EQ(_tell(h), 0l);
    _close(h);
    fx::WriteRaw(f, "abc");
    h = _open(f, O_RDWR);
    EXPECT_EQ(_tell(h), 0l);
    EXPECT_EQ(_HandleFlags(h), HF_TEXT);
    _close(h);
    EXPECT_EQ(fx::Size(f), 3l);
}

TEST(close_dup_and_dup2) {
    const char *f = fx::Path("dup.txt");
    int h = _open(f, O_CREAT | O_WRONLY | O_APPEND, S_IWRITE);
    EXPECT_TRUE(h >= 0);
    int d = _dup(h);
    EXPECT_TRUE(d >= 0 && d != h);
    EXPECT_EQ(_HandleFlags(d), HF_TEXT | HF_APPEND);
    // The duplicate translates as the original does.
    EXPECT_EQ(_write(d, "a\n", 2), 2);
    char b[8];
    EXPECT_EQ(fx::ReadRaw(f, b, sizeof b), 3l);
    EXPECT_MEMEQ(b, "a\r\n", 3);

    // _dup2 onto an open handle closes it first and copies the flags.
    int other = _sopen(f, O_RDONLY | O_BINARY, SH_DENYNO);
    EXPECT_TRUE(other >= 0);
    EXPECT_EQ(_dup2(h, other), 0);
    EXPECT_EQ(_HandleFlags(other), HF_TEXT | HF_APPEND);
    EXPECT_EQ(_write(other, "b", 1), 1);
    EXPECT_EQ(fx::Size(f), 4l);

    EXPECT_EQ(_close(d), 0);
    EXPECT_EQ(_HandleFlags(d), 0);
    EXPECT_EQ(_close(other), 0);
    EXPECT_EQ(_close(h), 0);
    errno = 0;
    EXPECT_EQ(_close(h), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(_dup(h), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(_dup2(1, -3), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST(setmode_and_classification) {
    const char *f = fx::Path("mode.txt");
    fx::WriteRaw(f, "x");
    int h = _open(f, O_RDWR);
    EXPECT_EQ(_HandleFlags(h), HF_TEXT);
    _HandleAddFlags(h, HF_CTRLZDROPPED | HF_CTRLZCUT);
    EXPECT_EQ(_setmode(h, O_BINARY), O_TEXT);
    EXPECT_EQ(_setmode(h, O_BINARY), O_BINARY);
    // Ctrl-Z dropped is cleared, the cut kept.
    EXPECT_EQ(_HandleFlags(h), HF_CTRLZCUT);
    EXPECT_EQ(_setmode(h, O_TEXT), O_BINARY);
    EXPECT_EQ(_HandleFlags(h), HF_CTRLZCUT | HF_TEXT);
    errno = 0;
    EXPECT_EQ(_setmode(h, O_TEXT | O_BINARY), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_isatty(h), 0);
    EXPECT_EQ(_is_fd_open(h), 1);
    _close(h);
    EXPECT_EQ(_setmode(h, O_TEXT), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(_is_fd_open(h), 0);
    EXPECT_EQ(_isatty(h), 0);

    // A pipe is a device: text mode marks it so.
    long fds[2];
    EXPECT_EQ(lx::sys1(lx::NR_pipe, (long)fds), 0l);
    EXPECT_EQ(_setmode((int)fds[0], O_TEXT), O_BINARY);
    EXPECT_EQ(_HandleFlags((int)fds[0]), HF_TEXT | HF_DEVICE);
    EXPECT_EQ(_isatty((int)fds[0]), 0);
    _close((int)fds[0]);
    _close((int)fds[1]);

    // A character device opened by name.
    h = _open("/dev/null", O_WRONLY);
    EXPECT_TRUE(h >= 0);
    EXPECT_EQ(_HandleFlags(h), HF_TEXT | HF_DEVICE);
    EXPECT_EQ(_isatty(h), 1);
    _close(h);
}

TEST(sharing_among_the_process_handles) {
    const char *f = fx::Path("share.txt");
    fx::WriteRaw(f, "s");
    struct Row { int of1, sh1, of2, sh2; bool ok; } rows[] = {
        { O_WRONLY, SH_DENYNO, O_RDONLY, SH_DENYWR, false },   // would deny a writer
        { O_RDONLY, SH_DENYWR, O_WRONLY, SH_DENYNO, false },   // denied writing
        { O_RDONLY, SH_DENYWR, O_RDONLY, SH_DENYWR, true },
        { O_RDONLY, SH_DENYRW, O_RDONLY, SH_DENYNO, false },
        { O_RDONLY, SH_DENYRD, O_RDONLY, SH_DENYNO, false },   // denies a reader
        { O_WRONLY, SH_DENYRD, O_WRONLY, SH_DENYNO, true },
        { O_RDWR, SH_DENYNO, O_RDWR, SH_DENYNO, true },
        { O_WRONLY, SH_DENYWR, O_WRONLY, SH_DENYWR, false },   // _open's default twice
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("sharing row", (long)i);
        int h1 = _sopen(f, rows[i].of1 | O_BINARY, rows[i].sh1);
        EXPECT_TRUE(h1 >= 0);
        errno = 0;
        int h2 = _sopen(f, rows[i].of2 | O_BINARY, rows[i].sh2);
        EXPECT_EQ(h2 >= 0, rows[i].ok);
        if (!rows[i].ok) EXPECT_EQ(errno, EACCES);
        if (h2 >= 0) _close(h2);
        _close(h1);
    }
    CASE(nullptr, -1);
    // A truncating open that sharing refuses leaves the data alone.
    int h1 = _sopen(f, O_RDONLY, SH_DENYWR);
    EXPECT_EQ(_sopen(f, O_WRONLY | O_TRUNC, SH_DENYNO), -1);
    EXPECT_EQ(fx::Size(f), 1l);
    // A duplicate shares the original's rights; closing both frees the file.
    int d = _dup(h1);
    _close(h1);
    EXPECT_EQ(_sopen(f, O_WRONLY, SH_DENYNO), -1);
    _close(d);
    int h2 = _sopen(f, O_WRONLY, SH_DENYRW);
    EXPECT_TRUE(h2 >= 0);
    unsigned long state = 0;
    EXPECT_EQ(HostQueryHandleState((HFILE)h2, &state), 0ul);
    EXPECT_EQ(state & 0x77, (unsigned long)(HOST_ACCESS_WRITE | HOST_SHARE_DENYRW));
    // Another name for the same file is the same file.
    const char *link = fx::Path("share.lnk");
    lx::sys2(9 /* link */, (long)f, (long)link);
    EXPECT_EQ(_sopen(link, O_RDONLY, SH_DENYNO), -1);
    _close(h2);
    // Devices are not files to share: _open's default twice on one device.
    h1 = _open("/dev/null", O_WRONLY);
    h2 = _open("/dev/null", O_WRONLY);
    EXPECT_TRUE(h1 >= 0 && h2 >= 0);
    _close(h2);
    _close(h1);
}

void LimitChild(void *) {
    struct { unsigned long long cur, max; } lim;
    lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, 0, (long)&lim);
    if (lim.max < 200) lx::exit_group(0);                  // nothing to raise into
    // Lower the soft limit to just above what is open, then open past it.
    long probe = lx::open("/dev/null", 0 /* read only */, 0);
    lx::close(probe);
    struct { unsigned long long cur, max; } low = { (unsigned long long)probe + 2, lim.max };
    lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, (long)&low, 0);
    const char *f = fx::Path("limit.txt");
    fx::WriteRaw(f, "l");
    for (int i = 0; i < 10; ++i)
        if (_sopen(f, O_RDONLY, SH_DENYNO) < 0) lx::exit_group(10 + i);
    lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, 0, (long)&lim);
    if (lim.cur != low.cur + 64) lx::exit_group(2);
    if (_dup(0) < 0) lx::exit_group(3);
    // With the hard limit reached nothing can be raised: errno 25.
    lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, 0, (long)&lim);
    lim.max = lim.cur;
    lx::sys4(lx::NR_prlimit64, 0, lx::RLIMIT_NOFILE, (long)&lim, 0);
    int last = 0;
    for (int i = 0; i < 200 && last >= 0; ++i) last = _sopen(f, O_RDONLY, SH_DENYNO);
    if (last >= 0 || errno != EMFILE) lx::exit_group(4);
    if (_dup(0) != -1 || errno != EMFILE) lx::exit_group(5);
    lx::exit_group(0);
}

TEST(too_many_handles_raises_the_limit) {
    vxh::Child c;
    vxh::RunChild(&c, LimitChild);
    EXPECT_EQ(c.exit_code, 0);
}

} // namespace
