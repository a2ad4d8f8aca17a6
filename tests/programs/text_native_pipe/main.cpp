// Copies standard input to standard output through the text-mode streams:
// with "stdio" by getc/putc and fread/fwrite, with "lines" by fgets/fputs,
// with "handles" by _read/_write, with "streams" by cin.get/cout.put.  Under
// VXRT_TEXT_EOL=native the copy is exact for any bytes.
#include <iostream.h>
#include <stdio.h>
#include <string.h>
#include <io.h>

int main(int argc, char **argv) {
    const char *how = argc > 1 ? argv[1] : "stdio";
    if (!strcmp(how, "stdio")) {
        int c, n = 0;
        while (n < 300 && (c = getc(stdin)) != EOF) putc(c, stdout), ++n;
        char buf[1000];
        size_t k;
        while ((k = fread(buf, 1, sizeof buf, stdin)) != 0) fwrite(buf, 1, k, stdout);
    } else if (!strcmp(how, "lines")) {
        char line[100];
        while (fgets(line, sizeof line, stdin)) fputs(line, stdout);
    } else if (!strcmp(how, "handles")) {
        char buf[777];
        int k;
        while ((k = _read(0, buf, sizeof buf)) > 0) _write(1, buf, (unsigned)k);
    } else {
        char c;
        while (cin.get(c)) cout.put(c);
    }
    return 0;
}
