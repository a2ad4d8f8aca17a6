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
static_assert(sizeof(fpos_t) == 8, "file position value");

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
enum { OP_NONE = 0, OP_READ = 1, OP_WRITE = 2, OP_POSITIONED = 3, OP_NEITHER = 4 };
enum { OM_READ = 1, OM_WRITE = 2, OM_APPEND = 4, OM_UPDATE = 8 };
enum { KIND_HANDLE = 0, KIND_MEMORY = 1, KIND_UNDECIDED = 3 };
constexpr unsigned READAHEAD_SIZE = 8192, HEAP_BUF_MAX = 4080, DEFAULT_BUFSIZE = 4096;

// The parsed open mode.
struct _ModeSpec {
    unsigned char text;          // 1 text, 0 binary
    unsigned char kind;          // KIND_UNDECIDED, or KIND_MEMORY
    unsigned long open_bits;     // OM_...
    unsigned long lrecl;
    unsigned long blksize;
    unsigned long flags;         // MS_...
};
enum { MS_VARREC = 0x1, MS_NOLRECL = 0x2, MS_NOBLKSIZE = 0x4, MS_NORECFM = 0x8 };

// The parsed file name.
struct _NameSpec {
    char         *dd_name;       // the whole given name for a dd name (owned), else null
    unsigned long blksize;
    unsigned long lrecl;
    unsigned char share;         // 0 none, 1 read, 3 all
    unsigned long flags;         // NS_...
    char         *file_name;     // owned
};
enum { NS_WRITETHRU = 0x1, NS_MEMORY = 0x4, NS_NOLRECL = 0x8, NS_NOBLKSIZE = 0x10 };

// A memory file: a chain of storage blocks, listed from the global area's
// memfile_head (newest first).
struct _MemBlock {
    _MemBlock    *next;
    _MemBlock    *prev;
    unsigned char data[4088];
};
constexpr unsigned MEM_DATA = 4088;
static_assert(sizeof(_MemBlock) == 4096, "memory-file storage block");

struct _MemFile {
    _MemFile     *next;
    _MemFile     *prev;
    unsigned long open_count;
    char         *name;
    _MemBlock    *first;
    _MemBlock    *last;
    unsigned long used;          // bytes used in the last block
    unsigned long blocks;
    unsigned long reserved;
};
static_assert(sizeof(_MemFile) == 36, "memory-file record");

// The three static blocks (stderr -> stdout -> stdin on the list).
extern FILE _StdinBlock, _StdoutBlock, _StderrBlock;

// Control blocks and buffering.
int _InitFCB(FILE **pf, _NameSpec *n, _ModeSpec *m);
int _InitBuf(FILE *f);
void _FreeFCB(FILE *f, int keep);
void _ReleaseBuffer(void *buf, unsigned long size);
int _Flush(FILE *f);
// The file bytes the unread buffer bytes stand for (after a read).
unsigned long _UnreadRaw(FILE *f);
void _test_handle(FILE *f);
bool _IsListed(FILE *f);
extern "C" void _StdioFlush(void);

// Modes, names, opening and closing.
int _Fmprs(const char *mode, _ModeSpec *m);
int _ParseFileName(const char *name, _NameSpec *n, int keywords);
void _DefaultNameSpec(_NameSpec *n);
FILE *_OpenStream(const char *name, _ModeSpec *m, int temporary, FILE *reuse);
int _OpenByte(FILE *f, int share);
int _CloseStream(FILE *f, int keep);
FILE *_Verify_Handle(int h, _ModeSpec *m);

// The engine.
int _FillRead(FILE *f, unsigned char *dst, unsigned n);
unsigned _TranslateIn(FILE *f, unsigned char *dst, unsigned n);
unsigned _WriteOut(FILE *f, const unsigned char *data, unsigned n);
unsigned _BufferedWrite(FILE *f, const unsigned char *data, unsigned n);
unsigned _UnbufferedWrite(FILE *f, const unsigned char *data, unsigned n);
unsigned _StreamPutString(const char *s, unsigned n, FILE *f);
long _StreamTell(FILE *f);
int _SeekBinary(FILE *f, long offset, int origin);

// Memory files.
// Streams of the POSIX layer over memory files (fmemopen, open_memstream):
// told of each write (the offset it began at) and after a successful flush,
// and closing them in place of fclose's own close.  Weak: linked only with
// those calls.
extern "C" void _MemStreamWrote(FILE *f, unsigned long offset, const unsigned char *data, unsigned n)
    __attribute__((weak));
extern "C" void _MemStreamFlushed(FILE *f) __attribute__((weak));
extern "C" int _MemStreamClose(FILE *f) __attribute__((weak));
_MemFile *_CheckIfMem(const char *name);
int _MemOpen(FILE *f, _MemFile *r);
int _MemAddBlock(_MemFile *r);
void _MemDestroy(_MemFile *r);
unsigned _MemRead(FILE *f, unsigned char *dst, unsigned n);
unsigned _MemWrite(FILE *f, const unsigned char *data, unsigned n);
int _MemSeek(FILE *f, int origin, long offset);
long _MemTell(FILE *f);

// Temporary names.
void _TempDir(char *buf);
int _MakeUniqueName(char *buf, const char *ext);
// 1 when no memory file has the name and the host reports it as not found;
// 0 when taken; -1 (errno set) on a host error.
int _NameIsFree(const char *name);

// The stream engine's entry points for the formatted I/O engines.
// Writes n bytes with write admission; n, or -1 when fewer were taken (the
// error indicator is then set).
int _StreamOut(const char *data, FILE *f, unsigned n);
// fgetc without the null check.
int _getcx(FILE *f);
// Pushes c back (at most two pending); c, or -1.
int _UngetByte(int c, FILE *f);
// Puts n bytes, already translated, in front of what a buffered reading
// stream delivers next (the stream classes hand over what they read ahead
// this way); false, with nothing changed, when they do not fit.
bool _StreamPutBack(FILE *f, const unsigned char *data, unsigned n);
#endif
