/* Case-insensitive comparison under the POSIX names.  Case follows the
   current character table, as stricmp does. */
#ifndef _STRINGS_H_VX
#define _STRINGS_H_VX
#include <_vxdefs.h>

_VX_BEGIN
int strcasecmp(const char *a, const char *b);
int strncasecmp(const char *a, const char *b, size_t n);
_VX_END
#endif
