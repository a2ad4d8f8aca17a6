/* Drive letters mapped by settings, legacy names of the handle functions,
   and exact-case lookup.  Run by check.sh with VXRT_DRIVE_D set to a
   directory holding sub/Hello.txt. */
#include <io.h>
#include <fcntl.h>
#include <direct.h>
#include <stdlib.h>
#include <sys/stat.h>

/* Counts the length by hand and writes straight to handle 1, so no stream buffering is involved. */
static void put(const char *s) {
    unsigned n = 0;
    while (s[n]) ++n;
    _write(1, s, n);
}

/* A null v is printed as "(null)", so a failed _getdcwd, _fullpath or getcwd shows up in the
   output. */
static void line(const char *label, const char *v) {
    put(label); put(": "); put(v ? v : "(null)"); put("\n");
}

int main(void) {
    char buf[300];
    struct stat st;
    int h, n;

    line("start", access("sub\\Hello.txt", 0) == 0 ? "on D" : "elsewhere");
    line("drive", _getdrive() == 3 ? "C" : "?");
    /* Drive numbers count from 1 for A, so 4 is D and 3 is C. */
    line("D before", _getdcwd(4, buf, sizeof buf));
    /* Changes D's own current directory while the current drive stays as it is; "D:x" below is
       resolved against it. */
    line("chdir D:sub", chdir("D:sub") == 0 ? "ok" : "failed");
    line("D after", _getdcwd(4, buf, sizeof buf));
    line("full D:x", _fullpath(buf, "D:x", sizeof buf));
    line("full D:\\..\\y", _fullpath(buf, "D:\\..\\y", sizeof buf));
    line("chdrive D", _chdrive(4) == 0 ? "ok" : "failed");
    line("cwd", getcwd(buf, sizeof buf));
    line("full .", _fullpath(buf, ".", sizeof buf));

    /* The bare name depends on both earlier steps: chdir set D's directory and _chdrive made D
       current. */
    h = open("Hello.txt", O_RDONLY);
    n = h >= 0 ? read(h, buf, sizeof buf - 1) : -1;
    /* A failed open or read leaves n at -1, which ends the string at index 0. */
    buf[n > 0 ? n : 0] = 0;
    line("read", buf);
    close(h);
    line("case", open("HELLO.TXT", O_RDONLY) >= 0 ? "found" : "not found");
    /* st_dev counts drives from 0, so D is 3 here but 4 for _chdrive. */
    line("stat D:\\sub", stat("D:\\sub", &st) == 0 && st.st_mode == 0x41C0 && st.st_dev == 3 ? "dir on D" : "wrong");
    line("mkdir D:\\new", mkdir("D:\\new") == 0 ? "ok" : "failed");
    line("access ..\\new", access("..\\new", 0) == 0 ? "ok" : "failed");
    line("chdrive C", _chdrive(3) == 0 ? "ok" : "failed");
    line("D kept", _getdcwd(4, buf, sizeof buf));
    line("E", _getdcwd(5, buf, sizeof buf));
    return 0;
}
