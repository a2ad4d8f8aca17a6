/* A stream in error cannot be closed at exit; the streams opened before it
   still get their buffered output written. */
#include <stdio.h>

int main(void) {
    FILE *older = fopen("older.txt", "w");
    FILE *broken = fopen("broken.txt", "w");
    if (!older || !broken) return 1;
    fputs("kept\n", older);            /* stays in the buffer */
    fputs("lost\n", broken);           /* waiting bytes: its close must flush */
    if (fgetc(broken) != EOF || !ferror(broken)) return 2;   /* read after write: in error */
    return 0;
}
