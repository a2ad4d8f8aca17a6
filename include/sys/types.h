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

#endif
