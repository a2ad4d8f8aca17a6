/* What start-up made of the environment it was given: the count of strings,
   the vector's capacity (the count rounded up to 16, plus the null slot), the
   null entry after the last string, and the TEMPMEM flag of the global area,
   written as four numbers.  With an argument, the exit code tells what it
   made of standard output: 1 flagged as a device, 2 line-buffered. */
#include <stdio.h>
#include <stdlib.h>
#include <io.h>

extern void *_PGLOBAL_PTR;

static void Put(unsigned long v, char end) {
    char t[12];
    int n = 11;
    t[n] = end;
    do t[--n] = (char)('0' + v % 10); while ((v /= 10) != 0);
    _write(1, t + n, (unsigned)(12 - n));
}

int main(int argc, char **argv) {
    (void)argv;
    if (argc > 1) return ((stdout->flags & 0x80) ? 1 : 0) | (stdout->buf_mode == _IOLBF ? 2 : 0);
    const unsigned long *g = (const unsigned long *)_PGLOBAL_PTR;
    unsigned long count = g[44 / 4], flags = g[36 / 4];
    char **v = (char **)g[52 / 4];
    Put(count, ' ');
    Put((unsigned long)(_msize(v) / sizeof(char *)), ' ');
    Put(v[count] == NULL && v == _environ, ' ');
    Put(flags & 1, '\n');
    return 0;
}
