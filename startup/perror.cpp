// perror: the text of errno, behind the caller's prefix, and a new-line on
// standard error.
#include "startup/errors.h"
#include "host/host.h"
#include <stdio.h>

// Written on handle 2 with CR LF, as the text stream stderr writes "%s\n";
// this moves to fprintf(stderr, "%s\n", text) once the stream path is in.
extern "C" void perror(const char *s) {
    char *text = _GetErrMsg(nullptr, s);
    if (!text) return;
    unsigned long n = 0, done;
    while (text[n]) ++n;
    HostWrite(2, text, n, &done);
    HostWrite(2, "\r\n", 2, &done);
}
