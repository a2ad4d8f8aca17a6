/* Setting a file's modification time. */
#ifndef _SYS_UTIME_H_VX
#define _SYS_UTIME_H_VX
#include <_vxdefs.h>
#include <sys/types.h>

struct utimbuf {
    time_t actime;     /* access time (not changed by _utime) */
    time_t modtime;    /* modification time */
};

_VX_BEGIN
/* Sets the last-write time to times->modtime, or to now when times is null. */
int _utime(const char *path, struct utimbuf *times);
#ifdef _VX_LEGACY_NAMES
int utime(const char *path, struct utimbuf *times);
#endif
_VX_END

#endif
