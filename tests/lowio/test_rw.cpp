// Reading, writing and positioning handles; the text-mode translation.
#include "tests/lowio/fixture.h"
#include "lowio/lowio.h"
#include "host/host.h"
#include <errno.h>
#include <fcntl.h>
#include <share.h>
#include <io.h>
#include <stdio.h>
#include <sys/stat.h>

namespace {

// Fills rw.txt anew and opens it, in text mode unless oflag has O_BINARY. The length is passed
// separately so that content is taken by count. SH_DENYNO lets a test read the raw file while the
// handle is still open.
int OpenText(const char *content, unsigned long n, int oflag = O_RDONLY) {
    const char *f = fx::Path("rw.txt");
    fx::WriteRaw(f, content, n);
    return _sopen(f, oflag, SH_DENYNO);
}

TEST(text_read_drops_cr_and_final_ctrl_z) {
    // "a" CR LF "b" Ctrl-Z, read with room to spare and with exactly 5.
    const unsigned counts[] = { 10, 5 };
    for (unsigned i = 0; i < 2; ++i) {
        CASE("count", (long)counts[i]);
        int h = OpenText("a\r\nb\x1A", 5);
        char b[16];
        // Of the 5 raw bytes the CR and the Ctrl-Z go, leaving 3. With a count of 5 the read is
        // completely filled, so the end of the file has to be detected by other means than a short
        // read.
        EXPECT_EQ(_read(h, b, counts[i]), 3);
        EXPECT_MEMEQ(b, "a\nb", 3);
        EXPECT_EQ(_HandleHasFlags(h, HF_CTRLZDROPPED), 1);
        // The position counts raw bytes: 5, not the 3 that were returned.
        EXPECT_EQ(_tell(h), 5l);
        EXPECT_EQ(_read(h, b, counts[i]), 0);
        _close(h);
    }
}

TEST(text_read_cr_and_ctrl_z_cases) {
    // In the second row the first 3 bytes are CRs and leave nothing; returning 0 would look like
    // the end of the file, so reading goes on to "x". In the fourth, the count of 3 stops right at
    // the Ctrl-Z, but more data follows, so it is kept. The literals are split because a hex
    // escape would otherwise take in a following hex digit.
    struct Row { const char *data; unsigned long n; unsigned count; const char *want; int got; } rows[] = {
        { "a\rb\r\n", 5, 16, "ab\n", 3 },              // a lone CR goes too
        { "\r\r\rx", 4, 3, "x", 1 },                   // only CRs: read again
        { "a\x1A" "b", 3, 16, "a\x1A" "b", 3 },        // Ctrl-Z inside a file is data
        { "ab\x1A" "cd", 5, 3, "ab\x1A", 3 },          // ends the read, not the file
        { "\x1A", 1, 16, "", 0 },
        { "l1\nl2\n", 6, 16, "l1\nl2\n", 6 },          // LF-only lines read as they are
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("read row", (long)i);
        int h = OpenText(rows[i].data, rows[i].n);
        char b[16];
        EXPECT_EQ(_read(h, b, rows[i].count), rows[i].got);
        EXPECT_MEMEQ(b, rows[i].want, (unsigned long)rows[i].got);
        _close(h);
    }
    CASE(nullptr, -1);
    // The byte after a Ctrl-Z at the end of a full read is read next.
    int h = OpenText("ab\x1A" "cd", 5);
    char b[8];
    EXPECT_EQ(_read(h, b, 3), 3);
    // Looking past the Ctrl-Z found "c", so it was data: the flag stays clear and no byte is lost
    // to the next read.
    EXPECT_EQ(_HandleHasFlags(h, HF_CTRLZDROPPED), 0);
    EXPECT_EQ(_read(h, b, 8), 2);
    EXPECT_MEMEQ(b, "cd", 2);
    _close(h);
    // A Ctrl-Z already cut at opening is not looked for again.
    h = OpenText("x\x1A", 2, O_RDWR);
    EXPECT_EQ(_HandleHasFlags(h, HF_CTRLZCUT), 1);
    // Opening for update removed the Ctrl-Z, so the file is now just "x" and its end is at 1.
    EXPECT_EQ(_lseek(h, 0, 2), 1l);
    EXPECT_EQ(_write(h, "y\x1A", 2), 2);
    EXPECT_EQ(_lseek(h, 0, 0), 0l);
    // The file holds "x", "y" and a new final Ctrl-Z. With HF_CTRLZCUT set, that Ctrl-Z is
    // returned as data, giving 3 bytes.
    EXPECT_EQ(_read(h, b, 8), 3);
    EXPECT_MEMEQ(b, "xy\x1A", 3);
    EXPECT_EQ(_HandleHasFlags(h, HF_CTRLZDROPPED), 0);
    _close(h);
    // Binary reads give every byte.
    h = OpenText("a\r\n\x1A", 4, O_RDONLY | O_BINARY);
    EXPECT_EQ(_read(h, b, 8), 4);
    EXPECT_MEMEQ(b, "a\r\n\x1A", 4);
    _close(h);
}

TEST(text_read_on_a_device_stops_at_ctrl_z) {
    long fds[2];
    EXPECT_EQ(lx::sys1(lx::NR_pipe, (long)fds), 0l);
    int r = (int)fds[0];
    // Besides turning on translation, this marks the pipe as a device, for which a Ctrl-Z ends the
    // input even with "cd" behind it.
    _setmode(r, O_TEXT);
    lx::write(fds[1], "a\r\nb\x1A" "cd", 7);
    char b[16];
    EXPECT_EQ(_read(r, b, 16), 3);
    EXPECT_MEMEQ(b, "a\nb", 3);
    EXPECT_EQ(_HandleHasFlags(r, HF_DEVEOF), 1);
    lx::write(fds[1], "more", 4);
    // The end is remembered in the handle: the result stays 0 although four more bytes are waiting
    // in the pipe.
    EXPECT_EQ(_read(r, b, 16), 0);
    _close(r);
    _close((int)fds[1]);
}

TEST(text_write_turns_lf_into_cr_lf) {
    const char *f = fx::Path("w.txt");
    static char lfs[4096];
    for (int i = 0; i < 4096; ++i) lfs[i] = '\n';
    int h = _open(f, O_CREAT | O_TRUNC | O_WRONLY, S_IWRITE);
    // The result counts the caller's bytes, 4096, while the file grows by 8192.
    EXPECT_EQ(_write(h, lfs, 4096), 4096);
    _close(h);
    EXPECT_EQ(fx::Size(f), 8192l);
    static char back[9000];
    EXPECT_EQ(fx::ReadRaw(f, back, sizeof back), 8192l);
    bool pairs = true;
    // Steps through the file by pairs, so one missing or extra CR would shift the rest and be
    // noticed.
    for (int i = 0; i < 8192; i += 2) pairs = pairs && back[i] == '\r' && back[i + 1] == '\n';
    EXPECT_TRUE(pairs);

    // An LF whose CR takes the last byte of a page: the pair is kept whole.
    static char src[4097];
    // The x's take offsets 0 to 4094, so the CR falls on 4095, the last byte of a 4096-byte page,
    // and its LF on 4096. Splitting there must neither lose nor repeat a byte: 4097 bytes plus one
    // CR make 4098.
    for (int i = 0; i < 4095; ++i) src[i] = 'x';
    src[4095] = '\n';
    src[4096] = 'y';
    h = _open(f, O_TRUNC | O_WRONLY);
    EXPECT_EQ(_write(h, src, 4097), 4097);
    _close(h);
    EXPECT_EQ(fx::ReadRaw(f, back, sizeof back), 4098l);
    EXPECT_MEMEQ(back + 4094, "x\r\ny", 4);

    EXPECT_EQ(_write(-1, "a", 1), -1);
    EXPECT_EQ(errno, EBADF);
}

TEST(text_round_trip_is_byte_exact) {
    const char *f = fx::Path("round.txt");
    const char text[] = "first\nsecond line\n\nlast";
    int h = _open(f, O_CREAT | O_TRUNC | O_RDWR, S_IREAD | S_IWRITE);
    EXPECT_EQ(_write(h, text, sizeof text - 1), (int)(sizeof text - 1));
    // The same handle is read next, so the position must return to the start first.
    EXPECT_EQ(_lseek(h, 0, 0), 0l);
    char b[64];
    int n = _read(h, b, sizeof b);
    EXPECT_EQ(n, (int)(sizeof text - 1));
    EXPECT_MEMEQ(b, text, sizeof text - 1);
    _close(h);
    // 23 characters with three line ends: the file holds 26 bytes, although writing and reading
    // both reported 23.
    EXPECT_EQ(fx::ReadRaw(f, b, sizeof b), (long)(sizeof text - 1 + 3));
    EXPECT_MEMEQ(b, "first\r\nsecond line\r\n\r\nlast", 26);
}

TEST(append_writes_at_the_end) {
    const char *f = fx::Path("app.txt");
    fx::WriteRaw(f, "abc");
    int h = _open(f, O_WRONLY | O_APPEND | O_BINARY);
    // Moves to the start on purpose: the write that follows must still go to the end and leave
    // "abc" untouched.
    EXPECT_EQ(_lseek(h, 0, 0), 0l);
    EXPECT_EQ(_write(h, "d", 1), 1);
    _close(h);
    char b[8];
    EXPECT_EQ(fx::ReadRaw(f, b, sizeof b), 4l);
    EXPECT_MEMEQ(b, "abcd", 4);
    // Text appending on a file that ended in Ctrl-Z continues the text.
    fx::WriteRaw(f, "ab\x1A");
    h = _open(f, O_WRONLY | O_APPEND);
    EXPECT_EQ(_write(h, "\n", 1), 1);
    _close(h);
    // The open removed the Ctrl-Z, leaving 2 bytes, and the LF added 2. A Ctrl-Z left in place
    // would make it 5 and sit in the middle of the text.
    EXPECT_EQ(fx::ReadRaw(f, b, sizeof b), 4l);
    EXPECT_MEMEQ(b, "ab\r\n", 4);
}

TEST(positioning) {
    int h = OpenText("0123456789", 10, O_RDWR | O_BINARY);
    EXPECT_EQ(_lseek(h, 4, 0), 4l);
    // The origins are 0 for the start, 1 for the current position and 2 for the end: 4, then 4 + 2
    // = 6, then 10 - 1 = 9.
    EXPECT_EQ(_lseek(h, 2, 1), 6l);
    EXPECT_EQ(_lseek(h, -1, 2), 9l);
    EXPECT_EQ(_tell(h), 9l);
    errno = 0;
    EXPECT_EQ(_lseek(h, -20, 0), -1l);
    EXPECT_EQ(errno, EINVAL);
    // Origins other than 0, 1 and 2 are refused just like a position before the start.
    EXPECT_EQ(_lseek(h, 0, 3), -1l);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(_filelength(h), 10l);
    EXPECT_EQ(_tell(h), 9l);
    // __eof leaves the position where it was.
    EXPECT_EQ(__eof(h), 0);
    EXPECT_EQ(_tell(h), 9l);
    _lseek(h, 0, 2);
    EXPECT_EQ(__eof(h), 1);
    EXPECT_EQ(_tell(h), 10l);
    // A move past the 31-bit range fails and leaves the position as it was.
    EXPECT_EQ(_lseek(h, 0x7FFFFFF0l, 0), 0x7FFFFFF0l);
    // 0x7FFFFFF0 + 0x20 is 0x80000010, past the largest 31-bit value 0x7FFFFFFF.
    EXPECT_EQ(_lseek(h, 0x20, 1), -1l);
    EXPECT_EQ(_tell(h), 0x7FFFFFF0l);
    EXPECT_EQ(HostSetFileSize((HFILE)h, 0x7FFFFFF0ul), 0ul);   // sparse
    EXPECT_EQ(_lseek(h, 5, 0), 5l);
    // The same overflow counted from the end, which is why the file was made so long. The position
    // must stay at 5 and not be left at the end.
    EXPECT_EQ(_lseek(h, 0x20, 2), -1l);
    EXPECT_EQ(_tell(h), 5l);
    EXPECT_EQ(__eof(h), 0);
    EXPECT_EQ(_tell(h), 5l);
    _close(h);
    EXPECT_EQ(_tell(h), -1l);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(__eof(h), -1);
    EXPECT_EQ(_filelength(h), -1l);
    EXPECT_EQ(errno, EBADF);

    // A pipe cannot be positioned: the handle becomes a device.
    long fds[2];
    lx::sys1(lx::NR_pipe, (long)fds);
    int r = (int)fds[0];
    // Clears the flags so that the HF_DEVICE seen below can come only from the failed move.
    _HandleSetFlags(r, 0);
    EXPECT_EQ(_lseek(r, 0, 1), -1l);
    EXPECT_EQ(errno, 60);
    EXPECT_EQ(_HandleHasFlags(r, HF_DEVICE), 1);
    _close(r);
    _close((int)fds[1]);
}

TEST(chsize_extends_with_zeros_and_cuts) {
    // The second mode is text with appending, where ordinary writes go to the end. Changing the
    // size must work the same way and keep the position at 3 in both.
    const int modes[] = { O_RDWR | O_BINARY, O_RDWR | O_APPEND };
    for (int m = 0; m < 2; ++m) {
        CASE("mode", m);
        int h = OpenText("0123456789", 10, modes[m]);
        _lseek(h, 3, 0);
        // 5000 bytes reach beyond one 4096-byte page, and bytes 10 to 4999 must read as zero.
        EXPECT_EQ(_chsize(h, 5000), 0);
        EXPECT_EQ(_tell(h), 3l);
        EXPECT_EQ(_filelength(h), 5000l);
        static char b[6000];
        EXPECT_EQ(fx::ReadRaw(fx::Path("rw.txt"), b, sizeof b), 5000l);
        bool zeros = true;
        for (int i = 10; i < 5000; ++i) zeros = zeros && b[i] == 0;
        EXPECT_TRUE(zeros);
        EXPECT_MEMEQ(b, "0123456789", 10);
        EXPECT_EQ(_chsize(h, 10), 0);
        EXPECT_EQ(_filelength(h), 10l);
        EXPECT_EQ(_tell(h), 3l);
        errno = 0;
        EXPECT_EQ(_chsize(h, -1), -1);
        EXPECT_EQ(errno, EINVAL);
        EXPECT_EQ(_filelength(h), 10l);
        _close(h);
    }
    CASE(nullptr, -1);
    int h = OpenText("x", 1, O_RDONLY);
    // Extending needs write access, so a read-only handle fails with EBADF.
    EXPECT_EQ(_chsize(h, 100), -1);
    EXPECT_EQ(errno, EBADF);
    _close(h);
}

TEST(raw_read_and_write) {
    int h = OpenText("abc", 3, O_RDWR | O_BINARY);
    char b[4];
    // Asking for more than is there gives a short count; 0 comes only on the next read, at the
    // end.
    EXPECT_EQ(_RawRead(h, b, 4), 3);
    EXPECT_EQ(_RawRead(h, b, 4), 0);
    EXPECT_EQ(_RawWrite(h, "de", 2), 2);
    _close(h);
    errno = 0;
    EXPECT_EQ(_RawRead(h, b, 4), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(_RawWrite(h, b, 1), -1);
    EXPECT_EQ(errno, EBADF);
    // Code 0 means success and passes the second argument through as the result; other codes give
    // -1 and set errno.
    EXPECT_EQ(_MapHandleError(0, 7), 7);
    EXPECT_EQ(_MapHandleError(33, 7), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(_MapHandleError(112, 7), -1);
    // The general mapping turns 112 into 60. _write reports the same host code as 45, as the next
    // test shows, so the two must not be merged.
    EXPECT_EQ(errno, 60);
    EXPECT_EQ(_doserrno, 112);
}

// A full disk is errno 45 from the handle layer and the stream layer alike,
// with the host's code in _doserrno.
TEST(full_disk_is_errno_45) {
    // On Linux, writes to /dev/full fail for lack of space, which gives a full disk without
    // filling one.
    int h = _open("/dev/full", O_WRONLY | O_BINARY);
    EXPECT_TRUE(h >= 0);
    if (h < 0) return;
    errno = 0;
    EXPECT_EQ(_write(h, "abc", 3), -1);
    EXPECT_EQ(errno, 45);
    EXPECT_EQ(_doserrno, 112);
    _close(h);
    // Text mode takes the translating path, which must report the failure in the same way.
    h = _open("/dev/full", O_WRONLY | O_TEXT);
    errno = 0;
    EXPECT_EQ(_write(h, "a\nb", 3), -1);
    EXPECT_EQ(errno, 45);
    _close(h);
    FILE *f = fopen("/dev/full", "w");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    // With a 512-byte buffer the 5 characters of fputs are merely stored, so the failure appears
    // at fflush, where errno is checked.
    setvbuf(f, nullptr, _IOFBF, 512);
    errno = 0;
    fputs("line\n", f);
    EXPECT_EQ(fflush(f), -1);
    EXPECT_EQ(errno, 45);
    EXPECT_TRUE(ferror(f) != 0);
    fclose(f);
}

} // namespace
