// The stream engine on disk files: text translation in and out (CR LF pairs
// split across fills, lone CRs, the final Ctrl-Z), read/write alternation,
// pushing back, the character, block and line functions, positioning.
#include "tests/lowio/fixture.h"
#include "stdio/stream.h"
#include "host/host.h"
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Runs the stream engine over small files with known bytes and compares the characters delivered,
// the positions, errno and the indicators. Text cases go through OpenWithBuffer with several
// buffer sizes, so that a CR LF pair meets the end of a fill in different places, and Slurp or
// fread drains the stream. Raw helpers write and read the files outside the engine, which keeps a
// fault in one direction from being cancelled by the other. Cases that need standard input or
// output, or that report by exit code, run in a child process.
const char *volatile kNull = nullptr;   // hides null from the compiler's checks

// Reads the whole stream with fgetc.
unsigned long Slurp(FILE *f, char *out, unsigned long cap) {
    unsigned long n = 0;
    // An int keeps the byte 0xFF apart from the end value -1.
    int c;
    while (n < cap && (c = fgetc(f)) != -1) out[n++] = (char)c;
    // No terminator is added, so callers must compare by the returned length.
    return n;
}

// Buffer set-ups every text-reading case runs under: tiny buffers make the
// fills end at every position.
const size_t kBufSizes[] = { 0, 1, 2, 3, 4, 5, 4096 };

// Size 0 is turned into unbuffered mode here, because setvbuf with full buffering and size 0 would
// choose a 4096-byte buffer instead. The call has to come before the first read, after which
// setvbuf refuses. A failed open is returned as null.
FILE *OpenWithBuffer(const char *path, const char *mode, size_t size) {
    FILE *f = fopen(path, mode);
    if (f && size == 0) setvbuf(f, nullptr, _IONBF, 0);
    else if (f) setvbuf(f, nullptr, _IOFBF, size);
    return f;
}

TEST(text_reading_translates_only_cr_lf) {
    const char *path = fx::Path("t.txt");
    struct Row { const char *raw; unsigned long rn; const char *want; unsigned long wn; };
    // Lengths are given explicitly for raw and expected bytes. In the third row the first CR
    // stays, the next CR joins the LF, and the last CR stays, so four bytes become three. A Ctrl-Z
    // is dropped as the last byte but kept when b follows it.
    const Row rows[] = {
        { "a\r\nb\rc", 6, "a\nb\rc", 5 },
        { "abc\r\ndef", 8, "abc\ndef", 7 },
        { "\r\r\n\r", 4, "\r\n\r", 3 },
        { "x\r", 2, "x\r", 2 },
        { "\r", 1, "\r", 1 },
        { "ab\x1a", 3, "ab", 2 },
        { "\x1a", 1, "", 0 },
        { "a\x1a" "b", 3, "a\x1a" "b", 3 },
        { "a\r\n\x1a", 4, "a\n", 2 },
        { "a\r\x1a", 3, "a\r", 2 },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        fx::WriteRaw(path, rows[i].raw, rows[i].rn);
        for (size_t b : kBufSizes) {
            // Sizes stay below 10000, so the label gives both parts: 30004 is row 3 with a 4-byte
            // buffer.
            CASE(rows[i].raw, (long)(i * 10000 + b));
            FILE *f = OpenWithBuffer(path, "r", b);
            char got[32];
            unsigned long n = Slurp(f, got, sizeof got);
            EXPECT_EQ(n, rows[i].wn);
            EXPECT_MEMEQ(got, rows[i].want, rows[i].wn);
            // Slurp must have stopped at the end and not at its limit; got is larger than any
            // expected text for that reason.
            EXPECT_TRUE(feof(f));
            EXPECT_FALSE(ferror(f));
            fclose(f);
            // fread takes the same path in chunks.
            f = OpenWithBuffer(path, "r", b);
            EXPECT_EQ(fread(got, 1, sizeof got, f), rows[i].wn);
            EXPECT_MEMEQ(got, rows[i].want, rows[i].wn);
            fclose(f);
        }
    }
    CASE(nullptr, -1);
}

// ftell and positioning after buffered text reads: an LF from a CR LF pair
// stands for two file bytes, a lone LF for one.
TEST(text_tell_counts_only_cr_lf_pairs_twice) {
    const char *path = fx::Path("lf.txt");
    // Each pos entry is the file offset after the matching character. For a, LF, b, CR LF, c the
    // offsets are 1, 2, 3, 5 and 6: the lone LF adds one and the pair adds two.
    struct Row { const char *raw; const char *want; long pos[6]; };
    const Row rows[] = {
        { "a\nb\r\nc", "a\nb\nc", { 1, 2, 3, 5, 6 } },
        { "\n\r\n\n", "\n\n\n", { 1, 3, 4 } },
        { "x\r\r\ny\n", "x\r\ny\n", { 1, 2, 4, 5, 6 } },
        { "\r\n\r\nab", "\n\nab", { 2, 4, 5, 6 } },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        fx::WriteRaw(path, rows[i].raw);
        for (size_t b : kBufSizes) {
            // Unbuffered streams are left out here; the held-byte test further down covers ftell
            // and fseek on one.
            if (!b) continue;
            // The first pass only tells the position. The second also repositions after each
            // character, so the next read has to start again from the file.
            for (int seek = 0; seek < 2; ++seek) {
                CASE(rows[i].raw, (long)(i * 10000 + b * 10 + seek));
                FILE *f = OpenWithBuffer(path, "r", b);
                for (unsigned k = 0; rows[i].want[k]; ++k) {
                    EXPECT_EQ(fgetc(f), (unsigned char)rows[i].want[k]);
                    EXPECT_EQ(ftell(f), rows[i].pos[k]);
                    // Giving the unread bytes back must land where the program is.
                    if (seek) EXPECT_EQ(fseek(f, 0, SEEK_CUR), 0);
                }
                EXPECT_EQ(fgetc(f), -1);
                fclose(f);
            }
        }
    }
    CASE(nullptr, -1);
}

TEST(cr_lf_split_across_two_fills) {
    const char *path = fx::Path("split.txt");
    static char raw[4200];
    memset(raw, 'x', sizeof raw);
    // The CR is the last byte of the first 4096-byte fill and the LF is the first byte of the
    // second. The engine cannot tell whether the CR is part of a pair until it fills again.
    raw[4095] = '\r';
    raw[4096] = '\n';
    fx::WriteRaw(path, raw, sizeof raw);
    FILE *f = fopen(path, "r");
    static char got[4200];
    // Reads exactly the x bytes before the CR, which leaves the stream at the split.
    EXPECT_EQ(fread(got, 1, 4095, f), 4095u);
    EXPECT_EQ(f->held_byte, (short)'\r');
    EXPECT_EQ(ftell(f), 4095);               // the held CR is not yet read
    EXPECT_EQ(fgetc(f), '\n');
    // The pair arrives as one LF but moves the position by two, from 4095 to 4097.
    EXPECT_EQ(ftell(f), 4097);
    EXPECT_EQ(fgetc(f), 'x');
    fclose(f);
}

TEST(ctrl_z_at_the_end_stays_and_ftell_stops_before_it) {
    const char *path = fx::Path("cz.txt");
    fx::WriteRaw(path, "line\r\n\x1a");
    FILE *f = fopen(path, "r");
    char buf[16];
    EXPECT_TRUE(fgets(buf, sizeof buf, f) != nullptr);
    EXPECT_STREQ(buf, "line\n");
    EXPECT_EQ(fgetc(f), -1);
    EXPECT_EQ(errno, 29);
    EXPECT_TRUE(feof(f));
    EXPECT_EQ(ftell(f), 6);                  // one less than the size
    fclose(f);
    // Reading hides the Ctrl-Z but must not cut it from the file.
    EXPECT_EQ(fx::Size(path), 7);
    // Binary mode delivers it.
    f = fopen(path, "rb");
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 7u);
    fclose(f);
}

TEST(text_writing_and_line_buffering) {
    const char *path = fx::Path("w.txt");
    FILE *f = fopen(path, "w");
    EXPECT_EQ(fputc('x', f), 'x');
    EXPECT_EQ(fputc('\n', f), '\n');
    EXPECT_EQ(fx::Size(path), 0);            // full buffering
    // Two characters are waiting in the buffer, yet ftell already counts the CR that the LF will
    // bring.
    EXPECT_EQ(ftell(f), 3);
    fclose(f);
    char buf[64];
    EXPECT_EQ(fx::ReadRaw(path, buf, sizeof buf), 3);
    EXPECT_MEMEQ(buf, "x\r\n", 3);

    f = fopen(path, "w");
    setvbuf(f, nullptr, _IOLBF, 16);
    EXPECT_EQ(putc('a', f), 'a');
    EXPECT_EQ(fx::Size(path), 0);
    EXPECT_EQ(putc('\n', f), '\n');          // the LF writes the buffer at once
    EXPECT_EQ(fx::Size(path), 3);
    // The result counts characters, not file bytes. Here bc and its CR LF add four bytes, from 3
    // to 7, while de stays in the buffer.
    EXPECT_EQ(fputs("bc\nde", f), 5);        // up to the last LF goes now
    EXPECT_EQ(fx::Size(path), 7);
    EXPECT_EQ(fwrite("0123456789abcdefghij\nk", 1, 22, f), 22u);   // longer than the buffer
    // Seven bytes were there; the held de adds 2, the twenty characters and their LF add 21, and
    // the CR adds 1, which makes 31. The k after the LF waits for fclose, which brings the file to
    // 32.
    EXPECT_EQ(fx::Size(path), 7 + 2 + 21 + 1);
    fclose(f);
    EXPECT_EQ(fx::ReadRaw(path, buf, sizeof buf), 32);
    EXPECT_MEMEQ(buf, "a\r\nbc\r\nde0123456789abcdefghij\r\nk", 32);
}

TEST(long_text_writes_round_trip) {
    // Lines of every length around the translation area's size.
    const char *path = fx::Path("long.txt");
    static unsigned char data[40000], raw[50000], back[40000];
    unsigned long n = 0, rn = 0;
    // A fixed seed gives the same lines on every run, so a failure can be repeated.
    unsigned seed = 7;
    while (n < sizeof data - 10) {
        seed = seed * 1103515245u + 12345u;
        unsigned len = (seed >> 16) % 9000;
        // About a third of the lines are moved to lengths from 8190 to 8194, so that line ends
        // fall just before, on and after a block boundary.
        if (len % 3 == 0) len = 8190 + (len % 5);
        // The ten bytes kept free leave room for the LF and the closing e after the loop.
        for (unsigned i = 0; i < len && n < sizeof data - 10; ++i) {
            unsigned char c = (unsigned char)('a' + i % 26);
            data[n++] = c;
            raw[rn++] = c;
        }
        data[n++] = '\n';
        raw[rn++] = '\r';
        raw[rn++] = '\n';
    }
    // The data ends without an LF, so the last characters have no line end to push them out.
    data[n++] = 'e';
    raw[rn++] = 'e';
    for (int unbuffered = 0; unbuffered < 2; ++unbuffered) {
        CASE("unbuffered", unbuffered);
        FILE *f = fopen(path, "w");
        if (unbuffered) setvbuf(f, nullptr, _IONBF, 0);
        EXPECT_EQ(fwrite(data, 1, n, f), n);
        fclose(f);
        static unsigned char got[50000];
        EXPECT_EQ(fx::ReadRaw(path, got, sizeof got), (long)rn);
        EXPECT_MEMEQ(got, raw, rn);
        f = fopen(path, "r");
        if (unbuffered) setvbuf(f, nullptr, _IONBF, 0);
        // Asks for more than the file holds, so the count must be cut short at the end of the
        // file.
        EXPECT_EQ(fread(back, 1, sizeof back, f), n);
        EXPECT_MEMEQ(back, data, n);
        fclose(f);
    }
    CASE(nullptr, -1);
}

TEST(ungetc_two_characters_last_pushed_first) {
    const char *path = fx::Path("u.txt");
    fx::WriteRaw(path, "abcd");
    FILE *f = fopen(path, "r");
    EXPECT_EQ(fgetc(f), 'a');
    EXPECT_EQ(fgetc(f), 'b');
    EXPECT_EQ(ungetc('X', f), 'X');
    EXPECT_EQ(ungetc('Y', f), 'Y');
    // Two characters were read and two pushed back, so the position returns to 0.
    EXPECT_EQ(ftell(f), 0);
    errno = 0;
    EXPECT_EQ(ungetc('Z', f), -1);
    EXPECT_EQ(errno, 31);
    // Running out of push-back room is reported through errno alone and leaves the stream usable;
    // the refusal on the write stream below sets the error indicator as well.
    EXPECT_FALSE(ferror(f));
    EXPECT_EQ(getc(f), 'Y');
    EXPECT_EQ(getc(f), 'X');
    // The pushed characters replaced a and b for the reader, and the file then goes on at c.
    EXPECT_EQ(getc(f), 'c');
    errno = 0;
    EXPECT_EQ(ungetc(-1, f), -1);
    EXPECT_EQ(errno, 32);
    // At end of file a push-back clears the indicator.
    EXPECT_EQ(getc(f), 'd');
    EXPECT_EQ(getc(f), -1);
    EXPECT_TRUE(feof(f));
    EXPECT_EQ(ungetc('q', f), 'q');
    EXPECT_FALSE(feof(f));
    fclose(f);
    f = fopen(path, "w");
    fputc('x', f);
    errno = 0;
    EXPECT_EQ(ungetc('a', f), -1);
    EXPECT_EQ(errno, 33);
    EXPECT_TRUE(ferror(f));
    fclose(f);
}

TEST(read_write_alternation) {
    const char *path = fx::Path("rw.bin");
    fx::WriteRaw(path, "hello");
    FILE *f = fopen(path, "r+b");
    EXPECT_EQ(fgetc(f), 'h');
    errno = 0;
    EXPECT_EQ(fputc('x', f), -1);
    EXPECT_EQ(errno, 41);
    EXPECT_TRUE(ferror(f));
    errno = 0;
    EXPECT_EQ(fgetc(f), -1);                 // the error indicator refuses
    EXPECT_EQ(errno, 8);
    // Both steps are needed: clearerr lifts the refusal caused by the indicator, and the fseek
    // allows the change from reading to writing.
    clearerr(f);
    EXPECT_EQ(fseek(f, 0, SEEK_CUR), 0);
    EXPECT_EQ(fputc('E', f), 'E');
    errno = 0;
    EXPECT_EQ(fgetc(f), -1);
    // The codes differ by direction: 41 for writing straight after a read, 28 for reading straight
    // after a write.
    EXPECT_EQ(errno, 28);
    // rewind recovers from the error indicator without reporting a failure
    // and without dropping the byte written before the refusal.
    errno = 0;
    rewind(f);
    EXPECT_EQ(errno, 0);
    EXPECT_FALSE(ferror(f));
    EXPECT_EQ(fgetc(f), 'h');
    EXPECT_EQ(fgetc(f), 'E');
    EXPECT_EQ(fseek(f, 0, SEEK_CUR), 0);
    // Read to the end, then writing is allowed without positioning.
    char buf[8];
    // Three bytes are left and eight are asked for. Asking for exactly three would not run into
    // the end, and the write below depends on having met it.
    EXPECT_EQ(fread(buf, 1, sizeof buf, f), 3u);
    EXPECT_TRUE(feof(f));
    EXPECT_EQ(fputc('!', f), '!');
    fclose(f);
    EXPECT_EQ(fx::ReadRaw(path, buf, sizeof buf), 6);
    EXPECT_MEMEQ(buf, "hEllo!", 6);

    f = fopen(path, "r");
    errno = 0;
    EXPECT_EQ(fputc('x', f), -1);
    // A stream opened without write access gives 40, not the 41 of a wrong order; reading from an
    // append stream gives 30 in the same way.
    EXPECT_EQ(errno, 40);
    EXPECT_EQ(fwrite("x", 1, 1, f), 0u);
    fclose(f);
    f = fopen(path, "a");
    errno = 0;
    EXPECT_EQ(fgetc(f), -1);
    EXPECT_EQ(errno, 30);
    fclose(f);
}

TEST(lines_and_strings) {
    const char *path = fx::Path("lines.txt");
    fx::WriteRaw(path, "one\r\ntwo\r\nlast");
    for (size_t b : kBufSizes) {
        CASE("buffer", (long)b);
        FILE *f = OpenWithBuffer(path, "r", b);
        char buf[16];
        // Size 1 has room for the terminator alone, so nothing is consumed and the next call still
        // gets the whole first line.
        EXPECT_TRUE(fgets(buf, 1, f) == buf);
        EXPECT_STREQ(buf, "");
        EXPECT_TRUE(fgets(buf, sizeof buf, f) == buf);
        EXPECT_STREQ(buf, "one\n");
        // The four characters of the first line stand for five file bytes.
        EXPECT_EQ(ftell(f), 5);
        EXPECT_TRUE(fgets(buf, 3, f) == buf);
        // Size 3 holds two characters and the terminator; the rest of the line waits for the next
        // call.
        EXPECT_STREQ(buf, "tw");
        EXPECT_TRUE(fgets(buf, sizeof buf, f) == buf);
        EXPECT_STREQ(buf, "o\n");
        EXPECT_EQ(fgetc(f), 'l');
        EXPECT_TRUE(fgets(buf, sizeof buf, f) == buf);
        EXPECT_STREQ(buf, "ast");
        EXPECT_TRUE(fgets(buf, sizeof buf, f) == nullptr);
        EXPECT_TRUE(fgets(buf, 0, f) == nullptr);
        fclose(f);
    }
    CASE(nullptr, -1);
    FILE *f = fopen(path, "w");
    // An empty string returns -1 just as null does, so a caller cannot take -1 from fputs as proof
    // of an output error.
    EXPECT_EQ(fputs("", f), -1);
    EXPECT_EQ(fputs(kNull, f), -1);
    EXPECT_EQ(fputs("ab", f), 2);
    fclose(f);
    // fread counts whole elements.
    fx::WriteRaw(path, "12345678");
    f = fopen(path, "rb");
    char buf[16];
    // Eight bytes hold two whole elements of three bytes; the two bytes left over are not counted.
    EXPECT_EQ(fread(buf, 3, 5, f), 2u);
    EXPECT_EQ(fread(buf, 0, 5, f), 0u);
    fclose(f);
}

void PutsChild(void *) {
    // Standard output is changed in the child, so the test runner's own stream keeps its settings.
    setvbuf(stdout, nullptr, _IOFBF, 0);
    int a = puts("");
    int b = puts("ab");
    int c = puts(kNull);
    // _exit does not flush streams, so the text must be written out here or the parent would
    // receive nothing.
    fflush(stdout);
    _exit(a == 1 && b == 3 && c == -1 ? 0 : 1);
}

TEST(puts_adds_a_new_line) {
    vxh::Child c;
    vxh::RunChild(&c, PutsChild);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(c.out_len, 6ul);
    EXPECT_MEMEQ(c.out, "\r\nab\r\n", 6);
}

TEST(positioning_handle_streams) {
    const char *path = fx::Path("pos.bin");
    FILE *f = fopen(path, "w+b");
    EXPECT_EQ(fwrite("abc", 1, 3, f), 3u);
    EXPECT_EQ(ftell(f), 3);
    // Past the end of a w+ binary file: zeros up to the target.
    EXPECT_EQ(fseek(f, 10000, SEEK_SET), 0);
    EXPECT_EQ(fputc('z', f), 'z');
    EXPECT_EQ(ftell(f), 10001);
    // ftell counts the buffered z, but the size on disk is right only after the flush.
    fflush(f);
    EXPECT_EQ(fx::Size(path), 10001);
    static unsigned char raw[10001];
    fx::ReadRaw(path, raw, sizeof raw);
    bool zeros = true;
    // Offsets 0 to 2 hold abc and offset 10000 holds z, so the gap between them is what must be
    // zero.
    for (int i = 3; i < 10000; ++i) zeros = zeros && raw[i] == 0;
    EXPECT_TRUE(zeros);
    EXPECT_EQ(fseek(f, -1, SEEK_END), 0);
    EXPECT_EQ(fgetc(f), 'z');
    // From a size of 10001 this would land at -1, one byte before the start.
    EXPECT_EQ(fseek(f, -10002, SEEK_END), 1);
    EXPECT_EQ(errno, 22);
    EXPECT_TRUE(ferror(f));                  // a failed move sets the indicator
    clearerr(f);
    EXPECT_EQ(fseek(f, -1, SEEK_SET), 1);
    EXPECT_EQ(errno, 22);
    EXPECT_EQ(fseek(f, 0, 3), 1);
    EXPECT_EQ(fseek(nullptr, 0, 0), 1);
    EXPECT_EQ(errno, 12);
    fpos_t p;
    EXPECT_EQ(fseek(f, 1, SEEK_SET), 0);
    // The position is saved before b is read, so restoring it must deliver b a second time.
    EXPECT_EQ(fgetpos(f, &p), 0);
    EXPECT_EQ(fgetc(f), 'b');
    EXPECT_EQ(fsetpos(f, &p), 0);
    EXPECT_EQ(fgetc(f), 'b');
    p._pos = -5;
    EXPECT_EQ(fsetpos(f, &p), 1);
    EXPECT_EQ(errno, 20);
    EXPECT_TRUE(ferror(f));
    rewind(f);
    EXPECT_FALSE(ferror(f));
    EXPECT_EQ(fgetc(f), 'a');
    fclose(f);

    // Text mode: only origin 0, or offset 0.
    f = fopen(path, "r");
    errno = 0;
    EXPECT_EQ(fseek(f, 5, SEEK_CUR), 1);
    EXPECT_EQ(errno, 22);
    // An origin that text mode does not allow is refused without setting the error indicator,
    // unlike the failed moves on the binary stream above.
    EXPECT_FALSE(ferror(f));
    EXPECT_EQ(fseek(f, 2, SEEK_SET), 0);
    EXPECT_EQ(fgetc(f), 'c');
    EXPECT_EQ(fseek(f, 20000, SEEK_SET), 1);
    EXPECT_EQ(errno, 22);
    fclose(f);
    // A read-only binary stream stays at the end.
    f = fopen(path, "rb");
    // The call succeeds, but the position is held at 10001 and the file does not grow. The same
    // move in text mode fails.
    EXPECT_EQ(fseek(f, 20000, SEEK_SET), 0);
    EXPECT_EQ(ftell(f), 10001);
    fclose(f);
    EXPECT_EQ(fx::Size(path), 10001);
}

TEST(append_tells_from_the_end) {
    const char *path = fx::Path("app.txt");
    fx::WriteRaw(path, "12\r\n");
    FILE *f = fopen(path, "a+");
    EXPECT_EQ(fputs("x\n", f), 2);
    // The four bytes already there count, and x with its CR LF adds three.
    EXPECT_EQ(ftell(f), 7);
    rewind(f);
    char buf[8];
    EXPECT_TRUE(fgets(buf, sizeof buf, f) != nullptr);
    EXPECT_STREQ(buf, "12\n");
    fclose(f);
}

TEST(unbuffered_text_read_then_seek_keeps_the_held_byte) {
    // A lone CR read one byte at a time holds its successor; positioning must
    // not lose it.
    const char *path = fx::Path("held.txt");
    fx::WriteRaw(path, "a\rbc");
    FILE *f = OpenWithBuffer(path, "r", 0);
    EXPECT_EQ(fgetc(f), 'a');
    EXPECT_EQ(fgetc(f), '\r');
    // Finding out that the CR stands alone took a third byte from the file, but b has not been
    // delivered, so the position is 2.
    EXPECT_EQ(ftell(f), 2);
    EXPECT_EQ(fseek(f, 0, SEEK_CUR), 0);
    EXPECT_EQ(fgetc(f), 'b');
    fclose(f);
}

} // namespace

namespace {

void DeviceCtrlZChild(void *) {
    // Standard input is a pipe here: not a disk file, so a Ctrl-Z ends it.
    char buf[16];
    unsigned long n = Slurp(stdin, buf, sizeof buf);
    // Each failed check sets its own bit, so the exit code tells the parent which ones failed.
    int r = 0;
    if (n != 3 || memcmp(buf, "a\nb", 3) != 0) r |= 1;
    // Delivering the right text is not enough: the end must also be recorded in the stream, or the
    // cd after the Ctrl-Z would come through on the next read.
    if (!(stdin->flags & SF_INPUTEND) || !feof(stdin)) r |= 2;
    if (fgetc(stdin) != -1) r |= 4;           // nothing more comes
    _exit(r);
}

TEST(ctrl_z_ends_input_from_a_device) {
    vxh::Child c;
    vxh::RunChild(&c, DeviceCtrlZChild, nullptr, "a\r\nb\x1a" "cd\r\n");
    EXPECT_EQ(c.exit_code, 0);
}

// The header's getc and putc are the out-of-line forms' fast paths: the
// same results, errno and state, a null stream included.
void MacrosChild(void *path) {
    // Being volatile keeps the compiler from seeing that the pointer is null.
    FILE *volatile none = nullptr;
    int r = 0;
    errno = 0;
    if (getc(none) != -1 || errno != 12) r |= 1;
    errno = 0;
    // Parentheses round the name stop a function-like macro from expanding, so this calls the
    // function itself.
    if ((getc)(none) != -1 || errno != 12) r |= 2;
    errno = 0;
    int c = 'a';
    // The side effect shows that the argument is evaluated exactly once, even when the call is
    // refused: c goes from a to b.
    if (putc(c++, none) != -1 || errno != 12 || c != 'b') r |= 4;
    errno = 0;
    if ((putc)('a', none) != -1 || errno != 12) r |= 8;
    FILE *f = fopen((const char *)path, "w+b");
    // The result is cut to the low byte, so 0x1FF gives 0xFF, while put_char keeps the full value
    // 0x1FE.
    if (putc(0x1FF, f) != 0xFF || (putc)(0x1FE, f) != 0xFE || f->put_char != 0x1FE) r |= 16;
    if (putc(c++, f) != 'b' || c != 'c' || f->count != 3) r |= 32;
    rewind(f);
    // The byte 0xFF must come back as 255 and not as -1. After two of the three bytes have been
    // read, count is 1.
    if (getc(f) != 0xFF || (getc)(f) != 0xFE || f->last_op != 1 || f->count != 1) r |= 64;
    fclose(f);
    _exit(r);
}

TEST(getc_and_putc_macros_match_the_functions) {
    vxh::Child c;
    vxh::RunChild(&c, MacrosChild, (void *)fx::Path("macros.bin"));
    EXPECT_EQ(c.exit_code, 0);
}

TEST(engine_entry_points_for_formatting) {
    const char *path = fx::Path("fmt.txt");
    FILE *f = fopen(path, "w+");
    // The result counts characters handed in, not the extra CR; length 0 returns 0, where fputs
    // reports -1 for an empty string.
    EXPECT_EQ(_StreamOut("12 ab\n", f, 6), 6);
    EXPECT_EQ(_StreamOut("", f, 0), 0);
    errno = 0;
    EXPECT_EQ(_getcx(f), -1);                // after a write
    EXPECT_EQ(errno, 28);
    EXPECT_TRUE(ferror(f));
    // The indicator has to be cleared and the position reset before reading can start after the
    // refused call.
    clearerr(f);
    rewind(f);
    EXPECT_EQ(_getcx(f), '1');
    EXPECT_EQ(_UngetByte('1', f), '1');
    EXPECT_EQ(_getcx(f), '1');
    errno = 0;
    // One character has been read and more follow, so writing is refused until the stream is
    // repositioned or meets the end.
    EXPECT_EQ(_StreamOut("x", f, 1), -1);    // after a read, not at the end
    EXPECT_EQ(errno, 41);
    EXPECT_TRUE(ferror(f));
    fclose(f);
    f = fopen(path, "r");
    errno = 0;
    EXPECT_EQ(_StreamOut("x", f, 1), -1);
    EXPECT_EQ(errno, 40);
    EXPECT_TRUE(ferror(f));
    fclose(f);
    f = fopen(path, "a");
    errno = 0;
    EXPECT_EQ(_UngetByte('x', f), -1);
    EXPECT_EQ(errno, 30);
    EXPECT_TRUE(ferror(f));
    fclose(f);
}

// Bytes a call accepted survive a later refusal: the error indicator stops
// new reads and writes, but the close still writes what was buffered.
TEST(accepted_bytes_survive_the_error_indicator) {
    enum { W, R, FW };   // fputs, getc, fwrite
    static const struct { const char *name; int ops[3]; const char *file; } cases[] = {
        { "write-read", { W, R, -1 }, "ab" },
        { "read-write", { R, W, -1 }, "" },     // the write is refused: nothing accepted
        { "fwrite-fgetc", { FW, R, -1 }, "ab" },
        { "write-read-write", { W, R, W }, "ab" },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        vxh::SetCase(cases[i].name);
        const char *path = fx::Path("accepted.bin");
        FILE *f = fopen(path, "wb");
        bool wrote = false;
        for (int k = 0; k < 3 && cases[i].ops[k] >= 0; ++k) {
            switch (cases[i].ops[k]) {
            case W: EXPECT_EQ(fputs("ab", f), wrote || ferror(f) ? -1 : 2); wrote = true; break;
            case FW: EXPECT_EQ(fwrite("ab", 1, 2, f), 2u); wrote = true; break;
            case R: EXPECT_EQ(fgetc(f), -1); break;
            }
        }
        EXPECT_TRUE(ferror(f));
        EXPECT_EQ(fclose(f), 0);
        char buf[8];
        long n = fx::ReadRaw(path, buf, sizeof buf);
        EXPECT_EQ(n, (long)strlen(cases[i].file));
        EXPECT_MEMEQ(buf, cases[i].file, (unsigned long)n);
    }
    vxh::SetCase(nullptr);

    // An explicit flush behind the indicator writes too; once nothing waits,
    // the flush is refused as before.
    const char *path = fx::Path("accepted.txt");
    FILE *f = fopen(path, "w");
    fputs("x\n", f);
    EXPECT_EQ(getc(f), -1);
    EXPECT_EQ(fflush(f), 0);
    EXPECT_EQ(fx::Size(path), 3);
    errno = 0;
    EXPECT_EQ(fflush(f), -1);
    EXPECT_EQ(errno, 8);
    EXPECT_EQ(fclose(f), 0);

    // Where the host refuses them, the failure is reported.
    f = fopen("/dev/full", "w");
    if (f) {
        EXPECT_EQ(fputs("lost", f), 4);
        EXPECT_EQ(fclose(f), -1);
        EXPECT_TRUE(ferror(f));
        f = fopen("/dev/full", "w");
        EXPECT_EQ(fputs("lost", f), 4);
        EXPECT_EQ(getc(f), -1);           // in error before the write fails
        EXPECT_EQ(fflush(f), -1);
        EXPECT_EQ(errno, 45);             // the host's disk full, not the indicator's 8
    }
}

} // namespace
