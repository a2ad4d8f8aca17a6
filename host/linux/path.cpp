// Host path names on Linux.  A drive letter names a directory (C: is the
// root); backslash and slash both separate components.
#include "host/linux/hostimpl.h"

namespace hostimpl {

APIRET MapPath(const char *in, char *out, unsigned long outlen) {
    unsigned long o = 0;
    const char *p = in;
    if (((p[0] | 0x20) >= 'a' && (p[0] | 0x20) <= 'z') && p[1] == ':') {
        p += 2;
        if (*p != '/' && *p != '\\') {
            // A drive-relative name: relative to the current directory.
        } else {
            if (o + 1 >= outlen) return HOSTERR_FILENAME_EXCED_RANGE;
            out[o++] = '/';
            while (*p == '/' || *p == '\\') ++p;
        }
    }
    for (; *p; ++p) {
        if (o + 1 >= outlen) return HOSTERR_FILENAME_EXCED_RANGE;
        out[o++] = *p == '\\' ? '/' : *p;
    }
    if (o == 0) return HOSTERR_FILE_NOT_FOUND;
    out[o] = 0;
    return 0;
}

} // namespace hostimpl
