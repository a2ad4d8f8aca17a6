// Internals shared by the Linux host implementation.
#ifndef VXRT_HOST_LINUX_HOSTIMPL_H
#define VXRT_HOST_LINUX_HOSTIMPL_H

#include "host/host.h"
#include "host/linux/sys.h"

namespace hostimpl {

// Kernel error number (positive) to host error code.
APIRET MapKernelError(long kerr);
// Result of a raw system call to 0 or a host error code.
inline APIRET Result(long r) { return lx::failed(r) ? MapKernelError(-r) : 0; }

inline unsigned long Len(const char *s) { unsigned long n = 0; while (s[n]) ++n; return n; }
inline void Copy(void *d, const void *s, unsigned long n) {
    char *dp = (char *)d; const char *sp = (const char *)s;
    while (n--) *dp++ = *sp++;
}
inline char Lower(char c) { return (c >= 'A' && c <= 'Z') ? (char)(c + 32) : c; }
inline bool IsSep(char c) { return c == '/' || c == '\\'; }

// The value of a host setting (an environment variable of the process's
// environment block), or null when it is not set.
const char *Setting(const char *name);

// Host paths: a drive letter and both separators in, a Linux path out.  When
// the exact name does not exist the name is looked up again component by
// component without regard to case (unless VXRT_CASE=exact).  With kMapExe a
// trailing ".EXE" also matches the name without it (program names); with
// kMapExact no other case is looked for.
// Returns 0 or a host error (206 when the result does not fit).
enum { kMapExe = 1, kMapExact = 2 };
APIRET MapPath(const char *in, char *out, unsigned long outlen, unsigned flags = 0);
enum { kMaxPath = 4096 };
// Whether names are looked up without regard to case (not VXRT_CASE=exact).
bool FoldCase();
// The fully qualified name "X:\dir\name" of a host path (lexical: "." and
// ".." are resolved, nothing need exist).
APIRET FullName(const char *in, char *out, unsigned long outlen);
// A Linux absolute path as the host hands it back: "X:\dir\name" under the
// drive with the longest root that holds it.
APIRET DosName(const char *linux_abs, char *out, unsigned long outlen);

// Case-insensitive ASCII comparison of two names.
bool SameNameFold(const char *a, const char *b);

// File status of a Linux file as the host reports it.
void FillStatus(const lx::stat64 &st, HostFileStatus *fs);
// UTC seconds <-> the host's local date and time words.
void UtcToWords(long utc, unsigned short *date, unsigned short *time);
long WordsToUtc(unsigned short date, unsigned short time);
// The local time rule (process.cpp): UTC seconds to local seconds.
long UtcToLocal(long utc);
// Days since 1970-01-01 to a Gregorian date, and back.
void Civil(long days, int *y, int *m, int *d);
long DaysFromCivil(int y, int m, int d);

// Sharing among the process's handles, keyed by device and inode.
// ShareCheck: 0, or 32 when an open with this access and sharing would
// conflict with a handle already open on the file (regular files only).
APIRET ShareCheck(const lx::stat64 &st, unsigned long access, unsigned long share);
void ShareRecord(long fd, const lx::stat64 &st, unsigned long access, unsigned long share);
void ShareRelease(long fd);
void ShareCopy(long from, long to);
// Sharing between processes: open-file-description locks on the new
// descriptor fd stand for its access and sharing value; 32 when another
// process's handle on the file conflicts (fd keeps no locks then).
APIRET ShareLock(long fd, unsigned long access, unsigned long share);
// True when a handle of another process has the regular file at path open
// (as far as its locks tell).
bool ShareLockedElsewhere(const char *path);
// True when a handle of the process has the file open.
bool ShareIsOpen(const lx::stat64 &st);
// Access (0 read, 1 write, 2 both) and sharing value recorded for fd.
bool ShareState(long fd, unsigned long *access, unsigned long *share);

// Finds the fast system-call entry, the vDSO clocks and SSE2 (vdso.cpp);
// envp is the initial stack's.  Before any other system call.
void StartFastPaths(char **envp);
// Records the auxiliary vector that follows envp on the initial stack
// (thread.cpp).  Before envp is changed.
void RecordAuxv(char **envp);

// Runs the process-end calls once (newest first).
void RunProcessEnd();
// Makes the kernel's fault and termination signals host exceptions.
void InstallSignalHandlers();

// The terminal's own settings back while a signal is dispatched or the
// process ends (console.cpp); the state to hand to ConsoleResume, which puts
// key mode on again when the dispatch resumes a call that waits for a key.
unsigned ConsoleSuspend();
void ConsoleResume(unsigned state);

} // namespace hostimpl

#endif
