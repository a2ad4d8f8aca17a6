// Tests that play the compiler's part for frame-table exception handling: a
// function of the compiled-code layout (frame record, info block, catch code)
// whose body and catch clauses are the test's C++ functions, a throw helper,
// and a log of the actions that ran.
#ifndef VXRT_TESTS_CXXRT_FRAME_FIXTURE_H
#define VXRT_TESTS_CXXRT_FRAME_FIXTURE_H

#include "cxxrt/frame_eh.h"
#include "tests/harness/harness.h"

struct TFrame;
// Body of the function: runs in the frame, may throw.
typedef void (*TBody)(TFrame *f, char *frame_base);
// Catch code after its entry sequence: true when a clause took the
// exception (then __CleanupCatch(level) ends it), false to rethrow.
typedef bool (*THandler)(TFrame *f, char *frame_base);

struct TFrame {
    const void *table;          // 0
    long        state;          // 4: state on entry to the body
    TBody       body;           // 8
    THandler    handler;        // 12
    long        level;          // 16
    char       *object_base;    // 20
    long        base_flag;      // 24
    long        handler_state;  // 28: state set on entry to the catch code
    void       *user;           // 32
    long        caught;         // 36: set when the catch code completed
};

// The frame the compiled code would lay out, 64 bytes of objects at frame
// base - 96 .. - 33.  Returns 0 after the body returned, 1 after a catch.
extern "C" int TFramed(TFrame *f);
enum { kObjects = -96 };

__asm__(".text\n"
        ".globl TFramed\n"
        ".type TFramed,@function\n"
        "TFramed:\n"
        "  pushl %ebp\n"
        "  movl %esp, %ebp\n"
        "  subl $96, %esp\n"
        "  pushl %ebx\n"
        "  pushl %esi\n"
        "  pushl %edi\n"
        "  movl 8(%ebp), %eax\n"
        "  movl $-32, -12(%ebp)\n"
        "  movl 0(%eax), %ecx\n"
        "  movl %ecx, -24(%ebp)\n"
        "  movl 20(%eax), %ecx\n"
        "  movl %ecx, -20(%ebp)\n"
        "  movl 24(%eax), %ecx\n"
        "  movl %ecx, -16(%ebp)\n"
        "  movl %esp, -28(%ebp)\n"
        "  movl 4(%eax), %ecx\n"
        "  movl %ecx, -32(%ebp)\n"
        "  movl $_FrameHandler, -4(%ebp)\n"
        "  movl _HostChain, %ecx\n"
        "  movl %ecx, -8(%ebp)\n"
        "  leal -8(%ebp), %ecx\n"
        "  movl %ecx, _HostChain\n"
        "  pushl %ebp\n"
        "  pushl %eax\n"
        "  call *8(%eax)\n"
        "  addl $8, %esp\n"
        "  xorl %eax, %eax\n"
        "2:\n"
        "  movl $0, -32(%ebp)\n"
        "  movl -8(%ebp), %ecx\n"
        "  movl %ecx, _HostChain\n"
        "  popl %edi\n"
        "  popl %esi\n"
        "  popl %ebx\n"
        "  leave\n"
        "  ret\n"
        ".globl TFramedCatch\n"
        "TFramedCatch:\n"
        "  movl %esp, -28(%ebp)\n"
        "  movl 8(%ebp), %eax\n"
        "  movl 28(%eax), %ecx\n"
        "  movl %ecx, -32(%ebp)\n"
        "  pushl %ebp\n"
        "  pushl %eax\n"
        "  call *12(%eax)\n"
        "  addl $8, %esp\n"
        "  testb %al, %al\n"
        "  jz 3f\n"
        "  movl 8(%ebp), %eax\n"
        "  pushl 16(%eax)\n"
        "  call __CleanupCatch\n"      // back on the body's stack, nothing to pop
        "  movl 8(%ebp), %eax\n"
        "  movl $1, 36(%eax)\n"
        "  movl $1, %eax\n"
        "  jmp 2b\n"
        "3:\n"
        "  pushl $0\n"
        "  call __ReThrow\n"
        ".size TFramed, .-TFramed\n");

extern "C" void TFramedCatch(void);

// A log of what ran, as letters.
struct TLog {
    char text[128];
    unsigned n;
    void Add(char c) { if (n < sizeof text - 1) { text[n++] = c; text[n] = 0; } }
    void Clear() { n = 0; text[0] = 0; }
};
extern TLog g_log;

// Throws object with type descriptor t; the exception record lives in this
// frame, which stays in place until the catch ends.
__attribute__((noinline, noreturn)) inline void TThrow(const _TypeDescriptor *t, void *object) {
    _ExceptionRecord x;
    __builtin_memset(&x, 0x5A, sizeof x);
    __Throw(&x, t, object);
}

// Programs that must end as abort does (result 3, nothing on standard
// error), each with what it writes to standard output.
struct TEndCase {
    const char *name;
    void (*fn)(void *);
    const char *out;
};
inline void ExpectAbortEnds(const TEndCase *cases, unsigned n) {
    for (unsigned i = 0; i < n; ++i) {
        CASE(cases[i].name, i);
        static vxh::Child c;
        vxh::RunChild(&c, cases[i].fn);
        EXPECT_EQ(c.exit_code, 3);
        EXPECT_STREQ(c.out, cases[i].out);
        EXPECT_EQ(c.err_len, 0ul);
    }
    CASE(nullptr, -1);
}

inline _CleanupEntry TryEntry(unsigned short next) {
    return _CleanupEntry{0, (void *)TFramedCatch, -1, 0, 0, next};
}

#endif
