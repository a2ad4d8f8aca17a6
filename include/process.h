/* Program execution: spawn and exec, system, waiting for children, the
   process id and modules. */
#ifndef _PROCESS_H_VX
#define _PROCESS_H_VX
#include <_vxdefs.h>

/* spawn modes */
#define P_WAIT    0   /* start and wait: the child's exit code (99: it ended abnormally) */
#define P_NOWAIT  1   /* start and go on: the child's process id */
#define P_OVERLAY 2   /* start, then close the streams and end this process with code 0 */
/* _cwait actions */
#define WAIT_CHILD      0
#define WAIT_GRANDCHILD 1

_VX_BEGIN
int _spawnl(int mode, const char *path, const char *arg0, ...);
int _spawnle(int mode, const char *path, const char *arg0, ...);
int _spawnlp(int mode, const char *path, const char *arg0, ...);
int _spawnlpe(int mode, const char *path, const char *arg0, ...);
int _spawnv(int mode, const char *path, char *const *argv);
int _spawnve(int mode, const char *path, char *const *argv, char *const *envp);
int _spawnvp(int mode, const char *path, char *const *argv);
int _spawnvpe(int mode, const char *path, char *const *argv, char *const *envp);
int _spawnl_ansi(int mode, const char *path, const char *arg0, ...);
int _spawnle_ansi(int mode, const char *path, const char *arg0, ...);
int _spawnlp_ansi(int mode, const char *path, const char *arg0, ...);
int _spawnlpe_ansi(int mode, const char *path, const char *arg0, ...);

int _execl(const char *path, const char *arg0, ...);
int _execle(const char *path, const char *arg0, ...);
int _execlp(const char *path, const char *arg0, ...);
int _execlpe(const char *path, const char *arg0, ...);
int _execv(const char *path, char *const *argv);
int _execve(const char *path, char *const *argv, char *const *envp);
int _execvp(const char *path, char *const *argv);
int _execvpe(const char *path, char *const *argv, char *const *envp);
int _execl_ansi(const char *path, const char *arg0, ...);
int _execle_ansi(const char *path, const char *arg0, ...);
int _execlp_ansi(const char *path, const char *arg0, ...);
int _execlpe_ansi(const char *path, const char *arg0, ...);

int system(const char *command);
/* status: exit code << 8 for a normal end, the termination code when the
   child ended abnormally (errno 35, result -1). */
int _wait(int *status);
int _cwait(int *status, int pid, int action);
int _getpid(void);
int _loadmod(const char *name, unsigned long *handle);
int _freemod(unsigned long handle);

#ifdef _VX_LEGACY_NAMES
int spawnl(int mode, const char *path, const char *arg0, ...);
int spawnle(int mode, const char *path, const char *arg0, ...);
int spawnlp(int mode, const char *path, const char *arg0, ...);
int spawnlpe(int mode, const char *path, const char *arg0, ...);
int spawnv(int mode, const char *path, char *const *argv);
int spawnve(int mode, const char *path, char *const *argv, char *const *envp);
int spawnvp(int mode, const char *path, char *const *argv);
int spawnvpe(int mode, const char *path, char *const *argv, char *const *envp);
int execl(const char *path, const char *arg0, ...);
int execle(const char *path, const char *arg0, ...);
int execlp(const char *path, const char *arg0, ...);
int execlpe(const char *path, const char *arg0, ...);
int execv(const char *path, char *const *argv);
int execve(const char *path, char *const *argv, char *const *envp);
int execvp(const char *path, char *const *argv);
int execvpe(const char *path, char *const *argv, char *const *envp);
int wait(int *status);
int cwait(int *status, int pid, int action);
int getpid(void);
#endif
_VX_END

#endif
