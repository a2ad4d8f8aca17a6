// The stream layer's internal interface: control-block flags and the
// routines other subsystems (start-up, shut-down, the stream classes) call.
#ifndef VXRT_STDIO_STREAM_H
#define VXRT_STDIO_STREAM_H

#include <stdio.h>

static_assert(sizeof(FILE) == 92, "stream control block size");
static_assert(__builtin_offsetof(FILE, unget_buf) == 24, "unget_buf");
static_assert(__builtin_offsetof(FILE, last_op) == 26, "last_op");
static_assert(__builtin_offsetof(FILE, handle) == 28, "handle");
static_assert(__builtin_offsetof(FILE, text) == 48, "text");
static_assert(__builtin_offsetof(FILE, held_byte) == 50, "held_byte");
static_assert(__builtin_offsetof(FILE, open_mode) == 52, "open_mode");
static_assert(__builtin_offsetof(FILE, flags) == 64, "flags");
static_assert(__builtin_offsetof(FILE, buf_base) == 72, "buf_base");
static_assert(__builtin_offsetof(FILE, mem_offset) == 80, "mem_offset");

// Stream flags.
enum {
    SF_TEMP       = 0x0001,
    SF_USERBUF    = 0x0002,
    SF_WRITETHRU  = 0x0004,
    SF_VARREC     = 0x0010,
    SF_STATIC     = 0x0020,
    SF_DEVICE     = 0x0080,
    SF_LRECLDEF   = 0x0200,
    SF_BLKSIZEDEF = 0x0400,
    SF_RECFMDEF   = 0x0800,
    SF_INPUTEND   = 0x1000,
    SF_CTRLZCUT   = 0x2000
};
enum { ST_EOF = 1, ST_ERROR = 2 };
enum { OP_NONE = 0, OP_READ = 1, OP_WRITE = 2, OP_NEITHER = 4 };
enum { OM_READ = 1, OM_WRITE = 2, OM_APPEND = 4, OM_UPDATE = 8 };
enum { KIND_HANDLE = 0, KIND_MEMORY = 1, KIND_UNDECIDED = 3 };

// The three static blocks (stderr -> stdout -> stdin on the list).
extern FILE _StdinBlock, _StdoutBlock, _StderrBlock;

void _FreeFCB(FILE *f, int keep);
int _Flush(FILE *f);



// The stream engine's entry points for the formatted I/O engines.
// Writes n bytes with write admission; n, or -1 when fewer were taken (the
// error indicator is then set).
int _StreamOut(const char *data, FILE *f, unsigned n);
// fgetc without the null check.
int _getcx(FILE *f);
// Pushes c back (at most two pending); c, or -1.
int _UngetByte(int c, FILE *f);
#endif
