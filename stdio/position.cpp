// Positioning: ftell, fgetpos, fseek, fsetpos, rewind for handle streams
// and memory files.
#include "startup/except.h"
#include "stdio/stream.h"
#include "startup/errors.h"
#include "host/host.h"
#include <string.h>

namespace {

unsigned CountLF(const unsigned char *p, unsigned n) {
    unsigned k = 0;
    // Each hit moves p just past the line feed. When the last byte is one, the next search has
    // length 0 and ends the loop.
    for (const unsigned char *e = p + n; (p = (const unsigned char *)memchr(p, '\n', (unsigned)(e - p))); ++p) ++k;
    return k;
}

// What every successful positioning does to the stream.
void Positioned(FILE *f) {
    // Clears the end-of-file state but not ST_ERROR. Pushed-back characters and the held byte
    // belong to the old position and are dropped with it.
    f->state &= ~ST_EOF;
    f->unget_count = 0;
    f->held_byte = -1;
    f->flags &= ~SF_INPUTEND;
    f->last_op = OP_POSITIONED;
}

} // namespace

// The program's position in a handle stream: the host's position corrected
// by what the buffer, the pushed-back characters and the held byte stand for.
long _StreamTell(FILE *f) {
    unsigned long pos;
    // Pending append output will land at the end of the file wherever the pointer stands now, so
    // the count starts there.
    unsigned long method = ((f->open_mode & OM_APPEND) && f->last_op == OP_WRITE) ? HOST_FILE_END : HOST_FILE_CURRENT;
    APIRET rc = HostSetFilePtr(f->handle, 0, method, &pos);
    if (rc) { _SetHostError(rc); return -1; }
    long p = (long)pos;
    if (f->buf_mode != _IONBF) {
        if (f->last_op == OP_READ) {
            // The host is ahead of the program by what is still unread in the buffer: at host
            // position 4096 with 4000 raw bytes unread, the program stands at 96.
            p -= (long)_UnreadRaw(f);
        } else if (f->last_op == OP_WRITE) {
            p += (long)f->count;
            // Each line feed still in the buffer takes one extra byte in the file when text is
            // translated, so "ab\n" adds 3 + 1 = 4.
            if (f->text && !HostTextWritesLF()) p += (long)CountLF(f->buf_base, f->count);
            return p;
        }
    }
    if (p < f->unget_count) { errno = 20; return -1; }
    p -= f->unget_count;
    // The held byte has been read from the file but not yet handed to the program, so the position
    // lies one before it.
    if (f->held_byte != -1) --p;
    return p;
}

// Zero bytes from the end of the file up to target, in whole pages from one
// committed zero page.
static int ExtendTo(FILE *f, unsigned long end, unsigned long target) {
    void *zero;
    APIRET rc = HostAllocMem(&zero, 4096, HOST_PAG_DEFAULT);
    if (rc) { _SetHostError(rc); return 1; }
    // The host pointer must already stand at the end of the file, as _SeekBinary leaves it. A gap
    // of 10000 bytes is written as 4096, 4096 and 1808.
    unsigned long left = target - end, pos;
    int result = 0;
    while (left) {
        unsigned long piece = left < 4096 ? left : 4096, got = 0;
        rc = HostWrite(f->handle, zero, piece, &got);
        if (f->open_mode & OM_APPEND) f->file_pos += got;
        if (rc || got < piece) {
            // Take back the written part of the failing piece.
            if (got) HostSetFilePtr(f->handle, -(long)got, HOST_FILE_END, &pos);
            // A write can fall short without a host error; that case is reported as 29.
            _SetWriteError(rc ? rc : 29);
            result = 1;
            break;
        }
        left -= piece;
    }
    HostFreeMem(zero);
    return result;
}

// Works on the host pointer alone, so the caller must flush first. A relative seek would otherwise
// start from where the buffer ends and not from where the program stands.
int _SeekBinary(FILE *f, long offset, int origin) {
    unsigned long pos, end;
    APIRET rc;
    long long target;
    if (origin == SEEK_SET) {
        target = offset;
    } else if (origin == SEEK_CUR) {
        rc = HostSetFilePtr(f->handle, 0, HOST_FILE_CURRENT, &pos);
        if (rc) { _SetHostError(rc); return 1; }
        target = (long long)pos + offset;
        if (target < 0) { errno = 22; return 1; }
    } else {
        if (offset == 0) {
            rc = HostSetFilePtr(f->handle, 0, HOST_FILE_END, &pos);
            if (rc) { _SetHostError(rc); return 1; }
            return 0;
        }
        // Only a placeholder, as the real target needs the file size, which is read next.
        target = -1;
    }
    rc = HostSetFilePtr(f->handle, 0, HOST_FILE_END, &end);
    if (rc) { _SetHostError(rc); return 1; }
    if (origin == SEEK_END) {
        target = (long long)end + offset;
        if (target < 0) { errno = 22; return 1; }
    }
    // Positions are reported as a long, so a target beyond its 32-bit range is refused instead of
    // being cut down.
    if (target > 0x7FFFFFFFll) { errno = 22; return 1; }
    if ((unsigned long long)target <= end) {
        rc = HostSetFilePtr(f->handle, (long)target, HOST_FILE_BEGIN, &pos);
        if (rc) { _SetHostError(rc); return 1; }
        return 0;
    }
    if (f->open_mode == OM_READ) return 0;       // stays at the end
    // The query for the size has left the pointer at the end, where the zero bytes have to begin.
    return ExtendTo(f, end, (unsigned long)target);
}

extern "C" {

long ftell(FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return -1; }
    if (f->state & ST_ERROR) { errno = 8; return -1; }
    if (f->flags & SF_DEVICE) { errno = 19; return -1; }
    if (f->kind == KIND_MEMORY) return _MemTell(f);
    return _StreamTell(f);
}

int fgetpos(FILE *f, fpos_t *pos) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return 1; }
    if (f->state & ST_ERROR) { errno = 8; return 1; }
    if (f->flags & SF_DEVICE) { errno = 19; return 1; }
    if (f->kind == KIND_MEMORY) {
        _MemBlock *b = (_MemBlock *)f->mem_block;
        // For a memory file the position is a block and an offset in it. Pushed-back characters
        // may reach into the block before: offset 1 with 3 pushed back gives -2, which becomes
        // 4086 in the previous block.
        long off = (long)f->mem_offset - f->unget_count;
        if (off < 0) {
            if (!b->prev) { errno = 20; return 1; }
            b = b->prev;
            off += MEM_DATA;
        }
        pos->_pos = (long)b;
        pos->_off = off;
        return 0;
    }
    long p = _StreamTell(f);
    pos->_pos = p;
    return p == -1 ? 1 : 0;
}

int fseek(FILE *f, long offset, int origin) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return 1; }
    if (origin < SEEK_SET || origin > SEEK_END || (origin == SEEK_SET && offset < 0)) { errno = 22; return 1; }
    if (f->state & ST_ERROR) { errno = 8; return 1; }
    if (f->flags & SF_DEVICE) { errno = 19; return 1; }
    // Translated text has no fixed relation between characters and bytes, so from the current
    // position or the end only offset 0 is accepted.
    if (f->text && offset != 0 && origin != SEEK_SET) { errno = 22; return 1; }
    if (f->kind == KIND_MEMORY) {
        // A refused seek in a memory file returns 1 without setting the error state, unlike the
        // host file path below.
        if (_MemSeek(f, origin, offset)) return 1;
        Positioned(f);
        return 0;
    }
    // Must happen before the pointer moves, or pending output would be written at the new
    // position.
    if (_Flush(f)) return 1;
    int failed = 0;
    if (f->text) {
        if (origin != SEEK_CUR) {
            unsigned long end, pos;
            // Asking for the size also moves the pointer to the end, which is already right for
            // SEEK_END and for an offset equal to the size. In a 100-byte file offset 40 needs the
            // second call, 100 does not, and 101 fails because text files are not extended.
            APIRET rc = HostSetFilePtr(f->handle, 0, HOST_FILE_END, &end);
            if (rc) { _SetHostError(rc); failed = 1; }
            else if (origin == SEEK_SET && (unsigned long)offset < end) {
                rc = HostSetFilePtr(f->handle, offset, HOST_FILE_BEGIN, &pos);
                if (rc) { _SetHostError(rc); failed = 1; }
            } else if (origin == SEEK_SET && (unsigned long)offset > end) {
                errno = 22;
                failed = 1;
            }
        }
    } else if (!(origin == SEEK_CUR && offset == 0)) {
        failed = _SeekBinary(f, offset, origin);
    }
    // The pointer may have moved before the failure, so the stream is put into the error state.
    // ftell and fseek then refuse with errno 8 until the state is cleared, as rewind does.
    if (failed) { f->state |= ST_ERROR; return 1; }
    Positioned(f);
    return 0;
}

int fsetpos(FILE *f, const fpos_t *pos) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return 1; }
    if (f->state & ST_ERROR) { errno = 8; return 1; }
    if (f->flags & SF_DEVICE) { errno = 19; return 1; }
    if (f->kind == KIND_MEMORY) {
        f->unget_count = 0;
        f->last_op = OP_NEITHER;
        _MemFile *r = (_MemFile *)f->handle;
        // The saved block address is only compared with the blocks of this file and not followed,
        // so a position whose block is not in the chain ends with errno 20.
        _MemBlock *b = r->first;
        while (b && (long)b != pos->_pos) b = b->next;
        // Offset MEM_DATA is the end of a full block (where fgetpos may stand).
        if (!b || pos->_off < 0 || pos->_off > (long)MEM_DATA ||
            (b == r->last && (unsigned long)pos->_off > r->used)) {
            errno = 20;
            return 1;
        }
        f->mem_block = b;
        f->mem_offset = (unsigned long)pos->_off;
        f->state &= ~ST_EOF;
        f->flags &= ~SF_INPUTEND;
        return 0;
    }
    int failed = 0;
    if (_Flush(f)) return 1;
    // A failed fgetpos stores -1, so passing that value on is caught here.
    if (pos->_pos < 0) { errno = 20; failed = 1; }
    else {
        unsigned long p;
        APIRET rc = HostSetFilePtr(f->handle, pos->_pos, HOST_FILE_BEGIN, &p);
        if (rc) { _SetHostError(rc); failed = 1; }
    }
    if (failed) { f->state |= ST_ERROR; return 1; }
    Positioned(f);
    return 0;
}

void rewind(FILE *f) {
    _CRITLIB_GUARD();
    if (!f) { errno = 12; return; }
    if (f->flags & SF_DEVICE) { errno = 19; return; }
    if (f->kind == KIND_MEMORY) {
        _MemFile *r = (_MemFile *)f->handle;
        // Memory files have no buffered output, so moving to the first block is enough and no
        // flush is needed.
        f->mem_block = r->first;
        f->mem_offset = 0;
    } else {
        // rewind is how a stream recovers from its error indicator: bytes
        // waiting from before a refusal still go out instead of being
        // dropped by a flush that refuses (and errno stays as it was).
        f->state &= ~ST_ERROR;
        if (f->buf_mode != _IONBF && _Flush(f)) {
            // If the bytes still cannot be written they are given up, so the stream can be used
            // again from the start.
            f->cur = f->buf_base;
            f->count = 0;
        }
        unsigned long p;
        APIRET rc = HostSetFilePtr(f->handle, 0, HOST_FILE_BEGIN, &p);
        if (rc) {
            _SetHostError(rc);
            f->state |= ST_ERROR;
            return;
        }
    }
    // Positioned leaves the error state alone, so it is cleared separately here.
    f->state = 0;
    Positioned(f);
}

} // extern "C"
