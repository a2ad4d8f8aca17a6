// errno texts, the message formatter and printer, the fatal exits, and the
// host's message service with the message file absent, damaged or custom.
#include "tests/harness/harness.h"
#include "startup/errors.h"
#include "startup/startup.h"
#include "stdio/stream.h"
#include "host/host.h"
#include "host/linux/sys.h"
#include <stdlib.h>
#include <string.h>
#include <errno.h>

namespace {

unsigned long Len(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }
// The loop stops at the first difference or at the end of a; the last comparison is true only when
// both strings end there, so a mere prefix does not count as equal.
bool Same(const char *a, const char *b) { while (*a && *a == *b) { ++a; ++b; } return *a == *b; }
// Appends at d's terminator without any bound, so d must already hold a terminated string and have
// room for both.
void Cat(char *d, const char *s) { d += Len(d); while ((*d++ = *s++)) {} }

const char kNoFile[] = "Message file not found.";
const char kNoNumber[] = "Message not found in message file.";

// Replaces the process environment block (children only: the parent keeps
// its own), so that the message service sees a chosen DPATH and share
// directory.
void UseEnv(const char *block) {
    HostProcessInfo *pi;
    HostGetInfoBlocks(nullptr, &pi);
    // Only the pointer is stored. The block must stay in place while the child runs, which a
    // string literal and g_env both do.
    pi->env = (char *)block;
}

// ---- a message file written by the test -----------------------------------

struct Msg { unsigned long number; unsigned variant; const char *text; };

void Put16(unsigned char *p, unsigned long v) { p[0] = (unsigned char)v; p[1] = (unsigned char)(v >> 8); }
void Put32(unsigned char *p, unsigned long v) { Put16(p, v & 0xFFFF); Put16(p + 2, v >> 16); }

// The file layout of docs/messages.md; returns its size.
unsigned long BuildFile(unsigned char *out, const Msg *m, int n) {
    // The texts follow the 32-byte header and 12 bytes per entry: for the six messages of kCustom
    // they start at 32 + 72 = 104. t is the offset of the next text counted from there, not from
    // the start of the file.
    unsigned long texts = 32 + 12ul * (unsigned long)n, t = 0;
    for (int i = 0; i < n; ++i) {
        unsigned long l = Len(m[i].text);
        unsigned char *e = out + 32 + 12 * i;
        // An entry holds number, variant, text length and text offset. The length is stored
        // because the texts follow one another without terminators.
        Put32(e, m[i].number); Put16(e + 4, m[i].variant); Put16(e + 6, l); Put32(e + 8, t);
        for (unsigned long k = 0; k < l; ++k) out[texts + t + k] = (unsigned char)m[i].text[k];
        t += l;
    }
    const char magic[] = "VXRTMSG\x1A";
    for (int i = 0; i < 8; ++i) out[i] = (unsigned char)magic[i];
    Put16(out + 8, 1); Put16(out + 10, 32); Put32(out + 12, (unsigned long)n); Put32(out + 16, 32);
    Put32(out + 20, texts); Put32(out + 24, t); Put32(out + 28, texts + t);
    return texts + t;
}

void WriteFile(const char *path, const void *data, unsigned long n) {
    long fd = lx::open(path, lx::O_WRONLY | lx::O_CREAT | lx::O_TRUNC, 0644);
    lx::write(fd, data, n);
    lx::close(fd);
}

// A directory of the scratch area for one fixture.
const char *Dir(const char *name) {
    // Eight buffers are used in turn, so a returned path stays good until the eighth later call.
    // The result of mkdir is ignored, which lets a test ask for the same directory twice.
    static char path[8][256];
    static int next;
    char *p = path[next++ & 7];
    p[0] = 0;
    Cat(p, vxh::ScratchDir()); Cat(p, "/"); Cat(p, name);
    lx::sys2(lx::NR_mkdir, (long)p, 0755);
    return p;
}
const char *FileIn(const char *dir, const char *name) {
    // Four buffers in turn, and nothing is created on disk. A test may thus build a second path
    // while it still uses the first.
    static char path[4][300];
    static int next;
    char *p = path[next++ & 3];
    p[0] = 0;
    Cat(p, dir); Cat(p, "/"); Cat(p, name);
    return p;
}

// The texts for errno values stand at 5000 plus the value, so 5023 answers strerror(23). Variant
// 0xFFFF is the general text, any other variant the text for exactly that many inserts. Entries
// must stay in ascending order of number, or the service refuses the file.
const Msg kCustom[] = {
    { 5023, 0xFFFF, "Custom: not found." },
    { 5060, 0xFFFF, "Custom host code %1." },
    { 7000, 0xFFFF, "%1-%2 %% %3 %9 100%" },
    { 7001, 0, "none given" },
    { 7001, 0xFFFF, "general %1" },
    { 7002, 0xFFFF, "0123456789" },
};

APIRET Get(const char *file, unsigned long msgno, char **ins, unsigned long count, char *buf,
           unsigned long buflen, unsigned long *len) {
    return HostGetMessage(nullptr, ins, count, buf, buflen, msgno, file, len);
}

// ---- integers to text ------------------------------------------------

TEST(integer_to_text) {
    char b[40];
    // Only base 10 gives a minus sign. The other bases show the 32-bit pattern: -255 is
    // 0xFFFFFF01.
    EXPECT_STREQ(_itoa(-255, b, 16), "ffffff01");
    EXPECT_STREQ(_itoa(-255, b, 10), "-255");
    EXPECT_STREQ(_itoa(0, b, 2), "0");
    EXPECT_STREQ(_itoa(-1, b, 8), "37777777777");
    // Written as a subtraction because 2147483648 does not fit a 32-bit long. Its magnitude has no
    // positive long either, so a plain negation in the conversion would overflow.
    EXPECT_STREQ(_ltoa(-2147483647L - 1, b, 10), "-2147483648");
    EXPECT_STREQ(_ltoa(2147483647L, b, 36), "zik0zj");
    EXPECT_STREQ(_ultoa(4294967295ul, b, 2), "11111111111111111111111111111111");
    EXPECT_STREQ(_ultoa(4294967295ul, b, 10), "4294967295");
    EXPECT_EQ((void *)_ultoa(7, b, 10), (void *)b);
    // no alphabet for these bases: nothing is written but the terminator
    EXPECT_STREQ(_itoa(5, b, 1), "");
    EXPECT_STREQ(_ultoa(5, b, 37), "");
}

// ---- errno texts from the installed message file ------------------------

const int kErrnoValues[] = { 1, 2, 3, 4, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 19, 20, 22, 23,
                             24, 25, 26, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
                             41, 43, 44, 45, 46, 47, 49, 50, 51, 60 };

TEST(strerror_gives_each_errno_value_its_own_text) {
    static char seen[sizeof kErrnoValues / sizeof kErrnoValues[0]][160];
    int n = (int)(sizeof kErrnoValues / sizeof kErrnoValues[0]);
    for (int i = 0; i < n; ++i) {
        CASE("errno", kErrnoValues[i]);
        const char *t = strerror(kErrnoValues[i]);
        EXPECT_TRUE(t != nullptr);
        if (!t) continue;
        EXPECT_TRUE(Len(t) > 10 && Len(t) <= 140);
        EXPECT_FALSE(Same(t, kNoFile));
        EXPECT_FALSE(Same(t, kNoNumber));
        EXPECT_EQ(t[Len(t) - 1], '.');
        for (int j = 0; j < i; ++j) EXPECT_FALSE(Same(t, seen[j]));
        seen[i][0] = 0;
        // The text is copied because strerror reuses one buffer; a kept pointer would show the
        // newest text and match every time.
        Cat(seen[i], t);
    }
    CASE(nullptr, -1);
    EXPECT_STREQ(strerror(1), "Domain error: an argument is outside the domain of the function.");
    EXPECT_STREQ(strerror(23), "The file or path was not found.");
    // values the library never sets have no text
    EXPECT_STREQ(strerror(0), kNoNumber);
    EXPECT_STREQ(strerror(42), kNoNumber);
    EXPECT_STREQ(strerror(-1), kNoNumber);
}

TEST(strerror_60_inserts_the_host_code) {
    APIRET rc = HostClose(4000);       // not an open handle
    EXPECT_EQ(rc, (APIRET)HOSTERR_INVALID_HANDLE);
    // Sets errno to 60 and keeps the host code, here 6, for the insert of the text.
    _SetHostError(rc);
    EXPECT_EQ(errno, 60);
    EXPECT_STREQ(strerror(60), "Host system error 6.");
    // The code is read when the text is made: changing _doserrno alone, without _SetHostError,
    // changes the next text.
    _doserrno = 318;
    EXPECT_STREQ(strerror(EOS2ERR), "Host system error 318.");
}

TEST(strerror_and_the_shared_buffer_are_apart) {
    char *s = strerror(13);
    // errno is set after the first text was made and before _strerror, which takes its text from
    // the current errno. The value 13 passed to strerror plays no part in it.
    errno = 24;
    char *p = _strerror("opening");
    EXPECT_TRUE(s != p);
    EXPECT_STREQ(s, "Not enough memory.");
    EXPECT_STREQ(p, "opening: Access denied.\n");
    EXPECT_EQ((void *)strerror(13), (void *)s);     // the same buffer each time
    EXPECT_STREQ(_strerror(nullptr), "Access denied.\n");
    int e = 9;
    // The errno value comes through a pointer, and a null pointer means the current errno. Unlike
    // _strerror, this form adds no newline, and an empty prefix brings no colon.
    EXPECT_STREQ(_GetErrMsg(&e, "x"), "x: The file is in use.");
    EXPECT_STREQ(_GetErrMsg(nullptr, ""), "Access denied.");
    EXPECT_EQ(errno, 24);                            // reading texts leaves errno alone
}

// ---- perror ---------------------------------------------------------------

void PerrorForms(void *) {
    errno = 23;
    perror(nullptr);
    perror("");
    perror("a");
    char prefix[201];
    // The letters run through the alphabet instead of repeating one, so a prefix cut from the
    // wrong end would differ from the expected text as well as one of the wrong length.
    for (int i = 0; i < 200; ++i) prefix[i] = (char)('A' + i % 26);
    prefix[200] = 0;
    perror(prefix);
}

TEST(perror_prefix_forms_and_the_94_character_limit) {
    vxh::Child c;
    vxh::RunChild(&c, PerrorForms);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_EQ(c.out_len, 0ul);
    char want[1024] = "";
    const char *m = "The file or path was not found.\r\n";
    // A null and an empty prefix both give the bare text, without a colon. The limit applies to
    // the prefix alone: after 94 characters of it the colon and the whole text still follow.
    Cat(want, m); Cat(want, m); Cat(want, "a: "); Cat(want, m);
    char cut[95];
    for (int i = 0; i < 94; ++i) cut[i] = (char)('A' + i % 26);
    cut[94] = 0;
    Cat(want, cut); Cat(want, ": "); Cat(want, m);
    EXPECT_STREQ(c.err, want);
}

// ---- the message file absent -----------------------------------------------

void NoFile(void *) {
    // The zero written at the end and the literal's own terminator together form the empty string
    // that closes the environment block.
    UseEnv("VXRT_MSGFILE_DIR=\0DPATH=C:\\no\\such\\dir\0");
    vxh::Out(strerror(23)); vxh::Out("|");
    vxh::Out(strerror(60)); vxh::Out("|");
    errno = 2;
    perror("p");
    char *in[1] = { (char *)"x" };
    _PrintErrMsg(99, in, 1);
}

TEST(without_the_message_file_the_fixed_text_stands_in) {
    vxh::Child c;
    vxh::RunChild(&c, NoFile);
    EXPECT_STREQ(c.out, "Message file not found.|Message file not found.|");
    // nothing else is reported
    EXPECT_STREQ(c.err, "p: Message file not found.\r\nMessage file not found.\r\n");
}

// ---- the host's message service on files of the test's own --------------

TEST(message_service_substitutes_inserts) {
    static unsigned char img[512];
    unsigned long n = BuildFile(img, kCustom, 6);
    const char *f = FileIn(Dir("custom"), "T.MSG");
    WriteFile(f, img, n);
    char buf[200];
    // Starts at a value no call here should give, so a length left unwritten would show.
    unsigned long len = 99;
    char *ins[3] = { (char *)"a", (char *)"b", nullptr };
    // With two inserts %1 and %2 are replaced and %% becomes one percent sign. %3 and %9 have no
    // insert and stay as written, as does the single sign at the end, which makes 16 characters.
    EXPECT_EQ(Get(f, 7000, ins, 2, buf, sizeof buf, &len), 0ul);
    EXPECT_EQ(len, 16ul);
    EXPECT_MEMEQ(buf, "a-b % %3 %9 100%", 16);
    // a null insert is empty
    EXPECT_EQ(Get(f, 7000, ins, 3, buf, sizeof buf, &len), 0ul);
    EXPECT_MEMEQ(buf, "a-b %  %9 100%", len);
    EXPECT_EQ(len, 14ul);
    // the text written for this many inserts, else the general one
    EXPECT_EQ(Get(f, 7001, ins, 0, buf, sizeof buf, &len), 0ul);
    EXPECT_MEMEQ(buf, "none given", len);
    // No text exists for exactly one insert, so the lookup falls back to variant 0xFFFF.
    EXPECT_EQ(Get(f, 7001, ins, 1, buf, sizeof buf, &len), 0ul);
    EXPECT_MEMEQ(buf, "general a", len);
    EXPECT_EQ(len, 9ul);
    // too long for the buffer: the part that fits, and 316
    EXPECT_EQ(Get(f, 7002, ins, 0, buf, 4, &len), (APIRET)HOSTERR_MR_MSG_TOO_LONG);
    // The length is what was written, not the 10 characters the text needs.
    EXPECT_EQ(len, 4ul);
    EXPECT_MEMEQ(buf, "0123", 4);
    // A buffer of exactly the text's length is enough: the service needs no room for a terminator,
    // which is why these tests compare by length.
    EXPECT_EQ(Get(f, 7002, ins, 0, buf, 10, &len), 0ul);
    EXPECT_EQ(Get(f, 6999, ins, 0, buf, sizeof buf, &len), (APIRET)HOSTERR_MR_MID_NOT_FOUND);
    EXPECT_EQ(Get(FileIn(Dir("custom"), "NONE.MSG"), 7000, ins, 0, buf, sizeof buf, &len),
              (APIRET)HOSTERR_FILE_NOT_FOUND);
    // Nine inserts are the limit. The array has only three entries, so the count must be refused
    // before any insert is read.
    EXPECT_EQ(Get(f, 7000, ins, 10, buf, sizeof buf, &len), (APIRET)HOSTERR_INVALID_PARAMETER);
}

TEST(message_service_rejects_damaged_files) {
    static unsigned char good[512], bad[512];
    unsigned long n = BuildFile(good, kCustom, 6);
    const char *dir = Dir("damaged");
    const char *f = FileIn(dir, "D.MSG");
    char buf[200];
    unsigned long len;
    // Each case changes one byte or the size. Byte 13 is the second byte of the entry count and
    // turns 6 into 0x1006, or 4102 entries. 0x40 moves the second text from offset 18 to 16402,
    // and 0xF0 makes the first text 240 long in a text area of 87. 0x30 turns number 5060 into
    // 12484, above the 7000 after it.
    struct { const char *what; unsigned long at; unsigned char value; long size_change; } cases[] = {
        { "magic", 3, 'x', 0 },
        { "version", 8, 2, 0 },
        { "entry count beyond the file", 13, 0x10, 0 },
        { "text offset past the text area", 32 + 12 + 8 + 1, 0x40, 0 },
        { "text length past the text area", 32 + 6, 0xF0, 0 },
        { "numbers out of order", 32 + 12 + 1, 0x30, 0 },
        { "truncated", 0, 0, -3 },
        { "trailing bytes", 0, 0, 5 },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].what, (long)i);
        // Starts again from the good image, so that damage from one case does not carry over into
        // the next.
        for (unsigned long k = 0; k < sizeof bad; ++k) bad[k] = good[k];
        if (!cases[i].size_change) bad[cases[i].at] = cases[i].value;
        // The cast wraps -3, and the unsigned sum wraps back: 191 bytes become 188. For the case
        // with 5 more bytes, the extra ones are the zeros behind the image.
        WriteFile(f, bad, n + (unsigned long)cases[i].size_change);
        // Message 5023 is asked for even where another entry is damaged, so the whole table has to
        // be checked and not just the entry found.
        EXPECT_EQ(Get(f, 5023, nullptr, 0, buf, sizeof buf, &len), (APIRET)HOSTERR_MR_INV_MSGF_FORMAT);
    }
    CASE(nullptr, -1);
    WriteFile(f, good, n);
    // The undamaged image at the same path succeeds, which ties the refusals above to the damage.
    EXPECT_EQ(Get(f, 5023, nullptr, 0, buf, sizeof buf, &len), 0ul);
    // a directory of that name is no readable file
    EXPECT_EQ(Get(dir, 5023, nullptr, 0, buf, sizeof buf, &len), (APIRET)HOSTERR_MR_UN_ACC_MSGF);
}

// DPATH finds a file of the test's own; the share directory setting decides
// what is found last.
char g_env[1024];
void EnvWith(const char *dpath, const char *share) {
    char *p = g_env;
    const char *parts[4] = { "DPATH=", dpath, "VXRT_MSGFILE_DIR=", share };
    // Takes the parts in pairs of name and value. Each pair ends with a zero, and one more zero
    // after the loop closes the block.
    for (int i = 0; i < 4; i += 2) {
        unsigned long a = Len(parts[i]), b = Len(parts[i + 1]);
        for (unsigned long k = 0; k < a; ++k) *p++ = parts[i][k];
        for (unsigned long k = 0; k < b; ++k) *p++ = parts[i + 1][k];
        *p++ = 0;
    }
    *p = 0;
    UseEnv(g_env);
}

void ViaDpath(void *dir) {
    // The search has to pass a directory that does not exist and an empty element before it
    // reaches the fixture.
    char dpath[400] = "C:\\no\\such;;";
    Cat(dpath, (const char *)dir);
    EnvWith(dpath, "");
    vxh::Out(strerror(23)); vxh::Out("|");
    _doserrno = 5;
    vxh::Out(strerror(60)); vxh::Out("|");
    // Number 5001 is not in the custom file. The file was found, so the text is the one for a
    // missing number and not the one for a missing file.
    vxh::Out(strerror(1));
}

void ViaShareSetting(void *dir) {
    EnvWith("", (const char *)dir);
    vxh::Out(strerror(23));
}

void DamagedInDpath(void *dir) {
    EnvWith((const char *)dir, "");
    char *in[1] = { (char *)"x" };
    _PrintErrMsg(99, in, 1);
    vxh::Out(strerror(23)); vxh::Out("|");
}

void DirectoryInDpath(void *dir) {
    EnvWith((const char *)dir, "");
    errno = 23;
    perror("q");
}

TEST(message_file_search_and_service_failures) {
    static unsigned char img[512];
    unsigned long n = BuildFile(img, kCustom, 6);
    const char *dir = Dir("dpath");
    WriteFile(FileIn(dir, "HXR4.MSG"), img, n);
    vxh::Child c;
    vxh::RunChild(&c, ViaDpath, (void *)dir);
    EXPECT_STREQ(c.out, "Custom: not found.|Custom host code 5.|Message not found in message file.");
    EXPECT_EQ(c.err_len, 0ul);
    vxh::RunChild(&c, ViaShareSetting, (void *)dir);
    EXPECT_STREQ(c.out, "Custom: not found.");

    // a damaged file: the failure is reported on the message handle, the
    // (empty) text is used
    const char *bad = Dir("bad");
    // Done only after the intact image was written for the two children above; the damaged copy
    // goes to a directory of its own.
    img[0] = 'X';
    WriteFile(FileIn(bad, "HXR4.MSG"), img, n);
    vxh::RunChild(&c, DamagedInDpath, (void *)bad);
    // The first report comes from _PrintErrMsg, which then prints its empty text as a bare line
    // end. The second comes from strerror, which prints nothing itself and returns an empty
    // string.
    EXPECT_STREQ(c.err, "Internal library error in function: _GetErrMsg(3)\r\n\r\n"
                        "Internal library error in function: _GetErrMsg(3)\r\n");
    EXPECT_STREQ(c.out, "|");

    // a file that cannot be read
    const char *unreadable = Dir("unreadable");
    // A directory takes the place of the message file. Its parent must be made first, as mkdir
    // creates one level only.
    Dir("unreadable/HXR4.MSG");
    vxh::RunChild(&c, DirectoryInDpath, (void *)unreadable);
    EXPECT_STREQ(c.err, "Internal library error in function: _GetErrMsg(2)\r\nq: \r\n");
}

// ---- the installed file holds every library message ----------------------

TEST(installed_file_holds_every_library_message) {
    static const int ranges[][2] = { { 91, 91 }, { 99, 145 }, { 150, 167 } };
    char *ins[9];
    for (int i = 0; i < 9; ++i) ins[i] = (char *)"V";
    char buf[MSG_PRINT_BUF];
    for (auto &r : ranges)
        for (int m = r[0]; m <= r[1]; ++m) {
            CASE("message", m);
            // Nine inserts fill every marker from %1 to %9, so a percent sign left in the text
            // points to a marker that was not replaced.
            int len = _FormatMsg(m, buf, nullptr, ins, 9);
            EXPECT_TRUE(len > 0 && len <= 140);
            EXPECT_FALSE(Same(buf, kNoNumber));
            EXPECT_FALSE(Same(buf, kNoFile));
            // A marker needs a character after the sign, so the last place is not looked at.
            for (int k = 0; k + 1 < len; ++k) EXPECT_FALSE(buf[k] == '%');
        }
    CASE(nullptr, -1);
}

void Print121(void *) {
    _PrintErrMsg(121, nullptr, 0);
    // The number of inserts selects the text: none gives the longjmp message, four give the
    // register line under the same number.
    char *ins[4] = { (char *)"0053", (char *)"FFFFFFFF", (char *)"0053", (char *)"FFFFFFFF" };
    _PrintErrMsg(121, ins, 4);
}

TEST(message_121_serves_longjmp_and_the_register_dump) {
    vxh::Child c;
    vxh::RunChild(&c, Print121);
    EXPECT_STREQ(c.err, "longjmp cannot unwind to the frame saved by setjmp.\r\n"
                        "ES = 0053  ESLIM = FFFFFFFF  FS = 0053  GS = FFFFFFFF\r\n");
}

// ---- the message handle ------------------------------------------------

TEST(message_handle_changes_only_to_an_open_handle) {
    // The call returns the handle in force afterwards. Passing 0 changes nothing and so serves as
    // a query; a refused handle also leaves the old one, here 2.
    EXPECT_EQ(_set_crt_msg_handle(0), 2);
    EXPECT_EQ(_set_crt_msg_handle(-5), 2);
    EXPECT_EQ(_set_crt_msg_handle(4001), 2);     // closed
    const char *f = FileIn(Dir("handle"), "log");
    long fd = lx::open(f, lx::O_RDWR | lx::O_CREAT | lx::O_TRUNC, 0644);
    EXPECT_EQ(_set_crt_msg_handle((int)fd), (int)fd);
    EXPECT_EQ(_set_crt_msg_handle(0), (int)fd);
    _PrintErrMsg(100, nullptr, 0);
    // Goes back to handle 2 before fd is closed, or later messages would be sent to a closed
    // handle.
    EXPECT_EQ(_set_crt_msg_handle(2), 2);
    char got[100] = {};
    unsigned long long pos;
    // Writing left the file position at the end, so it is moved to the start before reading
    // through the same handle.
    lx::llseek(fd, 0, &pos, 0);
    lx::read(fd, got, sizeof got - 1);
    lx::close(fd);
    EXPECT_STREQ(got, "Not enough memory to initialize the run-time library.\r\n");
}

// ---- the fatal exits -----------------------------------------------------

bool g_report_dtor;
// Its destructor shows whether static objects are destroyed at the end. The flag is set only by
// Pending in a child, so the parent's own end stays silent.
struct Terminator { ~Terminator() { if (g_report_dtor) vxh::Out("D"); } } g_terminator;

// Output waiting in stdout's buffer.
void Pending() {
    // Fills the stream's fields by hand: seven bytes, the position behind them, and a write as the
    // last operation. A flush then has exactly "pending" to put out.
    FILE *f = stdout;
    const char s[] = "pending";
    for (int i = 0; i < 7; ++i) f->buf_base[i] = (unsigned char)s[i];
    f->cur = f->buf_base + 7;
    f->count = 7;
    f->last_op = OP_WRITE;
    g_report_dtor = true;
}

void InternalError(void *) { Pending(); _internal_err("_OpenByte", 480); }
void NormalExit(void *) { Pending(); exit(0); }

TEST(internal_error_ends_with_99_and_no_clean_up) {
    vxh::Child c;
    vxh::RunChild(&c, NormalExit);             // the fixture: what a normal end does
    EXPECT_EQ(c.exit_code, 0);
    // D comes first because the destructor writes at once, while the buffered text waits for the
    // flush. Seeing both here gives the empty output of the internal error its meaning: neither
    // step ran.
    EXPECT_STREQ(c.out, "Dpending");
    vxh::RunChild(&c, InternalError);
    EXPECT_EQ(c.exit_code, 99);
    EXPECT_STREQ(c.out, "");
    EXPECT_STREQ(c.err, "Internal library error in function: _OpenByte (error 480).\r\n");
}

void AssertFails(void *) { _assert("p != 0", "lib/io.c", 1234); }
void AssertLong(void *) {
    static char expr[301];
    for (int i = 0; i < 300; ++i) expr[i] = 'e';
    _assert(expr, "f.c", 1);
}

TEST(assert_prints_101_and_aborts) {
    vxh::Child c;
    vxh::RunChild(&c, AssertFails);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.err, "Assertion failed: p != 0, file lib/io.c, line 1234.\r\n");
    // a text beyond 140 characters: the service's failure, then what fitted
    vxh::RunChild(&c, AssertLong);
    EXPECT_EQ(c.exit_code, 3);
    char want[300] = "Internal library error in function: _GetErrMsg(1)\r\nAssertion failed: ";
    unsigned long at = Len(want);
    // The whole message is limited to 140 characters and "Assertion failed: " takes 18 of them,
    // which leaves 122 for the expression. File and line are lost.
    for (int i = 0; i < 140 - 18; ++i) want[at++] = 'e';
    want[at] = 0;
    Cat(want, "\r\n");
    EXPECT_STREQ(c.err, want);
}

} // namespace
