/* system() from a program: the line reaches /bin/sh as it was written
   (quotes, runs of spaces, pipes, redirection), the exit status comes back,
   and the program's own output keeps its place when it flushes first. */
#include <stdio.h>
#include <stdlib.h>

int main(void) {
    printf("processor: %d\n", system(NULL));
    fflush(stdout);
    printf("status %d\n", system("printf '%s|\\n' \"two  spaces\" 'single quotes' | sort; exit 5"));
    fflush(stdout);
    printf("status %d\n", system("echo to-stderr >&2; cat <<EOF\nhere document\nEOF"));
    fflush(stdout);
    printf("status %d\n", system("exit 255"));
    return 0;
}
