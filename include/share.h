/* Sharing values of _sopen (<io.h>). */
#ifndef _SHARE_H_VX
#define _SHARE_H_VX

#define SH_DENYRW 0x10   /* others may neither read nor write */
#define SH_DENYWR 0x20   /* others may not write */
#define SH_DENYRD 0x30   /* others may not read */
#define SH_DENYNO 0x40   /* no restriction */

#define _SH_DENYRW SH_DENYRW
#define _SH_DENYWR SH_DENYWR
#define _SH_DENYRD SH_DENYRD
#define _SH_DENYNO SH_DENYNO

#endif
