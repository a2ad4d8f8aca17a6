/* Types of the file-status and time interfaces. */
#ifndef _SYS_TYPES_H_VX
#define _SYS_TYPES_H_VX
#include <_vxdefs.h>

#ifndef _TIME_T_DEFINED
#define _TIME_T_DEFINED
typedef long time_t;
#endif

#ifndef _DEV_T_DEFINED
#define _DEV_T_DEFINED
typedef short dev_t;            /* drive number, 0 for A */
typedef unsigned short ino_t;
typedef long off_t;
#endif


/* ---- POSIX types ------------------------------------------------------ */
#ifdef _VX_POSIX_VISIBLE
#ifndef _SSIZE_T_DEFINED
#define _SSIZE_T_DEFINED
typedef int ssize_t;
#endif
#ifndef _PID_T_DEFINED
#define _PID_T_DEFINED
typedef int pid_t;
#endif
#ifndef _POSIX_IDS_DEFINED
#define _POSIX_IDS_DEFINED
typedef unsigned int mode_t;
typedef unsigned int uid_t;
typedef unsigned int gid_t;
typedef unsigned int id_t;
typedef unsigned int nlink_t;
typedef long blksize_t;
typedef long blkcnt_t;
typedef unsigned int useconds_t;
typedef long suseconds_t;
#endif
#ifndef _VX_CLOCKID_T_DEFINED
#define _VX_CLOCKID_T_DEFINED
typedef int clockid_t;
#endif
#ifndef _CLOCK_T_DEFINED
#define _CLOCK_T_DEFINED
typedef long clock_t;
#endif
#endif
/* ---- end of POSIX types ----------------------------------------------- */
#endif
