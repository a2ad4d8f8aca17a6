// Exception handling for code of the compiler family: single-phase
// dispatch over the thread's host handler chain.
//
// A throw raises host exception 0x20000 whose one parameter is the
// exception record.  Every compiled function with clean-up actions or try
// regions registers a frame record with _FrameHandler; the dispatch calls it
// frame by frame, innermost first, and it runs the frame's pending clean-up
// actions from its table until it meets a try region, whose catch code it
// enters on the dispatch's own stack.  The catch code picks a clause with
// __CatchMatch and ends with __CleanupCatch (the stack is cut back to the
// catching function's) or __ReThrow (the search goes on outward).
//
// A frame's state moves down its chain of next states as each action runs,
// so an action runs once however often the frame is walked (a rethrow, the
// unwind that ends a catch, a longjmp).
#include "cxxrt/frame_eh.h"
#include "cxxrt/handlers.h"

namespace {

_ExceptionRecord *g_current;

// Where an entry's object lies.  False when the walk must stop here (an
// object-relative indirect entry while the base flag is set).
bool Locate(const _CleanupEntry *e, char *frame_base, const _FrameInfo *info, char **loc) {
    if (e->flags & CF_ABSOLUTE) {
        *loc = (char *)e->location;
    } else if (e->flags & CF_RELATIVE) {
        *loc = info->object_base + e->location;
        if (e->flags & CF_INDIRECT) {
            if (info->base_flag) return false;
            *loc = *(char **)*loc;
        }
    } else {
        *loc = frame_base + e->location;
    }
    return true;
}

// Runs the frame's pending actions, innermost first.  In a search (x not
// null) the walk ends at the first try region, which is returned; in an
// unwind try regions are passed.  A table without the signature, or a state
// beyond its entries, makes the frame invisible; a chain of next states is
// followed no further than the table has entries, so a damaged table cannot
// make the walk loop.
const _CleanupEntry *WalkTable(char *frame_base, _FrameInfo *info, _ExceptionRecord *x) {
    long state = info->state;
    if (state <= 0) return nullptr;
    const _CleanupTable *t = (const _CleanupTable *)info->table;
    if (!t || t->signature != _CLEANUP_SIGNATURE) return nullptr;
    for (unsigned long steps = 0; state > 0 && steps < t->count; ++steps) {
        if ((unsigned long)state > t->count) return nullptr;
        const _CleanupEntry *e = &t->entry[state - 1];
        char *loc;
        if (!Locate(e, frame_base, info, &loc)) return nullptr;
        info->state = e->next_state;
        if (x) x->state = e->next_state;
        if (e->kind == CK_DELETE)
            __Invoke__Delete(e, (void **)loc);
        else if (e->kind >= 0)
            __Invoke__Destructor(e, loc);
        else if (x)
            return e;
        state = e->next_state;
    }
    return nullptr;
}

[[noreturn]] void RaiseThrow(_ExceptionRecord *x, bool rethrow) {
    if (!rethrow) {
        x->throw_count = 1;
    } else {
        // Undo the adjustment an earlier match made to a thrown pointer.
        if (x->match_mode == 1) *(unsigned long *)x->object = x->saved_pointer;
        ++x->throw_count;
    }
    x->match_mode = 0;
    HostExceptionReport rep = {};
    rep.code = _CXX_THROW_CODE;
    rep.param_count = 1;
    rep.params[0] = (unsigned long)x;
    HostRaiseException(&rep);
    terminate();
}

// ---- catch matching ----

bool PrefixEq(const char *c, const char *n, unsigned long len) {
    for (unsigned long i = 0; i < len; ++i)
        if (c[i] != n[i]) return false;   // also stops at the end of c
    return true;
}

// One entry of a type list: the mangled name N (len characters), the two
// offsets and the mode character (0 when none).
struct ListEntry {
    const char   *name;
    unsigned long len;
    unsigned long o1, o2;
    bool          has_o2;
    char          mode;
};

unsigned long Decimal(const char *&p) {
    unsigned long v = 0;
    while (*p >= '0' && *p <= '9') v = v * 10 + (unsigned long)(*p++ - '0');
    return v;
}

// Reads the entry at p; false at the end of the list.
bool NextEntry(const char *&p, ListEntry *e) {
    if (!p || !*p) return false;
    e->mode = 0;
    if (p[0] == 'X' && p[1]) {
        e->mode = p[1];
        p += 2;
    }
    e->name = p;
    while (*p && *p != ':' && *p != ',') ++p;
    e->len = (unsigned long)(p - e->name);
    e->o1 = e->o2 = 0;
    e->has_o2 = false;
    if (*p == ':') {
        ++p;
        e->o1 = Decimal(p);
        if (*p == ':') {
            ++p;
            e->o2 = Decimal(p);
            e->has_o2 = true;
        }
    }
    while (*p && *p != ',') ++p;   // anything else before the next entry
    if (*p == ',') ++p;
    return true;
}

const char kRefCv[] = {'R', 'C', 'V'};
const char kCv[] = {'C', 'V'};

// The three tests of a catch type c against one entry's name n.
bool Matches(const char *c, const char *n, unsigned long nlen) {
    // 1: the name as it stands.
    if (PrefixEq(c, n, nlen)) return true;
    // 2: reference, const and volatile of the catch type dropped, and the
    // same letter of the entry where the catch type had it.
    const char *end = n + nlen;
    const char *cc = c, *nn = n;
    for (char q : kRefCv) {
        if (*cc == q) {
            ++cc;
            if (nn < end && *nn == q) ++nn;
        }
    }
    if (PrefixEq(cc, nn, (unsigned long)(end - nn))) return true;
    // 3: pointer conversions.
    if (*cc != 'P') return false;
    ++cc;
    if (nn >= end || (*nn != 'P' && *nn != 'A')) return false;
    const char *rest = nn + 1;
    for (char q : kCv) {
        if (*cc == q) {
            ++cc;
            if (rest < end && *rest == q) ++rest;
        }
    }
    if (PrefixEq(cc, rest, (unsigned long)(end - rest))) return true;
    // Pointer to void: any pointer whose target keeps no qualifier the
    // catch type lacks.
    if (cc[0] == 'v' && cc[1] == 0 && (rest >= end || (*rest != 'C' && *rest != 'V'))) return true;
    if (*nn == 'A') {
        const char *u = nn + 1;
        while (u < end && *u != '_') ++u;
        if (u < end) {
            ++u;
            if (PrefixEq(cc, u, (unsigned long)(end - u))) return true;
        }
    }
    return false;
}

} // namespace

extern "C" {

_ExceptionRecord **__CurrentException(void) { return &g_current; }

// Profiling hooks: a profiler may replace them; the library's do nothing.
void _ProfileThrow32(const _TypeDescriptor *) { __asm__ volatile(""); }
void _ProfileUnwind32(void *) { __asm__ volatile(""); }

unsigned long _FrameHandler(HostExceptionReport *r, HostExceptionRegistration *reg, HostContext *,
                            void *) {
    char *frame_base = (char *)reg + 8;
    _FrameInfo *info = (_FrameInfo *)(frame_base + *(long *)((char *)reg - 4));
    if (r->flags & HOST_EH_UNWINDING) {
        if (!(r->flags & HOST_EH_EXIT_UNWIND)) WalkTable(frame_base, info, nullptr);
        return HOST_XCPT_CONTINUE_SEARCH;
    }
    if (r->code != _CXX_THROW_CODE || r->param_count < 1 || !r->params[0])
        return HOST_XCPT_CONTINUE_SEARCH;
    _ExceptionRecord *x = (_ExceptionRecord *)r->params[0];
    _ProfileUnwind32(frame_base);
    if (const _CleanupEntry *e = WalkTable(frame_base, info, x)) {
        x->catch_frame = (unsigned long)frame_base;
        x->catch_sp = info->saved_sp;
        g_current = x;
        __RestoreRegsAndJump(e->function, frame_base);
    }
    return HOST_XCPT_CONTINUE_SEARCH;
}

void __Throw(_ExceptionRecord *x, const _TypeDescriptor *t, void *object) {
    // The caller's stack before it pushed the return address and the three
    // arguments.
    x->thrower_sp = (unsigned long)__builtin_frame_address(0) + 8 + 12;
    x->type = t;
    x->object = object;
    _ProfileThrow32(t);
    x->previous = g_current;
    g_current = nullptr;
    RaiseThrow(x, false);
}

void __ReThrow(unsigned long) {
    _ExceptionRecord *x = g_current;
    g_current = nullptr;
    if (!x) terminate();
    RaiseThrow(x, true);
}

void *__CatchMatch(const char *c) {
    _ExceptionRecord *x = g_current;
    if (!x || !c || !x->type) return nullptr;
    const char *p = x->type->type_list;
    ListEntry e;
    while (NextEntry(p, &e)) {
        if (!Matches(c, e.name, e.len)) continue;
        if (!e.mode) {
            char *address = (char *)x->object + e.o1;
            if (e.has_o2) address = *(char **)address + e.o2;
            return address;
        }
        x->match_mode = (unsigned long)(unsigned char)e.mode - 47;
        if (e.mode == '0') {
            unsigned long *slot = (unsigned long *)x->object;
            unsigned long value = *slot;
            x->saved_pointer = value;
            if (value) {
                unsigned long v = value + e.o1;
                if (e.has_o2) v = *(unsigned long *)v + e.o2;
                *slot = v;
            }
        }
        return x->object;
    }
    return nullptr;
}

// The body of __CleanupCatch: ends the handling of the current exception
// and of those it was thrown over, and returns the stack pointer the
// catching function resumes with (0: nothing was being handled).
unsigned long _VxCleanupCatch(long level) __attribute__((used));
unsigned long _VxCleanupCatch(long level) {
    _ExceptionRecord *x0 = g_current;
    if (!x0) return 0;
    unsigned long cut = x0->catch_sp;
    // The caught record goes, and with it every record being handled whose
    // storage lies in the stack now cut away (from here up to the catching
    // function's stack): their handlers were left by the new exception.
    unsigned long here = (unsigned long)__builtin_frame_address(0);
    for (;;) {
        _ExceptionRecord *x = g_current;
        if (x->type && x->type->destructor) x->type->destructor(x->object, 2);
        g_current = x->previous;
        unsigned long a = (unsigned long)g_current;
        if (!g_current || a < here || a >= cut) break;
    }
    // Records caught by the same function in regions inside the level being
    // left are dropped without destruction.
    _ExceptionRecord *s = g_current;
    if (s && s->catch_frame == x0->catch_frame &&
        (unsigned long)s < *(unsigned long *)s->catch_frame && level < (long)(short)s->state) {
        while (s && level < (long)(short)s->state) s = s->previous;
        g_current = s;
    }
    // Cut back: the frames registered below the catching function's stack
    // leave the chain (their actions have run during the search).
    HostExceptionRegistration *target = *HostChainHead();
    while (target && target != HOST_CHAIN_END && (long)target <= (long)cut) target = target->prev;
    if (!target) target = HOST_CHAIN_END;
    HostUnwindException(target, nullptr, nullptr);
    HostAbandonFrames((void *)cut);
    return cut;
}

} // extern "C"

// __CleanupCatch (level): returns to its caller with the stack pointer the
// catching function had, or plainly when nothing is being handled.  The
// caller does not pop the argument: its stack is the one it saved.
__asm__(".text\n"
        ".globl __CleanupCatch\n"
        ".type __CleanupCatch,@function\n"
        "__CleanupCatch:\n"
        "  pushl %ebx\n"
        "  pushl %esi\n"
        "  pushl %edi\n"
        "  pushl %ebp\n"
        "  pushl 20(%esp)\n"
        "  call _VxCleanupCatch\n"
        "  addl $4, %esp\n"
        "  popl %ebp\n"
        "  popl %edi\n"
        "  popl %esi\n"
        "  popl %ebx\n"
        "  testl %eax, %eax\n"
        "  jz 1f\n"
        "  movl (%esp), %ecx\n"
        "  movl %eax, %esp\n"
        "  jmp *%ecx\n"
        "1:\n"
        "  ret\n"
        ".size __CleanupCatch, .-__CleanupCatch\n"

        // __RestoreRegsAndJump (code, frame base): continues at code with
        // the frame base in ebp and the stack where it is.
        ".globl __RestoreRegsAndJump\n"
        ".type __RestoreRegsAndJump,@function\n"
        "__RestoreRegsAndJump:\n"
        "  movl 4(%esp), %eax\n"
        "  movl 8(%esp), %ebp\n"
        "  jmp *%eax\n"
        ".size __RestoreRegsAndJump, .-__RestoreRegsAndJump\n"

        // _VxGuarded (body, arg, on_throw): a frame of the compiled-code
        // layout.  Frame base ebp; registration record at -8; info offset
        // at -12; info block at -32 (state, saved sp, table, object base,
        // base flag); ebx, esi, edi below.  One try region, state 1.
        //
        // A g++ exception sees the same frame through its unwind tables:
        // with on_throw given, the call of body has a clean-up that calls
        // on_throw(arg) and resumes the unwind; without it, body is called
        // from a call site missing from the table, so the exception ends
        // in terminate as it would leave a function that may not throw.
        ".globl _VxGuarded\n"
        ".type _VxGuarded,@function\n"
        "_VxGuarded:\n"
        "  .cfi_startproc\n"
        "  .cfi_personality 0, __gxx_personality_v0\n"
        "  .cfi_lsda 0, .LVxGuardLsda\n"
        "  pushl %ebp\n"
        "  .cfi_def_cfa_offset 8\n"
        "  .cfi_offset %ebp, -8\n"
        "  movl %esp, %ebp\n"
        "  .cfi_def_cfa_register %ebp\n"
        "  subl $32, %esp\n"
        "  pushl %ebx\n"
        "  .cfi_offset %ebx, -44\n"
        "  pushl %esi\n"
        "  .cfi_offset %esi, -48\n"
        "  pushl %edi\n"
        "  .cfi_offset %edi, -52\n"
        "  movl $-32, -12(%ebp)\n"
        "  movl $1, -32(%ebp)\n"
        "  movl %esp, -28(%ebp)\n"
        "  movl $_VxGuardTable, -24(%ebp)\n"
        "  movl $0, -20(%ebp)\n"
        "  movl $0, -16(%ebp)\n"
        "  movl $_FrameHandler, -4(%ebp)\n"
        "  movl _HostChain, %eax\n"
        "  movl %eax, -8(%ebp)\n"
        "  leal -8(%ebp), %eax\n"
        "  movl %eax, _HostChain\n"
        "  pushl 12(%ebp)\n"
        "  cmpl $0, 16(%ebp)\n"
        "  je .LVxGuardMustNotThrow\n"
        ".LVxGuardCall:\n"
        "  call *8(%ebp)\n"
        ".LVxGuardCallEnd:\n"
        ".LVxGuardDone:\n"
        "  addl $4, %esp\n"
        "  movl $0, -32(%ebp)\n"
        "  movl -8(%ebp), %eax\n"
        "  movl %eax, _HostChain\n"
        "  .cfi_remember_state\n"
        "  popl %edi\n"
        "  .cfi_restore %edi\n"
        "  popl %esi\n"
        "  .cfi_restore %esi\n"
        "  popl %ebx\n"
        "  .cfi_restore %ebx\n"
        "  leave\n"
        "  .cfi_restore %ebp\n"
        "  .cfi_def_cfa %esp, 4\n"
        "  ret\n"
        "  .cfi_restore_state\n"
        ".LVxGuardMustNotThrow:\n"
        "  call *8(%ebp)\n"
        "  jmp .LVxGuardDone\n"
        // The clean-up of a g++ exception: entered with the exception in
        // eax and this frame's registers.  The unwinder has already taken
        // the record off the chain when it left the frames below the
        // caller's; on_throw runs (a throw from it finds no call site and
        // ends in terminate), then the unwind goes on.
        ".LVxGuardCleanup:\n"
        "  movl %eax, %ebx\n"
        "  movl $0, -32(%ebp)\n"
        "  leal -8(%ebp), %eax\n"
        "  cmpl %eax, _HostChain\n"
        "  jne 2f\n"
        "  movl -8(%ebp), %eax\n"
        "  movl %eax, _HostChain\n"
        "2:\n"
        "  pushl 12(%ebp)\n"
        "  call *16(%ebp)\n"
        "  movl %ebx, (%esp)\n"
        ".LVxGuardResume:\n"
        "  call _Unwind_Resume\n"
        ".LVxGuardResumeEnd:\n"
        // The catch-any code: entered with the frame base in ebp on the
        // dispatch's stack.
        "_VxGuardCatch:\n"
        "  movl %esp, -28(%ebp)\n"
        "  movl $0, -32(%ebp)\n"
        "  movl 16(%ebp), %eax\n"
        "  testl %eax, %eax\n"
        "  jz 1f\n"
        "  pushl 12(%ebp)\n"
        "  call *%eax\n"
        "  addl $4, %esp\n"
        "  pushl $0\n"
        "  call __ReThrow\n"
        "1:\n"
        "  call _Z9terminatev\n"
        "  .cfi_endproc\n"
        ".size _VxGuarded, .-_VxGuarded\n"
        // The g++ handler data: two call sites, the guarded call (clean-up
        // at .LVxGuardCleanup) and the resumption (nothing to do).
        ".section .gcc_except_table,\"a\",@progbits\n"
        ".LVxGuardLsda:\n"
        "  .byte 0xff\n"                 // landing pads relative to the function
        "  .byte 0xff\n"                 // no type table
        "  .byte 0x01\n"                 // call sites in uleb128
        "  .uleb128 .LVxGuardSitesEnd-.LVxGuardSites\n"
        ".LVxGuardSites:\n"
        "  .uleb128 .LVxGuardCall-_VxGuarded\n"
        "  .uleb128 .LVxGuardCallEnd-.LVxGuardCall\n"
        "  .uleb128 .LVxGuardCleanup-_VxGuarded\n"
        "  .uleb128 0\n"
        "  .uleb128 .LVxGuardResume-_VxGuarded\n"
        "  .uleb128 .LVxGuardResumeEnd-.LVxGuardResume\n"
        "  .uleb128 0\n"
        "  .uleb128 0\n"
        ".LVxGuardSitesEnd:\n"
        ".section .rodata\n"
        ".balign 4\n"
        "_VxGuardTable:\n"
        "  .long 0xBEEFDEAD, 1\n"
        "  .long 0, _VxGuardCatch, -1, 0\n"
        "  .short 0, 0\n"
        ".text\n");
