// Removing and renaming by name: dd names are resolved first (without
// keywords); memory files are handled here, disk files by the host.
#include "startup/except.h"
#include "stdio/stream.h"
#include "startup/errors.h"
#include "host/host.h"
#include <stdlib.h>
#include <string.h>
#include "startup/legacy_alias.h"

namespace {

// Resolves a name as a stream would open it; the file name (owned), or null.
char *Resolve(const char *path) {
    // The result of the parse owns two strings; dd_name is released here and file_name passes to
    // the caller, who must free it.
    _NameSpec n;
    if (_ParseFileName(path, &n, 0)) return nullptr;
    free(n.dd_name);
    return n.file_name;
}

// Codes without a case of their own go to _SetHostError. HOSTERR_NOT_SAME_DEVICE has the special
// value 44 for a move and takes the general route for a delete.
void MapNameError(APIRET rc, bool move) {
    switch (rc) {
    case HOSTERR_ACCESS_DENIED: errno = 24; break;
    case HOSTERR_FILE_NOT_FOUND:
    case HOSTERR_PATH_NOT_FOUND:
    case HOSTERR_FILENAME_EXCED_RANGE: errno = 23; break;
    case HOSTERR_NOT_SAME_DEVICE:
        if (move) errno = 44;
        else _SetHostError(rc);
        break;
    case HOSTERR_SHARING_VIOLATION: errno = 9; break;
    default: _SetHostError(rc); break;
    }
}

} // namespace

extern "C" {

int _unlink(const char *path) {
    _CRITLIB_GUARD();
    if (!path || !*path) { errno = 23; return -1; }
    char *name = Resolve(path);
    if (!name) { errno = 4; return -1; }
    int result = 0;
    // Memory files are looked up first, so one hides a disk file of the same name. An open one is
    // refused with errno 9, as a sharing violation is on disk.
    if (_MemFile *r = _CheckIfMem(name)) {
        if (r->open_count) { errno = 9; result = -1; }
        else _MemDestroy(r);
    } else if (APIRET rc = HostDelete(name)) {
        MapNameError(rc, false);
        result = -1;
    }
    free(name);
    return result;
}

int remove(const char *path) { return _unlink(path); }

int rename(const char *old_name, const char *new_name) {
    _CRITLIB_GUARD();
    if (!old_name || !*old_name || !new_name || !*new_name) { errno = 23; return 1; }
    char *from = Resolve(old_name);
    // The second name is resolved only when the first was, so a null "to" stands for either
    // failure.
    char *to = from ? Resolve(new_name) : nullptr;
    int result = 1;
    if (!to) {
        errno = 4;
    } else if (_MemFile *r = _CheckIfMem(from)) {
        if (r->open_count) errno = 9;
        else if (_CheckIfMem(to)) errno = 16;
        else {
            free(r->name);
            // The record now owns the string; clearing "to" keeps the free at the end from
            // releasing it.
            r->name = to;
            to = nullptr;
            result = 0;
        }
    } else {
        HostFileStatus st;
        // Success here means the target exists, which is refused with errno 24. After a failed
        // query the move is tried and its own code is reported.
        APIRET rc = HostQueryPathInfo(to, HOST_FIL_STANDARD, &st, sizeof st);
        if (rc == HOSTERR_TOO_MANY_HANDLES) {
            unsigned long mx;
            HostRaiseHandleLimit(64, &mx);
            rc = HostQueryPathInfo(to, HOST_FIL_STANDARD, &st, sizeof st);
        }
        if (rc == 0) errno = 24;
        else if ((rc = HostMove(from, to)) != 0) MapNameError(rc, true);
        else result = 0;
    }
    free(from);
    free(to);
    return result;
}

} // extern "C"

VX_LEGACY_ALIAS(unlink, _unlink);
