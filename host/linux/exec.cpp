// Program execution and modules on Linux: starting programs from argument
// and environment blocks, collecting the ends of children, and modules as
// mapped ELF files.
#include "host/linux/hostimpl.h"
#include "host/linux/exec.h"

using namespace hostimpl;

namespace hostimpl {

const char kCmdlineVar[] = "VXRT_CMDLINE=";

static inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

int SplitLine(const char *line, char *out, char **argv) {
    int n = 0;
    const char *p = line;
    for (;;) {
        while (IsBlank(*p)) ++p;
        if (!*p) return n;
        if (argv) argv[n] = out;
        ++n;
        bool quoted = false;
        while (*p && (quoted || !IsBlank(*p))) {
            if (*p == '\\') {
                unsigned long k = 0;
                while (p[k] == '\\') ++k;
                if (p[k] == '"') {
                    for (unsigned long i = 0; i < k / 2; ++i) if (out) *out++ = '\\';
                    p += k;
                    if (k % 2) { if (out) *out++ = '"'; ++p; }
                } else {
                    for (unsigned long i = 0; i < k; ++i) if (out) *out++ = '\\';
                    p += k;
                }
            } else if (*p == '"') {
                quoted = !quoted;
                ++p;
            } else {
                if (out) *out++ = *p;
                ++p;
            }
        }
        if (out) *out++ = 0;
    }
}

} // namespace hostimpl

namespace {

enum : long { NR_clone = 120, NR_rt_sigaction = 174, NR_rt_sigprocmask = 175 };
enum : long { CLONE_VM = 0x100, CLONE_VFORK = 0x4000, SIGCHLD = 17 };
enum { SIG_BLOCK_ = 0, SIG_SETMASK_ = 2, WNOHANG = 1 };
enum { SIGHUP = 1, SIGINT = 2, SIGQUIT = 3, SIGILL = 4, SIGTRAP = 5, SIGBUS = 7, SIGFPE = 8,
       SIGSEGV = 11, SIGPIPE = 13, SIGTERM = 15, SIGSYS = 31 };

struct KSigaction {
    void        (*handler)(int);
    unsigned long flags;
    void        (*restorer)(void);
    unsigned long mask[2];
};

// The signals whose kernel action the host sets (its handlers, and ignoring
// SIGPIPE): a child gets the default action for each.
const int kHostSignals[] = { SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGINT, SIGTERM, SIGQUIT, SIGPIPE };

// What the child needs between its start and execve.  It runs on a stack
// of its own in the parent's memory while the parent waits (CLONE_VFORK),
// and reports a failed execve in err.
struct ExecChild {
    const char    *path;
    char         **argv;
    char         **envp;
    unsigned long  mask[2];
    volatile long  err;
};

// One start at a time (the library starts no threads), so one stack serves.
alignas(16) unsigned char g_child_stack[8192];

__attribute__((noreturn, noinline, used)) void ChildStart(ExecChild *c) {
    KSigaction dfl = {};
    for (int s : kHostSignals) lx::sys4(NR_rt_sigaction, s, (long)&dfl, 0, 8);
    lx::sys4(NR_rt_sigprocmask, SIG_SETMASK_, (long)c->mask, 0, 8);
    long r = lx::sys3(lx::NR_execve, (long)c->path, (long)c->argv, (long)c->envp);
    c->err = -r;
    lx::exit_group(127);
}

// clone(CLONE_VM | CLONE_VFORK): the child starts on the top of
// g_child_stack with its ExecChild as the argument of ChildStart; the
// parent continues once the child has called execve or ended.  The system
// call is made here directly, so that nothing of the parent's stack is
// touched by the child.
long StartChild(ExecChild *c) {
    unsigned long *sp = (unsigned long *)(g_child_stack + sizeof g_child_stack) - 4;
    sp[0] = (unsigned long)c;
    long r;
    __asm__ volatile("int $0x80\n\t"
                     "testl %%eax, %%eax\n\t"
                     "jnz 1f\n\t"
                     "call *%%esi\n\t"
                     "hlt\n"
                     "1:"
                     : "=a"(r)
                     : "0"(NR_clone), "b"(CLONE_VM | CLONE_VFORK | SIGCHLD), "c"(sp), "d"(0),
                       "S"(ChildStart), "D"(0)
                     : "memory", "cc");
    return r;
}

APIRET MapExecError(long kerr) {
    if (kerr == lx::ENOEXEC || kerr == 80 /* ELIBBAD */) return HOSTERR_INVALID_EXE;
    if (kerr == lx::E2BIG) return HOSTERR_NOT_ENOUGH_MEMORY;
    return MapKernelError(kerr);
}

void FailName(char *buf, unsigned long len, const char *name) {
    if (!buf || !len) return;
    unsigned long n = name ? Len(name) : 0;
    if (n >= len) n = len - 1;
    if (n) Copy(buf, name, n);
    buf[n] = 0;
}

// A wait status to the host's end of a child.
void Decode(long status, HostResultCodes *res) {
    unsigned long sig = (unsigned long)status & 0x7F;
    if (sig == 0) {
        res->code_terminate = HOST_TC_EXIT;
        res->code_result = ((unsigned long)status >> 8) & 0xFF;
        return;
    }
    bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGILL || sig == SIGFPE ||
                 sig == SIGTRAP || sig == SIGSYS;
    res->code_terminate = fault ? HOST_TC_TRAP : HOST_TC_KILLPROCESS;
    res->code_result = sig;
}

long Wait4(long pid, long *status, long options) {
    long r;
    do r = lx::sys4(lx::NR_wait4, pid, (long)status, options, 0);
    while (r == -lx::EINTR);
    return r;
}

bool StartsWith(const char *s, const char *prefix, unsigned long n) {
    for (unsigned long i = 0; i < n; ++i) if (s[i] != prefix[i]) return false;
    return true;
}

} // namespace

extern "C" {

APIRET HostExecProgram(char *fail_name, unsigned long fail_len, unsigned long flags,
                       const char *args, const char *env, HostResultCodes *result,
                       const char *program) {
    if (!program || !args || (!result && !(flags & HOST_EXEC_REPLACE)))
        return HOSTERR_INVALID_PARAMETER;
    char path[kMaxPath];
    APIRET rc = MapPath(program, path, sizeof path, kMapExe);
    if (rc) { FailName(fail_name, fail_len, program); return rc; }

    // Sizes: the argument strings, the environment strings, and the line
    // carried in the environment when the split strings lose its form.
    const char *name = args, *line = args + Len(args) + 1;
    unsigned long nargs, arg_bytes;
    if (flags & HOST_EXEC_ARGV) {
        nargs = 0;
        const char *p = args;
        while (*p) { ++nargs; p += Len(p) + 1; }
        arg_bytes = (unsigned long)(p - args);
    } else {
        nargs = 1 + (unsigned long)SplitLine(line, nullptr, nullptr);
        arg_bytes = Len(name) + 1 + Len(line) + 1;
    }
    unsigned long nenv = 0;
    for (const char *e = env; e && *e; e += Len(e) + 1) ++nenv;
    unsigned long words = (nargs + 1) + (nenv + 2);
    unsigned long total = words * sizeof(char *) + arg_bytes + kCmdlineVarLen + Len(line) + 1;
    void *mem;
    if (HostAllocMem(&mem, total, HOST_PAG_DEFAULT)) {
        FailName(fail_name, fail_len, program);
        return HOSTERR_NOT_ENOUGH_MEMORY;
    }
    char **argv = (char **)mem;
    char **envp = argv + nargs + 1;
    char *strings = (char *)(envp + nenv + 2);

    bool carry_line = false;
    if (flags & HOST_EXEC_ARGV) {
        Copy(strings, args, arg_bytes);
        char *p = strings;
        for (unsigned long i = 0; i < nargs; ++i) { argv[i] = p; p += Len(p) + 1; }
        strings = p;
    } else {
        unsigned long nl = Len(name);
        Copy(strings, name, nl + 1);
        argv[0] = strings;
        strings += nl + 1;
        SplitLine(line, strings, argv + 1);
        // Does joining the strings with single spaces give the line back?
        const char *l = line;
        for (unsigned long i = 1; i < nargs && !carry_line; ++i) {
            if (i > 1) { if (*l != ' ') carry_line = true; else ++l; }
            unsigned long al = Len(argv[i]);
            if (!StartsWith(l, argv[i], al)) carry_line = true;
            l += al;
        }
        if (*l) carry_line = true;
        strings += Len(line) + 1;
    }
    argv[nargs] = nullptr;
    unsigned long k = 0;
    for (const char *e = env; e && *e; e += Len(e) + 1)
        if (!StartsWith(e, kCmdlineVar, kCmdlineVarLen)) envp[k++] = (char *)e;
    if (carry_line) {
        Copy(strings, kCmdlineVar, kCmdlineVarLen);
        Copy(strings + kCmdlineVarLen, line, Len(line) + 1);
        envp[k++] = strings;
    }
    envp[k] = nullptr;

    if (flags & HOST_EXEC_REPLACE) {
        // The process itself becomes the program: its handlers end with the
        // execve, but an ignored SIGPIPE would stay ignored.
        KSigaction dfl = {}, old;
        lx::sys4(NR_rt_sigaction, SIGPIPE, (long)&dfl, (long)&old, 8);
        long r = lx::sys3(lx::NR_execve, (long)path, (long)argv, (long)envp);
        lx::sys4(NR_rt_sigaction, SIGPIPE, (long)&old, 0, 8);
        HostFreeMem(mem);
        FailName(fail_name, fail_len, program);
        return MapExecError(-r);
    }

    // Every signal is held back while the child shares this process's
    // memory; the child sets its own actions and mask before execve.
    ExecChild c;
    c.path = path;
    c.argv = argv;
    c.envp = envp;
    c.err = 0;
    unsigned long all[2] = { ~0ul, ~0ul };
    lx::sys4(NR_rt_sigprocmask, SIG_BLOCK_, (long)all, (long)c.mask, 8);
    long pid = StartChild(&c);
    lx::sys4(NR_rt_sigprocmask, SIG_SETMASK_, (long)c.mask, 0, 8);
    HostFreeMem(mem);
    if (lx::failed(pid)) {
        FailName(fail_name, fail_len, program);
        return pid == -lx::EAGAIN ? (APIRET)HOSTERR_NO_PROC_SLOTS : MapExecError(-pid);
    }
    if (c.err) {
        long status;
        Wait4(pid, &status, 0);
        FailName(fail_name, fail_len, program);
        return MapExecError(c.err);
    }
    if (flags & HOST_EXEC_ASYNCRESULT) {
        result->code_terminate = (unsigned long)pid;
        result->code_result = 0;
        return 0;
    }
    long status = 0;
    long r = Wait4(pid, &status, 0);
    if (lx::failed(r)) return MapKernelError(-r);
    Decode(status, result);
    return 0;
}

APIRET HostWaitChild(unsigned long action, unsigned long option, HostResultCodes *result,
                     unsigned long *pid_out, unsigned long pid) {
    if (action > HOST_DCWA_PROCESSTREE || option > HOST_DCWW_NOWAIT) return HOSTERR_INVALID_PARAMETER;
    long status = 0;
    long r = Wait4(pid ? (long)pid : -1, &status, option == HOST_DCWW_NOWAIT ? WNOHANG : 0);
    if (r == -lx::ECHILD) return pid ? HOSTERR_NO_CHILD_PROCESS : HOSTERR_WAIT_NO_CHILDREN;
    if (lx::failed(r)) return MapKernelError(-r);
    if (r == 0) return HOSTERR_CHILD_NOT_COMPLETE;
    HostResultCodes res;
    Decode(status, &res);
    if (result) *result = res;
    if (pid_out) *pid_out = (unsigned long)r;
    return 0;
}

} // extern "C"

// ---- modules ---------------------------------------------------------
namespace {

struct Module {
    unsigned long long dev, ino;
    void          *base;
    unsigned long  size;
    unsigned long  refs;
};
enum { kModules = 32 };
Module g_modules[kModules];
const unsigned long kModuleTag = 0x4D4F0000ul;   // handles are tag | slot + 1

bool HasExtension(const char *name) {
    unsigned long n = Len(name), k = n;
    while (k && !IsSep(name[k - 1]) && name[k - 1] != ':') --k;
    for (unsigned long i = k; i < n; ++i) if (name[i] == '.') return true;
    return false;
}

// Finds the module's file: its fully qualified name goes to found.
APIRET FindModule(const char *name, char *found, unsigned long len) {
    APIRET rc = HostSearchPath(HOST_SEARCH_CUR_DIRECTORY | HOST_SEARCH_ENVIRONMENT, "LIBPATH",
                               name, found, len);
    if (rc != HOSTERR_FILE_NOT_FOUND || HasExtension(name)) return rc;
    char dll[kMaxPath];
    unsigned long n = Len(name);
    if (n + 5 > sizeof dll) return HOSTERR_FILENAME_EXCED_RANGE;
    Copy(dll, name, n);
    Copy(dll + n, ".DLL", 5);
    return HostSearchPath(HOST_SEARCH_CUR_DIRECTORY | HOST_SEARCH_ENVIRONMENT, "LIBPATH", dll,
                          found, len);
}

APIRET Load(const char *name, HMODULE *module) {
    char found[kMaxPath], path[kMaxPath];
    APIRET rc = FindModule(name, found, sizeof found);
    if (rc == HOSTERR_PATH_NOT_FOUND) rc = HOSTERR_FILE_NOT_FOUND;
    if (rc) return rc;
    rc = MapPath(found, path, sizeof path);
    if (rc) return rc;
    long fd = lx::open(path, lx::O_RDONLY | lx::O_CLOEXEC | lx::O_NOCTTY, 0);
    if (lx::failed(fd)) return MapKernelError(-fd);
    lx::stat64 st;
    long r = lx::fstat64(fd, &st);
    if (lx::failed(r)) { lx::close(fd); return MapKernelError(-r); }
    if ((st.st_mode & lx::S_IFMT) == lx::S_IFDIR) { lx::close(fd); return HOSTERR_ACCESS_DENIED; }
    for (unsigned i = 0; i < kModules; ++i) {
        Module &m = g_modules[i];
        if (m.refs && m.dev == st.st_dev && m.ino == st.st_ino) {
            lx::close(fd);
            ++m.refs;
            *module = kModuleTag | (i + 1);
            return 0;
        }
    }
    // An i386 ELF file: magic, 32-bit class, machine 3.
    unsigned char h[20];
    r = lx::read(fd, h, sizeof h);
    bool elf = r == (long)sizeof h && h[0] == 0x7F && h[1] == 'E' && h[2] == 'L' && h[3] == 'F' &&
               h[4] == 1 && h[18] == 3 && h[19] == 0;
    if (!elf) { lx::close(fd); return HOSTERR_BAD_FORMAT; }
    unsigned slot = kModules;
    for (unsigned i = 0; i < kModules; ++i) if (!g_modules[i].refs) { slot = i; break; }
    if (slot == kModules) { lx::close(fd); return HOSTERR_TOO_MANY_HANDLES; }
    unsigned long size = (unsigned long)st.st_size;
    void *base = lx::mmap(nullptr, size, lx::PROT_READ, lx::MAP_PRIVATE, fd, 0);
    lx::close(fd);
    if (lx::failed((long)base)) return HOSTERR_NOT_ENOUGH_MEMORY;
    Module &m = g_modules[slot];
    m.dev = st.st_dev;
    m.ino = st.st_ino;
    m.base = base;
    m.size = size;
    m.refs = 1;
    *module = kModuleTag | (slot + 1);
    return 0;
}

} // namespace

extern "C" {

APIRET HostLoadModule(char *fail_name, unsigned long fail_len, const char *name, HMODULE *module) {
    if (!name || !*name || !module) return HOSTERR_INVALID_PARAMETER;
    APIRET rc = Load(name, module);
    if (rc) FailName(fail_name, fail_len, name);
    return rc;
}

APIRET HostFreeModule(HMODULE module) {
    unsigned long slot = (module & 0xFFFFul) - 1;
    if ((module & ~0xFFFFul) != kModuleTag || slot >= kModules || !g_modules[slot].refs)
        return HOSTERR_INVALID_HANDLE;
    Module &m = g_modules[slot];
    if (--m.refs == 0) {
        lx::munmap(m.base, m.size);
        m.base = nullptr;
    }
    return 0;
}

} // extern "C"
