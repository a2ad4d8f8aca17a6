/* With standard input a file, the console reads it: escape sequences are
   extended keys, a line end is Enter, and the end of the file ends the
   keyboard (-1, errno 60).  The screen is standard output. */
#include <conio.h>
#include <errno.h>

int main(void) {
    int n, a = 0, c;
    char word[16];
    n = _cscanf("%d %15s", &a, word);
    _cprintf("\n%d fields: %d %s\n", n, a, word);
    while ((c = _getch()) != -1) _cprintf("%d ", c);
    _cprintf("end, errno %d\n", errno);
    return 0;
}
