/* With VXRT_TEXT_EOL=LF, text-mode writes end lines with LF alone: through
   streams (standard output and a file), through handles, and ftell counts
   the bytes as written.  Reading still accepts CR LF. */
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    FILE *f = fopen("t.txt", "w");
    char line[32];
    long at;
    int h;
    if (!f) return 2;
    fputs("one\ntwo\n", f);
    at = ftell(f);                      /* buffered: 8 bytes, no CRs */
    fclose(f);
    h = _open("t.txt", O_WRONLY | O_APPEND | O_TEXT);
    if (h < 0 || _write(h, "three\n", 6) != 6) return 3;
    _close(h);
    h = _open("t.txt", O_RDONLY | O_BINARY);
    printf("ftell %ld, file %ld bytes\n", at, _filelength(h));
    _close(h);
    f = fopen("crlf.txt", "wb");
    fputs("a\r\nb\r\n", f);
    fclose(f);
    f = fopen("crlf.txt", "r");
    while (fgets(line, sizeof line, f)) printf("read %d: %s", (int)strlen(line), line);
    fclose(f);
    return 0;
}
