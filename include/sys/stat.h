/* File status: struct stat, _stat, _fstat, and the mode and permission bits. */
#ifndef _SYS_STAT_H_VX
#define _SYS_STAT_H_VX
#include <_vxdefs.h>
#include <sys/types.h>

#define S_IFMT   0xF000
#define S_IFDIR  0x4000   /* directory */
#define S_IFCHR  0x2000   /* character device */
#define S_IFREG  0x8000   /* regular file */
#define S_IREAD  0x0100   /* readable */
#define S_IWRITE 0x0080   /* writable */
#define S_IEXEC  0x0040   /* executable */

#define _S_IFMT   S_IFMT
#define _S_IFDIR  S_IFDIR
#define _S_IFCHR  S_IFCHR
#define _S_IFREG  S_IFREG
#define _S_IREAD  S_IREAD
#define _S_IWRITE S_IWRITE
#define _S_IEXEC  S_IEXEC

#define S_ISDIR(m) (((m) & S_IFMT) == S_IFDIR)
#define S_ISCHR(m) (((m) & S_IFMT) == S_IFCHR)
#define S_ISREG(m) (((m) & S_IFMT) == S_IFREG)

struct stat {
    dev_t          st_dev;     /* drive number, 0 for A (0 for handles) */
    ino_t          st_ino;     /* 0 */
    unsigned short st_mode;    /* S_IF... | S_IREAD | S_IWRITE | S_IEXEC */
    short          st_nlink;   /* 1 */
    short          st_uid;     /* 0 */
    short          st_gid;     /* 0 */
    dev_t          st_rdev;    /* same as st_dev */
    unsigned short __st_pad;
    off_t          st_size;    /* bytes */
    time_t         st_atime;   /* last access */
    time_t         st_mtime;   /* last write */
    time_t         st_ctime;   /* creation */
};

_VX_BEGIN
int _stat(const char *path, struct stat *buf);
int _fstat(int handle, struct stat *buf);
int _umask(int mask);
int _chmod(const char *path, int mode);

#ifdef _VX_LEGACY_NAMES
int stat(const char *path, struct stat *buf);
int fstat(int handle, struct stat *buf);
int umask(int mask);
int chmod(const char *path, int mode);
#endif
_VX_END


/* ---- POSIX file status ------------------------------------------------ */
/* The same struct stat and the same stat(): the mode bits above are the
   POSIX values, so the POSIX names below describe them as well.  lstat
   reports a symbolic link itself (S_IFLNK, st_size the length of its text). */
#ifdef _VX_POSIX_VISIBLE
#define S_IFIFO  0x1000
#define S_IFBLK  0x6000
#define S_IFLNK  0xA000
#define S_IFSOCK 0xC000
#define S_ISUID  04000
#define S_ISGID  02000
#define S_ISVTX  01000
#define S_IRWXU  00700
#define S_IRUSR  00400
#define S_IWUSR  00200
#define S_IXUSR  00100
#define S_IRWXG  00070
#define S_IRGRP  00040
#define S_IWGRP  00020
#define S_IXGRP  00010
#define S_IRWXO  00007
#define S_IROTH  00004
#define S_IWOTH  00002
#define S_IXOTH  00001
#define S_ISFIFO(m) (((m) & S_IFMT) == S_IFIFO)
#define S_ISBLK(m)  (((m) & S_IFMT) == S_IFBLK)
#define S_ISLNK(m)  (((m) & S_IFMT) == S_IFLNK)
#define S_ISSOCK(m) (((m) & S_IFMT) == S_IFSOCK)
_VX_BEGIN
int lstat(const char *path, struct stat *buf);
int fchmod(int handle, mode_t mode);
int chown(const char *path, uid_t owner, gid_t group);
int lchown(const char *path, uid_t owner, gid_t group);
int fchown(int handle, uid_t owner, gid_t group);
/* One declaration serves both spellings: the classic mkdir(path) and the
   POSIX mkdir(path, mode), whose mode is not used. */
#ifndef _VX_MKDIR_DECLARED
#define _VX_MKDIR_DECLARED
int mkdir(const char *path, ...);
#endif
int mkfifo(const char *path, mode_t mode);
_VX_END
#endif
/* ---- end of POSIX file status ----------------------------------------- */
#endif
