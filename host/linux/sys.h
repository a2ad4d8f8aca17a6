// Raw Linux i386 system calls and the few kernel constants and records the
// host layer uses.  Results are the kernel's: a value in
// [-4095, -1] is a negated kernel error number.
#ifndef VXRT_HOST_LINUX_SYS_H
#define VXRT_HOST_LINUX_SYS_H

namespace lx {

enum : long {
    NR_exit = 1, NR_fork = 2, NR_read = 3, NR_write = 4, NR_open = 5, NR_close = 6,
    NR_waitpid = 7, NR_unlink = 10, NR_execve = 11, NR_chdir = 12, NR_time = 13,
    NR_chmod = 15, NR_lseek = 19, NR_getpid = 20, NR_access = 33, NR_kill = 37,
    NR_rename = 38, NR_mkdir = 39, NR_rmdir = 40, NR_dup = 41, NR_pipe = 42,
    NR_ioctl = 54, NR_fcntl = 55, NR_getppid = 64, NR_dup2 = 63, NR_munmap = 91,
    NR_ftruncate = 93, NR_fchmod = 94, NR_wait4 = 114, NR_fsync = 118,
    NR_mprotect = 125, NR_llseek = 140, NR_getdents = 141, NR_readv = 145,
    NR_writev = 146, NR_nanosleep = 162, NR_getcwd = 183, NR_vfork = 190,
    NR_ugetrlimit = 191, NR_mmap2 = 192, NR_truncate64 = 193, NR_ftruncate64 = 194,
    NR_stat64 = 195, NR_lstat64 = 196, NR_fstat64 = 197, NR_getuid32 = 199,
    NR_geteuid32 = 201, NR_getdents64 = 220, NR_fcntl64 = 221, NR_gettid = 224,
    NR_exit_group = 252, NR_clock_gettime = 265, NR_utimes = 271, NR_openat = 295,
    NR_pipe2 = 331, NR_prlimit64 = 340, NR_setrlimit = 75, NR_getrlimit = 76
};

// The way into the kernel (vdso.cpp): the vDSO's system-call entry that the
// kernel names in the auxiliary vector (AT_SYSINFO), else a stub that traps
// with int $0x80.  Either takes the int $0x80 registers (number in eax,
// arguments in ebx, ecx, edx, esi, edi, ebp), returns in eax and keeps every
// other register.  Set once at start-up, before any other system call.
extern "C" void *vx_sys_entry __attribute__((visibility("hidden")));

#define VX_SYSCALL "call *%[entry]"
#define VX_ENTRY [entry] "m"(vx_sys_entry)

static inline long sys0(long n) {
    long r;
    // The vfork child runs on the parent's stack until it execs: it must not
    // return through the entry's stack frame, which the parent still needs.
    if (__builtin_constant_p(n) && n == NR_vfork)
        __asm__ volatile("int $0x80" : "=a"(r) : "0"(n) : "memory");
    else
        __asm__ volatile(VX_SYSCALL : "=a"(r) : "0"(n), VX_ENTRY : "memory");
    return r;
}
static inline long sys1(long n, long a) {
    long r; __asm__ volatile(VX_SYSCALL : "=a"(r) : "0"(n), "b"(a), VX_ENTRY : "memory"); return r;
}
static inline long sys2(long n, long a, long b) {
    long r; __asm__ volatile(VX_SYSCALL : "=a"(r) : "0"(n), "b"(a), "c"(b), VX_ENTRY : "memory"); return r;
}
static inline long sys3(long n, long a, long b, long c) {
    long r; __asm__ volatile(VX_SYSCALL : "=a"(r) : "0"(n), "b"(a), "c"(b), "d"(c), VX_ENTRY : "memory"); return r;
}
static inline long sys4(long n, long a, long b, long c, long d) {
    long r; __asm__ volatile(VX_SYSCALL : "=a"(r) : "0"(n), "b"(a), "c"(b), "d"(c), "S"(d), VX_ENTRY : "memory"); return r;
}
static inline long sys5(long n, long a, long b, long c, long d, long e) {
    long r;
    __asm__ volatile(VX_SYSCALL : "=a"(r) : "0"(n), "b"(a), "c"(b), "d"(c), "S"(d), "D"(e), VX_ENTRY : "memory");
    return r;
}
// Six arguments: the sixth goes in ebp, which may be the frame pointer, so it
// is swapped in around the call; the entry is pushed first, as an operand
// addressed through ebp would no longer be reachable once ebp is changed.
static inline long sys6(long n, long a, long b, long c, long d, long e, long f) {
    long r;
    long args[3] = { f, n, (long)vx_sys_entry };
    __asm__ volatile("push %%ebp\n\t"
                     "push 8(%%eax)\n\t"
                     "mov 0(%%eax), %%ebp\n\t"
                     "mov 4(%%eax), %%eax\n\t"
                     "call *(%%esp)\n\t"
                     "lea 4(%%esp), %%esp\n\t"
                     "pop %%ebp"
                     : "=a"(r) : "0"(args), "b"(a), "c"(b), "d"(c), "S"(d), "D"(e) : "memory");
    return r;
}
#undef VX_SYSCALL
#undef VX_ENTRY

static inline bool failed(long r) { return (unsigned long)r >= (unsigned long)-4095; }

// Kernel error numbers the host layer maps.
enum {
    EPERM = 1, ENOENT = 2, ESRCH = 3, EINTR = 4, EIO = 5, ENXIO = 6, E2BIG = 7,
    ENOEXEC = 8, EBADF = 9, ECHILD = 10, EAGAIN = 11, ENOMEM = 12, EACCES = 13,
    EFAULT = 14, EBUSY = 16, EEXIST = 17, EXDEV = 18, ENODEV = 19, ENOTDIR = 20,
    EISDIR = 21, EINVAL = 22, ENFILE = 23, EMFILE = 24, ENOTTY = 25, ETXTBSY = 26,
    EFBIG = 27, ENOSPC = 28, ESPIPE = 29, EROFS = 30, EMLINK = 31, EPIPE = 32,
    EDOM = 33, ERANGE = 34, ENAMETOOLONG = 36, ENOTEMPTY = 39, ELOOP = 40,
    EOVERFLOW = 75, EDQUOT = 122
};
// The kernel numbers that have a POSIX name (a bit per number, 0 to 159):
// the library's errno for one of them is 200 plus the number.
bool HasPosixName(long kerr);

// open(2) flags.
enum {
    O_RDONLY = 0, O_WRONLY = 1, O_RDWR = 2, O_CREAT = 0100, O_EXCL = 0200,
    O_NOCTTY = 0400, O_TRUNC = 01000, O_APPEND = 02000, O_NONBLOCK = 04000,
    O_DSYNC = 010000, O_DIRECTORY = 0200000, O_NOFOLLOW = 0400000,
    O_CLOEXEC = 02000000, O_LARGEFILE = 0100000
};
enum { SEEK_SET_ = 0, SEEK_CUR_ = 1, SEEK_END_ = 2 };
enum { F_DUPFD = 0, F_GETFD = 1, F_SETFD = 2, F_GETFL = 3, F_SETFL = 4, FD_CLOEXEC = 1,
       F_DUPFD_CLOEXEC = 1030 };

// mmap
enum { PROT_NONE = 0, PROT_READ = 1, PROT_WRITE = 2, PROT_EXEC = 4,
       MAP_SHARED = 1, MAP_PRIVATE = 2, MAP_FIXED = 0x10, MAP_ANONYMOUS = 0x20,
       MAP_NORESERVE = 0x4000 };

// mremap
enum : long { NR_mremap = 163 };
enum { MREMAP_MAYMOVE = 1, MREMAP_FIXED = 2, MAP_FIXED_NOREPLACE = 0x100000 };

// File-type bits of st_mode.
enum { S_IFMT = 0170000, S_IFSOCK = 0140000, S_IFLNK = 0120000, S_IFREG = 0100000,
       S_IFBLK = 060000, S_IFDIR = 040000, S_IFCHR = 020000, S_IFIFO = 010000 };

// struct stat64 on i386.
struct stat64 {
    unsigned long long st_dev;
    unsigned char      pad0[4];
    unsigned long      st_ino_low;
    unsigned int       st_mode;
    unsigned int       st_nlink;
    unsigned long      st_uid;
    unsigned long      st_gid;
    unsigned long long st_rdev;
    unsigned char      pad3[4];
    long long          st_size;
    unsigned long      st_blksize;
    unsigned long long st_blocks;
    unsigned long      st_atime;
    unsigned long      st_atime_nsec;
    unsigned long      st_mtime;
    unsigned int       st_mtime_nsec;
    unsigned long      st_ctime;
    unsigned long      st_ctime_nsec;
    unsigned long long st_ino;
} __attribute__((packed));
static_assert(sizeof(stat64) == 96, "kernel stat64 layout");

struct timespec32 { long tv_sec; long tv_nsec; };

// A directory entry as getdents64 returns it.
struct Dirent64 {
    unsigned long long d_ino;
    long long          d_off;
    unsigned short     d_reclen;
    unsigned char      d_type;
    char               d_name[1];
} __attribute__((packed));
enum { CLOCK_REALTIME = 0, CLOCK_MONOTONIC = 1 };

struct rlimit32 { unsigned long cur; unsigned long max; };
enum { RLIMIT_NOFILE = 7 };

static inline long open(const char *p, long flags, long mode) { return sys3(NR_open, (long)p, flags | O_LARGEFILE, mode); }
static inline long close(long fd) { return sys1(NR_close, fd); }
static inline long read(long fd, void *b, unsigned long n) { return sys3(NR_read, fd, (long)b, (long)n); }
static inline long write(long fd, const void *b, unsigned long n) { return sys3(NR_write, fd, (long)b, (long)n); }
static inline long fstat64(long fd, stat64 *st) { return sys2(NR_fstat64, fd, (long)st); }
static inline long stat64p(const char *p, stat64 *st) { return sys2(NR_stat64, (long)p, (long)st); }
static inline long lstat64p(const char *p, stat64 *st) { return sys2(NR_lstat64, (long)p, (long)st); }
static inline long getpid() { return sys0(NR_getpid); }
static inline long getppid() { return sys0(NR_getppid); }
static inline void *mmap(void *addr, unsigned long len, long prot, long flags, long fd, unsigned long pgoff) {
    return (void *)sys6(NR_mmap2, (long)addr, (long)len, prot, flags, fd, (long)pgoff);
}
static inline long munmap(void *addr, unsigned long len) { return sys2(NR_munmap, (long)addr, (long)len); }
static inline void *mremap(void *old, unsigned long old_len, unsigned long len, long flags, void *to) {
    return (void *)sys5(NR_mremap, (long)old, (long)old_len, (long)len, flags, (long)to);
}
static inline long mprotect(void *addr, unsigned long len, long prot) { return sys3(NR_mprotect, (long)addr, (long)len, prot); }
// A clock read from the vDSO where the kernel offers it there (no system
// call), else by the system call (vdso.cpp).
extern "C" long vx_clock_gettime(long clk, timespec32 *ts) __attribute__((visibility("hidden")));
static inline long clock_gettime(long clk, timespec32 *ts) { return vx_clock_gettime(clk, ts); }
static inline long llseek(long fd, long long off, unsigned long long *result, long whence) {
    return sys5(NR_llseek, fd, (long)(off >> 32), (long)(unsigned long)off, (long)result, whence);
}
[[noreturn]] static inline void exit_group(long code) {
    for (;;) sys1(NR_exit_group, code);
}

} // namespace lx

#endif
