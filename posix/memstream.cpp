// fmemopen and open_memstream: streams over memory files whose contents go
// back to the caller's storage when the stream is flushed and closed.
//   fmemopen(buf, size, mode)   the memory file starts as buf's contents
//                               ("r", "r+"), empty ("w", "w+"), or buf up to
//                               its first NUL ("a", "a+"); each write reaches
//                               buf (within size) at once, and each flush
//                               puts a NUL after the contents when there is
//                               room.
//   open_memstream(&p, &n)      p (realloc'd) holds the contents and a NUL
//                               after each flush, n their length.
// Each stream has a memory file of its own under a name of its own, removed
// when the stream is closed.
#include "posix/posix.h"
#include "stdio/stream.h"
#include "startup/startup.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern "C" FILE *fmemopen(void *buf, size_t size, const char *mode);
extern "C" FILE *open_memstream(char **ptr, size_t *sizeloc);

namespace {

struct MemStream {
    MemStream *next;
    FILE      *f;
    char       name[24];
    char      *buf;          // fmemopen: the caller's storage (or ours)
    size_t     size;
    bool       own;
    bool       write_nul;
    char     **ptr;          // open_memstream
    size_t    *sizeloc;
};
MemStream *g_streams;
unsigned long g_counter;

MemStream *Find(FILE *f) {
    for (MemStream *m = g_streams; m; m = m->next)
        if (m->f == f) return m;
    return nullptr;
}

unsigned long Length(const _MemFile *r) { return r->blocks ? r->used + MEM_DATA * (r->blocks - 1) : 0; }

// Copies at most n bytes of the memory file's contents to dst; the count.
unsigned long CopyOut(const _MemFile *r, char *dst, unsigned long n) {
    unsigned long done = 0, total = Length(r);
    if (n > total) n = total;
    for (const _MemBlock *b = r->first; b && done < n; b = b->next) {
        unsigned long k = n - done < MEM_DATA ? n - done : MEM_DATA;
        memcpy(dst + done, b->data, k);
        done += k;
    }
    return done;
}

void Sync(MemStream *m) {
    const _MemFile *r = (const _MemFile *)m->f->handle;
    if (m->ptr) {
        unsigned long n = Length(r);
        char *p = (char *)realloc(*m->ptr, n + 1);
        if (!p) return;
        CopyOut(r, p, n);
        p[n] = 0;
        *m->ptr = p;
        *m->sizeloc = n;
        return;
    }
    if (!(m->f->open_mode & (OM_WRITE | OM_APPEND | OM_UPDATE))) return;   // read only
    unsigned long n = CopyOut(r, m->buf, m->size);
    if (m->write_nul && n < m->size) m->buf[n] = 0;
}

// A memory file of a new name opened with mode (binary, memory keyword).
FILE *OpenNew(MemStream *m, const char *mode) {
    for (int tries = 0; tries < 100; ++tries) {
        unsigned long k = ++g_counter;
        char *p = m->name;
        memcpy(p, "VXMEMSTREAM.", 12);
        p += 12;
        char digits[12];
        int d = 0;
        do { digits[d++] = (char)('0' + k % 10); k /= 10; } while (k);
        while (d) *p++ = digits[--d];
        *p = 0;
        if (_CheckIfMem(m->name)) continue;
        FILE *f = fopen(m->name, mode);
        if (f) return f;
        return nullptr;
    }
    errno = EEXIST;
    return nullptr;
}

void Link(MemStream *m) { m->next = g_streams; g_streams = m; }

} // namespace

// fmemopen: every write reaches the caller's buffer at once (within size).
extern "C" void _MemStreamWrote(FILE *f, unsigned long offset, const unsigned char *data, unsigned n) {
    MemStream *m = Find(f);
    if (!m || m->ptr || offset >= m->size) return;
    unsigned long k = m->size - offset < n ? m->size - offset : n;
    memcpy(m->buf + offset, data, k);
}

extern "C" void _MemStreamFlushed(FILE *f) {
    if (MemStream *m = Find(f)) Sync(m);
}

extern "C" int _MemStreamClose(FILE *f) {
    MemStream *m = Find(f);
    if (!m) return _CloseStream(f, 0);
    int r = _Flush(f) ? -1 : 0;
    Sync(m);
    for (MemStream **pp = &g_streams; *pp; pp = &(*pp)->next)
        if (*pp == m) { *pp = m->next; break; }
    if (_CloseStream(f, 0)) r = -1;
    remove(m->name);
    if (m->own) free(m->buf);
    free(m);
    return r;
}

VX_POSIX FILE *fmemopen(void *buf, size_t size, const char *mode) {
    if (!mode || size == 0) { errno = EINVAL; return nullptr; }
    char kind = mode[0];
    bool plus = mode[1] == '+' || (mode[1] == 'b' && mode[2] == '+');
    if (kind != 'r' && kind != 'w' && kind != 'a') { errno = EINVAL; return nullptr; }
    if (!buf && !plus) { errno = EINVAL; return nullptr; }
    MemStream *m = (MemStream *)calloc(1, sizeof(MemStream));
    if (!m) { errno = ENOMEM; return nullptr; }
    m->size = size;
    m->buf = (char *)buf;
    if (!buf) {
        m->buf = (char *)calloc(1, size);
        if (!m->buf) { free(m); errno = ENOMEM; return nullptr; }
        m->own = true;
    }
    m->write_nul = kind != 'r';
    FILE *f = OpenNew(m, "w+b, type=memory");
    if (!f) {
        if (m->own) free(m->buf);
        free(m);
        return nullptr;
    }
    size_t start = 0;
    if (kind == 'r') start = size;
    else if (kind == 'a') { while (start < size && m->buf[start]) ++start; }
    else m->buf[0] = 0;
    if (start && fwrite(m->buf, 1, start, f) != start) {
        fclose(f);
        remove(m->name);
        if (m->own) free(m->buf);
        free(m);
        errno = ENOMEM;
        return nullptr;
    }
    fflush(f);
    if (kind == 'r') fseek(f, 0, SEEK_SET);
    // The stream's own mode: read only for "r", write only for "w" and "a".
    f->open_mode = (kind == 'r' ? OM_READ : kind == 'w' ? OM_WRITE : OM_APPEND) | (plus ? OM_UPDATE : 0);
    m->f = f;
    Link(m);
    return f;
}

VX_POSIX FILE *open_memstream(char **ptr, size_t *sizeloc) {
    if (!ptr || !sizeloc) { errno = EINVAL; return nullptr; }
    MemStream *m = (MemStream *)calloc(1, sizeof(MemStream));
    if (!m) { errno = ENOMEM; return nullptr; }
    m->ptr = ptr;
    m->sizeloc = sizeloc;
    FILE *f = OpenNew(m, "wb, type=memory");
    if (!f) { free(m); return nullptr; }
    m->f = f;
    Link(m);
    *ptr = nullptr;
    *sizeloc = 0;
    Sync(m);
    return f;
}
