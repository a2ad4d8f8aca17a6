/*
 * Collects tests before main, runs them in order and prints a verdict for each, through raw system
 * calls and string and number code of its own. A static Reg object from each TEST fills the table
 * that RunAll walks. A failed check ends in Fail, which marks the running test and lets it go on.
 * The test name, case label and failed flag are globals that RunAll sets afresh before each test.
 * RunChild forks, redirects the child's output into scratch files and reads them back, and RunAll
 * removes the scratch directory after the last test.
 */
#include "tests/harness/harness.h"
#include "host/linux/sys.h"

namespace vxh {
namespace {

struct Test { const char *name; TestFn fn; };
// Table and count are zeroed before any constructor runs, so Reg objects in different source files
// can add to them in whatever order static initialisation takes. A registration beyond 512 is
// dropped.
Test g_tests[512];
int g_count;
int g_failed_checks;
bool g_current_failed;
const char *g_current_name;
const char *g_case_label;
long g_case_index = -1;
// Empty until ScratchDir first makes the directory; RunAll reads the same sign to know whether
// there is one to remove.
char g_scratch[128];

unsigned long Len(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }

// d must already hold a terminated string, which is why the buffers passed here start as "", and
// the caller must leave enough room.
void Append(char *d, const char *s) { unsigned long n = Len(d); while (*s) d[n++] = *s++; d[n] = 0; }

void AppendUInt(char *d, unsigned long long v) {
    char t[24]; int n = 0;
    // Digits come out lowest first, so 305 is stored as 5, 0, 3 and then copied backwards; the do
    // loop makes 0 print as one digit.
    do { t[n++] = (char)('0' + v % 10); v /= 10; } while (v);
    unsigned long l = Len(d);
    while (n) d[l++] = t[--n];
    d[l] = 0;
}

// Removes a directory tree (the scratch directory).
void RemoveTree(const char *path) {
    long fd = lx::open(path, lx::O_RDONLY | lx::O_DIRECTORY, 0);
    if (lx::failed(fd)) { lx::sys1(lx::NR_unlink, (long)path); return; }
    char buf[4096];
    for (;;) {
        long n = lx::sys3(lx::NR_getdents64, fd, (long)buf, sizeof buf);
        if (n <= 0) break;
        for (long off = 0; off < n;) {
            // In a getdents64 record the length is at byte 16, the type at 18 and the name at 19,
            // after two 8-byte fields.
            unsigned short reclen = *(unsigned short *)(buf + off + 16);
            unsigned char type = *(unsigned char *)(buf + off + 18);
            const char *name = buf + off + 19;
            // Stepping on before the test for "." and ".." keeps the continue from reading the
            // same record forever.
            off += reclen;
            if (name[0] == '.' && (!name[1] || (name[1] == '.' && !name[2]))) continue;
            char child[1024] = "";
            Append(child, path); Append(child, "/"); Append(child, name);
            // Type 4 is a directory. A symbolic link has another type, so the link itself is
            // unlinked and its target is not entered.
            if (type == 4) RemoveTree(child);
            else lx::sys1(lx::NR_unlink, (long)child);
        }
    }
    lx::close(fd);
    lx::sys1(lx::NR_rmdir, (long)path);
}

} // namespace

Reg::Reg(const char *name, TestFn fn) {
    if (g_count < 512) g_tests[g_count++] = Test{name, fn};
}

void OutN(const char *s, unsigned long n) {
    while (n) {
        // A write may take only part of the bytes, so the rest is sent again; an error or a zero
        // result ends the loop.
        long r = lx::write(1, s, n);
        if (r <= 0) return;
        s += r; n -= (unsigned long)r;
    }
}
void Out(const char *s) { OutN(s, Len(s)); }

void OutUInt(unsigned long long v, int base) {
    char t[24]; int n = 0;
    // The digit string serves bases up to 16, and 24 places are enough down to base 8, where 64
    // bits take 22 digits.
    do { t[n++] = "0123456789abcdef"[v % (unsigned)base]; v /= (unsigned)base; } while (v);
    char o[24]; int k = 0;
    while (n) o[k++] = t[--n];
    OutN(o, (unsigned long)k);
}
void OutInt(long long v) {
    // Negating in unsigned arithmetic also works for the lowest long long, whose positive value
    // does not fit the signed type.
    if (v < 0) { Out("-"); OutUInt(0ull - (unsigned long long)v); }
    else OutUInt((unsigned long long)v);
}
void OutPtr(const void *p) { Out("0x"); OutUInt((unsigned long)p, 16); }
void OutStr(const char *s) {
    if (!s) { Out("(null)"); return; }
    Out("\"");
    for (; *s; ++s) {
        unsigned char c = (unsigned char)*s;
        if (c == '\n') Out("\\n");
        else if (c == '\r') Out("\\r");
        else if (c == '\t') Out("\\t");
        else if (c == '"' || c == '\\') { char e[2] = {'\\', (char)c}; OutN(e, 2); }
        else if (c < 32 || c >= 127) { Out("\\x"); if (c < 16) Out("0"); OutUInt(c, 16); }
        else OutN((const char *)&c, 1);
    }
    Out("\"");
}
void OutMem(const void *p, unsigned long n) {
    const unsigned char *b = (const unsigned char *)p;
    for (unsigned long i = 0; i < n && i < 64; ++i) {
        if (b[i] < 16) Out("0");
        OutUInt(b[i], 16);
        Out(" ");
    }
    if (n > 64) Out("...");
}
void OutDouble(double d) {
    // The bits are saved before the sign is removed, so they show the exact value, including a NaN
    // or a negative zero.
    union { double d; unsigned long long u; } x; x.d = d;
    if (d < 0) { Out("-"); d = -d; }
    // NaN differs from itself and is shown by its bits alone, as are magnitudes from 1e18 up.
    // Decimals are cut off after nine places, not rounded: 2.75 gives 2, then 7, 5 and seven
    // zeros.
    if (d == d && d < 1e18) {
        unsigned long long ip = (unsigned long long)d;
        OutUInt(ip); Out(".");
        double f = d - (double)ip;
        for (int i = 0; i < 9; ++i) { f *= 10; int dg = (int)f; OutUInt((unsigned)dg); f -= dg; }
    }
    Out(" [bits 0x"); OutUInt(x.u, 16); Out("]");
}

// Only the pointer is kept, so the label must stay valid until the next SetCase or the end of the
// test.
void SetCase(const char *label, long index) { g_case_label = label; g_case_index = index; }

void Fail(const char *file, int line, const char *expr) {
    ++g_failed_checks;
    g_current_failed = true;
    Out("  FAIL "); Out(g_current_name ? g_current_name : "?"); Out(" at "); Out(file); Out(":");
    OutInt(line); Out(": "); Out(expr);
    if (g_case_label) {
        Out("  [case "); Out(g_case_label);
        if (g_case_index >= 0) { Out(" #"); OutInt(g_case_index); }
        Out("]");
    }
    Out("\n");
}
void FailEnd() {}

bool Check(bool ok, const char *file, int line, const char *expr) {
    if (!ok) Fail(file, line, expr);
    return ok;
}

bool ExpectStrEq(const char *a, const char *b, const char *file, int line, const char *ea, const char *eb) {
    // Null equals only null. The loop stops at the first difference or at a's NUL, and the bytes
    // there decide: "ab" and "abc" stop at index 2, NUL against 'c'.
    bool eq = (a == b) || (a && b && [&] { unsigned long i = 0; while (a[i] && a[i] == b[i]) ++i; return a[i] == b[i]; }());
    if (eq) return true;
    Fail(file, line, "EXPECT_STREQ");
    Out("    "); Out(ea); Out(" = "); OutStr(a); Out("\n");
    Out("    "); Out(eb); Out(" = "); OutStr(b); Out("\n");
    return false;
}

bool ExpectMemEq(const void *a, const void *b, unsigned long n, const char *file, int line,
                 const char *ea, const char *eb) {
    const unsigned char *x = (const unsigned char *)a, *y = (const unsigned char *)b;
    unsigned long i = 0;
    while (i < n && x[i] == y[i]) ++i;
    if (i == n) return true;
    Fail(file, line, "EXPECT_MEMEQ");
    Out("    first difference at byte "); OutUInt(i); Out("\n");
    // The dump starts at the differing byte, so the 64-byte limit in OutMem cannot hide it.
    Out("    "); Out(ea); Out(" = "); OutMem(x + i, n - i); Out("\n");
    Out("    "); Out(eb); Out(" = "); OutMem(y + i, n - i); Out("\n");
    return false;
}

const char *ScratchDir() {
    if (!g_scratch[0]) {
        char d[128] = "/tmp/vxrt-test-";
        AppendUInt(d, (unsigned long)lx::getpid());
        lx::sys2(lx::NR_mkdir, (long)d, 0700);
        for (int i = 0; (g_scratch[i] = d[i]) != 0; ++i) {}
    }
    return g_scratch;
}

namespace {
unsigned long ReadFile(const char *path, char *buf, unsigned long cap) {
    long fd = lx::open(path, lx::O_RDONLY, 0);
    if (lx::failed(fd)) return 0;
    unsigned long n = 0;
    // One byte is kept for the NUL, so a longer file is cut to cap - 1 bytes.
    while (n < cap - 1) {
        long r = lx::read(fd, buf + n, cap - 1 - n);
        if (r <= 0) break;
        n += (unsigned long)r;
    }
    buf[n] = 0;
    lx::close(fd);
    return n;
}
}

void RunChild(Child *c, void (*fn)(void *), void *arg, const char *stdin_text) {
    static int seq;
    char base[200] = "";
    // Asking for the directory before the fork gives parent and child the same one; the number
    // keeps each call's files apart.
    Append(base, ScratchDir()); Append(base, "/child"); AppendUInt(base, (unsigned long)++seq);
    char outp[220] = "", errp[220] = "", inp[220] = "";
    Append(outp, base); Append(outp, ".out");
    Append(errp, base); Append(errp, ".err");
    Append(inp, base); Append(inp, ".in");
    if (stdin_text) {
        long fd = lx::open(inp, lx::O_WRONLY | lx::O_CREAT | lx::O_TRUNC, 0600);
        lx::write(fd, stdin_text, Len(stdin_text));
        lx::close(fd);
    }
    long pid = lx::sys0(lx::NR_fork);
    if (pid == 0) {
        long o = lx::open(outp, lx::O_WRONLY | lx::O_CREAT | lx::O_TRUNC, 0600);
        long e = lx::open(errp, lx::O_WRONLY | lx::O_CREAT | lx::O_TRUNC, 0600);
        long i = lx::open(stdin_text ? inp : "/dev/null", lx::O_RDONLY, 0);
        lx::sys2(lx::NR_dup2, i, 0); lx::sys2(lx::NR_dup2, o, 1); lx::sys2(lx::NR_dup2, e, 2);
        lx::close(i); lx::close(o); lx::close(e);
        fn(arg);
        // Without this exit the child would return into the test and run the remaining tests as a
        // second copy of the program.
        lx::exit_group(0);
    }
    int status = 0;
    lx::sys4(lx::NR_wait4, pid, (long)&status, 0, 0);
    // The low seven bits hold the signal and the next byte the exit code: 0x0300 is exit code 3,
    // 0x000B is signal 11.
    if ((status & 0x7F) == 0) { c->exit_code = (status >> 8) & 0xFF; c->signal = 0; }
    else { c->exit_code = -1; c->signal = status & 0x7F; }
    c->out_len = ReadFile(outp, c->out, sizeof c->out);
    c->err_len = ReadFile(errp, c->err, sizeof c->err);
    lx::sys1(lx::NR_unlink, (long)outp);
    lx::sys1(lx::NR_unlink, (long)errp);
    if (stdin_text) lx::sys1(lx::NR_unlink, (long)inp);
}

int RunAll() {
    int passed = 0, failed = 0;
    for (int i = 0; i < g_count; ++i) {
        g_current_name = g_tests[i].name;
        g_current_failed = false;
        g_case_label = nullptr;
        g_case_index = -1;
        g_tests[i].fn();
        if (g_current_failed) { ++failed; Out("[FAILED] "); }
        else { ++passed; Out("[  ok  ] "); }
        Out(g_tests[i].name); Out("\n");
    }
    if (g_scratch[0]) RemoveTree(g_scratch);
    OutInt(passed); Out(" passed, "); OutInt(failed); Out(" failed\n");
    return failed ? 1 : 0;
}

} // namespace vxh

int main() { return vxh::RunAll(); }
