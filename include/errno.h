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

/* The POSIX names the numbering above lacks: 200 plus the Linux number of
   the same error (docs/porting.md).  Where the library's own numbering has
   the error, the name is that number. */
#define ESPIPE      ENOSEEK
#define EBUSY       EISOPEN
#define EWOULDBLOCK EAGAIN
#define EPERM            201
#define ESRCH            203
#define EIO              205
#define ENXIO            206
#define E2BIG            207
#define EFAULT           214
#define ENOTBLK          215
#define ENODEV           219
#define ENOTDIR          220
#define EISDIR           221
#define ENFILE           223
#define ENOTTY           225
#define ETXTBSY          226
#define EFBIG            227
#define EROFS            230
#define EMLINK           231
#define EPIPE            232
#define EDEADLK          235
#define EDEADLOCK        EDEADLK
#define ENAMETOOLONG     236
#define ENOLCK           237
#define ENOSYS           238
#define ENOTEMPTY        239
#define ELOOP            240
#define ENOMSG           242
#define EIDRM            243
#define ENOSTR           260
#define ENODATA          261
#define ETIME            262
#define ENOSR            263
#define ENOLINK          267
#define EPROTO           271
#define EMULTIHOP        272
#define EBADMSG          274
#define EOVERFLOW        275
#define EILSEQ           284
#define ENOTSOCK         288
#define EDESTADDRREQ     289
#define EMSGSIZE         290
#define EPROTOTYPE       291
#define ENOPROTOOPT      292
#define EPROTONOSUPPORT  293
#define ESOCKTNOSUPPORT  294
#define ENOTSUP          295
#define EOPNOTSUPP       ENOTSUP
#define EPFNOSUPPORT     296
#define EAFNOSUPPORT     297
#define EADDRINUSE       298
#define EADDRNOTAVAIL    299
#define ENETDOWN         300
#define ENETUNREACH      301
#define ENETRESET        302
#define ECONNABORTED     303
#define ECONNRESET       304
#define ENOBUFS          305
#define EISCONN          306
#define ENOTCONN         307
#define ESHUTDOWN        308
#define ETIMEDOUT        310
#define ECONNREFUSED     311
#define EHOSTDOWN        312
#define EHOSTUNREACH     313
#define EALREADY         314
#define EINPROGRESS      315
#define ESTALE           316
#define EDQUOT           322
#define ECANCELED        325
#define EOWNERDEAD       330
#define ENOTRECOVERABLE  331
#endif
