/* raise(SIGTERM) with the default action ends the process with 99, and the
   library's clean-up still flushes buffered output. */
#include <stdio.h>
#include <signal.h>
int main(void) {
    printf("buffered line\n");
    raise(SIGTERM);
    printf("not reached\n");
    return 0;
}
