/* _exit ends the process without the library clean-up: what stdout (a file,
   fully buffered) still holds is never written; stderr's finished lines are. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    fputs("buffered\n", stdout);
    fputs("line\n", stderr);
    fputs("partial", stderr);
    _exit(4);
}
