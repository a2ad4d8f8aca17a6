// Stream control blocks and buffering: setvbuf and buffer ownership,
// flushing (giving unread bytes back, the order of fflush(NULL)), closing
// all streams, _fileno.
#include "tests/lowio/fixture.h"
#include "stdio/stream.h"
#include "startup/startup.h"
#include "lowio/lowio.h"
#include "host/host.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace {

// Checks who owns a stream's buffer, when its contents reach the file and what closing does, by
// comparing stream fields with the state of the file or handle underneath. Tests of files work
// under fx::Path names. The flush order is tested in a child process, where standard output can be
// captured. Where a call must be refused, errno is cleared first so that an older value cannot
// satisfy the check.
unsigned long HandlePos(FILE *f) {
    unsigned long pos = 0;
    // Moving by 0 from the current place reports the host's position without changing it. Unlike
    // ftell, this includes bytes that were read ahead into the buffer.
    HostSetFilePtr(f->handle, 0, HOST_FILE_CURRENT, &pos);
    return pos;
}

TEST(setvbuf_buffers_and_refusals) {
    const char *path = fx::Path("sv.txt");
    fx::WriteRaw(path, "abcdef");
    FILE *f = fopen(path, "r");
    EXPECT_TRUE(f != nullptr);
    // No buffer, full buffering, size 0: a 4096-byte library buffer.
    EXPECT_EQ(setvbuf(f, nullptr, _IOFBF, 0), 0);
    EXPECT_EQ(f->bufsize, 4096u);
    EXPECT_EQ(f->buf_mode, (unsigned)_IOFBF);
    // Above 4080 bytes: whole host pages.
    EXPECT_EQ(setvbuf(f, nullptr, _IOFBF, 5000), 0);
    EXPECT_EQ((unsigned long)f->buf_base & 4095, 0ul);
    // The recorded size stays the 5000 bytes asked for, even though the memory comes in whole
    // pages.
    EXPECT_EQ(f->bufsize, 5000u);
    // Mode 3 ignores a given buffer.
    char mine[64];
    EXPECT_EQ(setvbuf(f, mine, _IONBF, sizeof mine), 0);
    EXPECT_TRUE(f->buf_base == nullptr);
    EXPECT_EQ(f->bufsize, 0u);

    // Modes 0 and 4 lie just outside the accepted range and give errno 7. A caller's buffer of
    // size 0 gives 14, whereas size 0 without a buffer was accepted above.
    struct Row { int mode; bool buf; size_t size; int err; } rows[] = {
        { 0, false, 0, 7 }, { 4, false, 0, 7 }, { _IOFBF, true, 0, 14 }, { _IOLBF, true, 0, 14 },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE("refusal", (long)i);
        errno = 0;
        EXPECT_EQ(setvbuf(f, rows[i].buf ? mine : nullptr, rows[i].mode, rows[i].size), 1);
        EXPECT_EQ(errno, rows[i].err);
    }
    CASE(nullptr, -1);
    errno = 0;
    EXPECT_EQ(setvbuf(nullptr, nullptr, _IOFBF, 0), 1);
    EXPECT_EQ(errno, 12);

    // After a read nothing may change: errno 11, settings kept.
    EXPECT_EQ(setvbuf(f, nullptr, _IOFBF, 0), 0);
    unsigned char *base = f->buf_base;
    EXPECT_EQ(getc(f), 'a');
    errno = 0;
    // The arguments are acceptable in themselves, so the refusal comes from the read before it.
    EXPECT_EQ(setvbuf(f, nullptr, _IOLBF, 100), 1);
    EXPECT_EQ(errno, 11);
    EXPECT_TRUE(f->buf_base == base);
    EXPECT_EQ(f->buf_mode, (unsigned)_IOFBF);
    EXPECT_EQ(fclose(f), 0);

    // Memory streams refuse setvbuf even before any input or output.
    FILE *m = fopen("svmem", "w, type=memory");
    errno = 0;
    EXPECT_EQ(setvbuf(m, nullptr, _IOFBF, 0), 1);
    EXPECT_EQ(errno, 39);
    fclose(m);
    remove("svmem");
}

TEST(caller_buffers_are_never_released) {
    // Different fill patterns show which buffer was written. The first is replaced before any
    // output, so it must still hold 0x5A throughout after the close.
    static char one[256], two[256];
    memset(one, 0x5A, sizeof one);
    memset(two, 0x6B, sizeof two);
    FILE *f = fopen(fx::Path("cb.bin"), "wb");
    EXPECT_EQ(setvbuf(f, one, _IOFBF, sizeof one), 0);
    EXPECT_TRUE(f->flags & SF_USERBUF);
    EXPECT_EQ(setvbuf(f, two, _IOFBF, sizeof two), 0);
    EXPECT_TRUE(f->buf_base == (unsigned char *)two);
    EXPECT_EQ(fwrite("hello", 1, 5, f), 5u);
    EXPECT_EQ(fclose(f), 0);
    for (unsigned i = 0; i < sizeof one; ++i) EXPECT_EQ(one[i], (char)0x5A);
    EXPECT_MEMEQ(two, "hello", 5);
    char got[8];
    EXPECT_EQ(fx::ReadRaw(fx::Path("cb.bin"), got, sizeof got), 5);
    // setbuf with a buffer: 4096 bytes, full buffering; with null: unbuffered.
    static char big[4096];
    // setbuf takes no size, so the buffer handed over must have the full 4096 bytes.
    f = fopen(fx::Path("cb.bin"), "rb");
    setbuf(f, big);
    EXPECT_EQ(f->bufsize, 4096u);
    EXPECT_EQ(f->buf_mode, (unsigned)_IOFBF);
    fclose(f);
    f = fopen(fx::Path("cb.bin"), "rb");
    setbuf(f, nullptr);
    EXPECT_EQ(f->buf_mode, (unsigned)_IONBF);
    EXPECT_EQ(getc(f), 'h');
    fclose(f);
}

TEST(flush_after_read_gives_bytes_back) {
    const char *path = fx::Path("back.txt");
    fx::WriteRaw(path, "a\r\nb\r\nc\r\nd");
    FILE *f = fopen(path, "r");
    EXPECT_EQ(fgetc(f), 'a');
    EXPECT_EQ(HandlePos(f), 10ul);          // the whole file is in the buffer
    EXPECT_EQ(fflush(f), 0);
    // The six unread characters, three LFs and b, c, d, stand for nine file bytes, so the handle
    // goes back from 10 to 1. Counting characters alone would give 4.
    EXPECT_EQ(HandlePos(f), 1ul);           // LFs stand for CR LF
    EXPECT_EQ(fgetc(f), '\n');
    EXPECT_EQ(fgetc(f), 'b');
    EXPECT_EQ(fflush(f), 0);
    // One byte for a, two for the CR LF pair and one for b make 4.
    EXPECT_EQ(HandlePos(f), 4ul);
    fclose(f);
    f = fopen(path, "rb");
    EXPECT_EQ(fgetc(f), 'a');
    EXPECT_EQ(fflush(f), 0);
    EXPECT_EQ(HandlePos(f), 1ul);
    // The error indicator refuses the flush.
    f->state |= ST_ERROR;
    errno = 0;
    EXPECT_EQ(fflush(f), -1);
    EXPECT_EQ(errno, 8);
    fclose(f);
}

struct Order { int a, b; };

void FlushAllChild(void *) {
    // Both duplicates lead to the same output as handle 1, so the order of the bytes shows the
    // order of the flushes.
    int h1 = _DupHandle(1, -1), h2 = _DupHandle(1, -1);
    FILE *older = _fdopen(h1, "w"), *newer = _fdopen(h2, "w");
    if (!older || !newer) return;
    // Full buffering keeps the text in stdout until fflush(nullptr); if it went out earlier, it
    // would come first and hide the order.
    setvbuf(stdout, nullptr, _IOFBF, 0);
    fputs("std ", stdout);
    fputs("older ", older);
    fputs("newer ", newer);
    fflush(nullptr);
}

TEST(fflush_null_newest_first_standard_streams_last) {
    vxh::Child c;
    vxh::RunChild(&c, FlushAllChild);
    EXPECT_EQ(c.exit_code, 0);
    // EXPECT_STREQ needs a terminator after the captured bytes.
    c.out[c.out_len] = 0;
    EXPECT_STREQ(c.out, "newer older std ");
}

TEST(fcloseall_and_flushall) {
    int listed = 0;
    // Counts what is already open, so that streams left by other tests do not upset the totals.
    // With just the three standard streams, listed is 3, _flushall returns 5 and _fcloseall
    // returns 2.
    for (FILE *p = _PGLOBAL_PTR->stream_head; p; p = p->next) ++listed;
    FILE *a = fopen(fx::Path("ca1"), "w"), *b = fopen(fx::Path("ca2"), "w");
    fputs("x", a);
    EXPECT_EQ(_flushall(), listed + 2);
    EXPECT_EQ(fx::Size(fx::Path("ca1")), 1);
    fputs("yz", b);
    // The standard streams stay open and are not counted, hence the 3 taken off.
    EXPECT_EQ(_fcloseall(), listed - 3 + 2);
    EXPECT_EQ(fx::Size(fx::Path("ca2")), 2);
    EXPECT_TRUE(_PGLOBAL_PTR->stream_head == &_StderrBlock);
    EXPECT_TRUE(_IsListed(stdin) && _IsListed(stdout) && _IsListed(stderr));
    EXPECT_EQ(fclose(a), -1);               // no longer listed
}

TEST(fileno_sets_handle_flags) {
    EXPECT_EQ(_fileno(stdout), 1);
    EXPECT_TRUE(_HandleHasFlags(1, HF_TEXT));
    const char *path = fx::Path("fn.bin");
    FILE *f = fopen(path, "ab");
    int h = _fileno(f);
    EXPECT_EQ(h, (int)f->handle);
    // The mask picks out three flags: append must be set, and both text flags must be clear for a
    // binary stream.
    EXPECT_EQ(_HandleFlags(h) & (HF_TEXT | HF_APPEND | HF_CTRLZCUT), HF_APPEND);
    fclose(f);
    f = fopen("fnmem", "w,type=memory");
    errno = 0;
    EXPECT_EQ(_fileno(f), -1);
    EXPECT_EQ(errno, 39);
    fclose(f);
    remove("fnmem");
    errno = 0;
    EXPECT_EQ(_fileno(nullptr), -1);
    EXPECT_EQ(errno, 12);
}

} // namespace
