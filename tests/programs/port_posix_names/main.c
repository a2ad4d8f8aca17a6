/* A program written for another system: it declares the POSIX names it uses
   itself (no <io.h>), defines one of them on its own, formats with
   snprintf, and writes binary bytes to standard output. */
#include <stdio.h>
#include <string.h>

extern int open(const char *path, int flags, ...);
extern int write(int fd, const void *buf, unsigned n);
extern int close(int fd);
extern int unlink(const char *path);
extern int access(const char *path, int mode);

/* The program's own getcwd: it must win over the runtime's. */
char *getcwd(char *buf, int size) {
    if (size > 4) strcpy(buf, "mine");
    return buf;
}

int main(void) {
    char line[16], cwd[16];
    static const unsigned char bin[] = { 'B', '\n', '\r', 0x1A, 0, 0xFF };
    int fd, n;
    fd = open("scratch.bin", 0x0001 | 0x0100 | 0x8000, 0600);   /* write, create, binary */
    if (fd < 0 || write(fd, "xy", 2) != 2) return 2;
    close(fd);
    if (access("scratch.bin", 0) != 0 || unlink("scratch.bin") != 0 || access("scratch.bin", 0) == 0) return 3;
    n = snprintf(line, 8, "%s-%05d", "port", 42);
    fprintf(stderr, "%d %s %s\n", n, line, getcwd(cwd, sizeof cwd));
    if (!freopen("", "wb", stdout)) return 4;
    fwrite(bin, 1, sizeof bin, stdout);
    return 0;
}
