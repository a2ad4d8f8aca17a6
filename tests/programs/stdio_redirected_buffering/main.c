/* stdout redirected to a file is fully buffered and flushed at exit; stderr
   flushes at each new-line.  Both go to one file, so the order shows when
   each stream's bytes were written. */
#include <stdio.h>

int main(void) {
    int i;
    fputs("out1\n", stdout);
    fputs("err1\n", stderr);
    for (i = 0; i < 4091; ++i) putchar('x');   /* the buffer is now exactly full */
    fputs("err2 ", stderr);
    fputs("err3\n", stderr);
    putchar('y');                               /* writes the full buffer out */
    fputs("err4\n", stderr);
    fputs("end\n", stdout);
    return 0;
}
