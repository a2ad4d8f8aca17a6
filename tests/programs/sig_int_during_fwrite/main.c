/* An interrupt that arrives while fwrite is blocked writing to a pipe is
   delivered after fwrite returns: the handler's mark follows all the data
   that fwrite wrote, and nothing is lost. */
#include <stdio.h>
#include <signal.h>
#include <io.h>

#define TOTAL (1024 * 1024)
static char data[TOTAL];
static volatile int handled;

static void on_interrupt(int sig) {
    (void)sig;
    handled = 1;
    _write(1, "#", 1);      /* straight to the pipe, past the stream's buffer */
}

int main(void) {
    size_t i, n;
    for (i = 0; i < TOTAL; ++i) data[i] = 'a' + (char)(i % 26);
    signal(SIGINT, on_interrupt);
    setvbuf(stdout, NULL, _IONBF, 0);
    _write(2, "R", 1);       /* ready: the script sends the interrupt now */
    n = fwrite(data, 1, TOTAL, stdout);
    fprintf(stderr, "%u %d\n", (unsigned)n, handled);
    return 0;
}
