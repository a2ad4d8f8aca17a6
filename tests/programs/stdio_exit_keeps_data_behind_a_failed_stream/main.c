/* A stream in error at exit: the bytes it had accepted before the error are
   still written, and the streams opened before it get theirs too. */
#include <stdio.h>

int main(void) {
    FILE *older = fopen("older.txt", "w");
    FILE *broken = fopen("broken.txt", "w");
    if (!older || !broken) return 1;
    fputs("kept\n", older);            /* stays in the buffer */
    fputs("accepted\n", broken);           /* accepted: written at exit despite the error */
    if (fgetc(broken) != EOF || !ferror(broken)) return 2;   /* read after write: in error */
    return 0;
}
