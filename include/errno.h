#ifndef _ERRNO_H_VX
#define _ERRNO_H_VX
#include <_vxdefs.h>
_VX_BEGIN
extern int errno;
extern int _doserrno;
_VX_END

/* The library's own numbering. */
#define EDOM        1   /* argument outside the function's domain */
#define ERANGE      2   /* result out of range */
#define EILLEGAL_MODE 3 /* invalid open mode */
#define EBADNAME    4   /* invalid file name */
#define EBADBUFMODE 7   /* invalid buffering mode */
#define EERRSET     8   /* the stream's error indicator is set */
#define EISOPEN     9   /* the file is in use */
#define ENOTEXIST   10  /* the file cannot be opened */
#define ENOTINIT    11  /* setvbuf after the stream was used */
#define ENULLFCB    12  /* null stream pointer */
#define EOUTOFMEM   13  /* out of memory */
#define ENOMEM      13
#define ESMALLBF    14  /* a buffer of size 0 */
#define EEXIST      16  /* the file already exists */
#define ENOGEN      17  /* every temporary name is taken */
#define ENOSEEK     19  /* positioning a device */
#define EBADPOS     20  /* invalid file position */
#define EBADSEEK    22  /* invalid seek */
#define ENOENT      23  /* file or path not found */
#define EACCES      24  /* access denied */
#define EMFILE      25  /* too many open handles */
#define ENOCMD      26  /* no command processor */
#define EGETANDPUT  28  /* read after write */
#define EPASTEOF    29  /* end of file met */
#define ENOTREAD    30  /* not open for reading */
#define ETOOMANYUNGETC 31
#define EUNGETEOF   32
#define EPUTUNGET   33
#define ECHILD      34  /* no child process */
#define EINTR       35  /* the child ended abnormally */
#define EINVAL      36  /* invalid argument */
#define ENOEXEC     37  /* not a valid executable */
#define EAGAIN      38  /* no process slot */
#define EBADTYPE    39  /* not allowed on a memory file */
#define ENOTWRITE   40  /* not open for writing */
#define EPUTANDGET  41  /* write after read */
#define EBADF       43  /* bad handle */
#define EXDEV       44  /* rename across drives */
#define ENOSPC      45  /* disk full */
#define EMATH       46  /* math error, quiet NaN returned */
#define EMODNAME    47  /* module not found */
#define EMAXATTR    49  /* record length or block size too large */
#define EBADLOCALE  50  /* locale data not usable */
#define ERECLEN     51  /* record length larger than block size */
#define EOS2ERR     60  /* host error: code in _doserrno */

/* ---- POSIX errno values ----------------------------------------------- */
/* Conditions POSIX calls report that the runtime's own numbers above do not
   name. */
#ifdef _VX_POSIX_VISIBLE
#define EPERM        61   /* operation not permitted */
#define ESRCH        62   /* no such process */
#define EIO          63   /* input/output error */
#define ENXIO        64   /* no such device or address */
#define E2BIG        65   /* argument list too long */
#define ENOTDIR      66   /* not a directory */
#define EISDIR       67   /* is a directory */
#define ENFILE       68   /* too many open files in the system */
#define ENOTTY       69   /* not a terminal */
#define EFBIG        70   /* file too large */
#define ESPIPE       71   /* a pipe cannot be positioned */
#define EROFS        72   /* read-only file system */
#define EMLINK       73   /* too many links */
#define EPIPE        74   /* broken pipe */
#define ENAMETOOLONG 75   /* name too long */
#define ENOTEMPTY    76   /* directory not empty */
#define ELOOP        77   /* too many levels of symbolic links */
#define ENOSYS       78   /* function not supported */
#define EBUSY        79   /* device or resource busy */
#define EWOULDBLOCK  EAGAIN
#endif
/* ---- end of POSIX errno values ---------------------------------------- */
#endif
