// Memory files: named files made of chained 4096-byte host pages, each
// holding the links and 4088 data bytes.
#include "stdio/stream.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include "host/host.h"
#include <stdlib.h>
#include <string.h>

namespace {

// Keeps named files in memory as a list of records headed in the global area, each owning a doubly
// linked chain of blocks. _MemOpen ties a stream to a record, making one when given none, and
// stores its address in the stream's handle. Reads, writes and seeks then move the stream's own
// block and offset, while the length belongs to the shared record. Blocks before the last count as
// full, and a position on a block boundary may rest at offset 4088 of the earlier block until more
// data is needed.
_MemFile *&Head() { return *(_MemFile **)&_PGLOBAL_PTR->memfile_head; }

// Three blocks with 10 bytes used in the last give 10 + 4088 * 2 = 8186.
unsigned long Size(const _MemFile *r) { return r->used + MEM_DATA * (r->blocks - 1); }

// Bytes of the file before block b.
unsigned long Before(const _MemFile *r, const _MemBlock *b) {
    unsigned long n = 0;
    for (const _MemBlock *p = r->first; p && p != b; p = p->next) n += MEM_DATA;
    return n;
}

} // namespace

_MemFile *_CheckIfMem(const char *name) {
    if (!name || !*name) return nullptr;
    for (_MemFile *r = Head(); r; r = r->next)
        if (strcmp(r->name, name) == 0) return r;
    return nullptr;
}

int _MemAddBlock(_MemFile *r) {
    void *p;
    if (HostAllocMem(&p, sizeof(_MemBlock), HOST_PAG_DEFAULT)) { errno = 13; return 1; }
    _MemBlock *b = (_MemBlock *)p;
    b->next = nullptr;
    b->prev = r->last;
    if (r->last) r->last->next = b;
    else r->first = b;
    r->last = b;
    // The old last block counts as full from here on, so callers first fill it or zero its tail.
    r->used = 0;
    ++r->blocks;
    return 0;
}

void _MemDestroy(_MemFile *r) {
    // A record with no predecessor that is not the head leaves the list head alone.
    if (r->prev) r->prev->next = r->next;
    else if (Head() == r) Head() = r->next;
    if (r->next) r->next->prev = r->prev;
    for (_MemBlock *b = r->first; b;) {
        _MemBlock *next = b->next;
        HostFreeMem(b);
        b = next;
    }
    free(r->name);
    free(r);
}

int _MemOpen(FILE *f, _MemFile *r) {
    if (r) {
        if (f->open_mode & OM_WRITE) {
            // Truncation frees blocks another open stream may still point into, so it is refused
            // while the file is open.
            if (r->open_count) { errno = 9; return 1; }
            // Opening for writing truncates: only the first block stays, empty.
            for (_MemBlock *b = r->first->next; b;) {
                _MemBlock *next = b->next;
                HostFreeMem(b);
                b = next;
            }
            r->first->next = nullptr;
            r->last = r->first;
            r->used = 0;
            r->blocks = 1;
        }
        ++r->open_count;
    } else {
        if (f->open_mode & OM_READ) { errno = 10; return 1; }
        r = (_MemFile *)calloc(1, sizeof(_MemFile));
        if (!r) { errno = 13; return 1; }
        r->name = strdup(f->file_name ? f->file_name : "");
        // calloc left first null, so this cleanup serves whether the name or the block failed.
        if (!r->name || _MemAddBlock(r)) {
            if (r->first) HostFreeMem(r->first);
            free(r->name);
            free(r);
            errno = 13;
            return 1;
        }
        r->open_count = 1;
        r->next = Head();
        if (r->next) r->next->prev = r;
        Head() = r;
    }
    f->handle = (unsigned)r;
    f->mem_block = r->first;
    f->mem_offset = 0;
    return 0;
}

unsigned _MemWrite(FILE *f, const unsigned char *data, unsigned n) {
    _MemFile *r = (_MemFile *)f->handle;
    if (f->open_mode & OM_APPEND) {
        f->mem_block = r->last;
        f->mem_offset = r->used;
    }
    _MemBlock *b = (_MemBlock *)f->mem_block;
    unsigned long off = f->mem_offset;
    // Worked out before the position moves; the chain walk is skipped when no hook is linked.
    unsigned long start = _MemStreamWrote ? Before(r, b) + off : 0;
    unsigned done = 0;
    while (done < n) {
        if (off == MEM_DATA) {
            if (!b->next && _MemAddBlock(r)) {
                f->state |= ST_ERROR;
                break;
            }
            b = b->next;
            off = 0;
        }
        unsigned k = MEM_DATA - off < n - done ? (unsigned)(MEM_DATA - off) : n - done;
        memcpy(b->data + off, data + done, k);
        off += k;
        done += k;
    }
    f->mem_block = b;
    f->mem_offset = off;
    // Overwriting inside the file leaves the length alone; only going past the data of the last
    // block raises it.
    if (b == r->last && off >= r->used) r->used = off;
    if (_MemStreamWrote && done) _MemStreamWrote(f, start, data, done);
    return done;
}

unsigned _MemRead(FILE *f, unsigned char *dst, unsigned n) {
    _MemFile *r = (_MemFile *)f->handle;
    _MemBlock *b = (_MemBlock *)f->mem_block;
    unsigned long off = f->mem_offset;
    unsigned done = 0;
    while (done < n) {
        // Tested before the step to the next block, since a full last block has no next one. A
        // read that meets the end part way still returns the bytes it got, with the end-of-file
        // state set.
        if (b == r->last && off >= r->used) {
            f->flags |= SF_INPUTEND;
            f->state |= ST_EOF;
            errno = 29;
            break;
        }
        if (off == MEM_DATA) {
            b = b->next;
            off = 0;
            continue;
        }
        unsigned long end = b == r->last ? r->used : MEM_DATA;
        unsigned k = end - off < n - done ? (unsigned)(end - off) : n - done;
        memcpy(dst + done, b->data + off, k);
        off += k;
        done += k;
    }
    f->mem_block = b;
    f->mem_offset = off;
    return done;
}

int _MemSeek(FILE *f, int origin, long offset) {
    f->unget_count = 0;
    f->last_op = OP_NEITHER;
    _MemFile *r = (_MemFile *)f->handle;
    long long size = (long long)Size(r), target;
    if (origin == SEEK_SET) target = offset;
    else if (origin == SEEK_CUR)
        target = (long long)(Before(r, (_MemBlock *)f->mem_block) + f->mem_offset) + offset;
    else target = size + offset;
    bool may_extend = f->open_mode != OM_READ && !f->text;
    if (target < 0 || target > 0x7FFFFFFFll || (target > size && !may_extend)) { errno = 22; return 1; }
    if (target == 0) {
        f->mem_block = r->first;
        f->mem_offset = 0;
        return 0;
    }
    if (target == size) {
        f->mem_block = r->last;
        f->mem_offset = r->used;
        return 0;
    }
    _MemBlock *old_last = r->last;
    unsigned long old_used = r->used;
    _MemBlock *b = r->first;
    unsigned long rem = (unsigned long)target;
    // Target 4088 stays in the first block at offset 4088, while 5000 goes to the second at 912.
    // Seeking there from a 100-byte file first zeroes bytes 100 to 4087.
    while (rem > MEM_DATA) {
        if (!b->next) {
            // The rest of the old last block becomes part of the file.
            if (b == old_last) memset(b->data + old_used, 0, MEM_DATA - old_used);
            if (_MemAddBlock(r)) return 1;
        }
        b = b->next;
        rem -= MEM_DATA;
    }
    if (target > size) {
        if (b == old_last) memset(b->data + old_used, 0, rem - old_used);
        r->last = b;
        r->used = rem;
    }
    f->mem_block = b;
    f->mem_offset = rem;
    return 0;
}

long _MemTell(FILE *f) {
    _MemFile *r = (_MemFile *)f->handle;
    // Pushed-back bytes count as unread, so a push-back at position 0 gives -1 and errno 20.
    long p = (long)(Before(r, (_MemBlock *)f->mem_block) + f->mem_offset) - f->unget_count;
    if (p < 0) { errno = 20; return -1; }
    return p;
}
