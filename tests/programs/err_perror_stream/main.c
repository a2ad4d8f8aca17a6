/* perror writes through the stderr stream: with stderr fully buffered its
   text waits in the buffer behind what the program wrote before it, while a
   direct handle write passes them both. */
#include <stdio.h>
#include <errno.h>
#include <io.h>

static char buf[512];

int main(void) {
    setvbuf(stderr, buf, _IOFBF, sizeof buf);
    fputs("first ", stderr);
    errno = 23;
    perror("open");
    _write(2, "direct\n", 7);
    fflush(stderr);
    return 0;
}
