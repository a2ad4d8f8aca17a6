// The stream engine: read and write admission, filling and text translation
// on the way in, buffered and unbuffered writing with CR LF on the way out,
// and the character, block and line functions built on them.
#include "startup/except.h"
#include "stdio/stream.h"
#include "startup/errors.h"
#include "host/host.h"
#include "lowio/eol.h"
#include <string.h>
#include "startup/legacy_alias.h"

#undef getc
#undef putc
#undef getchar
#undef putchar

namespace {

// Copies from s to d up to the first byte c, at most n bytes: the block
// functions find the byte and move the run (the number copied; c itself is
// not).
inline unsigned CopyUntil(unsigned char *d, const unsigned char *s, unsigned n, unsigned char c) {
    const unsigned char *hit = (const unsigned char *)memchr(s, c, n);
    unsigned k = hit ? (unsigned)(hit - s) : n;
    memcpy(d, s, k);
    return k;
}

// Read admission: null stream, error indicator, last operation a write, not
// open for reading -- refusals set the error indicator.
bool ReadAdmit(FILE *f) {
    int e;
    if (f->state & ST_ERROR) e = 8;
    else if (f->last_op == OP_WRITE) e = 28;
    else if (!(f->open_mode & (OM_READ | OM_UPDATE))) e = 30;
    else return true;
    errno = e;
    f->state |= ST_ERROR;
    return false;
}

// Write admission.  After a read, writing is allowed only at end of file,
// starting over with an empty buffer.
bool WriteAdmit(FILE *f, bool mark) {
    int e;
    if (f->state & ST_ERROR) e = 8;
    else if (!(f->open_mode & (OM_WRITE | OM_APPEND | OM_UPDATE))) e = 40;
    else if (f->last_op == OP_READ) {
        if (!(f->state & ST_EOF)) e = 41;
        else { f->cur = f->buf_base; f->count = 0; return true; }
    } else return true;
    errno = e;
    if (mark) f->state |= ST_ERROR;
    return false;
}

void HostFailed(FILE *f, APIRET rc) {
    f->state |= ST_ERROR;
    _SetHostError(rc);
}

// One host write of all n bytes; a short write is a write fault.
bool Put(FILE *f, const void *p, unsigned n, unsigned long *got) {
    *got = 0;
    if (!n) return true;
    APIRET rc = HostWrite(f->handle, p, n, got);
    if (rc == 0 && *got == n) return true;
    f->state |= ST_ERROR;
    if (rc) _SetWriteError(rc);
    else { _doserrno = 29; errno = 60; }
    return false;
}

// Writes the buffered bytes out and empties the buffer; false on a short write.
bool WriteBuf(FILE *f) {
    unsigned n = f->count;
    unsigned w = n ? _WriteOut(f, f->buf_base, n) : 0;
    f->cur = f->buf_base;
    f->count = 0;
    return w == n;
}

// Refills an empty buffer: a raw read into the read-ahead block, translated
// into the buffer (binary data is read into the buffer directly).
unsigned Refill(FILE *f) {
    unsigned n = f->bufsize < READAHEAD_SIZE ? f->bufsize : READAHEAD_SIZE;
    int k;
    if (!f->text) {
        k = _FillRead(f, f->buf_base, n);
    } else {
        k = _FillRead(f, f->readahead, n);
        if (k) k = (int)_TranslateIn(f, f->buf_base, (unsigned)k);
    }
    f->cur = f->buf_base;
    f->count = (unsigned)k;
    return (unsigned)k;
}

// One byte after admission and the pushed-back characters; -1 at the end.
int GetByte(FILE *f) {
    if (f->buf_mode != _IONBF) {
        if (f->count == 0 && Refill(f) == 0) return -1;
        --f->count;
        f->last_op = OP_READ;
        return *f->cur++;
    }
    unsigned char c;
    if (f->kind == KIND_HANDLE && f->text) {
        int k = _FillRead(f, f->readahead, 1);
        if (!k || !_TranslateIn(f, &c, (unsigned)k)) return -1;
    } else if (!_FillRead(f, &c, 1)) {
        return -1;
    }
    f->last_op = OP_READ;
    return c;
}

// The line reader of fgets and gets: up to lim characters, ending after an
// LF.  Returns the number stored.
unsigned ReadLine(FILE *f, unsigned char *s, unsigned lim) {
    unsigned n = 0;
    while (f->unget_count && n < lim) {
        unsigned char c = f->unget_buf[--f->unget_count];
        s[n++] = c;
        if (c == '\n') return n;
    }
    if (f->buf_mode != _IONBF) {
        while (n < lim) {
            if (f->count == 0 && Refill(f) == 0) break;
            unsigned k = lim - n < f->count ? lim - n : f->count;
            unsigned c = CopyUntil(s + n, f->cur, k, '\n');
            bool lf = c < k;
            if (lf) s[n + c++] = '\n';
            f->cur += c;
            f->count -= c;
            n += c;
            if (lf) break;
        }
    } else if (f->kind == KIND_MEMORY || (f->flags & SF_DEVICE)) {
        while (n < lim) {
            int c = GetByte(f);
            if (c < 0) break;
            s[n++] = (unsigned char)c;
            if (c == '\n') break;
        }
    } else {
        while (n < lim) {
            unsigned chunk = lim - n < MEM_DATA ? lim - n : MEM_DATA;
            int k = _FillRead(f, f->readahead, chunk);
            if (!k) break;
            unsigned t = _TranslateIn(f, s + n, (unsigned)k);
            if (!t) break;
            const unsigned char *lf = (const unsigned char *)memchr(s + n, '\n', t);
            if (lf) {
                // The raw bytes after the line's LF go back to the file.
                const unsigned char *raw = (const unsigned char *)memchr(f->readahead, '\n', (unsigned)k);
                unsigned back = raw ? (unsigned)k - (unsigned)(raw - f->readahead) - 1 : 0;
                if (back) {
                    unsigned long pos;
                    // A held CR was part of the raw chunk; the handle is past it.
                    HostSetFilePtr(f->handle, -(long)back, HOST_FILE_CURRENT, &pos);
                }
                f->held_byte = -1;
                f->state &= ~(ST_EOF | ST_ERROR);
                n += (unsigned)(lf - (s + n)) + 1;
                break;
            }
            n += t;
        }
    }
    return n;
}

} // namespace

int _FillRead(FILE *f, unsigned char *dst, unsigned n) {
    if (f->kind == KIND_MEMORY) return (int)_MemRead(f, dst, n);
    unsigned total = 0;
    if (f->held_byte != -1) {
        dst[0] = (unsigned char)f->held_byte;
        f->held_byte = -1;
        total = 1;
        --n;
    }
    if (f->flags & SF_INPUTEND) {
        if (n) { f->state |= ST_EOF; errno = 29; }
        return (int)total;
    }
    if (!n) return (int)total;
    unsigned long got;
    APIRET rc = HostRead(f->handle, dst + total, n, &got);
    if (rc) { HostFailed(f, rc); return 0; }
    total += (unsigned)got;
    if (total == 0) { f->state |= ST_EOF; errno = 29; return 0; }
    if (!f->text) return (int)total;
    if (f->flags & SF_DEVICE) {
        // From a device, the first Ctrl-Z ends the input.
        const unsigned char *z = (const unsigned char *)memchr(dst, 0x1A, total);
        if (!z) return (int)total;
        f->flags |= SF_INPUTEND;
        unsigned k = (unsigned)(z - dst);
        if (!k) { f->state |= ST_EOF; errno = 29; }
        return (int)k;
    }
    if (got && dst[total - 1] == 0x1A && !(f->flags & SF_CTRLZCUT)) {
        // A Ctrl-Z that is the file's last byte is neither delivered nor consumed.
        if (got == n) {
            unsigned char c;
            unsigned long more;
            rc = HostRead(f->handle, &c, 1, &more);
            if (rc) { HostFailed(f, rc); return 0; }
            if (more) {
                unsigned long pos;
                rc = HostSetFilePtr(f->handle, -1, HOST_FILE_CURRENT, &pos);
                if (rc) { HostFailed(f, rc); return 0; }
                return (int)total;
            }
        }
        unsigned long pos;
        rc = HostSetFilePtr(f->handle, -1, HOST_FILE_CURRENT, &pos);
        if (rc) { HostFailed(f, rc); return 0; }
        if (--total == 0) { f->state |= ST_EOF; errno = 29; }
    }
    return (int)total;
}

// Delivers n raw bytes from the read-ahead block: text mode turns each CR LF
// into LF; a CR at the end of the chunk waits for its successor.
unsigned _TranslateIn(FILE *f, unsigned char *dst, unsigned n) {
    if (f->state & ST_ERROR) {
        if (f->buf_mode != _IONBF) f->count = 0;
        return 0;
    }
    const unsigned char *s = f->readahead;
    if (!f->text) {
        memcpy(dst, s, n);
        return n;
    }
    if (n == 1 && s[0] == '\r') {
        int e = errno;
        unsigned char c;
        int k = _FillRead(f, &c, 1);
        errno = e;
        if (k == 1) {
            if (c == '\n') { dst[0] = '\n'; return 1; }
            f->held_byte = c;
        } else {
            f->state &= ~ST_EOF;
        }
        dst[0] = '\r';
        return 1;
    }
    if (n > 1 && s[n - 1] == '\r') {
        f->held_byte = '\r';
        --n;
    }
    unsigned char *d = dst;
    const unsigned char *e = s + n;
    for (;;) {
        unsigned k = CopyUntil(d, s, (unsigned)(e - s), '\r');
        d += k;
        s += k;
        if (s == e) break;
        if (s + 1 < e && s[1] == '\n') { *d++ = '\n'; s += 2; }
        else { *d++ = '\r'; s += 1; }
    }
    return (unsigned)(d - dst);
}

// Writes n data bytes to the handle; text mode writes each LF as CR LF,
// translating in the read-ahead block and writing what follows the last LF
// straight from the data.  Returns the data bytes known to be written.
unsigned _WriteOut(FILE *f, const unsigned char *data, unsigned n) {
    unsigned long got;
    if ((f->open_mode & OM_APPEND) && !(f->flags & SF_DEVICE)) {
        unsigned long pos;
        APIRET rc = HostSetFilePtr(f->handle, 0, HOST_FILE_END, &pos);
        if (rc) { HostFailed(f, rc); return 0; }
        f->file_pos = pos;
    }
    if (!f->text || HostTextWritesLF()) {
        Put(f, data, n, &got);
        return (unsigned)got;
    }
    unsigned char *area = f->readahead;
    unsigned used = 0, done = 0, in_area = 0;
    const unsigned char *p = data, *e = data + n;
    // Writes the area out; on a short write counts the data bytes that made it
    // (an LF counts once its CR LF is written whole).
    auto flush_area = [&]() -> bool {
        if (!used) return true;
        bool ok = Put(f, area, used, &got);
        if (ok) {
            done += in_area;
        } else {
            unsigned lfs = 0;
            for (unsigned i = 0; i < got; ++i) lfs += area[i] == '\n';
            unsigned k = (unsigned)got - lfs;
            if (got && area[got - 1] == '\r' && got < used && area[got] == '\n') --k;
            done += k;
        }
        used = in_area = 0;
        return ok;
    };
    // Only the data up to the last LF is translated; the rest goes straight.
    const unsigned char *last = e;
    while (last > p && last[-1] != '\n') --last;
    while (p < last) {
        unsigned took;
        used += eol::Expand(area + used, READAHEAD_SIZE - used, p, (unsigned)(last - p), &took);
        in_area += took;
        p += took;
        if (p == last) break;
        // The area is full before the line's LF: write it, then the rest of
        // the line straight from the data, and start again with CR LF.
        if (!flush_area()) return done;
        const unsigned char *lf = (const unsigned char *)memchr(p, '\n', (unsigned)(last - p));
        if (lf > p) {
            bool ok = Put(f, p, (unsigned)(lf - p), &got);
            done += (unsigned)got;
            if (!ok) return done;
        }
        area[0] = '\r';
        area[1] = '\n';
        used = 2;
        in_area = 1;
        p = lf + 1;
    }
    if (!flush_area()) return done;
    if (p < e) {
        Put(f, p, (unsigned)(e - p), &got);
        done += (unsigned)got;
    }
    return done;
}

unsigned _BufferedWrite(FILE *f, const unsigned char *data, unsigned n) {
    if (!n) return 0;
    f->last_op = OP_WRITE;
    if (f->count >= f->bufsize && !WriteBuf(f)) return 0;
    unsigned taken = 0;
    if (f->buf_mode == _IOLBF) {
        unsigned k = n;
        while (k && data[k - 1] != '\n') --k;
        if (k) {
            if (k <= f->bufsize - f->count) {
                memcpy(f->cur, data, k);
                f->cur += k;
                f->count += k;
                if (!WriteBuf(f)) return 0;
            } else {
                if (f->count && !WriteBuf(f)) return 0;
                unsigned w = _WriteOut(f, data, k);
                if (w < k) return w;
            }
            taken = k;
        }
    }
    while (taken < n) {
        unsigned room = f->bufsize - f->count;
        if (!room) {
            if (!WriteBuf(f)) return taken;
            continue;
        }
        unsigned k = n - taken < room ? n - taken : room;
        memcpy(f->cur, data + taken, k);
        f->cur += k;
        f->count += k;
        taken += k;
    }
    return taken;
}

unsigned _UnbufferedWrite(FILE *f, const unsigned char *data, unsigned n) {
    unsigned w = f->kind == KIND_MEMORY ? _MemWrite(f, data, n) : _WriteOut(f, data, n);
    if (w) f->last_op = OP_WRITE;
    return w;
}

unsigned _StreamPutString(const char *s, unsigned n, FILE *f) {
    const unsigned char *d = (const unsigned char *)s;
    return f->buf_mode != _IONBF ? _BufferedWrite(f, d, n) : _UnbufferedWrite(f, d, n);
}

int _StreamOut(const char *data, FILE *f, unsigned n) {
    if (!f) { errno = 12; return -1; }
    if (!WriteAdmit(f, true)) return -1;
    return _StreamPutString(data, n, f) == n ? (int)n : -1;
}

int _getcx(FILE *f) {
    if (!ReadAdmit(f)) return -1;
    if (f->unget_count) {
        f->last_op = OP_READ;
        return f->unget_buf[--f->unget_count];
    }
    return GetByte(f);
}

int _UngetByte(int c, FILE *f) {
    if (f->state & ST_ERROR) { errno = 8; return -1; }
    if (f->last_op == OP_WRITE) { errno = 33; f->state |= ST_ERROR; return -1; }
    if (!(f->open_mode & (OM_READ | OM_UPDATE))) { errno = 30; f->state |= ST_ERROR; return -1; }
    if (f->unget_count >= 2) { errno = 31; return -1; }
    if (c == -1) { errno = 32; return -1; }
    f->unget_buf[f->unget_count++] = (unsigned char)c;
    f->state &= ~ST_EOF;
    f->last_op = OP_READ;
    return c;
}

bool _StreamPutBack(FILE *f, const unsigned char *data, unsigned n) {
    if (!n) return true;
    if (f->buf_mode == _IONBF || !f->buf_base || f->last_op == OP_WRITE || (f->state & ST_ERROR) ||
        !(f->open_mode & (OM_READ | OM_UPDATE)))
        return false;
    unsigned unread = f->last_op == OP_READ ? f->count : 0;
    if (unread + n > f->bufsize) return false;
    memmove(f->buf_base + n, f->cur, unread);
    memcpy(f->buf_base, data, n);
    f->cur = f->buf_base;
    f->count = unread + n;
    f->state &= ~ST_EOF;
    f->last_op = OP_READ;
    return true;
}

extern "C" {

int fgetc(FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return -1; }
    return _getcx(f);
}

// The out-of-line forms of the header's fast paths; a null stream goes to
// the full forms, which refuse it.
int getc(FILE *f) {
    _CRITLIB_GUARD();
    if (f && f->last_op == OP_READ && f->unget_count == 0 && f->count) {
        --f->count;
        return *f->cur++;
    }
    return fgetc(f);
}

int _fgetchar(void) { return fgetc(stdin); }
int getchar(void) { return getc(stdin); }

int fputc(int c, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return -1; }
    if (!WriteAdmit(f, true)) return -1;
    unsigned char b = (unsigned char)c;
    if (f->buf_mode == _IONBF) return _UnbufferedWrite(f, &b, 1) == 1 ? b : -1;
    f->last_op = OP_WRITE;
    if (f->count >= f->bufsize && !WriteBuf(f)) return -1;
    *f->cur++ = b;
    ++f->count;
    if (b == '\n' && f->buf_mode == _IOLBF && !WriteBuf(f)) return -1;
    return b;
}

int putc(int c, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) return fputc(c, f);
    f->put_char = c;
    if ((unsigned char)c != '\n' && f->last_op == OP_WRITE && f->count < f->bufsize) {
        ++f->count;
        return *f->cur++ = (unsigned char)c;
    }
    return fputc(c, f);
}

int _fputchar(int c) { return fputc(c, stdout); }
int putchar(int c) { return putc(c, stdout); }

size_t fread(void *buffer, size_t size, size_t n, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return 0; }
    if (!size || !n) return 0;
    int e = 0;
    if (f->state & ST_ERROR) e = 8;
    else if (!(f->open_mode & (OM_READ | OM_UPDATE))) e = 30;
    else if (f->last_op == OP_WRITE) e = 28;
    if (e) { errno = e; f->state |= ST_ERROR; return 0; }
    unsigned long long all = (unsigned long long)size * n;
    unsigned want = all > 0xFFFFFFFFull ? 0xFFFFFFFFu : (unsigned)all;
    unsigned char *d = (unsigned char *)buffer;
    unsigned got = 0;
    while (f->unget_count && got < want) d[got++] = f->unget_buf[--f->unget_count];
    if (f->buf_mode != _IONBF) {
        while (got < want) {
            if (f->count == 0) {
                if (!f->text && want - got >= f->bufsize) {
                    // A large binary read skips the buffer.
                    int k = _FillRead(f, d + got, want - got);
                    if (!k) break;
                    got += (unsigned)k;
                    continue;
                }
                if (!Refill(f)) break;
            }
            unsigned k = want - got < f->count ? want - got : f->count;
            memcpy(d + got, f->cur, k);
            f->cur += k;
            f->count -= k;
            got += k;
        }
    } else if (f->kind == KIND_HANDLE && f->text) {
        while (got < want) {
            unsigned chunk = want - got < READAHEAD_SIZE ? want - got : READAHEAD_SIZE;
            int k = _FillRead(f, f->readahead, chunk);
            if (!k) break;
            unsigned t = _TranslateIn(f, d + got, (unsigned)k);
            if (!t) break;
            got += t;
        }
    } else {
        while (got < want) {
            int k = _FillRead(f, d + got, want - got);
            if (!k) break;
            got += (unsigned)k;
            if (f->state & ST_EOF) break;
        }
    }
    if (got) f->last_op = OP_READ;
    return got / size;
}

size_t fwrite(const void *data, size_t size, size_t n, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return 0; }
    if (!size || !n) return 0;
    if (!WriteAdmit(f, false)) return 0;
    unsigned long long all = (unsigned long long)size * n;
    unsigned want = all > 0xFFFFFFFFull ? 0xFFFFFFFFu : (unsigned)all;
    const unsigned char *d = (const unsigned char *)data;
    unsigned w = f->buf_mode != _IONBF ? _BufferedWrite(f, d, want) : _UnbufferedWrite(f, d, want);
    return w / size;
}

char *fgets(char *s, int size, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return nullptr; }
    if (size == 1) { s[0] = 0; return s; }
    if (size <= 0) { f->state |= ST_ERROR; return nullptr; }
    if (!ReadAdmit(f)) return nullptr;
    unsigned n = ReadLine(f, (unsigned char *)s, (unsigned)size - 1);
    if (!n) return nullptr;
    f->last_op = OP_READ;
    s[n] = 0;
    return (f->state & ST_ERROR) ? nullptr : s;
}

char *gets(char *s) {
    _CRITLIB_GUARD();
    FILE *f = stdin;
    if (!ReadAdmit(f)) return nullptr;
    unsigned n = ReadLine(f, (unsigned char *)s, 0x7FFFFFFFu);
    if (!n) return nullptr;
    f->last_op = OP_READ;
    if (s[n - 1] == '\n') --n;
    s[n] = 0;
    return (f->state & ST_ERROR) ? nullptr : s;
}

int fputs(const char *s, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return -1; }
    if (!s || !*s) return -1;
    if (!WriteAdmit(f, false)) return -1;
    unsigned w = _StreamPutString(s, strlen(s), f);
    return w ? (int)w : -1;
}

int puts(const char *s) {
    _CRITLIB_GUARD();
    FILE *f = stdout;
    if (!WriteAdmit(f, false)) return -1;
    if (!s) return -1;
    unsigned len = strlen(s), w = 0;
    if (len) {
        w = _StreamPutString(s, len, f);
        if (!w) return -1;
    }
    static const unsigned char lf = '\n';
    if (f->buf_mode != _IONBF) {
        f->last_op = OP_WRITE;
        if (f->count >= f->bufsize && !WriteBuf(f)) return -1;
        *f->cur++ = lf;
        ++f->count;
        if (f->buf_mode == _IOLBF && !WriteBuf(f)) return -1;
    } else if (_UnbufferedWrite(f, &lf, 1) != 1) {
        return -1;
    }
    return (int)w + 1;
}

int ungetc(int c, FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return -1; }
    if (c == -1) { errno = 32; return -1; }
    return _UngetByte(c, f);
}

int feof(FILE *f) {
    if (!f) { errno = 12; return 0; }
    return (f->state & ST_EOF) != 0;
}

int ferror(FILE *f) {
    if (!f) { errno = 12; return 1; }
    return (f->state & ST_ERROR) != 0;
}

void clearerr(FILE *f) {
    if (!f) { errno = 12; return; }
    f->state = 0;
}

} // extern "C"

VX_LEGACY_ALIAS(fgetchar, _fgetchar);
VX_LEGACY_ALIAS(fputchar, _fputchar);
