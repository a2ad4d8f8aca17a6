// The library's 16-bit side on a host that runs no 16-bit code: the data
// area for compiled code, the profiling hooks, the address conversions and
// the 32-to-16-bit call path.  The keyboard and screen services are 32-bit
// host calls, so nothing in the library needs the call path; it remains for
// callers that hand it a routine.  The identifier entry points are in
// mixed16_demangle.cpp.
#include "startup/mixed16.h"
#include "host/host.h"

extern "C" {

unsigned char __fac[8] __attribute__((aligned(8)));   // never crosses a 64 KB tile

void _ProfileHook16(void) {}
void _ProfileThrow16(void) {}
void _ProfileUnwind16(void) {}
void _ProfileHook32(void) {}
void _ProfileHookVarArgs32(...) {}

unsigned long __FlatToSel(const void *flat) { return HostFlatToSel(flat); }
void *__SelToFlat(unsigned long far16) { return HostSelToFlat(far16); }

// The prolog moves the stack to a fresh 64 KB tile when a 16-bit service
// could not address the part it needs.  No service here runs on a 16:16
// stack: the host's keyboard and screen calls are 32-bit calls on the
// program's own stack, which they may use across tile boundaries.  The
// condition the prolog establishes holds already, so it leaves the stack
// as it is.
void __KTWThunkProlog(unsigned long, unsigned long) {}

} // extern "C"

// The call path: with no 16-bit stack to switch to, the routine is called
// on the current stack with a copy of the argument bytes (kept 16-byte
// aligned), the registers the convention preserves are kept, and the
// result is reduced to the 16 bits a 16-bit routine returns in ax.  A routine
// that removes its own arguments is also fine: the frame pointer restores
// the stack.
__asm__(".text\n"
        ".globl __KTW3216\n"
        ".type __KTW3216,@function\n"
        "__KTW3216:\n"
        "  .cfi_startproc\n"
        "  pushl %ebp\n"
        "  .cfi_def_cfa_offset 8\n"
        "  .cfi_offset %ebp, -8\n"
        "  movl %esp, %ebp\n"
        "  .cfi_def_cfa_register %ebp\n"
        "  pushl %esi\n"
        "  .cfi_offset %esi, -12\n"
        "  pushl %edi\n"
        "  .cfi_offset %edi, -16\n"
        "  pushl %ebx\n"
        "  .cfi_offset %ebx, -20\n"
        "  movl 12(%ebp), %ecx\n"        // argument bytes
        "  subl %ecx, %esp\n"
        "  andl $-16, %esp\n"
        "  leal 16(%ebp), %esi\n"        // the arguments after arg_bytes
        "  movl %esp, %edi\n"
        "  cld\n"
        "  rep movsb\n"
        "  call *8(%ebp)\n"
        "  movzwl %ax, %eax\n"
        "  leal -12(%ebp), %esp\n"
        "  popl %ebx\n"
        "  popl %edi\n"
        "  popl %esi\n"
        "  popl %ebp\n"
        "  .cfi_def_cfa %esp, 4\n"
        "  ret\n"
        "  .cfi_endproc\n"
        ".size __KTW3216, .-__KTW3216\n");
