// Stream control blocks and buffering: filling a block from the parsed name
// and mode, the stream list, buffers (made, replaced, released), flushing.
#include "startup/except.h"
#include "stdio/stream.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include "lowio/lowio.h"
#include "host/host.h"
#include <stdlib.h>
#include <string.h>
#include "startup/legacy_alias.h"

bool _IsListed(FILE *f) {
    for (FILE *p = _PGLOBAL_PTR->stream_head; p; p = p->next)
        if (p == f) return true;
    return false;
}

// A library buffer goes back to whoever provided it.  Its size tells: every
// library buffer above 4080 bytes is whole host pages, every other one a heap
// block (heap blocks may start on a page boundary, so the address cannot).
void _ReleaseBuffer(void *buf, unsigned long size) {
    if (!buf) return;
    if (size > HEAP_BUF_MAX) HostFreeMem(buf);
    else free(buf);
}

static void *AllocBuffer(unsigned long size) {
    if (size > HEAP_BUF_MAX) {
        void *p;
        return HostAllocMem(&p, size, HOST_PAG_DEFAULT) ? nullptr : p;
    }
    return malloc(size);
}

// Fills a block from the two parsed records; a null *pf gets a new block from
// calloc at the head of the list.  A given block keeps its links and only its
// SF_STATIC flag.
int _InitFCB(FILE **pf, _NameSpec *n, _ModeSpec *m) {
    FILE *f = *pf;
    bool fresh = f == nullptr;
    if (fresh) {
        f = (FILE *)calloc(1, sizeof(FILE));
        if (!f) { errno = 13; return 1; }
    } else {
        FILE *next = f->next, *prev = f->prev;
        unsigned long keep = f->flags & SF_STATIC;
        memset(f, 0, sizeof *f);
        f->next = next;
        f->prev = prev;
        f->flags = keep;
    }
    if (n->flags & NS_WRITETHRU) f->flags |= SF_WRITETHRU;
    if (m->flags & MS_VARREC) f->flags |= SF_VARREC;
    if ((m->flags & MS_NOLRECL) && (n->flags & NS_NOLRECL)) f->flags |= SF_LRECLDEF;
    if ((m->flags & MS_NOBLKSIZE) && (n->flags & NS_NOBLKSIZE)) f->flags |= SF_BLKSIZEDEF;
    if (m->flags & MS_NORECFM) f->flags |= SF_RECFMDEF;
    f->dd_name = n->dd_name;
    f->file_name = n->file_name;
    n->dd_name = n->file_name = nullptr;
    f->text = m->text;
    f->kind = m->kind;
    f->held_byte = -1;
    if (m->kind == KIND_MEMORY || (n->flags & NS_MEMORY)) {
        f->kind = KIND_MEMORY;
        f->buf_mode = _IONBF;
        f->bufsize = 0;
    } else {
        f->buf_mode = _IOFBF;
        f->bufsize = DEFAULT_BUFSIZE;
        if (!(m->flags & MS_NOBLKSIZE)) f->bufsize = m->blksize;
        else if (!(n->flags & NS_NOBLKSIZE)) f->bufsize = n->blksize;
    }
    f->open_mode = m->open_bits;
    f->last_op = OP_NONE;
    f->_reserved1 = 0;
    f->_reserved2 = 3;
    if (fresh) {
        _GlobalArea *g = _PGLOBAL_PTR;
        f->next = g->stream_head;
        f->prev = nullptr;
        if (g->stream_head) g->stream_head->prev = f;
        g->stream_head = f;
    }
    *pf = f;
    return 0;
}

int _InitBuf(FILE *f) {
    void *b = AllocBuffer(f->bufsize);
    if (!b) { errno = 13; return 1; }
    f->buf_base = f->cur = (unsigned char *)b;
    f->count = 0;
    return 0;
}

// Releases the buffer; unless the block is static or kept, also the names
// and the block, unlinked.
void _FreeFCB(FILE *f, int keep) {
    if (f->buf_mode != _IONBF && !(f->flags & SF_USERBUF)) _ReleaseBuffer(f->buf_base, f->bufsize);
    f->buf_base = f->cur = nullptr;
    f->count = 0;
    if ((f->flags & SF_STATIC) || keep) return;
    free(f->dd_name);
    free(f->file_name);
    _GlobalArea *g = _PGLOBAL_PTR;
    if (f->prev) f->prev->next = f->next;
    else if (g->stream_head == f) g->stream_head = f->next;
    if (f->next) f->next->prev = f->prev;
    free(f);
}

// The file bytes that the unread buffer bytes stand for.  In text mode an LF
// stands for two when it came from a CR LF pair; a lone LF stands for one.
// While reading, the read-ahead block still holds the raw bytes of the fill
// the buffer came from, so the pairs are found by walking the two side by
// side: the raw byte under an output LF is either that LF or the pair's CR
// (also when the pair's LF was read on its own after a one-byte fill).
unsigned long _UnreadRaw(FILE *f) {
    unsigned long n = f->count;
    if (!f->text || !n) return n;
    const unsigned char *out = f->buf_base, *raw = f->readahead;
    unsigned long read = (unsigned long)(f->cur - out), total = read + n, i = 0, j = 0;
    while (const unsigned char *lf = (const unsigned char *)memchr(out + i, '\n', total - i)) {
        j += (unsigned long)(lf - (out + i));
        i = (unsigned long)(lf - out);
        bool pair = raw[j] == '\r';
        if (pair && i >= read) ++n;
        j += pair ? 2 : 1;
        ++i;
    }
    return n;
}

// Ends the current read or write: unread bytes go back to the file, waiting
// bytes go out.
// The error indicator refuses new work, not bytes an earlier call accepted:
// those still go out, and the flush fails only when the host refuses them.
int _Flush(FILE *f) {
    if (f->state & ST_ERROR) {
        if (f->last_op != OP_WRITE || f->buf_mode == _IONBF || !f->count) { errno = 8; return 1; }
        unsigned n = f->count;
        unsigned w = _WriteOut(f, f->buf_base, n);
        f->cur = f->buf_base;
        f->count = 0;
        if (w < n) return 1;
        f->last_op = OP_NEITHER;
        return 0;
    }
    if (f->last_op == OP_NONE) { f->last_op = OP_NEITHER; return 0; }
    if (f->buf_mode == _IONBF) {
        f->unget_count = 0;
        // A byte held back by text translation was taken from the file:
        // give it back so that the next operation starts where the program is.
        if (f->last_op == OP_READ && f->held_byte != -1 && f->kind == KIND_HANDLE &&
            !(f->flags & SF_DEVICE)) {
            unsigned long pos;
            APIRET rc = HostSetFilePtr(f->handle, -1, HOST_FILE_CURRENT, &pos);
            if (rc) { _SetHostError(rc); return 1; }
            f->held_byte = -1;
        }
        f->last_op = OP_NEITHER;
        return 0;
    }
    unsigned long pending = f->last_op == OP_READ ? _UnreadRaw(f) : f->count;
    if (f->held_byte != -1) { ++pending; f->held_byte = -1; }
    if (f->last_op == OP_READ) {
        f->unget_count = 0;
        if (pending && !(f->flags & SF_DEVICE)) {
            unsigned long pos;
            APIRET rc = HostSetFilePtr(f->handle, -(long)pending, HOST_FILE_CURRENT, &pos);
            if (rc) { _SetHostError(rc); return 1; }
        }
        f->flags &= ~SF_INPUTEND;
        f->cur = f->buf_base;
        f->count = 0;
    } else if (f->last_op == OP_WRITE) {
        unsigned n = f->count;
        unsigned w = n ? _WriteOut(f, f->buf_base, n) : 0;
        f->cur = f->buf_base;
        f->count = 0;
        if (w < n) return 1;
    }
    f->last_op = OP_NEITHER;
    return 0;
}

extern "C" int fflush(FILE *f) {
    _CRITLIB_GUARD();
    if (f) {
        if (_Flush(f)) return -1;
        if (f->kind == KIND_MEMORY && _MemStreamFlushed) _MemStreamFlushed(f);
        return 0;
    }
    int r = 0;
    for (FILE *p = _PGLOBAL_PTR->stream_head; p; p = p->next) {
        if (_Flush(p)) r = -1;
        else if (p->kind == KIND_MEMORY && _MemStreamFlushed) _MemStreamFlushed(p);
    }
    return r;
}

extern "C" int _flushall(void) {
    _CRITLIB_GUARD();
    int n = 0;
    for (FILE *p = _PGLOBAL_PTR->stream_head; p; p = p->next, ++n) _Flush(p);
    return n;
}

extern "C" int _fcloseall(void) {
    _CRITLIB_GUARD();
    int n = 0;
    FILE *p = _PGLOBAL_PTR->stream_head;
    while (p) {
        FILE *next = p->next;
        if (!(p->flags & SF_STATIC)) {
            if (_CloseStream(p, 0)) return -1;
            ++n;
        }
        p = next;
    }
    return n;
}

extern "C" int setvbuf(FILE *f, char *b, int m, size_t s) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return 1; }
    if (m != _IOFBF && m != _IOLBF && m != _IONBF) { errno = 7; return 1; }
    if (m != _IONBF && b && s == 0) { errno = 14; return 1; }
    if (f->kind == KIND_MEMORY) { errno = 39; return 1; }
    if (f->last_op != OP_NONE) { errno = 11; return 1; }
    bool was_buffered = f->buf_mode != _IONBF;
    void *old = (!was_buffered || (f->flags & SF_USERBUF)) ? nullptr : f->buf_base;
    unsigned char *nb;
    bool user = false;
    if (m == _IONBF) {
        nb = nullptr;
        s = 0;
    } else if (b) {
        nb = (unsigned char *)b;
        user = true;
    } else {
        if (s == 0) s = DEFAULT_BUFSIZE;
        nb = (unsigned char *)AllocBuffer(s);
        if (!nb) { errno = 13; return 1; }
    }
    if (was_buffered) _ReleaseBuffer(old, f->bufsize);
    if (user) f->flags |= SF_USERBUF;
    else f->flags &= ~SF_USERBUF;
    f->buf_base = f->cur = nb;
    f->count = 0;
    f->buf_mode = (unsigned)m;
    f->bufsize = (unsigned)s;
    return 0;
}

extern "C" void setbuf(FILE *f, char *b) {
    if (b) setvbuf(f, b, _IOFBF, DEFAULT_BUFSIZE);
    else setvbuf(f, nullptr, _IONBF, 0);
}

// The handle, with the handle table's flags made to match the stream.
extern "C" int _fileno(FILE *f) {
    if (!f) { errno = 12; return -1; }
    if (f->kind == KIND_MEMORY) { errno = 39; return -1; }
    int fl = 0;
    if (f->open_mode & OM_APPEND) fl |= HF_APPEND;
    if (f->text == 1) fl |= HF_TEXT;
    if (f->flags & SF_CTRLZCUT) fl |= HF_CTRLZCUT;
    _HandleSetFlags((int)f->handle, fl);
    return (int)f->handle;
}

// Under the host-native text setting a handle stream's text mode is the
// host's own: nothing to translate in either direction, as in binary mode.
void _test_handle(FILE *f) {
    if (HostTextNative()) f->text = 0;
    unsigned long type, attr;
    if (HostQueryHandleType(f->handle, &type, &attr)) return;
    if ((type & 0xFF) != HOST_HANDTYPE_FILE) {
        f->flags |= SF_DEVICE;
        if ((type & 0xFF) == HOST_HANDTYPE_DEVICE) f->buf_mode = _IOLBF;
    }
}

extern "C" void _StdioFlush(void) {
    fflush(stdout);
    fflush(stderr);
}

VX_LEGACY_ALIAS(fcloseall, _fcloseall);
VX_LEGACY_ALIAS(fileno, _fileno);
VX_LEGACY_ALIAS(flushall, _flushall);
