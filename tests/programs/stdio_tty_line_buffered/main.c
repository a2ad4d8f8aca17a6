/* stdout on a terminal is line-buffered: a line goes out at its new-line,
   a partial line waits. */
#include <io.h>
#include <stdio.h>

int main(void) {
    puts("line1");
    fputs("part", stdout);
    _write(1, "raw\n", 4);
    fputs(" end\n", stdout);
    return stdout->buf_mode == _IOLBF ? 0 : 1;
}
