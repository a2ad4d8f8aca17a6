// perror: the text of errno, behind the caller's prefix, and a new-line on
// standard error, through the stream (so it takes its place among what the
// program has already written there).
#include "startup/errors.h"
#include <stdio.h>

extern "C" void perror(const char *s) {
    char *text = _GetErrMsg(nullptr, s);
    if (!text) return;
    fprintf(stderr, "%s\n", text);
}
