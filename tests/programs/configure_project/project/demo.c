/* What the configure script found, and that the program it built runs. */
#include "config.h"
#include <stdio.h>
#include <math.h>

int main(void) {
    int found = 0;
#ifdef HAVE_UNISTD_H
    found |= 1;
#endif
#ifdef HAVE_SYS_STAT_H
    found |= 2;
#endif
#ifdef HAVE_STRERROR
    found |= 4;
#endif
#ifdef HAVE_LIBM
    found |= 8;
#endif
    printf("found %d, sizeof(long) %d, cos(0) %.1f\n", found, SIZEOF_LONG, cos(0.0));
    return 0;
}
