// The program entry object.  The kernel starts the process at _start with
// argc, argv and envp on the stack.  The entry object plays the loader's part:
// it hands the process to the host layer, runs the library's per-process entry
// (flag 0), runs the program's own static constructors, calls main and calls
// exit with its result.  The host's process end runs the program's static
// destructors and then the library's entry again with a non-zero flag.
#include "host/host.h"

extern "C" {
int main(int, char **, char **);
unsigned long _LibInitTerm(unsigned long module, unsigned long flag);
unsigned long _EXE_Exception(HostExceptionReport *, HostExceptionRegistration *, HostContext *, void *);
unsigned long _exception_procinit(int (*math_error_routine)(void *));
int _matherr(void *);
void exit(int) __attribute__((noreturn));
// Runs the destructors registered by the program; 0 when the process ends
// abnormally and no clean-up may run.
int _VxRunProgramTerm(void);
void __vx_crt_start(unsigned long *sp) __attribute__((noreturn, used));
bool _VxStartThreadPointer(void);

typedef void (*InitFn)(int, char **, char **);
typedef void (*FiniFn)(void);
extern InitFn __preinit_array_start[] __attribute__((weak, visibility("hidden")));
extern InitFn __preinit_array_end[] __attribute__((weak, visibility("hidden")));
extern InitFn __init_array_start[] __attribute__((weak, visibility("hidden")));
extern InitFn __init_array_end[] __attribute__((weak, visibility("hidden")));
extern FiniFn __fini_array_start[] __attribute__((weak, visibility("hidden")));
extern FiniFn __fini_array_end[] __attribute__((weak, visibility("hidden")));
}

__asm__(".text\n"
        ".globl _start\n"
        ".type _start,@function\n"
        "_start:\n"
        "  xor %ebp, %ebp\n"
        "  mov %esp, %eax\n"
        "  and $-16, %esp\n"
        "  sub $12, %esp\n"
        "  push %eax\n"
        "  call __vx_crt_start\n"
        "  hlt\n");

namespace {

void LibraryEnd() { _LibInitTerm(0, 1); }

// The program's static destructors: those registered while constructing
// (newest first), then the .fini_array entries in reverse order.
void ProgramEnd() {
    if (!_VxRunProgramTerm()) return;
    if (__fini_array_start && __fini_array_end)
        for (FiniFn *f = __fini_array_end; f != __fini_array_start;) (*--f)();
}

} // namespace

void __vx_crt_start(unsigned long *sp) {
    int argc = (int)sp[0];
    char **argv = (char **)(sp + 1);
    char **envp = argv + argc + 1;

    HostStartProcess(argc, argv, envp);
    // %gs and the program's thread-local storage, before any of its code.
    if (!_VxStartThreadPointer()) HostExit(HOST_EXIT_PROCESS, 255);
    if (!_LibInitTerm(0, 0)) HostExit(HOST_EXIT_PROCESS, 255);   // the load is refused
    HostAtProcessEnd(LibraryEnd);
    HostAtProcessEnd(ProgramEnd);

    // The program's own exception handler: host exceptions in its code become
    // C signals.  It stays linked until the process ends.
    HostExceptionRegistration reg = { nullptr, _EXE_Exception };
    HostSetExceptionHandler(&reg);
    _exception_procinit(_matherr);

    if (__preinit_array_start)
        for (InitFn *f = __preinit_array_start; f != __preinit_array_end; ++f) (*f)(argc, argv, envp);
    if (__init_array_start)
        for (InitFn *f = __init_array_start; f != __init_array_end; ++f) (*f)(argc, argv, envp);

    exit(main(argc, argv, envp));
}
