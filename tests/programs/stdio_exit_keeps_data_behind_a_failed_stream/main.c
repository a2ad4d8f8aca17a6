/* A stream in error cannot be closed at exit; the streams opened before it
   still get their buffered output written. */
#include <stdio.h>

int main(void) {
    FILE *older = fopen("older.txt", "w");
    FILE *broken = fopen("broken.txt", "w");
    if (!older || !broken) return 1;
    fputs("kept\n", older);            /* stays in the buffer */
    if (fgetc(broken) != EOF || !ferror(broken)) return 2;   /* error indicator set */
    return 0;
}
