// Interim: errno and a bare message printer until the message service lands.
#include "startup/errors.h"
#include "startup/startup.h"
#include "host/host.h"

// Builds a library message in a stack buffer, its number and then any inserts, and writes it to
// handle 2; _internal_err prints this way before terminating.
int errno;
int _doserrno;

int _PrintErrMsg(int msgno, char **inserts, int count) {
    char t[240] = "library message ";
    int n = 16;
    char d[12]; int k = 0;
    // Digits arrive lowest first, 47 as '7', '4'; zero still gives one.
    do { d[k++] = (char)('0' + msgno % 10); msgno /= 10; } while (msgno);
    while (k) t[n++] = d[--k];
    // Null inserts skips the loop whatever count holds.
    for (int i = 0; i < count && inserts; ++i) {
        t[n++] = ' ';
        for (const char *s = inserts[i]; *s && n < 230; ++s) t[n++] = *s;
    }
    t[n++] = '\r'; t[n++] = '\n';
    unsigned long w;
    HostWrite(2, t, (unsigned long)n, &w);
    return 0;
}

void _internal_err(const char *, int number) {
    _PrintErrMsg(99, nullptr, number);
    _PGLOBAL_PTR->flags |= GF_NOCLEANUP;
    _terminate(99);
}
