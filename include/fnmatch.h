/* Matching names against shell patterns. */
#ifndef _FNMATCH_H_VX
#define _FNMATCH_H_VX
#include <_vxdefs.h>
#define FNM_NOMATCH  1
/* Each flag is a separate bit, so a caller combines them with | in flags. */
#define FNM_NOESCAPE 0x01
#define FNM_PATHNAME 0x02
#define FNM_PERIOD   0x04
#define FNM_CASEFOLD 0x10
_VX_BEGIN
int fnmatch(const char *pattern, const char *name, int flags);
_VX_END
#endif
