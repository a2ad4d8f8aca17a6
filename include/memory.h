/* The memory-block functions (also declared by <string.h>). */
#ifndef _MEMORY_H_VX
#define _MEMORY_H_VX
#include <string.h>
#endif
