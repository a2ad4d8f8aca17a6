// Library start-up and shut-down: the per-process entry, the C start-up, the
// static-initialisation records, and the library clean-up.
#include "startup/startup.h"
#include "startup/errors.h"
#include "stdio/stream.h"
#include "text/ctype_table.h"
#include "text/locale_term.h"
#include "text/timeconv.h"
#include <stdlib.h>
#include <float.h>

extern _ExitList _ExitListStatic;

namespace {

_GlobalArea g_global = {
    {'K', 'T', 'W', '3', 'G', 'L', 'O', 'B'}, 0x01000000, 0, 18000, 0, 0, 0, 0, 0, 0,
    0, 0, nullptr, nullptr, &_ExitListStatic, nullptr, 0, &_StderrBlock, 0, nullptr, nullptr,
    {0, 0, 0, 0}, 0, 0, 0, 0, 0, 0
};

unsigned char g_dbcs_buffer[16];
unsigned short *g_char_block;   // the character table block, as allocated

_StaticInitRecord g_records[2] = {
    { _IostreamStaticTerm, _IostreamStaticInit, 100, &g_records[1] },
    { nullptr, _DemanglerStaticInit, 0x80000000u, nullptr },
};

// The records in reverse order of initialisation once _RunStaticInit ran.
_StaticInitRecord *g_init_list;

char g_tz_std[] = "EST";
char g_tz_dst[] = "EDT";

// Counts the host's environment strings and points the vector at them (they
// are not copied).  The vector has room for the count rounded up to 16, plus
// the null slot; _putenv relies on that rounding.
bool _BuildEnviron() {
    _GlobalArea *g = _PGLOBAL_PTR;
    const char *block = g->process_info ? g->process_info->env : nullptr;
    unsigned long n = 0, bytes = 0;
    if (block) {
        for (const char *s = block; *s;) {
            unsigned long len = 0;
            while (s[len]) ++len;
            bytes += len + 1;
            ++n;
            s += len + 1;
        }
    }
    g->env_bytes = bytes;
    unsigned long cap = ((n + 15) & ~15ul) + 1;
    char **v = (char **)malloc(cap * sizeof(char *));
    if (!v) return false;
    g->env_count = 0;
    if (block) {
        for (char *s = (char *)block; *s;) {
            v[g->env_count++] = s;
            while (*s) ++s;
            ++s;
        }
    }
    v[g->env_count] = nullptr;
    g->env_vector = v;
    _environ = v;
    return true;
}

// Builds the character table block: classes (the "C" locale's for EOF and
// 0-127, none above), then the upper-case and lower-case maps, each headed by
// its end-of-file entry.
bool _BuildCharTables() {
    unsigned short *b = (unsigned short *)malloc(CT_BLOCK_ENTRIES * 2);
    if (!b) return false;
    for (int i = 0; i < 129; ++i) b[i] = _CtypeCTable[i];
    for (int i = 129; i < 257; ++i) b[i] = 0;
    unsigned short *up = b + 257, *lo = b + 514;
    up[0] = 0xFFFF;
    lo[0] = 0xFFFF;
    for (int c = 0; c < 256; ++c) {
        up[1 + c] = (unsigned short)((c >= 'a' && c <= 'z') ? c - 32 : c);
        lo[1 + c] = (unsigned short)((c >= 'A' && c <= 'Z') ? c + 32 : c);
    }
    g_char_block = b;
    _ctype = b + 1;
    _NumCtype = b + 1;
    return true;
}

// The start-up block is the one _NumCtype points at: setlocale may have
// pointed _ctype into a locale file.
void _FreeCharTables() {
    // The block start-up made, wherever a locale has pointed the tables since.
    free(g_char_block);
    g_char_block = nullptr;
    _ctype = nullptr;
    _NumCtype = nullptr;
}

// TEMPMEM qualifies when it is "on" in any case followed only by blanks and tabs.
bool TempMemOn(const char *v) {
    if (!v || (v[0] | 0x20) != 'o' || (v[1] | 0x20) != 'n') return false;
    for (v += 2; *v; ++v)
        if (*v != ' ' && *v != '\t') return false;
    return true;
}

} // namespace

_GlobalArea *_PGLOBAL_PTR = &g_global;
int _lib_ready;
char **_environ;
unsigned char _osmajor, _osminor;
unsigned int _osmode = 1;
unsigned int _version = 0x01000000;
char *_tzname[2];
const unsigned short *_NumCtype;

extern "C" {
// Marker words: each holds 1; nothing in the library reads them.
int _fltused = 1, _cputsused = 1, _getcheused = 1, _ddused = 1, _fopenused = 1,
    _MemoryFileUsed = 1, _ungetchused = 1;
}

int _TestAndSetBit(volatile unsigned long *word, int bit) {
    unsigned char old;
    __asm__ volatile("lock btsl %2, %0\n\tsetc %1" : "+m"(*word), "=q"(old) : "Ir"(bit) : "memory", "cc");
    return old;
}

extern "C" int _CRT_init(void) {
    _GlobalArea *g = _PGLOBAL_PTR;
    if (_TestAndSetBit(&g->flags, 31)) return 0;

    HostThreadInfo *ti;
    HostGetInfoBlocks(&ti, &g->process_info);

    if (!_BuildEnviron() || !_BuildCharTables()) goto fail;

    {
        static const HostCountryCode cc = {0, 0};
        g->dbcs_ranges = g_dbcs_buffer;
        if (HostQueryDbcsEnv(sizeof g_dbcs_buffer, &cc, (char *)g_dbcs_buffer)) g->dbcs_ranges = nullptr;
    }

    if (TempMemOn(getenv("TEMPMEM"))) g->flags |= GF_TEMPMEM;

    {
        FILE *std[3] = {&_StdinBlock, &_StdoutBlock, &_StderrBlock};
        for (FILE *f : std) _test_handle(f);
        _StdinBlock.prev = &_StdoutBlock;
        _StdoutBlock.prev = &_StderrBlock;
        for (FILE *f : std) {
            void *buf, *ra;
            if (HostAllocMem(&buf, 4096, HOST_PAG_DEFAULT)) goto fail;
            f->buf_base = f->cur = (unsigned char *)buf;
            if (HostAllocMem(&ra, 8192, HOST_PAG_DEFAULT)) goto fail;
            f->readahead = (unsigned char *)ra;
        }
    }

    _tzname[0] = g_tz_std;
    _tzname[1] = g_tz_dst;
    // the host's local date and time follow the library's time-zone rule
    HostSetLocalTimeRule(_LocalTimeRule);

    {
        unsigned long v[5] = {0, 0, 0, 0, 0};
        HostQuerySysInfo(HOST_QSV_VERSION_MAJOR, HOST_QSV_TIME_LOW, v, sizeof v);
        _osmajor = (unsigned char)v[0];
        _osminor = (unsigned char)v[1];
        g->start_msecs = v[3];
        g->start_time = v[4];
    }
    _lib_ready = 1;
    return 0;

fail:
    _PrintErrMsg(100, nullptr, 0);
    return -1;
}

// Orders the records by ascending priority, runs their initialisers, and
// keeps them in reverse order of initialisation for _RunStaticTerm.
void _RunStaticInit() {
    _StaticInitRecord *sorted = nullptr;
    for (_StaticInitRecord &rec : g_records) {
        _StaticInitRecord *r = &rec;
        if (!sorted || r->priority < sorted->priority) {
            r->next = sorted;
            sorted = r;
        } else {
            _StaticInitRecord *p = sorted;
            while (p->next && p->next->priority < r->priority) p = p->next;
            r->next = p->next;
            p->next = r;
        }
    }
    g_init_list = nullptr;
    while (sorted) {
        _StaticInitRecord *r = sorted;
        sorted = sorted->next;
        if (r->init) r->init();
        r->next = g_init_list;
        g_init_list = r;
    }
}

void _RunStaticTerm() {
    if (_PGLOBAL_PTR->flags & GF_NOCLEANUP) return;
    while (g_init_list) {
        _StaticInitRecord *r = g_init_list;
        if (r->term) r->term();
        g_init_list = r->next;
    }
}

void _LibTerm() {
    _GlobalArea *g = _PGLOBAL_PTR;
    if (_lib_ready != 1) return;
    if (_TestAndSetBit(&g->flags, 30)) return;
    if (g->flags & GF_NOCLEANUP) return;
    // _fcloseall stops at the first stream that fails to close; flushing
    // every stream first keeps the older streams' buffered output.
    _flushall();
    _fcloseall();
    fflush(stdout);
    fflush(stderr);
    FILE *order[3] = {&_StderrBlock, &_StdinBlock, &_StdoutBlock};
    for (FILE *f : order) {
        if (f->readahead) HostFreeMem(f->readahead);
        f->readahead = nullptr;
    }
    _FreeFCB(&_StdinBlock, 0);
    _FreeFCB(&_StdoutBlock, 0);
    _FreeFCB(&_StderrBlock, 0);
    free(g->env_vector);
    g->env_vector = nullptr;
    _environ = nullptr;
    _FreeCharTables();
    _FreeLocaleCollation();
    // The releasing heap pass (_heapmin) is left out: the process ends next
    // and the host takes every page back, while the pass would walk every
    // free block and unmap the roots one by one (a third of a second in a
    // program that freed millions of blocks).  Nothing of the program runs
    // after this point to see the difference.
}

// Present when the program was linked to start with every floating-point
// exception masked (the drivers' -vxieee): IEEE infinities and NaNs instead
// of the trapping default.
extern "C" const int _VxMaskedStart __attribute__((weak));

unsigned long _LibInitTerm(unsigned long, unsigned long flag) {
    if (flag == 0) {
        _fpreset();
        if (&_VxMaskedStart && _VxMaskedStart) _control87(MCW_EM, MCW_EM);
        if (_CRT_init() == -1) return 0;
        _RunStaticInit();
        return 1;
    }
    _RunStaticTerm();
    _LibTerm();
    return 1;
}
