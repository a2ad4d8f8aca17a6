/* Storage in the caller's stack frame, freed when the caller returns. */
#ifndef _ALLOCA_H_VX
#define _ALLOCA_H_VX
#include <_vxdefs.h>
#undef alloca
#define alloca(size) __builtin_alloca(size)
#endif
