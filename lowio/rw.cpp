// Reading, writing and positioning handles, with the text-mode translation
// of the handle layer: _read removes every CR and stops at a final Ctrl-Z,
// _write turns LF into CR LF.
#include "lowio/lowio.h"
#include "lowio/eol.h"
#include "host/host.h"
#include "startup/errors.h"
#include <errno.h>
#include <stdlib.h>
#include <io.h>
#include "startup/legacy_alias.h"
#include <string.h>

namespace {

const unsigned char kCtrlZ = 0x1A;

// Position errors: 6 is a bad handle, the rest host errors.
long PosError(APIRET rc) {
    // Access denied and lock violation go to _SetHostError here, whereas _MapHandleError turns
    // them into EBADF.
    if (rc == HOSTERR_INVALID_HANDLE) errno = EBADF;
    else _SetHostError(rc);
    return -1;
}

// The text-mode write page.  One committed host page is kept once taken, as
// mapping a page for every write costs more than the write; a write that
// starts while the page is in use (from a signal handler) takes a page of its
// own.
const unsigned kPage = 4096;
unsigned char *g_page;
bool g_page_busy;

unsigned char *TakePage() {
    if (g_page && !g_page_busy) {
        g_page_busy = true;
        return g_page;
    }
    void *mem;
    APIRET rc = HostAllocMem(&mem, kPage, HOST_PAG_DEFAULT);
    if (rc) { _MapHandleError(rc, -1); return nullptr; }
    if (!g_page) {
        g_page = (unsigned char *)mem;
        g_page_busy = true;
    }
    return (unsigned char *)mem;
}

void GivePage(unsigned char *page) {
    if (page == g_page) g_page_busy = false;
    else HostFreeMem(page);
}

} // namespace

int _RawRead(int h, void *buf, unsigned count) {
    unsigned long got;
    APIRET rc = HostRead((HFILE)h, buf, count, &got);
    if (rc) return _MapHandleError(rc, -1);
    return (int)got;
}

int _RawWrite(int h, const void *buf, unsigned count) {
    unsigned long done;
    APIRET rc = HostWrite((HFILE)h, buf, count, &done);
    // A full disk is picked out first because _MapHandleError would pass it to _SetHostError
    // instead of _SetWriteError.
    if (rc == HOSTERR_DISK_FULL) { _SetWriteError(rc); return -1; }
    if (rc) return _MapHandleError(rc, -1);
    // The host can report success yet take only part of the data; callers see that as a failure
    // and do not learn how much was written.
    if (done < count) { errno = ENOSPC; return -1; }
    return (int)done;
}

extern "C" {

int _read(int h, void *buffer, unsigned count) {
    int flags = _HandleFlags(h);
    if (!(flags & HF_TEXT) || HostTextNative()) return _RawRead(h, buffer, count);
    if (flags & HF_DEVEOF) return 0;
    unsigned char *b = (unsigned char *)buffer;
    for (;;) {
        int n = _RawRead(h, b, count);
        if (n <= 0) return n;
        flags = _HandleFlags(h);
        // A Ctrl-Z that ends a disk file is not data; one that only ends this
        // read is, and the byte after it is given back.
        if (b[n - 1] == kCtrlZ && !(flags & (HF_DEVICE | HF_CTRLZCUT))) {
            if ((unsigned)n < count) {
                --n;
                _HandleAddFlags(h, HF_CTRLZDROPPED);
            } else {
                unsigned char next;
                int m = _RawRead(h, &next, 1);
                if (m < 0) return -1;
                if (m == 0) {
                    --n;
                    _HandleAddFlags(h, HF_CTRLZDROPPED);
                } else {
                    int saved = errno;
                    if (_lseek(h, -1, 1) == -1) {
                        if (!(_HandleFlags(h) & HF_DEVICE)) return -1;
                        errno = saved;
                    }
                }
            }
            if (n == 0) return 0;
        }
        // On a device a Ctrl-Z ends the input for good.
        if (flags & HF_DEVICE) {
            for (int i = 0; i < n; ++i) {
                if (b[i] == kCtrlZ) {
                    _HandleAddFlags(h, HF_DEVEOF);
                    n = i;
                    break;
                }
            }
            if (n == 0) return 0;
        }
        // CRs are squeezed out: the runs between them move down whole.
        unsigned char *cr = (unsigned char *)memchr(b, '\r', (unsigned)n);
        int o = cr ? (int)(cr - b) : n;
        for (int i = o; i < n;) {
            ++i;   // the CR
            unsigned char *next = (unsigned char *)memchr(b + i, '\r', (unsigned)(n - i));
            int run = next ? (int)(next - b) - i : n - i;
            memmove(b + o, b + i, (unsigned)run);
            o += run;
            i += run;
        }
        if (o) return o;
        // Only CRs: read again.
    }
}

int _write(int h, const void *buffer, unsigned count) {
    int flags = _HandleFlags(h);
    if ((flags & HF_APPEND) && !(flags & HF_DEVICE)) {
        unsigned long pos;
        APIRET rc = HostSetFilePtr((HFILE)h, 0, HOST_FILE_END, &pos);
        if (rc == HOSTERR_SEEK_ON_DEVICE) _HandleAddFlags(h, HF_DEVICE);
        else if (rc) return _MapHandleError(rc, -1);
    }
    if (count == 0xFFFFFFFFu) count = 0xFFFFFFFEu;
    if (!(flags & HF_TEXT) || HostTextWritesLF()) return _RawWrite(h, buffer, count);

    // A block without LF goes out as it stands: the one page it would fill
    // would hold the same bytes.
    const unsigned char *src = (const unsigned char *)buffer, *end = src + count;
    if (count <= kPage && !memchr(src, '\n', count)) return _RawWrite(h, buffer, count) < 0 ? -1 : (int)count;

    unsigned char *page = TakePage();
    if (!page) return -1;
    unsigned o = 0;
    int result = (int)count;
    // The page is filled in one pass; the LF whose CR takes the page's last
    // byte starts the next page.
    while (src < end) {
        unsigned took;
        o += eol::Expand(page + o, kPage - o, src, (unsigned)(end - src), &took);
        src += took;
        if (src == end) break;
        bool split = o == kPage - 1;   // stopped at an LF with one byte left
        if (split) page[o++] = '\r';
        if (_RawWrite(h, page, o) < 0) { result = -1; o = 0; break; }
        o = 0;
        if (split) {
            page[o++] = '\n';
            ++src;
        }
    }
    if (o && _RawWrite(h, page, o) < 0) result = -1;
    GivePage(page);
    return result;
}

long _lseek(int h, long offset, int origin) {
    if (origin < 0 || origin > 2) { errno = EINVAL; return -1; }
    unsigned long pos;
    APIRET rc = HostSetFilePtr((HFILE)h, offset, (unsigned long)origin, &pos);
    if (rc == 0) return (long)pos;
    // The flag is set although the call still fails: _read and _write look at it to learn that the
    // handle is a device.
    if (rc == HOSTERR_SEEK_ON_DEVICE) _HandleAddFlags(h, HF_DEVICE);
    if (rc == HOSTERR_NEGATIVE_SEEK) { errno = EINVAL; return -1; }
    return PosError(rc);
}

long _tell(int h) {
    unsigned long pos;
    APIRET rc = HostSetFilePtr((HFILE)h, 0, HOST_FILE_CURRENT, &pos);
    return rc ? PosError(rc) : (long)pos;
}

int __eof(int h) {
    unsigned long here, end;
    APIRET rc = HostSetFilePtr((HFILE)h, 0, HOST_FILE_CURRENT, &here);
    // The end is found by moving there, so the position must be put back unless it was at the end
    // already. At offset 4 of a 10-byte file this goes to 10, returns to 4 and gives 0.
    if (!rc) rc = HostSetFilePtr((HFILE)h, 0, HOST_FILE_END, &end);
    if (rc) return (int)PosError(rc);
    if (here == end) return 1;
    rc = HostSetFilePtr((HFILE)h, (long)here, HOST_FILE_BEGIN, &end);
    return rc ? (int)PosError(rc) : 0;
}

long _filelength(int h) {
    unsigned long pos;
    // pos is not used; the move by zero only makes a handle that cannot be positioned fail here,
    // before the flush and the size query.
    APIRET rc = HostSetFilePtr((HFILE)h, 0, HOST_FILE_CURRENT, &pos);
    if (!rc) rc = HostFlushHandle((HFILE)h);
    HostFileStatus fs;
    if (!rc) rc = HostQueryFileInfo((HFILE)h, HOST_FIL_STANDARD, &fs, sizeof fs);
    return rc ? PosError(rc) : (long)fs.size;
}

} // extern "C"

namespace {

// Writes zeros from the current position for len bytes, a buffer's length at
// a time.  Raw writes: the bytes go where the position is, whatever the
// handle's append mode says.
int _ZeroFill(int h, unsigned long len, const void *zeros, unsigned long zlen) {
    // zlen must not be 0, or the loop would not end. With 10000 bytes to fill and a 4096-byte
    // buffer it writes twice, and the line after it writes the last 1808.
    while (len >= zlen) {
        if (_RawWrite(h, zeros, zlen) < 0) return -1;
        len -= zlen;
    }
    if (len && _RawWrite(h, zeros, len) < 0) return -1;
    return 0;
}

} // namespace

// Sets the file's size and, when it grows, writes zeros over the added part. The old length has to
// be taken before the size changes, because it marks where the zeros start.
extern "C" int _chsize(int h, long size) {
    if (size < 0) { errno = EINVAL; return -1; }
    unsigned long pos;
    APIRET rc = HostSetFilePtr((HFILE)h, 0, HOST_FILE_CURRENT, &pos);
    if (rc) return (int)PosError(rc);
    long old = _filelength(h);
    if (old == -1) return -1;
    rc = HostSetFileSize((HFILE)h, (unsigned long)size);
    switch (rc) {
    case 0: break;
    // A locked region gives EACCES here, unlike the EBADF of _MapHandleError.
    case HOSTERR_LOCK_VIOLATION: errno = EACCES; return -1;
    case HOSTERR_ACCESS_DENIED: case HOSTERR_INVALID_HANDLE: errno = EBADF; return -1;
    case HOSTERR_DISK_FULL: _SetWriteError(rc); return -1;
    default: _SetHostError(rc); return -1;
    }
    if (size <= old) return 0;

    int result = _lseek(h, old, 0) == -1 ? -1 : 0;
    if (result == 0) {
        void *page = nullptr;
        // The page is not cleared here, so the fill relies on the host handing out zeroed memory.
        // When memory is short, smaller buffers do the same work in more writes: growing from 100
        // to 5000 bytes takes writes of 4096 and 804 with the page, or 76 of 64 and one of 36 with
        // the block. The last resort is static and needs no allocation.
        if (!HostAllocMem(&page, 4096, HOST_PAG_DEFAULT)) {
            result = _ZeroFill(h, (unsigned long)(size - old), page, 4096);
            HostFreeMem(page);
        } else if (void *block = calloc(64, 1)) {
            result = _ZeroFill(h, (unsigned long)(size - old), block, 64);
            free(block);
        } else {
            static const unsigned char kZero4[4] = { 0, 0, 0, 0 };
            result = _ZeroFill(h, (unsigned long)(size - old), kZero4, 4);
        }
    }
    // The caller's position is restored even after a failed fill, whose -1 is still returned.
    if (_lseek(h, (long)pos, 0) == -1) return -1;
    return result;
}

VX_LEGACY_ALIAS(read, _read);
VX_LEGACY_ALIAS(write, _write);
VX_LEGACY_ALIAS(lseek, _lseek);
VX_LEGACY_ALIAS(tell, _tell);
VX_LEGACY_ALIAS(eof, __eof);
VX_LEGACY_ALIAS(filelength, _filelength);
VX_LEGACY_ALIAS(chsize, _chsize);
