// The runtime frame: the per-process global area, start-up and shut-down, the
// exit list.  What other subsystems take from here.
#ifndef VXRT_STARTUP_STARTUP_H
#define VXRT_STARTUP_STARTUP_H

#include "host/host.h"

// Flag bits of _GlobalArea::flags.
enum {
    GF_TEMPMEM   = 0x00000001,   // temporary files live in memory
    GF_NOCLEANUP = 0x00000002,   // abnormal end: no terminators, no clean-up
    GF_EXITING   = 0x00000004,   // exit processing has begun
    GF_TERMDONE  = 0x40000000,   // library clean-up has run (bit 30)
    GF_INITDONE  = 0x80000000    // start-up has run (bit 31)
};

struct _ExitList {
    unsigned long reserved;
    unsigned long capacity;          // 32
    unsigned long count;
    void        (*slots[32])(void);
};

struct _FILE;
struct _SignalTable;

// The per-process global area, reached through _PGLOBAL_PTR.
struct _GlobalArea {
    char            signature[8];    // "KTW3GLOB", no terminator
    unsigned long   layout_word;     // 0x01000000
    unsigned long   reserved12;
    long            tz_fallback;     // 18000
    unsigned long   start_time;      // seconds since 1970 at start-up
    unsigned long   start_msecs;     // millisecond counter at start-up
    unsigned long   tmp_counter;
    unsigned long   reserved32;
    unsigned long   flags;           // GF_...
    unsigned long   reserved40;
    unsigned long   env_count;
    unsigned long   env_bytes;
    char          **env_vector;
    void           *signal_table;
    _ExitList      *exit_list;
    unsigned char  *dbcs_ranges;
    unsigned long   reserved68;
    struct _FILE   *stream_head;
    unsigned long   reserved76;
    void           *memfile_head;
    HostProcessInfo *process_info;
    unsigned long   reserved88[4];
    unsigned long   unget_char;
    unsigned long   pending_scan;
    unsigned long   unget_count;
    unsigned long   pending_count;
    unsigned long   reserved120;
    unsigned long   umask_bits;
};

static_assert(sizeof(_GlobalArea) == 128, "global area size");
static_assert(__builtin_offsetof(_GlobalArea, tz_fallback) == 16, "tz_fallback");
static_assert(__builtin_offsetof(_GlobalArea, flags) == 36, "flags");
static_assert(__builtin_offsetof(_GlobalArea, env_count) == 44, "env_count");
static_assert(__builtin_offsetof(_GlobalArea, env_vector) == 52, "env_vector");
static_assert(__builtin_offsetof(_GlobalArea, exit_list) == 60, "exit_list");
static_assert(__builtin_offsetof(_GlobalArea, stream_head) == 72, "stream_head");
static_assert(__builtin_offsetof(_GlobalArea, memfile_head) == 80, "memfile_head");
static_assert(__builtin_offsetof(_GlobalArea, process_info) == 84, "process_info");
static_assert(__builtin_offsetof(_GlobalArea, unget_char) == 104, "unget_char");
static_assert(__builtin_offsetof(_GlobalArea, pending_scan) == 108, "pending_scan");
static_assert(__builtin_offsetof(_GlobalArea, unget_count) == 112, "unget_count");
static_assert(__builtin_offsetof(_GlobalArea, pending_count) == 116, "pending_count");
static_assert(__builtin_offsetof(_GlobalArea, umask_bits) == 124, "umask_bits");

// A record of the library's static-initialisation table.
struct _StaticInitRecord {
    void (*term)(void);
    void (*init)(void);
    unsigned long priority;
    _StaticInitRecord *next;
};

extern "C" {
extern _GlobalArea *_PGLOBAL_PTR;
extern int _lib_ready;
extern char **_environ;
extern unsigned char _osmajor, _osminor;
extern char *_tzname[2];

unsigned long _LibInitTerm(unsigned long module, unsigned long flag);
int _CRT_init(void);
void _terminate(int status) __attribute__((noreturn));
void exit(int status) __attribute__((noreturn));
void _exit(int status) __attribute__((noreturn));
void abort(void) __attribute__((noreturn));
}

// Locked bit test-and-set on a word; yields the bit's previous value.
int _TestAndSetBit(volatile unsigned long *word, int bit);

// The static-initialisation records' functions, defined by their owners: the
// stream-class library and the demangler.  They are weak references, so a
// program that uses neither does not link them in.
extern "C" void _IostreamStaticInit(void) __attribute__((weak));
extern "C" void _IostreamStaticTerm(void) __attribute__((weak));
extern "C" void _DemanglerStaticInit(void) __attribute__((weak));

// The number-conversion routines' view of the character class table.
extern const unsigned short *_NumCtype;

#endif
