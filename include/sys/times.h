/* Processor time of the process and its children. */
#ifndef _SYS_TIMES_H_VX
#define _SYS_TIMES_H_VX
#include <_vxdefs.h>
#include <sys/types.h>
#include <time.h>

struct tms {
    clock_t tms_utime;    /* user time */
    clock_t tms_stime;    /* system time */
    clock_t tms_cutime;   /* user time of ended children */
    clock_t tms_cstime;   /* system time of ended children */
};

_VX_BEGIN
/* Times in clock ticks (sysconf(_SC_CLK_TCK) a second); the result is the
   ticks of the monotonic clock. */
clock_t times(struct tms *buf);
_VX_END
#endif
