/* Writing to a pipe whose reader has gone is an error the program sees
   (host error 109 behind errno 60), not the end of the process. */
#include <stdio.h>
#include <errno.h>
#include <io.h>

static char block[4096];

int main(void) {
    long i;
    for (i = 0; i < 100000; ++i) {
        if (_write(1, block, sizeof block) < 0) {
            fprintf(stderr, "%d %d\n", errno, _doserrno);
            return 0;
        }
    }
    return 1;
}
