/* Waiting for child processes, with the status a POSIX program decodes. */
#ifndef _SYS_WAIT_H_VX
#define _SYS_WAIT_H_VX
#include <_vxdefs.h>
#include <sys/types.h>

#define WNOHANG   1
#define WUNTRACED 2
/* status: the exit code << 8 for a normal end, the signal's number (as
   <signal.h> numbers it, the host's own above them) for a death by signal. */
#define WEXITSTATUS(s) (((s) >> 8) & 0xFF)
#define WTERMSIG(s)    ((s) & 0x7F)
#define WIFEXITED(s)   (WTERMSIG(s) == 0)
#define WIFSIGNALED(s) (WTERMSIG(s) != 0 && WTERMSIG(s) != 0x7F)
#define WIFSTOPPED(s)  (((s) & 0xFF) == 0x7F)
#define WSTOPSIG(s)    WEXITSTATUS(s)
#define WCOREDUMP(s)   ((s) & 0x80)

_VX_BEGIN
int waitpid(int pid, int *status, int options);    /* pid_t */
int wait(int *status);
_VX_END
#endif
