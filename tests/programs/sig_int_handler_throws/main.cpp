// An interrupt that arrives while fwrite is blocked writing to a pipe is
// delivered when fwrite returns; its handler throws, and the exception
// reaches the program's handler around the call, past the program's own
// clean-up, with fwrite's data all written.
#include <stdio.h>
#include <signal.h>
#include <io.h>

#define TOTAL (1024 * 1024)
static char data[TOTAL];

static void on_interrupt(int sig) { throw sig; }

struct Mark {
    ~Mark() { _write(2, "~", 1); }
};

static size_t WriteAll() {
    Mark m;
    return fwrite(data, 1, TOTAL, stdout);
}

int main() {
    for (size_t i = 0; i < TOTAL; ++i) data[i] = (char)('a' + i % 26);
    signal(SIGINT, on_interrupt);
    setvbuf(stdout, NULL, _IONBF, 0);
    _write(2, "R", 1);       // ready: the script sends the interrupt now
    try {
        size_t n = WriteAll();
        fprintf(stderr, "wrong: returned %u\n", (unsigned)n);
    } catch (int sig) {
        fprintf(stderr, "caught %s\n", sig == SIGINT ? "SIGINT" : "another signal");
    }
    // the handler is back to the default once delivered; interrupts are
    // still delivered afterwards
    signal(SIGINT, SIG_IGN);
    raise(SIGINT);
    fprintf(stderr, "done\n");
    return 0;
}
