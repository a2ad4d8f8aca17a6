/* At exit every stream is closed and flushed: a file never closed by the
   program, a temporary file (removed), and stdout reopened onto a file. */
#include <stdio.h>

int main(void) {
    FILE *f = fopen("kept.txt", "w");
    FILE *t = tmpfile();
    if (!f || !t) return 1;
    fputs("never closed\n", f);
    fputs("scratch", t);
    if (freopen("out.txt", "w", stdout) != stdout) return 2;
    fputs("reopened\n", stdout);
    return 0;
}
