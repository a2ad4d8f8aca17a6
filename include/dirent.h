/* Reading directories. */
#ifndef _DIRENT_H_VX
#define _DIRENT_H_VX
#include <_vxdefs.h>
#include <sys/types.h>

struct dirent {
    unsigned long d_ino;
    unsigned char d_type;      /* DT_... */
    char          d_name[256];
};
/* These are type numbers, not bits to test singly: DT_BLK (6) equals DT_CHR | DT_DIR, so compare
   d_type with ==. */
#define DT_UNKNOWN 0
#define DT_FIFO    1
#define DT_CHR     2
#define DT_DIR     4
#define DT_BLK     6
#define DT_REG     8
#define DT_LNK     10
#define DT_SOCK    12

/* Incomplete here, so callers only hold the pointer. */
typedef struct _VxDir DIR;

_VX_BEGIN
DIR *opendir(const char *path);
struct dirent *readdir(DIR *dir);
int closedir(DIR *dir);
void rewinddir(DIR *dir);
int dirfd(DIR *dir);
_VX_END
#endif
