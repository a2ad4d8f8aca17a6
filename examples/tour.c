/* A short tour of vxrt: formatted output, text-mode files on disk, memory
   files, the environment, the numbered messages and the locale's decimal
   point. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>
#include <locale.h>
#include <time.h>

int main(void) {
    FILE *f;
    char line[80];
    long size;

    printf("%-10s|%8.3f|%+05d|%p\n", "vxrt", 3.14159, 42, (void *)line);

    /* Text mode: LF in memory is CR LF on disk. */
    f = fopen("tour.txt", "w");
    fputs("one\ntwo\n", f);
    fclose(f);
    f = fopen("tour.txt", "rb");
    fseek(f, 0, SEEK_END);
    size = ftell(f);
    fclose(f);
    printf("two lines of text take %ld bytes on disk\n", size);
    remove("tour.txt");

    /* A memory file: nothing reaches the disk. */
    f = fopen("scratch", "w+, type=memory");
    if (f) {
        fprintf(f, "%d squared is %d\n", 12, 144);
        rewind(f);
        fgets(line, sizeof line, f);
        printf("from memory: %s", line);
        fclose(f);
    }

    /* Numbered messages. */
    errno = 23;
    printf("errno 23: %s\n", strerror(errno));

    /* The environment and the clock. */
    printf("PATH is %s\n", getenv("PATH") ? "set" : "not set");
    printf("time() is %s\n", time(NULL) > 0 ? "running" : "broken");

    /* A locale with a comma for the decimal point. */
    if (setlocale(LC_NUMERIC, "DE"))
        printf("in DE: %.2f\n", 1234.5);
    return 0;
}
