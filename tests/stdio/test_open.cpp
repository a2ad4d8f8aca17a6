// Opening streams: the open-mode and file-name languages, fopen's host
// errors and sharing, Ctrl-Z cutting, dd names, freopen, _fdopen, fclose.
#include "tests/lowio/fixture.h"
#include "stdio/stream.h"
#include "lowio/lowio.h"
#include "host/host.h"
#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Checks how streams are opened, reopened and closed. The two parsers are tested first by direct
// calls, _Fmprs on mode strings and _ParseFileName on file names and dd variables, with tables
// that give the expected errno and, for accepted input, the parsed fields. The later tests go
// through fopen, freopen, _fdopen and fclose and look at the resulting stream and file. Cases that
// close or reopen stdin or stdout run in a child process, which returns its failed steps as bits
// of the exit code, so the test program keeps its own standard streams.
TEST(mode_grammar) {
    // A nonzero err means the mode is refused with that errno, and the columns after it are not
    // looked at.
    struct Row { const char *mode; int err; unsigned bits; int text; unsigned long flags; unsigned long blk; };
    // In bits, 1 is r, 2 is w, 4 is a, and + adds 8, so "a+" gives 12. In flags, 2, 4 and 8 mean
    // that lrecl, blksize and recfm were not given, and recfm=VB brings in 1: the default 0xE
    // becomes 0xE - 8 + 1 = 0x7. blksize=0 counts as not given, whereas lrecl=0 counts as given.
    const Row rows[] = {
        { "r", 0, 1, 1, 0xE, 4096 },
        { "  w", 0, 2, 1, 0xE, 4096 },
        { "a+", 0, 12, 1, 0xE, 4096 },
        { "r+b", 0, 9, 0, 0xE, 4096 },
        { "wb+", 0, 10, 0, 0xE, 4096 },
        { "rb+ ,lrecl=80 blksize=800,recfm=fb", 0, 9, 0, 0x0, 800 },
        { "w , BLKSIZE = 8192", 0, 2, 1, 0xA, 8192 },
        { "r recfm=VB", 0, 1, 1, 0x7, 4096 },
        { "r blksize=0", 0, 1, 1, 0xE, 4096 },
        { "r lrecl=0", 0, 1, 1, 0xC, 4096 },
        { "r  ", 0, 1, 1, 0xE, 4096 },
        { "W", 3, 0, 0, 0, 0 },
        { "R", 3, 0, 0, 0, 0 },
        { "x", 3, 0, 0, 0, 0 },
        { "rb+b", 3, 0, 0, 0, 0 },
        { "r,", 3, 0, 0, 0, 0 },
        { "r,,lrecl=1", 3, 0, 0, 0, 0 },
        { "rlrecl=1", 3, 0, 0, 0, 0 },
        { "r lrec=1", 3, 0, 0, 0, 0 },
        { "r lrecl=", 3, 0, 0, 0, 0 },
        { "r lrecl=5x", 3, 0, 0, 0, 0 },
        { "r type=disk", 3, 0, 0, 0, 0 },
        { "r blksize=32761", 49, 0, 0, 0, 0 },
        { "r blksize=32760", 0, 1, 1, 0xA, 32760 },
        { "r recfm=v lrecl=32757", 49, 0, 0, 0, 0 },
        { "r lrecl=100 blksize=50", 51, 0, 0, 0, 0 },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].mode, (long)i);
        _ModeSpec m;
        // Accepted rows must leave errno at 0, so what an earlier refused row put there has to go.
        errno = 0;
        int r = _Fmprs(rows[i].mode, &m);
        // The result is 1 for any refusal; errno tells the kinds apart: 3 for bad syntax, 49 for a
        // size over the limit, 51 for a record longer than the block.
        EXPECT_EQ(r, rows[i].err ? 1 : 0);
        EXPECT_EQ(errno, rows[i].err);
        if (r) continue;
        EXPECT_EQ(m.open_bits, (unsigned long)rows[i].bits);
        EXPECT_EQ((int)m.text, rows[i].text);
        EXPECT_EQ(m.flags, rows[i].flags);
        EXPECT_EQ(m.blksize, rows[i].blk);
    }
    CASE(nullptr, -1);
    _ModeSpec m;
    // The memory type is not part of open_bits; it comes back in kind, which fopen needs to choose
    // between a disk and a memory file.
    EXPECT_EQ(_Fmprs("w, type=memory", &m), 0);
    EXPECT_EQ((int)m.kind, (int)KIND_MEMORY);
}

TEST(file_name_grammar) {
    // The quotes protect the blank inside the name and are not part of the result, which is a
    // b.txt.
    _putenv((char *)"dd:good=\"a b.txt\" , blksize(8192), share(all), lrecl(80), memory(n), writethru(y)");
    // Upper case is accepted in the prefix and the keywords, and blanks around the name and inside
    // the parentheses are skipped. The name after the colon must match in case, as the dd:GOOD row
    // shows.
    _putenv((char *)"DD:plain=  name.dat  , BLKSIZE ( 100 )");
    _putenv((char *)"dd:trail=f.txt, blksize(10),");
    _putenv((char *)"dd:eq=f.txt, blksize=10");
    _putenv((char *)"dd:abbr=f.txt, blk(10)");
    _putenv((char *)"dd:empty=   ");
    _putenv((char *)"dd:q1=\"\"");
    _putenv((char *)"dd:q2=\"open");
    _putenv((char *)"dd:q3=\"x\" y");
    _putenv((char *)"dd:big=f, blksize(32761)");
    _putenv((char *)"dd:rl=f, blksize(50), lrecl(60)");
    _putenv((char *)"dd:nofile= , share(all)");
    // kw is handed to the parser: with 0 it stops at the file name and skips the keywords, so
    // dd:trail passes in spite of its trailing comma.
    struct Row { const char *name; int kw; int err; const char *file; unsigned long blk; int share; unsigned long flags; };
    // In flags, 0x10 means no blksize was given and 0x8 no lrecl, so a plain name has 0x18 and
    // DD:plain, with a block size alone, has 0x8. share is 1 by default and 3 for share(all).
    const Row rows[] = {
        { "plain.txt  ", 1, 0, "plain.txt", 4096, 1, 0x18 },
        { "dd:good", 1, 0, "a b.txt", 8192, 3, 0x1 },
        { "DD:plain", 1, 0, "name.dat", 100, 1, 0x8 },
        { "dd:trail", 1, 4, nullptr, 0, 0, 0 },
        { "dd:trail", 0, 0, "f.txt", 4096, 1, 0x18 },   // keywords ignored
        { "dd:eq", 1, 4, nullptr, 0, 0, 0 },
        { "dd:abbr", 1, 4, nullptr, 0, 0, 0 },
        { "dd:empty", 1, 4, nullptr, 0, 0, 0 },
        { "dd:missing", 1, 4, nullptr, 0, 0, 0 },
        { "dd:GOOD", 1, 4, nullptr, 0, 0, 0 },          // variable names keep their case
        { "dd:q1", 1, 4, nullptr, 0, 0, 0 },
        { "dd:q2", 1, 4, nullptr, 0, 0, 0 },
        { "dd:q3", 1, 4, nullptr, 0, 0, 0 },
        { "dd:big", 1, 49, nullptr, 0, 0, 0 },
        { "dd:rl", 1, 51, nullptr, 0, 0, 0 },
        { "dd:nofile", 1, 4, nullptr, 0, 0, 0 },
        { "", 1, 4, nullptr, 0, 0, 0 },
        { ",x", 1, 4, nullptr, 0, 0, 0 },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].name, (long)i);
        _NameSpec n;
        errno = 0;
        int r = _ParseFileName(rows[i].name, &n, rows[i].kw);
        EXPECT_EQ(r, rows[i].err ? 1 : 0);
        EXPECT_EQ(errno, rows[i].err);
        if (r) continue;
        EXPECT_STREQ(n.file_name, rows[i].file);
        EXPECT_EQ(n.blksize, rows[i].blk);
        EXPECT_EQ((int)n.share, rows[i].share);
        EXPECT_EQ(n.flags, rows[i].flags);
        // dd_name keeps the text as it was passed, prefix and case included; for a plain file name
        // it is null.
        if (rows[i].name[0] == 'd' || rows[i].name[0] == 'D') EXPECT_STREQ(n.dd_name, rows[i].name);
        else EXPECT_TRUE(n.dd_name == nullptr);
        // After a successful parse both strings belong to the caller. free accepts the null
        // dd_name of a plain name.
        free(n.dd_name);
        free(n.file_name);
    }
}

TEST(fopen_host_errors_and_sharing) {
    const char *path = fx::Path("share.txt");
    errno = 0;
    EXPECT_TRUE(fopen(path, "r") == nullptr);
    EXPECT_EQ(errno, 10);
    errno = 0;
    EXPECT_TRUE(fopen(nullptr, "r") == nullptr);
    EXPECT_EQ(errno, 4);
    EXPECT_TRUE(fopen("", "r") == nullptr);
    // A null mode is reported like a malformed one, with errno 3, while a null name gives 4.
    EXPECT_TRUE(fopen(path, nullptr) == nullptr);
    EXPECT_EQ(errno, 3);
    FILE *w = fopen(path, "w");
    EXPECT_TRUE(w != nullptr);
    EXPECT_TRUE(w->file_name[1] == ':' && w->file_name[2] == '\\');   // fully qualified
    errno = 0;
    // Without a share keyword a writer keeps a second writer out, even from the same process.
    EXPECT_TRUE(fopen(path, "w") == nullptr);
    EXPECT_EQ(errno, 9);
    fclose(w);
    // The same open succeeds now, so fclose has given up the hold on the file.
    w = fopen(path, "w");
    EXPECT_TRUE(w != nullptr);
    fclose(w);
}

TEST(dd_name_opens_with_block_size_and_sharing) {
    const char *path = fx::Path("dd out.txt");
    static char v1[600], v2[600], v3[600];
    // The path has a blank in it. v1 puts it in quotes; v2 and v3 leave it bare, where the name
    // runs on to the comma.
    strcpy(v1, "dd:out=\""); strcat(v1, path); strcat(v1, "\", blksize(8192), share(all)");
    strcpy(v2, "dd:in="); strcat(v2, path); strcat(v2, ", share(all)");
    strcpy(v3, "dd:ro="); strcat(v3, path); strcat(v3, ", share(read)");
    _putenv(v1); _putenv(v2); _putenv(v3);
    FILE *f = fopen("dd:out", "w");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    EXPECT_EQ(f->bufsize, 8192u);
    // The buffer must start on a page boundary: the low 12 bits of its address are zero.
    EXPECT_EQ((unsigned long)f->buf_base & 4095, 0ul);
    EXPECT_STREQ(f->dd_name, "dd:out");
    EXPECT_FALSE(f->flags & SF_BLKSIZEDEF);
    fputs("shared\n", f);
    // Without this the line would still sit in f's 8192-byte buffer and g would find an empty
    // file.
    fflush(f);
    // Others may read and write: a second opener that also shares all gets in.
    FILE *g = fopen("dd:in", "r");
    EXPECT_TRUE(g != nullptr);
    char line[32];
    EXPECT_TRUE(g && fgets(line, sizeof line, g) != nullptr);
    EXPECT_STREQ(line, "shared\n");
    if (g) fclose(g);
    // One that denies writing does not, since f writes.
    errno = 0;
    EXPECT_TRUE(fopen("dd:ro", "r") == nullptr);
    EXPECT_EQ(errno, 9);
    fclose(f);
    // Seven characters were written, and text mode stores the newline as CR LF, which makes 8
    // bytes.
    EXPECT_EQ(fx::Size(path), 8);
}

TEST(append_cuts_a_final_ctrl_z_in_text_mode_only) {
    const char *path = fx::Path("z.txt");
    fx::WriteRaw(path, "ab\x1a");
    FILE *f = fopen(path, "ab");
    // Binary append takes Ctrl-Z for an ordinary byte, so the file keeps its three bytes.
    EXPECT_FALSE(f->flags & SF_CTRLZCUT);
    fclose(f);
    EXPECT_EQ(fx::Size(path), 3);
    f = fopen(path, "a");
    EXPECT_TRUE(f->flags & SF_CTRLZCUT);
    // The cut happens at the open: the file is down to two bytes before anything is written, and
    // "c" lands where the Ctrl-Z stood.
    EXPECT_EQ(ftell(f), 2);
    EXPECT_EQ(f->file_pos, 2u);
    fputs("c", f);
    fclose(f);
    char buf[8];
    EXPECT_EQ(fx::ReadRaw(path, buf, sizeof buf), 3);
    EXPECT_MEMEQ(buf, "abc", 3);
    // An empty file opens cleanly.
    fx::WriteRaw(path, "", 0);
    f = fopen(path, "r+");
    EXPECT_TRUE(f != nullptr);
    fclose(f);
}

TEST(fclose_of_a_pointer_that_is_not_a_stream) {
    unsigned char fake[sizeof(FILE)], copy[sizeof(FILE)];
    // Filled with a pattern so that a write by fclose into the foreign block would show in the
    // comparison with the copy.
    for (unsigned i = 0; i < sizeof fake; ++i) fake[i] = (unsigned char)(i * 7 + 1);
    memcpy(copy, fake, sizeof fake);
    EXPECT_EQ(fclose((FILE *)fake), -1);
    EXPECT_MEMEQ(fake, copy, sizeof fake);
    errno = 0;
    EXPECT_EQ(fclose(nullptr), -1);
    EXPECT_EQ(errno, 12);
}

TEST(fdopen_checks_the_handle) {
    const char *path = fx::Path("fd.txt");
    fx::WriteRaw(path, "12345");
    int h = _open(path, O_RDONLY);
    errno = 0;
    // The handle was opened read-only, so a mode that writes is refused with errno 43; r+ fails
    // for the same reason.
    EXPECT_TRUE(_fdopen(h, "w") == nullptr);
    EXPECT_EQ(errno, 43);
    EXPECT_TRUE(_fdopen(h, "r+") == nullptr);
    // A handle already stands for an open file, so asking for a memory file is an error in the
    // mode: 3, not 43.
    EXPECT_TRUE(_fdopen(h, "w,type=memory") == nullptr);
    EXPECT_EQ(errno, 3);
    FILE *f = _fdopen(h, "r");
    EXPECT_TRUE(f != nullptr);
    EXPECT_EQ(fgetc(f), '1');
    EXPECT_EQ(fclose(f), 0);
    // Opened afresh, because closing the stream closed the handle under it as well.
    h = _open(path, O_WRONLY | O_APPEND);
    EXPECT_TRUE(_fdopen(h, "w") == nullptr);   // an append handle
    f = _fdopen(h, "a");
    EXPECT_TRUE(f != nullptr);
    // The position starts at the end of the five bytes already in the file, before the first
    // write.
    EXPECT_EQ(f->file_pos, 5u);
    fclose(f);
    errno = 0;
    EXPECT_TRUE(_fdopen(9999, "r") == nullptr);
    EXPECT_EQ(errno, 43);
}

TEST(freopen_onto_another_file_keeps_the_block) {
    const char *a = fx::Path("fa.txt"), *b = fx::Path("fb.txt");
    fx::WriteRaw(b, "from b");
    FILE *f = fopen(a, "w");
    fputs("to a", f);
    FILE *g = freopen(b, "r", f);
    // The stream keeps its address, so pointers to it held elsewhere stay good.
    EXPECT_TRUE(g == f);
    EXPECT_EQ(fx::Size(a), 4);               // flushed at the close
    char buf[16];
    EXPECT_TRUE(fgets(buf, sizeof buf, g) != nullptr);
    EXPECT_STREQ(buf, "from b");
    // An empty name reopens the old file with the new mode.
    g = freopen("", "ab", g);
    EXPECT_TRUE(g == f);
    // fputs returns the number of characters written here, not just some non-negative value.
    EXPECT_EQ(fputs("!", g), 1);
    fclose(g);
    // Six bytes of "from b" and the appended "!".
    EXPECT_EQ(fx::Size(b), 7);
    // A failing reopen releases the block.
    f = fopen(a, "r");
    errno = 0;
    EXPECT_TRUE(freopen(fx::Path("missing"), "r", f) == nullptr);
    EXPECT_EQ(errno, 10);
    // f may no longer be used as a stream; its address is merely looked up in the list.
    EXPECT_FALSE(_IsListed(f));
}

// A reopen whose new name cannot be parsed fails before the block is filled:
// the old names are released once, and a standard stream stays listed with
// no names.
void FreopenBadNameChild(void *path) {
    int r = 0;
    // The first reopen gives stdout a file name, so that the failing one has a name to release.
    FILE *out = freopen((const char *)path, "w", stdout);
    if (out != stdout || !stdout->file_name) r |= 1;
    errno = 0;
    // Nothing stands before the comma, so the name is empty and the parser refuses it with errno
    // 4.
    if (freopen(",x", "w", stdout) != nullptr || errno != 4) r |= 2;
    if (!_IsListed(stdout) || stdout->file_name || stdout->dd_name) r |= 4;
    // Ends the child without the normal exit processing, which would go on to work with the stream
    // just left without names.
    _exit(r);
}

TEST(freopen_with_a_bad_name_releases_the_old_names_once) {
    vxh::Child c;
    vxh::RunChild(&c, FreopenBadNameChild, (void *)fx::Path("bad.txt"));
    // Zero means no check failed; otherwise the bits that are set name the steps that did.
    EXPECT_EQ(c.exit_code, 0);
}

// A standard stream closed with fclose keeps its block for freopen.
void ReopenClosedChild(void *path) {
    int r = 0;
    if (fclose(stdout) != 0) r |= 1;
    errno = 0;
    if (fputc('x', stdout) != -1 || errno != 40) r |= 2;   // closed: refused
    clearerr(stdout);
    if (freopen((const char *)path, "w", stdout) != stdout) r |= 4;
    // The count is six, since the CR added in text mode is not included. The file therefore gets 7
    // bytes, as the parent checks.
    if (fputs("again\n", stdout) != 6) r |= 8;
    if (fclose(stdout) != 0) r |= 16;
    _exit(r);
}

TEST(freopen_reopens_a_closed_standard_stream) {
    const char *path = fx::Path("reopened.txt");
    vxh::Child c;
    vxh::RunChild(&c, ReopenClosedChild, (void *)path);
    EXPECT_EQ(c.exit_code, 0);
    char buf[16];
    EXPECT_EQ(fx::ReadRaw(path, buf, sizeof buf), 7);
    EXPECT_MEMEQ(buf, "again\r\n", 7);
}

void StdinChild(void *) {
    int r = 0;
    FILE *in = stdin;
    // The empty name keeps handle 0 and changes only the mode, so the input piped to the child is
    // still there to read.
    if (freopen("", "rb", stdin) != in) r |= 1;
    if (stdin->text != 0 || stdin->handle != 0 || !_IsListed(stdin)) r |= 2;
    char buf[16];
    // The CR survives because the stream is binary now; in text mode the line would be "x\n".
    if (!fgets(buf, sizeof buf, stdin) || strcmp(buf, "x\r\n") != 0) r |= 4;
    errno = 0;
    // Standard input cannot be turned into an output stream. The refusal closes it but leaves it
    // listed, as a standard stream's block is kept.
    if (freopen("", "w", stdin) != nullptr || errno != 3) r |= 8;
    if (!_IsListed(stdin)) r |= 16;
    if (fgetc(stdin) != -1) r |= 32;          // closed
    _exit(r);
}

TEST(freopen_changes_the_mode_of_stdin) {
    vxh::Child c;
    vxh::RunChild(&c, StdinChild, nullptr, "x\r\ny\r\n");
    EXPECT_EQ(c.exit_code, 0);
}

} // namespace
