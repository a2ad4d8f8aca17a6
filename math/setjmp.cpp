// Non-local jumps.  The jump buffer holds, in order: the caller's frame link,
// the return position, the stack position just after the call, ebx, esi,
// edi, the head of the thread's exception-handler chain, and the
// floating-point control word (low 16 bits of the last word).
#include "host/host.h"
#include "startup/errors.h"
#include "startup/startup.h"

extern "C" {
int setjmp(unsigned long *env);
void longjmp(unsigned long *env, int value) __attribute__((noreturn));
void _VxLongjmpFailed(void) __attribute__((noreturn, used));
}

__asm__(".text\n"
        ".globl setjmp\n"
        ".type setjmp,@function\n"
        "setjmp:\n"
        "  movl 4(%esp), %eax\n"
        "  movl %ebp, 0(%eax)\n"
        "  movl (%esp), %ecx\n"
        "  movl %ecx, 4(%eax)\n"
        "  leal 4(%esp), %ecx\n"
        "  movl %ecx, 8(%eax)\n"
        "  movl %ebx, 12(%eax)\n"
        "  movl %esi, 16(%eax)\n"
        "  movl %edi, 20(%eax)\n"
        "  movl _HostChain, %ecx\n"
        "  movl %ecx, 24(%eax)\n"
        "  movl $0, 28(%eax)\n"
        "  fnstcw 28(%eax)\n"
        "  xorl %eax, %eax\n"
        "  ret\n"
        ".size setjmp, .-setjmp\n"

        // longjmp: unwind every handler registered after setjmp, reset the
        // unit with the recorded control word, raise the asynchronous events
        // that a left library call had deferred to its return, and resume so
        // that setjmp returns the value (1 for 0).
        ".globl longjmp\n"
        ".type longjmp,@function\n"
        "longjmp:\n"
        "  movl 4(%esp), %ebx\n"
        "  movl 8(%esp), %esi\n"
        "  pushl 8(%ebx)\n"
        "  call HostAbandonFrames\n"
        "  addl $4, %esp\n"
        "  pushl $0\n"
        "  pushl $0\n"
        "  pushl 24(%ebx)\n"
        "  call HostUnwindException\n"
        "  addl $12, %esp\n"
        "  testl %eax, %eax\n"
        "  jnz 2f\n"
        "  fninit\n"
        "  fldcw 28(%ebx)\n"
        "  call _DeliverAbandonedSignals\n"
        "  fninit\n"                   // whatever the handlers left
        "  fldcw 28(%ebx)\n"
        "  movl %esi, %eax\n"
        "  testl %eax, %eax\n"
        "  jnz 1f\n"
        "  incl %eax\n"
        "1:\n"
        "  movl %ebx, %edx\n"
        "  movl 12(%edx), %ebx\n"
        "  movl 16(%edx), %esi\n"
        "  movl 20(%edx), %edi\n"
        "  movl 0(%edx), %ebp\n"
        "  movl 8(%edx), %esp\n"
        "  jmp *4(%edx)\n"
        "2:\n"
        "  call _VxLongjmpFailed\n"
        ".size longjmp, .-longjmp\n");

// The host could not unwind to the saved frame.
void _VxLongjmpFailed(void) {
    _PrintErrMsg(121, nullptr, 0);
    _PGLOBAL_PTR->flags |= GF_NOCLEANUP;
    _terminate(99);
}
