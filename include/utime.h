/* Setting a file's times: struct utimbuf and utime, as in <sys/utime.h>. */
#ifndef _UTIME_H_VX
#define _UTIME_H_VX
#include <sys/utime.h>
#endif
