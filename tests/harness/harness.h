// vxrt's test harness: named test cases, EXPECT checks that print what
// differed, case labels for tables, and running a function in a child process.
// It reports through its own system calls, never through the library parts
// under test.
#ifndef VXRT_TEST_HARNESS_H
#define VXRT_TEST_HARNESS_H

namespace vxh {

typedef void (*TestFn)();
struct Reg { Reg(const char *name, TestFn fn); };

// Reporting (raw writes to handle 1).
void Out(const char *s);
void OutN(const char *s, unsigned long n);
void OutInt(long long v);
void OutUInt(unsigned long long v, int base = 10);
void OutPtr(const void *p);
void OutStr(const char *s);        // quoted, with escapes; "(null)" for null
void OutMem(const void *p, unsigned long n);
void OutDouble(double d);

// The current case label, printed with every failure until cleared.
void SetCase(const char *fmt_label, long index = -1);
void Fail(const char *file, int line, const char *expr);
void FailEnd();
bool Check(bool ok, const char *file, int line, const char *expr);

inline void Show(long long v) { OutInt(v); }
inline void Show(unsigned long long v) { OutUInt(v); Out(" (0x"); OutUInt(v, 16); Out(")"); }
inline void Show(int v) { OutInt(v); }
inline void Show(long v) { OutInt(v); }
inline void Show(unsigned v) { Show((unsigned long long)v); }
inline void Show(unsigned long v) { Show((unsigned long long)v); }
inline void Show(unsigned short v) { Show((unsigned long long)v); }
inline void Show(short v) { OutInt(v); }
inline void Show(unsigned char v) { Show((unsigned long long)v); }
inline void Show(signed char v) { OutInt(v); }
inline void Show(char v) { OutInt(v); }
inline void Show(bool v) { Out(v ? "true" : "false"); }
inline void Show(double v) { OutDouble(v); }
inline void Show(long double v) { OutDouble((double)v); }
inline void Show(const void *p) { OutPtr(p); }
inline void Show(decltype(nullptr)) { Out("nullptr"); }

template <class A, class B>
bool ExpectEq(const A &a, const B &b, bool want_equal, const char *file, int line,
              const char *ea, const char *eb) {
    bool eq = (a == b);
    if (eq == want_equal) return true;
    Fail(file, line, want_equal ? "EXPECT_EQ" : "EXPECT_NE");
    Out("    "); Out(ea); Out(" = "); Show(a); Out("\n");
    Out("    "); Out(eb); Out(" = "); Show(b); Out("\n");
    FailEnd();
    return false;
}
bool ExpectStrEq(const char *a, const char *b, const char *file, int line, const char *ea, const char *eb);
bool ExpectMemEq(const void *a, const void *b, unsigned long n, const char *file, int line,
                 const char *ea, const char *eb);

// A function run in a child process (fork), with its standard output and
// standard error captured and an optional standard input.
struct Child {
    int  exit_code;          // -1 when it ended by a signal
    int  signal;             // the signal that ended it, or 0
    char out[16384];
    unsigned long out_len;
    char err[16384];
    unsigned long err_len;
};
// fn runs in the child; when it returns, the child ends with code 0 through
// the raw exit (no library shut-down), unless fn ends the process itself.
void RunChild(Child *c, void (*fn)(void *), void *arg = nullptr, const char *stdin_text = nullptr);

// A scratch directory made for this test program (under /tmp), removed with
// everything in it when the program ends.  Returned as a Linux path.
const char *ScratchDir();

int RunAll();

} // namespace vxh

#define VXH_CAT2(a, b) a##b
#define VXH_CAT(a, b) VXH_CAT2(a, b)
#define TEST(name) \
    static void name(); \
    static vxh::Reg VXH_CAT(vxh_reg_, name)(#name, name); \
    static void name()

#define EXPECT_TRUE(c)  vxh::Check(!!(c), __FILE__, __LINE__, "EXPECT_TRUE(" #c ")")
#define EXPECT_FALSE(c) vxh::Check(!(c), __FILE__, __LINE__, "EXPECT_FALSE(" #c ")")
#define EXPECT_EQ(a, b) vxh::ExpectEq((a), (b), true, __FILE__, __LINE__, #a, #b)
#define EXPECT_NE(a, b) vxh::ExpectEq((a), (b), false, __FILE__, __LINE__, #a, #b)
#define EXPECT_STREQ(a, b) vxh::ExpectStrEq((a), (b), __FILE__, __LINE__, #a, #b)
#define EXPECT_MEMEQ(a, b, n) vxh::ExpectMemEq((a), (b), (n), __FILE__, __LINE__, #a, #b)
// Label the following checks (for a table of cases): CASE("%s", i) style is
// not offered; a label and an index.
#define CASE(label, index) vxh::SetCase((label), (index))

#endif
