#ifndef _SYS_TIMEB_H_VX
#define _SYS_TIMEB_H_VX
#include <_vxdefs.h>

#ifndef _TIME_T_DEFINED
#define _TIME_T_DEFINED
typedef long time_t;
#endif

struct _timeb {
    time_t time;                /* seconds since 1970 (UTC) */
    unsigned short millitm;     /* milliseconds */
    short timezone;             /* minutes west of UTC */
    short dstflag;              /* the daylight status of the time */
};

_VX_BEGIN
void _ftime(struct _timeb *tb);
_VX_END

#ifdef _VX_LEGACY_NAMES
#define timeb _timeb
_VX_BEGIN
void ftime(struct _timeb *tb);
_VX_END
#endif
#endif
