/* The parts of a path name. */
#ifndef _LIBGEN_H_VX
#define _LIBGEN_H_VX
#include <_vxdefs.h>
_VX_BEGIN
/* Both may change path and may return a pointer into it or to static text. */
char *basename(char *path);
char *dirname(char *path);
_VX_END
#endif
