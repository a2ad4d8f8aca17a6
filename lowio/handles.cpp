// The handle table: the library's 16-bit flags word beside each host handle,
// in named shared memory ("\SHAREMEM\HXR4@@@@.@@@" with the process id in
// base 36), opened on first use and committed page by page.
#include "lowio/lowio.h"
#include "host/host.h"
#include "startup/errors.h"
#include <errno.h>
#include <stdlib.h>

namespace {

_HandleTable *g_table;

// The table's name: the process id in base 36, last digit first, replaces
// the template's characters from its end towards its start, skipping the dot.
void TableName(char *name, unsigned long pid) {
    static const char kTemplate[] = "\\SHAREMEM\\HXR4@@@@.@@@";
    for (unsigned i = 0; i < sizeof kTemplate; ++i) name[i] = kTemplate[i];
    char digits[40];
    _ltoa((long)pid, digits, 36);
    int n = 0;
    while (digits[n]) ++n;
    int pos = (int)sizeof kTemplate - 2;
    for (int i = n - 1; i >= 0 && pos >= 0; --i, --pos) {
        if (name[pos] == '.') --pos;
        name[pos] = digits[i];
    }
}

// Commits the pages that bring entry h into the table.  h = 0 is the first
// commit: the header and 1008 entries.
// The table's pages are only reserved until then: nothing may be read.
APIRET _HandleTableGrow(int h) {
    if (h == 0) {
        APIRET rc = HostSetMem(g_table, 4096, HOST_PAG_COMMIT | HOST_PAG_READ | HOST_PAG_WRITE);
        if (!rc) g_table->committed = (4096 - 64) / 4;
        return rc;
    }
    unsigned long c = g_table->committed;
    if ((unsigned long)h < c) return 0;
    unsigned long pages = (4 * ((unsigned long)h + 1 - c) + 4095) / 4096;
    APIRET rc = HostSetMem(&g_table->entry[c], pages * 4096,
                           HOST_PAG_COMMIT | HOST_PAG_READ | HOST_PAG_WRITE);
    if (!rc) g_table->committed = c + pages * 1024;
    return rc;
}

struct Guard {
    unsigned long nesting;
    Guard() { HostEnterMustComplete(&nesting); HostEnterCritSec(); }
    ~Guard() { HostExitCritSec(); HostExitMustComplete(&nesting); }
};

void _HandleTableOpen() {
    Guard g;
    if (g_table) return;
    HostProcessInfo *pi;
    HostGetInfoBlocks(nullptr, &pi);
    char name[24];
    TableName(name, pi->pid);
    void *base;
    APIRET rc = HostGetNamedSharedMem(&base, name, HOST_PAG_READ | HOST_PAG_WRITE);
    if (rc == 0) { g_table = (_HandleTable *)base; return; }
    if (rc != HOSTERR_FILE_NOT_FOUND) return;
    if (HostAllocSharedMem(&base, name, _HANDLE_TABLE_SIZE, HOST_PAG_READ | HOST_PAG_WRITE)) return;
    // A failed first commit leaves no table at all, not even its name: a
    // later open would find the name and read a header never committed.
    g_table = (_HandleTable *)base;
    if (_HandleTableGrow(0)) {
        g_table = nullptr;
        HostFreeSharedMem(base);
    }
}

} // namespace

unsigned long *_HandleEntry(int h) {
    if (h < 0 || h > _HANDLE_MAX) return nullptr;
    if (!g_table) {
        _HandleTableOpen();
        if (!g_table) return nullptr;
    }
    if ((unsigned long)h >= g_table->committed) {
        Guard g;
        if ((unsigned long)h >= g_table->committed && _HandleTableGrow(h)) return nullptr;
    }
    return &g_table->entry[h];
}

int _HandleFlags(int h) {
    unsigned long *e = _HandleEntry(h);
    return e ? (int)(*e & 0xFFFF) : 0;
}

int _HandleSetFlags(int h, int flags) {
    unsigned long *e = _HandleEntry(h);
    if (!e) return -1;
    *e = (unsigned long)flags & 0xFFFF;
    return (int)*e;
}

int _HandleAddFlags(int h, int bits) {
    unsigned long *e = _HandleEntry(h);
    if (!e) return -1;
    *e = (*e | (unsigned long)bits) & 0xFFFF;
    return (int)*e;
}

int _HandleHasFlags(int h, int mask) {
    unsigned long *e = _HandleEntry(h);
    return e && (*e & (unsigned long)mask) ? 1 : 0;
}

int _MapHandleError(unsigned long rc, int value) {
    if (rc == 0) return value;
    if (rc == HOSTERR_ACCESS_DENIED || rc == HOSTERR_INVALID_HANDLE || rc == HOSTERR_LOCK_VIOLATION)
        errno = EBADF;
    else
        _SetHostError(rc);
    return -1;
}
