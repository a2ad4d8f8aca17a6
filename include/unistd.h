/* For programs ported from other systems: the runtime's own functions under
   the names such programs call (the same functions as in <io.h>,
   <direct.h> and <process.h>, with this runtime's behaviour: text-mode
   handles, drive letters, ...).  Nothing here behaves like another system's
   call of the same name where the runtime's function does not.  The POSIX
   block below adds the calls the runtime has no function of its own for. */
#ifndef _UNISTD_H_VX
#define _UNISTD_H_VX
#include <_vxdefs.h>
#include <io.h>
#include <direct.h>

#define STDIN_FILENO  0
#define STDOUT_FILENO 1
#define STDERR_FILENO 2

_VX_BEGIN
int access(const char *path, int mode);
int close(int handle);
int dup(int handle);
int dup2(int handle, int handle2);
int isatty(int handle);
long lseek(int handle, long offset, int origin);
int read(int handle, void *buffer, unsigned int count);
int write(int handle, const void *buffer, unsigned int count);
int unlink(const char *path);
int chdir(const char *path);
char *getcwd(char *buffer, int size);
int rmdir(const char *path);
int getpid(void);
_VX_END

/* ---- POSIX calls ------------------------------------------------------ */
#ifdef _VX_POSIX_VISIBLE
#include <sys/types.h>
#ifndef F_OK
#define F_OK 0
#define X_OK 1
#define W_OK 2
#define R_OK 4
#endif
#define _POSIX_VERSION 200809L

/* sysconf names */
#define _SC_ARG_MAX           0
#define _SC_CHILD_MAX         1
#define _SC_CLK_TCK           2
#define _SC_NGROUPS_MAX       3
#define _SC_OPEN_MAX          4
#define _SC_PAGESIZE          30
#define _SC_PAGE_SIZE         _SC_PAGESIZE
#define _SC_NPROCESSORS_CONF  83
#define _SC_NPROCESSORS_ONLN  84
#define _SC_LINE_MAX          43
#define _SC_HOST_NAME_MAX     180
/* pathconf names */
#define _PC_LINK_MAX  0
#define _PC_NAME_MAX  3
#define _PC_PATH_MAX  4
#define _PC_PIPE_BUF  5

_VX_BEGIN
extern char **_environ;
#ifndef environ
#define environ _environ
#endif
unsigned int sleep(unsigned int seconds);
int usleep(useconds_t microseconds);
unsigned int alarm(unsigned int seconds);
int pipe(int handles[2]);
int fsync(int handle);
int ftruncate(int handle, off_t length);
int truncate(const char *path, off_t length);
ssize_t readlink(const char *path, char *buf, size_t size);
int symlink(const char *target, const char *path);
int link(const char *existing, const char *path);
long sysconf(int name);
long pathconf(const char *path, int name);
long fpathconf(int handle, int name);
uid_t getuid(void);
uid_t geteuid(void);
gid_t getgid(void);
gid_t getegid(void);
pid_t getppid(void);
int gethostname(char *name, size_t size);

extern char *optarg;
extern int optind, opterr, optopt;
int getopt(int argc, char *const argv[], const char *options);

/* The runtime's program execution and process end (<process.h>,
   <stdlib.h>) under the names POSIX programs include them by. */
void _exit(int status) _VX_NORETURN;
int execl(const char *path, const char *arg0, ...);
int execle(const char *path, const char *arg0, ...);
int execlp(const char *path, const char *arg0, ...);
int execv(const char *path, char *const *argv);
int execve(const char *path, char *const *argv, char *const *envp);
int execvp(const char *path, char *const *argv);
_VX_END
#endif
/* ---- end of POSIX calls ----------------------------------------------- */

#endif
