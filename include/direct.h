/* Directories and drives. */
#ifndef _DIRECT_H_VX
#define _DIRECT_H_VX
#include <_vxdefs.h>

_VX_BEGIN
/* "X:\dir" of the current drive; a null buffer is allocated (at least size
   bytes). */
char *_getcwd(char *buffer, int size);
/* The same for drive (1 for A, 0 for the current drive). */
char *_getdcwd(int drive, char *buffer, int size);
int _chdir(const char *path);
int _mkdir(const char *path);
int _rmdir(const char *path);
/* Drive numbers: 1 for A. */
int _chdrive(int drive);
int _getdrive(void);

#ifdef _VX_LEGACY_NAMES
char *getcwd(char *buffer, int size);
char *getdcwd(int drive, char *buffer, int size);
int chdir(const char *path);
/* One declaration serves both spellings: the classic mkdir(path) and the
   POSIX mkdir(path, mode), whose mode is not used. */
#ifndef _VX_MKDIR_DECLARED
#define _VX_MKDIR_DECLARED
int mkdir(const char *path, ...);
#endif
int rmdir(const char *path);
int chdrive(int drive);
int getdrive(void);
#endif
_VX_END

#endif
