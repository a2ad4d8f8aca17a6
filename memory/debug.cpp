// The debug heap: the buddy heap's blocks, lists and rules, plus
//  - in a block in use: the caller's file and line in the header, and after
//    the caller's bytes a trailer: a guard word and the tracking node that
//    follows the block's own node in the live list;
//  - a tracking node for every debug block in use, in a list newest first;
//  - in a free block the debug heap made (freed, split off or merged): where
//    that happened in the header, a guard word at the start and, at the end,
//    a guard word and a copy of the free-list link;
//  - a check of every live block and every stamped free block at the start
//    of every call.
// Damage is reported with numbered messages and ends the program with abort.
// The heap reads what a pointer leads to only with a handler registered that
// turns an access violation into a report, so a bad pointer or a wrecked
// list is reported, not followed into a fault.
//
// Plain and debug blocks share the lists: _debug_free releases a plain block
// as free does, and free and realloc hand a debug block back here.
#include "memory/heap.h"
#include <malloc.h>
#include "host/host.h"
#include "startup/errors.h"
#include "startup/except.h"
#include "startup/startup.h"
#include <stdlib.h>
#include <string.h>

typedef _HeapBlockHeader Hdr;

namespace {

enum : unsigned long {
    NODE_SIGNATURE = 0xB5A5B5A5ul,
    TRAILER_GUARD  = 0xA5B5A5B5ul,
    FREE_GUARD     = 0xA5A5B5B5ul,
    MAX_LINE       = 0xFFFFFFul,
    MAX_POOL_SIZE  = 0xFFFE8ul,        // larger requests get a direct block
    NODES_PER_POOL = 4096
};

// Messages of the reports.
enum {
    MSG_BAD_NODE = 150, MSG_NOT_IN_USE = 151, MSG_HEADER = 152, MSG_UNREADABLE = 153,
    MSG_OVERRUN = 154, MSG_FREED_AT = 155, MSG_FIRST_BYTES = 156, MSG_WRITTEN_AFTER_FREE = 157,
    MSG_FREED_HEADER = 158, MSG_FREED_END = 159, MSG_NO_NODES = 160, MSG_RULE = 162,
    MSG_DUMP_START = 163, MSG_DUMP_END = 164, MSG_BLOCK = 165, MSG_ALLOCATED_AT = 166,
    MSG_CONTENTS = 167
};

struct Node {
    unsigned long signature;
    Node *prev;
    Node *next;
    Hdr *block;   // 0 while the node is in the pool
};
static_assert(sizeof(Node) == 16, "tracking node");

Node *g_pool;            // free nodes, chained through next
Node *g_head, *g_tail;   // the live list, newest first

// The trailer lies right after the caller's bytes, at any alignment.
typedef unsigned long __attribute__((aligned(1), may_alias)) Word;
Word *Trailer(Hdr *h) { return (Word *)((char *)(h + 1) + h->size_or_next); }
unsigned long *Words(Hdr *h) { return (unsigned long *)h; }
unsigned long LastWord(unsigned order) { return _HeapBlockSize(order) / 4 - 1; }

unsigned long LineOf(const Hdr *h) { return h->line_low | (unsigned long)h->line_high << 16; }
void SetPlace(Hdr *h, const char *file, unsigned long line) {
    if (line > MAX_LINE) line = MAX_LINE;
    h->file_name = file;
    h->line_low = (unsigned short)line;
    h->line_high = (unsigned char)(line >> 16);
}
bool Stamped(const Hdr *h) { return h->file_name && LineOf(h); }

// ---- reports -------------------------------------------------------------

// What an access violation while the heap reads user memory turns into.
struct FaultScope {
    HostExceptionRegistration reg;
    int stage;                  // MSG_NOT_IN_USE or MSG_UNREADABLE
    const void *pointer;        // for MSG_NOT_IN_USE: the pointer and the caller
    const char *file;
    unsigned long line;
    FaultScope();
    ~FaultScope() { HostUnsetExceptionHandler(&reg); }
    FaultScope(const FaultScope &) = delete;
    FaultScope &operator=(const FaultScope &) = delete;
};

void Hex(char *out, unsigned long v, int digits) {
    for (int i = digits; i-- > 0; v >>= 4) out[i] = "0123456789ABCDEF"[v & 15];
    out[digits] = 0;
}

void Address(char *out, unsigned long v) {   // "0x%.8lX"
    out[0] = '0';
    out[1] = 'x';
    Hex(out + 2, v, 8);
}

void Print(int msg, const char *a = nullptr, const char *b = nullptr, const char *c = nullptr) {
    char *ins[3] = {(char *)a, (char *)b, (char *)c};
    int n = c ? 3 : b ? 2 : a ? 1 : 0;
    _PrintErrMsg(msg, ins, n);
}

[[noreturn]] void NotInUse(const void *p, const char *file, unsigned long line) {
    char a[11], l[11];
    Address(a, (unsigned long)p);
    _ultoa(line, l, 10);
    Print(MSG_NOT_IN_USE, a, file ? file : "", l);
    abort();
}

unsigned long OnFault(HostExceptionReport *r, HostExceptionRegistration *reg, HostContext *, void *) {
    if (r->code != HOST_XCPT_ACCESS_VIOLATION || (r->flags & (HOST_EH_UNWINDING | HOST_EH_EXIT_UNWIND)))
        return HOST_XCPT_CONTINUE_SEARCH;
    FaultScope *s = (FaultScope *)reg;
    int stage = s->stage;
    // A fault while the report itself is made (reading the caller's file
    // name) ends in the plainer report, then in a bare abort.
    s->stage = stage == MSG_NOT_IN_USE ? MSG_UNREADABLE : 0;
    if (stage == MSG_NOT_IN_USE) NotInUse(s->pointer, s->file, s->line);
    if (stage == MSG_UNREADABLE) Print(MSG_UNREADABLE);
    abort();
}

FaultScope::FaultScope() : stage(MSG_UNREADABLE), pointer(nullptr), file(nullptr), line(0) {
    reg.handler = OnFault;
    HostSetExceptionHandler(&reg);
}

// At most 259 characters of a recorded file name.
void FileName(char *out, const char *file) {
    unsigned i = 0;
    if (file)
        for (; i < 259 && file[i]; ++i) out[i] = file[i];
    out[i] = 0;
}

void PrintPlace(int msg, const Hdr *h) {
    char l[11], f[260];
    _ultoa(LineOf(h), l, 10);
    FileName(f, h->file_name);
    Print(msg, l, f);
}

// The block's address, its first eight bytes, and where it was allocated
// (MSG_ALLOCATED_AT) or freed (MSG_FREED_AT).
[[noreturn]] void Damaged(int msg, Hdr *h, int place) {
    char a[11], bytes[17];
    Address(a, (unsigned long)(h + 1));
    Print(msg, a);
    const unsigned char *u = (const unsigned char *)(h + 1);
    for (int i = 0; i < 8; ++i) Hex(bytes + 2 * i, u[i], 2);
    Print(MSG_FIRST_BYTES, bytes);
    PrintPlace(place, h);
    abort();
}

[[noreturn]] void BadNode(const Node *n) {
    char a[11];
    Address(a, (unsigned long)n);
    Print(MSG_BAD_NODE, a);
    abort();
}

// ---- the check -----------------------------------------------------------

// Every live block: header mark, trailer guard and link; every stamped free
// block: its guards, its mark and its link copy.  Returns only when all hold.
void Check() {
    for (Node *n = g_head; n; n = n->next) {
        if (n->signature != NODE_SIGNATURE || !n->block) BadNode(n);
        Hdr *h = n->block;
        if (h->mark != HEAP_MARK) Damaged(MSG_HEADER, h, MSG_ALLOCATED_AT);
        Word *t = Trailer(h);
        if (t[0] != TRAILER_GUARD || t[1] != (unsigned long)n->next) Damaged(MSG_OVERRUN, h, MSG_ALLOCATED_AT);
    }
    for (unsigned k = 0; k < HEAP_ORDERS; ++k) {
        for (Hdr *h = _HeapFreeList[k]; h; h = (Hdr *)h->size_or_next) {
            if (!Stamped(h)) continue;
            unsigned long *w = Words(h), last = LastWord(k);
            if (w[4] != FREE_GUARD) Damaged(MSG_WRITTEN_AFTER_FREE, h, MSG_FREED_AT);
            if (h->mark != 0) Damaged(MSG_FREED_HEADER, h, MSG_FREED_AT);
            if (w[last - 1] != FREE_GUARD || w[last] != h->size_or_next) Damaged(MSG_FREED_END, h, MSG_FREED_AT);
        }
    }
}

// ---- stamps and the heap's hooks -----------------------------------------

struct Place {
    const char *file;
    unsigned long line;
};

// A free block the debug heap made: where, the two guards and the link copy.
void Stamp(Hdr *h, unsigned order, void *ctx) {
    const Place *p = (const Place *)ctx;
    SetPlace(h, p->file, p->line);
    h->state |= HS_OLDDATA;   // it holds the stamps now
    unsigned long *w = Words(h), last = LastWord(order);
    w[4] = FREE_GUARD;
    w[last - 1] = FREE_GUARD;
    w[last] = h->size_or_next;
}

void Relink(Hdr *h, unsigned order, void *) {
    if (Stamped(h)) Words(h)[LastWord(order)] = h->size_or_next;
}

void CheckHook(void *) { Check(); }

void ReleaseFromHeap(Hdr *h);
void *ResizeFromHeap(Hdr *h, size_t n);
const _HeapHooks g_heap_pass = {nullptr, Relink, nullptr, nullptr};
const _HeapDebugOps g_ops = {&g_heap_pass, ReleaseFromHeap, ResizeFromHeap};

// The hooks of one debug call.  From the first stamp on, the heap's own
// calls must know about debug blocks.
struct Hooks : _HeapHooks {
    Place place;
    Hooks(const char *file, unsigned long line) : _HeapHooks{Stamp, Relink, CheckHook, &place}, place{file, line} {
        _HeapDebug = &g_ops;
    }
};

// ---- tracking ------------------------------------------------------------

void NewPool() {
    void *p;
    if (HostAllocMem(&p, NODES_PER_POOL * sizeof(Node), HOST_PAG_DEFAULT)) {
        Print(MSG_NO_NODES);
        abort();
    }
    Node *nodes = (Node *)p;
    for (unsigned i = 0; i < NODES_PER_POOL; ++i) {
        nodes[i].signature = NODE_SIGNATURE;
        nodes[i].next = i + 1 < NODES_PER_POOL ? &nodes[i + 1] : nullptr;
    }
    g_pool = nodes;
}

// A node for h (whose size is set) at the head of the live list, and h's
// trailer.
void Track(Hdr *h) {
    if (!g_pool) NewPool();
    Node *n = g_pool;
    if (n->signature != NODE_SIGNATURE || n->block) BadNode(n);
    g_pool = n->next;
    n->prev = nullptr;
    n->next = g_head;
    n->block = h;
    if (g_head) g_head->prev = n;
    else g_tail = n;
    g_head = n;
    Word *t = Trailer(h);
    t[0] = TRAILER_GUARD;
    t[1] = (unsigned long)n->next;
}

// Takes h's node out of the live list (its trailer names the node after
// it) and back to the pool.  A block that has no node is not a debug block
// in use.
void Untrack(Hdr *h, FaultScope &s) {
    s.stage = MSG_NOT_IN_USE;
    Node *next = (Node *)(unsigned long)Trailer(h)[1];
    Node *n = next ? next->prev : g_tail;
    if (!n || n->block != h || n->next != next) NotInUse(h + 1, s.file, s.line);
    s.stage = MSG_UNREADABLE;
    Node *prev = n->prev;
    if (prev) {
        prev->next = next;
        Trailer(prev->block)[1] = (unsigned long)next;
    } else {
        g_head = next;
    }
    if (next) next->prev = prev;
    else g_tail = prev;
    n->signature = NODE_SIGNATURE;
    n->block = nullptr;
    n->prev = nullptr;
    n->next = g_pool;
    g_pool = n;
}

// The header of the block in use that p leads to; anything else is
// reported with the caller's file and line.
Hdr *Verify(const void *p, FaultScope &s) {
    s.stage = MSG_NOT_IN_USE;
    s.pointer = p;
    Hdr *h = _HeapLiveHeader(p, HEAP_MARK);
    if (!h) NotInUse(p, s.file, s.line);
    s.stage = MSG_UNREADABLE;
    return h;
}

// ---- the operations, after the check -------------------------------------

void *Alloc(size_t n, const char *file, unsigned long line) {
    if (!file) file = "";   // a debug block always names a file
    unsigned long total = n + 24;
    unsigned k = _HeapOrder(total);
    Hooks hooks(file, line);
    Hdr *h;
    if (n > MAX_POOL_SIZE) {
        void *p;
        if (HostAllocMem(&p, total, HOST_PAG_DEFAULT)) {
            _HeapCoalesceEx(1, &hooks);   // wholly free roots back, then once more
            if (HostAllocMem(&p, total, HOST_PAG_DEFAULT)) return nullptr;
        }
        h = (Hdr *)p;
    } else if (!(h = _HeapTake(k, &hooks))) {
        return nullptr;
    }
    h->mark = HEAP_MARK;
    h->order = (unsigned char)k;
    h->size_or_next = n;
    SetPlace(h, file, line);
    Track(h);
    return h + 1;
}

bool Plain(const Hdr *h) { return !h->file_name && !LineOf(h); }

// A debug block in use, untracked: to the host, or stamped onto its list.
void Release(Hdr *h, const char *file, unsigned long line, FaultScope &s) {
    Untrack(h, s);
    h->mark = 0;
    if (h->order >= HEAP_DIRECT) {
        HostFreeMem(h);
        return;
    }
    if (!file) {
        // Freed by the general heap: a plain free block.
        SetPlace(h, nullptr, 0);
        _HeapRelease(h);
        return;
    }
    h->state |= HS_OLDDATA;
    _HeapPush(h, h->order);
    Place place = {file, line};
    Stamp(h, h->order, &place);
    _HeapFreedSincePass = 1;
}

void Free(void *p, const char *file, unsigned long line, FaultScope &s) {
    if (!file) file = "";
    s.file = file;
    s.line = line;
    Hdr *h = Verify(p, s);
    if (Plain(h)) _HeapRelease(h);
    else Release(h, file, line, s);
}

void *Resize(void *p, size_t n, const char *file, unsigned long line, FaultScope &s) {
    if (!file) file = "";
    s.file = file;
    s.line = line;
    Hdr *h = Verify(p, s);
    if (n >= 0xFFFFFFE8ul) return nullptr;
    size_t old = h->size_or_next;
    unsigned k = h->order;
    if (!Plain(h) && k < HEAP_DIRECT) {
        unsigned k2 = _HeapOrder(n + 24);
        if (k2 <= k) {
            Word *t = Trailer(h);
            unsigned long guard = t[0], link = t[1];
            if (k2 < k) {
                h->state |= HS_OLDDATA;
                Hooks hooks(file, line);
                _HeapSplitEx(k2, k, h, &hooks);
            }
            h->size_or_next = n;
            t = Trailer(h);
            t[0] = guard;
            t[1] = link;
            SetPlace(h, file, line);
            return p;
        }
    }
    // Moving: growing past the order, a direct block, or a plain block,
    // which becomes a debug block.
    void *q = Alloc(n, file, line);
    if (!q) return nullptr;
    memcpy(q, p, old < n ? old : n);
    if (Plain(h)) _HeapRelease(h);
    else Release(h, file, line, s);
    return q;
}

// free and realloc of the general heap given a debug block.  The block's
// own place stands for the caller's in a report.
void ReleaseFromHeap(Hdr *h) {
    FaultScope s;
    Check();
    s.file = h->file_name;
    s.line = LineOf(h);
    s.pointer = h + 1;
    Release(h, nullptr, 0, s);
}

void *ResizeFromHeap(Hdr *h, size_t n) {
    FaultScope s;
    Check();
    return Resize(h + 1, n, h->file_name, LineOf(h), s);
}

// ---- the dump ------------------------------------------------------------

// One line of bytes: lead (the text of message 167, or as many blanks), then
// 36 characters of hexadecimal in groups of four bytes, four blanks, the
// bytes themselves in brackets, CR LF.
void DumpLine(const char *lead, int lead_len, const unsigned char *b, unsigned long n) {
    char line[MSG_TEXT_MAX + 60];
    memcpy(line, lead, (size_t)lead_len);
    char *f = line + lead_len;
    memset(f, ' ', 58);
    for (unsigned long i = 0; i < n; ++i) {
        char *x = f + 1 + (i / 4) * 9 + (i % 4) * 2;
        x[0] = "0123456789ABCDEF"[b[i] >> 4];
        x[1] = "0123456789ABCDEF"[b[i] & 15];
        f[41 + i] = b[i] < 32 ? '.' : (char)b[i];
    }
    f[40] = '[';
    f[57] = ']';
    f[58] = '\r';
    f[59] = '\n';
    unsigned long written;
    HostWrite((HFILE)_MsgHandle(), line, (unsigned long)lead_len + 60, &written);
}

void Dump(int count) {
    Print(MSG_RULE);
    Print(MSG_DUMP_START);
    char text[MSG_TEXT_MAX + 1], blanks[MSG_TEXT_MAX + 1];
    int text_len = -1;
    for (Node *n = g_head; n; n = n->next) {
        Hdr *h = n->block;
        unsigned long size = h->size_or_next;
        char a[11], s[11], d[11];
        Address(a, (unsigned long)(h + 1));
        Address(s, size);
        _ultoa(size, d, 10);
        Print(MSG_RULE);
        Print(MSG_BLOCK, a, s, d);
        PrintPlace(MSG_ALLOCATED_AT, h);
        unsigned long show = count < 0 || (unsigned long)count > size ? size : (unsigned long)count;
        if (show && text_len < 0) {
            text_len = _FormatMsg(MSG_CONTENTS, text, nullptr, nullptr, 0);
            if (text_len > MSG_TEXT_MAX) text_len = MSG_TEXT_MAX;
            memset(blanks, ' ', (size_t)text_len);
        }
        const unsigned char *b = (const unsigned char *)(h + 1);
        for (unsigned long i = 0; i < show; i += 16)
            DumpLine(i ? blanks : text, text_len, b + i, show - i < 16 ? show - i : 16);
    }
    Print(MSG_RULE);
    Print(MSG_DUMP_END);
    Print(MSG_RULE);
}

} // namespace

extern "C" {

void *_debug_malloc(size_t size, const char *file, unsigned int line) {
    _CRITLIB_GUARD();
    if (size - 1 >= 0xFFFFFFE7ul) return nullptr;   // 0, or 0xFFFFFFE8 and up
    FaultScope s;
    Check();
    return Alloc(size, file, line);
}

void *_debug_calloc(size_t count, size_t size, const char *file, unsigned int line) {
    _CRITLIB_GUARD();
    size_t total;
    if (__builtin_mul_overflow(count, size, &total) || total - 1 >= 0xFFFFFFE7ul) return nullptr;
    FaultScope s;
    Check();
    void *p = Alloc(total, file, line);
    if (p && (_HeapHeaderOf(p)->state & HS_OLDDATA)) memset(p, 0, total);
    return p;
}

void *_debug_realloc(void *p, size_t size, const char *file, unsigned int line) {
    if (!p) return _debug_malloc(size, file, line);
    if (size == 0) {
        _debug_free(p, file, line);
        return nullptr;
    }
    _CRITLIB_GUARD();
    FaultScope s;
    Check();
    return Resize(p, size, file, line, s);
}

void _debug_free(void *p, const char *file, unsigned int line) {
    _CRITLIB_GUARD();
    if (!p) return;
    FaultScope s;
    Check();
    Free(p, file, line, s);
}

int _debug_heapmin(const char *file, unsigned int line) {
    _CRITLIB_GUARD();
    FaultScope s;
    Hooks hooks(file ? file : "", line);
    return _HeapCoalesceEx(1, &hooks);   // checks the heap first
}

void _heap_check(void) {
    _CRITLIB_GUARD();
    FaultScope s;
    Check();
}

void _dump_allocated(int count) {
    _CRITLIB_GUARD();
    FaultScope s;
    Dump(count);
}

} // extern "C"
