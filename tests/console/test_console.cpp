// Console input and output through a pseudo-terminal: a child runs the
// console calls on the terminal side while this program plays keystrokes and
// signals on the other and checks what the child got, what it showed, how it
// ended and that the terminal's settings came back unchanged.
#include "tests/harness/harness.h"
#include "host/linux/sys.h"
#include "host/host.h"
#include "startup/mixed16.h"
#include <conio.h>
#include <errno.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <setjmp.h>
#include <demangle.h>

// Forks a child that calls the console functions on a pseudo-terminal while the parent follows a
// script of steps and judges the result. RunOnPty drives this: the child's body sends integers
// down a report pipe, and the parent plays the steps, collects the screen output, reaps the child
// and only then reads the reports into a Run. A body, its step list and its expected reports
// describe one conversation, so they have to be changed together. Other tests do without the
// terminal and use pipes, a socket in place of handle 1, or direct calls.
extern "C" int _doserrno;

namespace {

// ---- the kernel's side ---------------------------------------------------
enum { TCGETS = 0x5401, TIOCGPTN = 0x80045430, TIOCSPTLCK = 0x40045431, ICANON = 2 };
// The system call numbers are those of 32-bit x86 Linux; other architectures number the same calls
// differently.
enum { NR_poll = 168, NR_kill = 37, NR_setrlimit = 75, RLIMIT_CORE = 4, NR_socketpair = 360 };
// These go straight to the kernel's kill and come back from wait4, so they are kept apart from the
// signal.h names that the child's handlers use.
enum { KSIGINT = 2, KSIGQUIT = 3, KSIGKILL = 9, KSIGSEGV = 11, KSIGTERM = 15 };
// The layout the kernel fills in for TCGETS. Its 16 + 1 + 19 = 36 bytes leave no padding, which
// lets SameAttr compare whole structures with memcmp.
struct KTermios {
    unsigned int iflag, oflag, cflag, lflag;
    unsigned char line;
    unsigned char cc[19];
};
struct PollFd { int fd; short events, revents; };

bool GetAttr(long fd, KTermios *t) { return !lx::failed(lx::sys3(lx::NR_ioctl, fd, TCGETS, (long)t)); }
void Sleep(long ms) {
    lx::timespec32 ts = { ms / 1000, (ms % 1000) * 1000000 };
    lx::sys2(lx::NR_nanosleep, (long)&ts, 0);
}
// Milliseconds on the monotonic clock, so setting the system time during a run does not move the
// deadlines.
long Now() {
    lx::timespec32 ts;
    lx::clock_gettime(lx::CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000 + ts.tv_nsec / 1000000;
}

// The other side can be opened only after the lock is cleared, and its name comes from the number
// the kernel gives. O_NOCTTY keeps it from becoming a controlling terminal, so signals reach the
// child from the SIGNAL steps.
bool OpenPty(long *master, long *slave) {
    *master = lx::open("/dev/ptmx", lx::O_RDWR | lx::O_NOCTTY, 0);
    if (lx::failed(*master)) return false;
    int unlock = 0, n = -1;
    lx::sys3(lx::NR_ioctl, *master, TIOCSPTLCK, (long)&unlock);
    if (lx::failed(lx::sys3(lx::NR_ioctl, *master, TIOCGPTN, (long)&n))) return false;
    char name[32] = "/dev/pts/";
    char digits[12];
    int k = 0;
    // Digits come out lowest first and are copied back in reverse: 12 is stored as '2', '1'. The
    // do loop makes terminal 0 yield one digit.
    do { digits[k++] = (char)('0' + n % 10); n /= 10; } while (n);
    int l = (int)strlen(name);
    while (k) name[l++] = digits[--k];
    name[l] = 0;
    *slave = lx::open(name, lx::O_RDWR | lx::O_NOCTTY, 0);
    return !lx::failed(*slave);
}

// ---- what the child reports ----------------------------------------------
long g_report_fd = -1;
// Bodies often call this just before ReportErrno, so it has to leave errno as it found it.
void Report(int v) { lx::write(g_report_fd, &v, sizeof v); }
void ReportErrno() { Report(errno); }

// ---- a run on the terminal -------------------------------------------------
enum Op { WAIT_KEYS, WAIT_TEXT, SEND, SLEEP, SIGNAL, HANGUP, END };
// WAIT_TEXT and SEND use bytes; SLEEP takes milliseconds in arg and SIGNAL a kernel signal number.
// A list has to finish with END, the only thing that stops the player.
struct Step { Op op; const char *bytes; long arg; };

// What one run left behind. RunOnPty clears it first, so a run that could not start shows started
// as false and no reports.
struct Run {
    bool started;
    int waits;              // WAIT_KEYS steps
    int keymode_waits;      // ... that found the terminal out of line mode
    bool timed_out;
    int exit_code;          // -1 when a signal ended it
    int signal;
    KTermios before, after;
    // Stays false after a HANGUP step, because the terminal is then closed and its settings can no
    // longer be read.
    bool have_after;
    char out[8192];
    int out_len;
    char err[8192];
    int err_len;
    int reports[128];
    int nreports;
};

// Waits up to wait_ms for the first bytes, then takes whatever else is ready without waiting. It
// adds at *len, so repeated calls build up one record of the output.
void Drain(long fd, char *buf, int *len, int cap, long wait_ms) {
    PollFd p = { (int)fd, 1, 0 };
    while (lx::sys3(NR_poll, (long)&p, 1, wait_ms) > 0) {
        // A full buffer does not stop the reading: the surplus is thrown away so that the child
        // does not block on its output.
        if (*len >= cap) {
            char junk[256];
            if (lx::read(fd, junk, sizeof junk) <= 0) return;
            continue;
        }
        long n = lx::read(fd, buf + *len, (unsigned long)(cap - *len));
        if (n <= 0) return;
        *len += (int)n;
        wait_ms = 0;
    }
}

// Works on a counted buffer because the collected output has no terminating null while a run is
// going on.
bool Contains(const char *hay, int n, const char *needle) {
    int m = (int)strlen(needle);
    for (int i = 0; i + m <= n; ++i)
        if (memcmp(hay + i, needle, (unsigned)m) == 0) return true;
    return false;
}

// Runs body in a child whose handles 0 and 1 are the terminal (2 a pipe),
// plays the steps, and waits (at most a few seconds) for the child's end.
void RunOnPty(Run *r, void (*body)(), const Step *steps) {
    memset(r, 0, sizeof *r);
    long master, slave;
    if (!OpenPty(&master, &slave)) return;
    long rep[2], err[2];
    lx::sys2(lx::NR_pipe2, (long)rep, 0);
    lx::sys2(lx::NR_pipe2, (long)err, 0);
    // Taken before the fork, so that the child cannot have changed the settings yet.
    GetAttr(master, &r->before);
    long pid = lx::sys0(lx::NR_fork);
    if (pid == 0) {
        // Some bodies end by a fault or a signal; a core limit of 0 keeps them from leaving core
        // files.
        unsigned long nocore[2] = { 0, 0 };
        lx::sys2(NR_setrlimit, RLIMIT_CORE, (long)nocore);
        lx::sys2(lx::NR_dup2, slave, 0);
        lx::sys2(lx::NR_dup2, slave, 1);
        lx::sys2(lx::NR_dup2, err[1], 2);
        // The child must not keep its copy of master: the terminal hangs up only when the last one
        // closes, and the HANGUP step closes just the parent's.
        lx::close(slave); lx::close(master); lx::close(rep[0]); lx::close(err[0]); lx::close(err[1]);
        g_report_fd = rep[1];
        body();
        exit(0);
    }
    r->started = true;
    // While the parent held a write end of the report pipe, its final read would wait for ever
    // instead of seeing the end.
    lx::close(slave); lx::close(rep[1]); lx::close(err[1]);
    bool open = true;
    for (const Step *s = steps; s->op != END; ++s) {
        switch (s->op) {
        case WAIT_KEYS: {
            long until = Now() + 3000;
            KTermios t;
            bool raw = false;
            while (!raw && Now() < until) {
                // A query on the master side returns the settings the child sees, so a cleared
                // ICANON bit shows that a console call has put the terminal in key mode.
                raw = GetAttr(master, &t) && !(t.lflag & ICANON);
                // Waiting up to 5 ms here paces the polling and also keeps the child's output
                // flowing.
                if (!raw) Drain(master, r->out, &r->out_len, sizeof r->out, 5);
            }
            // A wait that runs out of time is counted only in waits and the script goes on;
            // ExpectCleanRun later finds the two counts unequal.
            ++r->waits;
            if (raw) ++r->keymode_waits;
            break;
        }
        case WAIT_TEXT: {   // the child has shown this text
            long until = Now() + 3000;
            // The search covers all output since the start, so each marker in a script needs a
            // text that has not been shown before.
            while (!Contains(r->out, r->out_len, s->bytes) && Now() < until)
                Drain(master, r->out, &r->out_len, sizeof r->out, 5);
            break;
        }
        case SEND: lx::write(master, s->bytes, strlen(s->bytes)); break;
        case SLEEP: Drain(master, r->out, &r->out_len, sizeof r->out, 0); Sleep(s->arg); break;
        case SIGNAL: lx::sys2(NR_kill, pid, s->arg); break;
        case HANGUP: lx::close(master); open = false; break;
        case END: break;
        }
    }
    int status = 0;
    long until = Now() + 5000;
    for (;;) {
        if (open) Drain(master, r->out, &r->out_len, sizeof r->out, 10);
        else Sleep(10);
        // Polled without blocking so that output is still drained while the child finishes. After
        // 5 seconds it is killed, and the blocking wait below reaps it.
        long w = lx::sys4(lx::NR_wait4, pid, (long)&status, 1 /* WNOHANG */, 0);
        if (w == pid) break;
        if (Now() > until) {
            r->timed_out = true;
            lx::sys2(NR_kill, pid, KSIGKILL);
            lx::sys4(lx::NR_wait4, pid, (long)&status, 0, 0);
            break;
        }
    }
    if (open) {
        Drain(master, r->out, &r->out_len, sizeof r->out, 20);
        r->have_after = GetAttr(master, &r->after);
        lx::close(master);
    }
    // The low seven bits hold the ending signal and the next byte the exit code: exit(7) gives
    // 0x0700, so 7 and signal 0, while a fault gives signal 11 and exit code -1.
    if ((status & 0x7F) == 0) { r->exit_code = (status >> 8) & 0xFF; r->signal = 0; }
    else { r->exit_code = -1; r->signal = status & 0x7F; }
    long n;
    // The child is gone and the write ends are closed, so a read returning 0 marks the last
    // report. Values beyond 128 are left unread.
    while (r->nreports < 128 && (n = lx::read(rep[0], &r->reports[r->nreports], sizeof(int))) == sizeof(int))
        ++r->nreports;
    // One byte of the buffer is held back for the null that a test adds before using the text.
    Drain(err[0], r->err, &r->err_len, sizeof r->err - 1, 0);
    lx::close(rep[0]); lx::close(err[0]);
}

bool SameAttr(const KTermios &a, const KTermios &b) { return memcmp(&a, &b, sizeof a) == 0; }

// The count is checked by itself, then the shorter of the two lists is compared, so a missing
// report does not hide differences in the earlier ones.
void ExpectReports(const Run &r, const int *want, int n) {
    EXPECT_EQ(r.nreports, n);
    for (int i = 0; i < n && i < r.nreports; ++i) {
        CASE("report", i);
        EXPECT_EQ(r.reports[i], want[i]);
    }
    CASE(nullptr, -1);
}

// A run that ended by itself, had the terminal in key mode while it waited,
// and left the settings as they were.
void ExpectCleanRun(const Run &r) {
    EXPECT_TRUE(r.started);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.keymode_waits, r.waits);
    EXPECT_TRUE(r.have_after);
    EXPECT_TRUE(SameAttr(r.before, r.after));
}

// ---- keys ------------------------------------------------------------------

void ArrowAndPushBack() {
    Report(_getch());
    Report(_kbhit());
    Report(_getch());
    Report(_ungetch('x'));
    Report(_ungetch('y'));
    Report(_kbhit());
    Report(_getch());   // the pushed-back character, without waiting
}

TEST(arrow_key_gives_two_codes_and_push_back_holds_one) {
    static const Step steps[] = { { WAIT_KEYS, 0, 0 }, { SEND, "\x1b[A", 0 }, { END, 0, 0 } };
    Run r;
    RunOnPty(&r, ArrowAndPushBack, steps);
    ExpectCleanRun(r);
    EXPECT_EQ(r.exit_code, 0);
    // The arrow gives 0xE0, _kbhit sees its second code waiting (0xFF), and 72 follows. The first
    // push-back returns 'x', the second is refused with -1, and 'x' is then reported as waiting
    // and read.
    const int want[] = { 0xE0, 0xFF, 72, 'x', -1, 0xFF, 'x' };
    ExpectReports(r, want, 7);
}

// Every sequence is sent at once; the child reads codes up to the final 'z'.
struct KeyCase { const char *seq; int count; int codes[2]; };
// count says how many codes a sequence must yield; 0 means it is swallowed whole. The 'z' entry
// has to stay last, and no other entry may yield 'z', because that code ends the child's loop.
const KeyCase kKeyCases[] = {
    { "\x1b[B", 2, { 0xE0, 80 } },          { "\x1bOA", 2, { 0xE0, 72 } },
    { "\x1b[D", 2, { 0xE0, 75 } },          { "\x1b[1;5C", 2, { 0xE0, 116 } },
    { "\x1b[H", 2, { 0xE0, 71 } },          { "\x1b[4~", 2, { 0xE0, 79 } },
    { "\x1b[5~", 2, { 0xE0, 73 } },         { "\x1b[6;2~", 2, { 0xE0, 81 } },
    { "\x1b[2~", 2, { 0xE0, 82 } },         { "\x1b[3;5~", 2, { 0xE0, 147 } },
    { "\x1b[1;3A", 2, { 0, 152 } },         { "\x1bOP", 2, { 0, 59 } },
    { "\x1b[[A", 2, { 0, 59 } },            { "\x1b[15~", 2, { 0, 63 } },
    { "\x1b[1;2P", 2, { 0, 84 } },          { "\x1b[21;5~", 2, { 0, 103 } },
    { "\x1b[23~", 2, { 0xE0, 133 } },       { "\x1b[24;2~", 2, { 0xE0, 136 } },
    { "\x1b[Z", 2, { 0, 15 } },             { "\x1bx", 2, { 0, 45 } },
    { "\x7f", 1, { 8 } },                   { "\r", 1, { 13 } },
    { "\xe0", 1, { 0xE0 } },                { "\xc3\xa9", 2, { 0xC3, 0xA9 } },
    { "\x1b[?1;2c", 0, {} },                { "\x1b[200~", 0, {} },
    { "\x1b[1;5X", 0, {} },                 { "z", 1, { 'z' } },
};

void ReadUntilZ() {
    // The table yields 46 codes, so 80 calls leave room for extra ones and still end the child if
    // 'z' gets lost. A larger table has to stay within this limit and the 128 reports of a Run.
    for (int i = 0; i < 80; ++i) {
        int c = _getch();
        Report(c);
        if (c == 'z' || c == -1) return;
    }
}

TEST(escape_sequences_become_pc_keys) {
    static char all[512];
    all[0] = 0;
    for (const KeyCase &k : kKeyCases) strcat(all, k.seq);
    static const Step steps[] = { { WAIT_KEYS, 0, 0 }, { SEND, all, 0 }, { END, 0, 0 } };
    Run r;
    RunOnPty(&r, ReadUntilZ, steps);
    ExpectCleanRun(r);
    // at runs on through the whole report list, so one lost or extra code shifts every later case;
    // the first failing key is the one to look at.
    int at = 0;
    for (unsigned i = 0; i < sizeof kKeyCases / sizeof kKeyCases[0]; ++i) {
        CASE("key", (long)i);
        for (int j = 0; j < kKeyCases[i].count; ++j, ++at) {
            EXPECT_TRUE(at < r.nreports);
            if (at < r.nreports) EXPECT_EQ(r.reports[at], kKeyCases[i].codes[j]);
        }
    }
    CASE(nullptr, -1);
    EXPECT_EQ(r.nreports, at);
    EXPECT_EQ(r.out_len, 0);   // _getch echoes nothing
}

// A key typed while the program is busy is seen by _kbhit and then read.
void PollForKey() {
    Report(_kbhit());
    _cputs("<k>");
    // The child polls and never settles into a wait for a key, which is why the script waits for
    // the text "<k>" and not for key mode. The deadline ends the loop if the key does not arrive.
    long until = Now() + 3000;
    while (!_kbhit() && Now() < until) Sleep(10);
    Report(_kbhit());
    Report(_getch());
    Report(_kbhit());
}

TEST(kbhit_sees_a_waiting_key_and_leaves_it) {
    static const Step steps[] = { { WAIT_TEXT, "<k>", 0 }, { SEND, "m", 0 }, { END, 0, 0 } };
    Run r;
    RunOnPty(&r, PollForKey, steps);
    ExpectCleanRun(r);
    const int want[] = { 0, 0xFF, 'm', 0 };
    ExpectReports(r, want, 4);
}

void ReadFour() {
    for (int i = 0; i < 4; ++i) Report(_getch());
}

// The rest of a sequence that does not come in time: the characters that did
// come are keys of their own; nothing hangs.
TEST(truncated_sequences_are_plain_characters) {
    // The 400 ms pauses let the time allowed for the rest of a sequence run out. Without the
    // second one, ESC and 'q' could be taken together, as ESC and 'x' are in the key table.
    static const Step steps[] = {
        { WAIT_KEYS, 0, 0 }, { SEND, "\x1b[", 0 }, { SLEEP, 0, 400 },
        { WAIT_KEYS, 0, 0 }, { SEND, "\x1b", 0 },  { SLEEP, 0, 400 },
        { WAIT_KEYS, 0, 0 }, { SEND, "q", 0 },     { END, 0, 0 } };
    Run r;
    RunOnPty(&r, ReadFour, steps);
    ExpectCleanRun(r);
    const int want[] = { 27, '[', 27, 'q' };
    ExpectReports(r, want, 4);
}

void LineInput() {
    char buf[16];
    // The filler makes sure that the null after "abcde" was written by _cgets; the 6-byte
    // comparison below includes it.
    memset(buf, '#', sizeof buf);
    buf[0] = 5;
    char *p = _cgets(buf);
    Report((int)(p - buf));
    Report(buf[1]);
    Report(memcmp(buf + 2, "abcde", 6) == 0);
    buf[0] = 10;
    p = _cgets(buf);
    Report(buf[1]);
    Report(strcmp(p, "xz") == 0);
    // A maximum of 0 returns at once with length and text zeroed. The 'k' still waiting for the
    // _getch below proves that no key was used up.
    buf[0] = 0;
    buf[1] = buf[2] = '#';
    p = _cgets(buf);
    Report((int)(p - buf));
    Report(buf[1] == 0 && buf[2] == 0);
    Report(_getch());   // the maximum of 0 read nothing
}

TEST(cgets_limits_and_edits_the_line) {
    static const Step steps[] = { { WAIT_KEYS, 0, 0 }, { SEND, "abcdefg\rxy\x7fz\rk", 0 }, { END, 0, 0 } };
    Run r;
    RunOnPty(&r, LineInput, steps);
    ExpectCleanRun(r);
    // The buffer holds the maximum in byte 0, the length in byte 1 and the text from byte 2, hence
    // the offset 2. The first line keeps 5 of 7 letters; the second loses its 'y' to the delete
    // key and has length 2.
    const int want[] = { 2, 5, 1, 2, 1, 2, 1, 'k' };
    ExpectReports(r, want, 8);
    r.out[r.out_len] = 0;
    // The two refused letters ring the bell, the delete is shown as backspace, space, backspace,
    // and each line ends with a bare CR.
    EXPECT_STREQ(r.out, "abcde\a\a\rxy\b \bz\r");
}

void EchoAndFormats() {
    Report(_getche());
    Report(_cprintf("[%d:%s:%lld]", 42, "ok", -9000000000LL));
    long long a = 0;
    int b = 0;
    // The number does not fit in 32 bits, so it also shows that the whole 64-bit argument is
    // stored.
    Report(_cscanf("%lld %x", &a, &b));
    Report(a == -9000000123LL);
    Report(b);
    Report(_getch());          // the CR that ended the field, pushed back, not echoed again
    Report(_putch('!'));
    Report(_cputs("done\n"));
    _ungetch('p');
    Report(_getche());         // pushed back: no echo
    Report(_getche());         // both codes of an extended key are echoed
    Report(_getche());
}

TEST(getche_echoes_and_console_formats_use_the_terminal) {
    static const Step steps[] = { { WAIT_KEYS, 0, 0 }, { SEND, "k-9000000123 ff\r\x1b[A", 0 }, { END, 0, 0 } };
    Run r;
    RunOnPty(&r, EchoAndFormats, steps);
    ExpectCleanRun(r);
    // _cprintf returns the 19 characters of "[42:ok:-9000000000]", _cscanf the 2 fields it filled,
    // and ff reads as 255.
    const int want[] = { 'k', 19, 2, 1, 255, 13, '!', 0, 'p', 0xE0, 72 };
    ExpectReports(r, want, 11);
    r.out[r.out_len] = 0;
    // The CR and the pushed-back 'p' add no second echo. The last byte 'H' is code 72, the second
    // half of the arrow key, and the line feed from _cputs arrives as CR LF.
    EXPECT_STREQ(r.out, "k[42:ok:-9000000000]-9000000123 ff\r!done\r\n\xe0H");
}

// ---- signals during a wait -----------------------------------------------

int g_interrupts;
jmp_buf g_back;
// Installs itself again because a C library may reset the handler to the default when the signal
// is delivered.
void Count(int) { ++g_interrupts; signal(SIGINT, Count); }
void Back(int) { longjmp(g_back, 1); }
bool LineMode() {
    KTermios t;
    return GetAttr(0, &t) && (t.lflag & ICANON);
}

// A handler that returns: the wait goes on, in key mode again; one that
// leaves by longjmp: the terminal has its own settings back at once.
void HandlersDuringWait() {
    signal(SIGINT, Count);
    Report(_getch());
    Report(g_interrupts);
    signal(SIGINT, Back);
    _cputs("<1>");
    // The handler jumps out of _getch, so this Report is never reached and the expected list has
    // no entry for it.
    if (setjmp(g_back) == 0) Report(_getch());
    Report(LineMode());
    _cputs("<2>");
    Report(_getch());
    signal(SIGINT, Count);
    _cputs("<3>");
    char buf[8] = { 5 };
    char *p = _cgets(buf);
    Report(p && strcmp(p, "abc") == 0);
    Report(g_interrupts);
}

TEST(signal_handlers_see_the_terminal_settings) {
    // After a signal whose handler returns, the 200 ms pause keeps the next WAIT_KEYS from seeing
    // the key mode of before the signal. Where the handler jumps out, the text "<2>" serves as
    // that proof. Waiting for "<3>ab" places the last signal in the middle of a line.
    static const Step steps[] = {
        { WAIT_KEYS, 0, 0 }, { SIGNAL, 0, KSIGINT }, { SLEEP, 0, 200 },
        { WAIT_KEYS, 0, 0 }, { SEND, "b", 0 },
        { WAIT_TEXT, "<1>", 0 }, { WAIT_KEYS, 0, 0 }, { SIGNAL, 0, KSIGINT },
        { WAIT_TEXT, "<2>", 0 }, { WAIT_KEYS, 0, 0 }, { SEND, "c", 0 },
        { WAIT_TEXT, "<3>", 0 }, { WAIT_KEYS, 0, 0 }, { SEND, "ab", 0 }, { WAIT_TEXT, "<3>ab", 0 },
        { SIGNAL, 0, KSIGINT }, { SLEEP, 0, 200 }, { WAIT_KEYS, 0, 0 }, { SEND, "c\r", 0 }, { END, 0, 0 } };
    Run r;
    RunOnPty(&r, HandlersDuringWait, steps);
    ExpectCleanRun(r);
    EXPECT_EQ(r.exit_code, 0);
    // 'b' with one interrupt counted, line mode after the jump, then 'c'; the line "abc" is
    // complete although a signal came between 'b' and 'c', and the count is 2.
    const int want[] = { 'b', 1, 1, 'c', 1, 2 };
    ExpectReports(r, want, 6);
}

// ---- endings ---------------------------------------------------------------

void WaitOneKey() { Report(_getch()); }
void ExitSeven(int) { exit(7); }
void Abort(int) { abort(); }
// volatile keeps the compiler from dropping the store, so the handler really faults.
void Fault(int) { *(volatile int *)nullptr = 1; }
void ExitFromHandler() { signal(SIGTERM, ExitSeven); WaitOneKey(); }
void AbortFromHandler() { signal(SIGINT, Abort); WaitOneKey(); }
void FaultFromHandler() { signal(SIGINT, Fault); WaitOneKey(); }

struct Ending {
    const char *name;
    void (*body)();
    long signal_sent;     // 0: a key is typed
    int exit_code;        // -1: ended by kernel signal
    int kernel_signal;
};
// Both ways of dying are covered: through the library, where abort gives exit code 3, and directly
// by a kernel signal, where the exit code is recorded as -1.
const Ending kEndings[] = {
    { "normal", WaitOneKey, 0, 0, 0 },
    { "exit in a handler", ExitFromHandler, KSIGTERM, 7, 0 },
    { "abort in a handler", AbortFromHandler, KSIGINT, 3, 0 },
    { "fault in a handler", FaultFromHandler, KSIGINT, -1, KSIGSEGV },
    { "interrupt", WaitOneKey, KSIGINT, -1, KSIGINT },
    { "termination", WaitOneKey, KSIGTERM, -1, KSIGTERM },
    { "break", WaitOneKey, KSIGQUIT, -1, KSIGQUIT },
};

TEST(terminal_settings_survive_every_ending) {
    for (unsigned i = 0; i < sizeof kEndings / sizeof kEndings[0]; ++i) {
        const Ending &e = kEndings[i];
        Step steps[3] = { { WAIT_KEYS, 0, 0 }, { SEND, "a", 0 }, { END, 0, 0 } };
        // The signal takes the place of the typed key, so _getch never returns and no report is
        // sent.
        if (e.signal_sent) steps[1] = Step{ SIGNAL, nullptr, e.signal_sent };
        Run r;
        RunOnPty(&r, e.body, steps);
        CASE(e.name, (long)i);
        ExpectCleanRun(r);
        EXPECT_EQ(r.exit_code, e.exit_code);
        EXPECT_EQ(r.signal, e.kernel_signal);
        if (!e.signal_sent) EXPECT_EQ(r.nreports, 1);
        else EXPECT_EQ(r.nreports, 0);
        if (e.kernel_signal == KSIGSEGV) {
            r.err[r.err_len] = 0;
            EXPECT_TRUE(r.err_len > 0);   // the fault report was printed
        }
    }
    CASE(nullptr, -1);
}

void AfterHangUp() {
    Report(_getch());
    ReportErrno();
    Report(_doserrno);
    // errno is cleared before each further call so that a 60 left by the one before cannot pass
    // for a new failure.
    errno = 0;
    Report(_kbhit());
    ReportErrno();
    char buf[8] = { 5 };
    errno = 0;
    Report(_cgets(buf) == nullptr);
    ReportErrno();
}

TEST(hang_up_ends_the_keyboard_with_errno_60) {
    static const Step steps[] = { { WAIT_KEYS, 0, 0 }, { HANGUP, 0, 0 }, { END, 0, 0 } };
    Run r;
    RunOnPty(&r, AfterHangUp, steps);
    // ExpectCleanRun does not fit here, since the closed terminal has no settings left to compare.
    EXPECT_EQ(r.keymode_waits, 1);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0);
    const int want[] = { -1, 60, HOSTERR_HANDLE_EOF, 0, 60, 1, 60 };
    ExpectReports(r, want, 7);
}

// ---- without a terminal ----------------------------------------------------

void FromPipe(void *) {
    // The six codes are 'a', 'b', the two of the arrow key, 'q' and 13. The LF after that CR must
    // not show up, or the first line read below would not be "line1".
    for (int i = 0; i < 6; ++i) Report(_getch());
    char buf[16] = { 10 };
    char *p = _cgets(buf);
    Report(p && strcmp(p, "line1") == 0);
    p = _cgets(buf);
    Report(p && strcmp(p, "xyz") == 0);
    Report(_getch());
    ReportErrno();
    errno = 0;
    Report(_kbhit());
    ReportErrno();
}

TEST(without_a_terminal_the_standard_handles_serve) {
    long rep[2];
    lx::sys2(lx::NR_pipe2, (long)rep, 0);
    g_report_fd = rep[1];
    vxh::Child c;
    vxh::RunChild(&c, FromPipe, nullptr, "ab\x1b[Bq\r\nline1\r\nxyz\n");
    // Closed before the reports are read, so that the loop sees the end of the pipe once the child
    // is gone.
    lx::close(rep[1]);
    int got[32];
    int n = 0;
    while (n < 32 && lx::read(rep[0], &got[n], sizeof(int)) == sizeof(int)) ++n;
    lx::close(rep[0]);
    EXPECT_EQ(c.exit_code, 0);
    const int want[] = { 'a', 'b', 0xE0, 80, 'q', 13, 1, 1, -1, 60, 0, 60 };
    EXPECT_EQ(n, 12);
    for (int i = 0; i < n && i < 12; ++i) {
        CASE("report", i);
        EXPECT_EQ(got[i], want[i]);
    }
    CASE(nullptr, -1);
    c.out[c.out_len] = 0;
    // Typed lines are echoed even when the input is a pipe.
    EXPECT_STREQ(c.out, "line1\rxyz\r");
}

// ---- the screen and 64 KB tiles ------------------------------------------

// Handle 1 as a sequenced-packet socket, so that every host write is read
// back alone.
struct Capture {
    long rd, saved;
    // The order is Start, the calls to be captured, Stop, then Pieces once. Nothing reads in
    // between, so the captured output has to fit in the socket's buffer.
    bool Start() {
        long p[2];
        if (lx::failed(lx::sys4(NR_socketpair, 1 /* AF_UNIX */, 5 /* SOCK_SEQPACKET */, 0, (long)p)))
            return false;
        rd = p[0];
        saved = lx::sys1(lx::NR_dup, 1);
        lx::sys2(lx::NR_dup2, p[1], 1);
        lx::close(p[1]);
        return true;
    }
    // Putting the old handle 1 back also closes the last writing end of the socket.
    void Stop() { lx::sys2(lx::NR_dup2, saved, 1); lx::close(saved); }
    // The lengths of the writes, and their bytes in order.
    int Pieces(unsigned long *len, int max, char *bytes) {
        int n = 0;
        PollFd p = { (int)rd, 1, 0 };
        while (n < max && lx::sys3(NR_poll, (long)&p, 1, 0) > 0) {
            long r = lx::read(rd, bytes, 1 << 17);
            if (r <= 0) break;
            len[n++] = (unsigned long)r;
            bytes += r;
        }
        lx::close(rd);
        return n;
    }
};

TEST(cputs_splits_at_64k_boundaries) {
    void *block = nullptr;
    EXPECT_EQ(HostAllocMem(&block, 3 * 65536, HOST_PAG_DEFAULT | HOST_OBJ_TILE), 0ul);
    if (!block) return;
    char *base = (char *)block;
    static char got[1 << 18];
    // For 70000 bytes starting 100 below a boundary, 100 go out first, then a whole tile of 65536,
    // then 70000 - 65636 = 4364. Text that ends exactly on a boundary must not cause an empty
    // extra write.
    struct { unsigned long start, length; int pieces; unsigned long first, second, third; } cases[] = {
        { 65536 - 10, 20, 2, 10, 10, 0 },          // straddles one boundary
        { 65536 - 100, 70000, 3, 100, 65536, 4364 },   // crosses two
        { 65536, 5, 1, 5, 0, 0 },                  // starts on one
        { 100, 65436, 1, 65436, 0, 0 },            // ends on one
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("case", (long)i);
        char *text = base + cases[i].start;
        // The pattern repeats every 26 bytes, which does not divide 65536, so tiles written in the
        // wrong order would show up in the comparison.
        for (unsigned long k = 0; k < cases[i].length; ++k) text[k] = (char)('a' + k % 26);
        // The byte after the text is borrowed for the terminating null and put back afterwards.
        char keep = text[cases[i].length];
        text[cases[i].length] = 0;
        Capture cap;
        if (!cap.Start()) { EXPECT_TRUE(false); return; }
        int r = _cputs(text);
        // Handle 1 is restored before the first check, so that test messages do not end up in the
        // socket.
        cap.Stop();
        unsigned long len[8];
        int n = cap.Pieces(len, 8, got);
        text[cases[i].length] = keep;
        EXPECT_EQ(r, 0);
        EXPECT_EQ(n, cases[i].pieces);
        unsigned long want[3] = { cases[i].first, cases[i].second, cases[i].third };
        for (int k = 0; k < n && k < 3; ++k) EXPECT_EQ(len[k], want[k]);
        EXPECT_TRUE(memcmp(got, text, cases[i].length) == 0);
    }
    CASE(nullptr, -1);
    HostFreeMem(block);
}

void ScreenGone(void *) {
    lx::close(1);
    errno = 0;
    Report(_cputs("lost"));
    ReportErrno();
    Report(_doserrno);
    Report(_putch('x'));
    Report(__cputs("", 0));   // nothing to write: no host call, no failure
}

TEST(screen_errors_give_errno_60) {
    long rep[2];
    lx::sys2(lx::NR_pipe2, (long)rep, 0);
    g_report_fd = rep[1];
    vxh::Child c;
    vxh::RunChild(&c, ScreenGone);
    lx::close(rep[1]);
    int got[8];
    int n = 0;
    while (n < 8 && lx::read(rep[0], &got[n], sizeof(int)) == sizeof(int)) ++n;
    lx::close(rep[0]);
    // The two calls fail differently: _cputs returns 0xFFFF and _putch returns -1.
    const int want[] = { 0xFFFF, 60, HOSTERR_INVALID_HANDLE, -1, 0 };
    EXPECT_EQ(n, 5);
    for (int i = 0; i < n && i < 5; ++i) {
        CASE("report", i);
        EXPECT_EQ(got[i], want[i]);
    }
    CASE(nullptr, -1);
}

TEST(tiled_addresses_convert_both_ways_on_every_byte) {
    void *block = nullptr;
    EXPECT_EQ(HostAllocMem(&block, 65536, HOST_PAG_DEFAULT | HOST_OBJ_TILE), 0ul);
    if (!block) return;
    EXPECT_EQ((unsigned long)block & 0xFFFF, 0ul);
    unsigned long selector = __FlatToSel(block) >> 16;
    // Mismatches are counted over all 65536 bytes and checked once after the loop, in place of
    // three checks per byte.
    unsigned long wrong_selector = 0, wrong_offset = 0, wrong_back = 0;
    for (unsigned long i = 0; i < 65536; ++i) {
        char *p = (char *)block + i;
        unsigned long far16 = __FlatToSel(p);
        if (far16 >> 16 != selector) ++wrong_selector;
        if ((far16 & 0xFFFF) != i) ++wrong_offset;
        if (__SelToFlat(far16) != p) ++wrong_back;
    }
    EXPECT_EQ(wrong_selector, 0ul);
    EXPECT_EQ(wrong_offset, 0ul);
    EXPECT_EQ(wrong_back, 0ul);
    // The next tile has the next selector; null stays null.
    EXPECT_EQ(__FlatToSel((char *)block + 65536) >> 16, selector + 1);
    EXPECT_EQ(__FlatToSel(nullptr), 0ul);
    EXPECT_TRUE(__SelToFlat(0) == nullptr);
    HostFreeMem(block);
}

// ---- the 16-bit side -------------------------------------------------------

int Sum3(int a, int b, int c) { return 0x70000 + a * 100 + b * 10 + c; }
// With stdcall the function removes its own arguments, while Sum3 leaves that to its caller;
// __KTW3216 has to cope with both.
int __attribute__((stdcall)) Pops(int a, int b) { return a - b; }

TEST(call_path_passes_arguments_and_returns_16_bits) {
    // Sum3 returns 0x70000 + 123, and only the low 16 bits come back, so the result is 123. The
    // second argument is the size of the arguments in bytes.
    EXPECT_EQ(__KTW3216((void *)Sum3, 12, 1, 2, 3), 123ul);
    EXPECT_EQ(__KTW3216((void *)Pops, 8, 1, 2), 0xFFFFul);   // -1 in 16 bits, the stack restored
    __KTWThunkProlog(12, 256);
    _ProfileHook32();
    _ProfileHookVarArgs32(1, 2);
    EXPECT_EQ((unsigned long)__fac & 7, 0ul);
    const unsigned char zero[8] = {};
    EXPECT_MEMEQ(__fac, zero, 8);
}

TEST(demangleid_entries_call_the_demangler_and_pop_their_arguments) {
    // The first byte is the length: 5 covers "f__Fi", so "xyz" must be ignored. The literal is
    // split because the 'f' would otherwise be read as part of the hex escape.
    const unsigned char name[] = "\x05" "f__Fixyz";
    char buf[16];
    EXPECT_EQ(DEMANGLEID(name, buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "f(int)");
    EXPECT_EQ(DEMANGLEID(name, nullptr, 64), 0);   // a null output stays null
    EXPECT_EQ(INITDEMANGLEID(nullptr), 1);
    EXPECT_EQ(MANGLEID(nullptr, nullptr), 0);
    EXPECT_EQ(INITMANGLEID(nullptr), 1);
    // The callee removes its 12 bytes of arguments.
    unsigned long before, after;
    int result;
    const unsigned char *np = name;
    char *bp = buf;
    // Arguments are pushed right to left, and the stack pointer is saved before and after. ecx and
    // edx are read-write operands because the call may change them. The last instruction restores
    // the stack even if the callee removed the wrong amount, so the mismatch shows as a failed
    // check and not as a crash.
    __asm__ volatile("movl %%esp, %0\n\t"
                     "pushl $16\n\t"
                     "pushl %%edx\n\t"
                     "pushl %%ecx\n\t"
                     "call DEMANGLEID\n\t"
                     "movl %%esp, %1\n\t"
                     "movl %0, %%esp"
                     : "=&r"(before), "=&r"(after), "=a"(result), "+c"(np), "+d"(bp)
                     :
                     : "memory", "cc");
    EXPECT_EQ(after, before);
    EXPECT_EQ(result, 1);
}

} // namespace
