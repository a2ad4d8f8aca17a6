/* With no message file to be found, every text is the fixed one. */
#include <assert.h>
#include <errno.h>
#include <stdio.h>

int main(void) {
    errno = ENOENT;
    perror("open");
    errno = EOS2ERR;
    _doserrno = 2;
    perror(NULL);
    assert(errno == 0);
    return 0;
}
