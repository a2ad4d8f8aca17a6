// basename and dirname: the last component of a path and what precedes it.
// Both separators of the runtime's names count ("/" and "\").
#include "posix/posix.h"
#include <libgen.h>

namespace {
bool Sep(char c) { return c == '/' || c == '\\'; }
char g_dot[2] = ".";
} // namespace

VX_POSIX char *basename(char *path) {
    if (!path || !*path) return g_dot;
    unsigned long n = 0;
    while (path[n]) ++n;
    while (n > 1 && Sep(path[n - 1])) path[--n] = 0;   // trailing separators
    if (n == 1 && Sep(path[0])) return path;
    unsigned long k = n;
    while (k > 0 && !Sep(path[k - 1])) --k;
    return path + k;
}

VX_POSIX char *dirname(char *path) {
    if (!path || !*path) return g_dot;
    unsigned long n = 0;
    while (path[n]) ++n;
    while (n > 1 && Sep(path[n - 1])) --n;            // trailing separators
    while (n > 0 && !Sep(path[n - 1])) --n;           // the last component
    if (n == 0) return g_dot;
    while (n > 1 && Sep(path[n - 1])) --n;            // separators before it
    path[n] = 0;
    return path;
}
