#ifndef _STRING_H_VX
#define _STRING_H_VX
#include <_vxdefs.h>

_VX_BEGIN
/* the text of an errno value */
char *strerror(int errnum);
char *_strerror(const char *prefix);
_VX_END
#endif
