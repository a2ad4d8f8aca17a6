/* For programs ported from other systems: the runtime's own functions under
   the names such programs call (the same functions as in <io.h>,
   <direct.h> and <process.h>, with this runtime's behaviour: text-mode
   handles, drive letters, ...).  Nothing here behaves like another system's
   call of the same name where the runtime's function does not. */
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

#endif
