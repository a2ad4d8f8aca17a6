/* Texts from a message file compiled by the test (check.sh) and found in the
   current directory. */
#include <errno.h>
#include <stdio.h>

int main(void) {
    errno = ENOENT;
    perror("x");
    errno = EOS2ERR;
    _doserrno = 5;
    perror(NULL);
    errno = EDOM;
    perror("y");
    return 0;
}
