/* Handles: opening, reading and writing, positioning, and file tests. */
#ifndef _IO_H_VX
#define _IO_H_VX
#include <_vxdefs.h>

/* _access modes */
#define F_OK 0
/* The values are bits, so W_OK | R_OK (6) asks for both permissions, while F_OK asks only whether
   the file exists. */
#define W_OK 2
#define R_OK 4

/* _lseek origins */
#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

_VX_BEGIN
/* open flags: <fcntl.h>; sharing values: <share.h>; permissions: <sys/stat.h> */
int _open(const char *path, int oflag, ...);
/* The permission argument comes last and matters only when oflag contains O_CREAT, since only then
   can a file be created. */
int _sopen(const char *path, int oflag, int shflag, ...);
int _creat(const char *path, int pmode);
int _close(int handle);
int _dup(int handle);
int _dup2(int handle, int handle2);
int _setmode(int handle, int mode);
int _isatty(int handle);
int _is_fd_open(int handle);
int _umask(int mask);

int _read(int handle, void *buffer, unsigned int count);
int _write(int handle, const void *buffer, unsigned int count);
/* Returns the new offset from the start of the file, or -1 on failure, so an offset of 0 with
   SEEK_CUR reads the position without moving it. */
long _lseek(int handle, long offset, int origin);
long _tell(int handle);
int __eof(int handle);
long _filelength(int handle);
int _chsize(int handle, long size);

int _access(const char *path, int mode);
int _chmod(const char *path, int mode);
int _unlink(const char *path);

/* The label sets the assembler name to exactly __eof, without any prefix the target would normally
   add to a C name. */
int _eof(int handle) __asm__("__eof");

#ifdef _VX_LEGACY_NAMES
/* Without _VX_LEGACY_NAMES these stay undeclared, and a program can give names such as open or
   read to its own functions without a conflict from this header. */
int open(const char *path, int oflag, ...);
int sopen(const char *path, int oflag, int shflag, ...);
int creat(const char *path, int pmode);
int close(int handle);
int dup(int handle);
int dup2(int handle, int handle2);
int setmode(int handle, int mode);
int isatty(int handle);
int umask(int mask);
int read(int handle, void *buffer, unsigned int count);
int write(int handle, const void *buffer, unsigned int count);
long lseek(int handle, long offset, int origin);
long tell(int handle);
int eof(int handle);
long filelength(int handle);
int chsize(int handle, long size);
int access(const char *path, int mode);
int chmod(const char *path, int mode);
int unlink(const char *path);
#endif
_VX_END

#endif
