// The numbered fault report and the function-range table.
#include "startup/except.h"
#include "startup/startup.h"
#include "startup/errors.h"

// Bounds of the library's code: the library's objects keep their code in a
// section of its own, which the linker brackets with these symbols.
extern "C" char __start_vxrt_text[] __attribute__((weak));
extern "C" char __stop_vxrt_text[] __attribute__((weak));

// The numbered math functions each leave an entry (first, end, flags) in a
// section of their own; only the functions a program links are there.
extern "C" const _FunctionRange __start_vxrt_mathfr[] __attribute__((weak));
extern "C" const _FunctionRange __stop_vxrt_mathfr[] __attribute__((weak));

int _fullDump = 1;

namespace {

// The library's code in address order: each math function's own entry, the
// rest of the library's code in the entries between them.
const int kMaxMath = 48;
_FunctionRange g_static[2 * kMaxMath + 1];
int g_static_count = -1;
const _FunctionRange *g_extra_first;
const _FunctionRange *g_extra_end;

void InitStatic() {
    g_static_count = 0;
    if (!__start_vxrt_text || !__stop_vxrt_text) return;
    _FunctionRange math[kMaxMath];
    int n = 0;
    if (__start_vxrt_mathfr && __stop_vxrt_mathfr)
        for (const _FunctionRange *e = __start_vxrt_mathfr; e < __stop_vxrt_mathfr && n < kMaxMath; ++e) {
            int i = n++;
            while (i > 0 && math[i - 1].first > e->first) {
                math[i] = math[i - 1];
                --i;
            }
            math[i] = *e;
        }
    unsigned long cur = (unsigned long)__start_vxrt_text, stop = (unsigned long)__stop_vxrt_text;
    for (int i = 0; i < n; ++i) {
        if (math[i].first > cur) g_static[g_static_count++] = { cur, math[i].first, FR_LIBRARY };
        g_static[g_static_count++] = math[i];
        if (math[i].end > cur) cur = math[i].end;
    }
    if (cur < stop) g_static[g_static_count++] = { cur, stop, FR_LIBRARY };
}

const _FunctionRange *Search(const _FunctionRange *first, const _FunctionRange *end, unsigned long a) {
    for (const _FunctionRange *e = first; e < end; ++e)
        if (e->first <= a && a < e->end) return e;
    return nullptr;
}

struct MsgOfCode { unsigned long code; int msg; };
const MsgOfCode kFirstMessage[] = {
    { HOST_XCPT_INTEGER_DIVIDE_BY_ZERO, 102 }, { HOST_XCPT_ILLEGAL_INSTRUCTION, 103 },
    { HOST_XCPT_ACCESS_VIOLATION, 104 },       { HOST_XCPT_PRIVILEGED_INSTRUCTION, 131 },
    { HOST_XCPT_UNABLE_TO_GROW_STACK, 106 },   { HOST_XCPT_INTEGER_OVERFLOW, 110 },
    { HOST_XCPT_ARRAY_BOUNDS_EXCEEDED, 111 },  { HOST_XCPT_DATATYPE_MISALIGNMENT, 132 },
    { HOST_XCPT_FLOAT_DENORMAL, 133 },         { HOST_XCPT_FLOAT_DIVIDE_BY_ZERO, 134 },
    { HOST_XCPT_FLOAT_INEXACT_RESULT, 135 },   { HOST_XCPT_FLOAT_INVALID, 136 },
    { HOST_XCPT_FLOAT_OVERFLOW, 137 },         { HOST_XCPT_FLOAT_STACK_CHECK, 138 },
    { HOST_XCPT_FLOAT_UNDERFLOW, 139 },        { HOST_XCPT_IN_PAGE_ERROR, 140 },
    { HOST_XCPT_NONCONTINUABLE, 141 },         { HOST_XCPT_INVALID_DISPOSITION, 142 },
    { HOST_XCPT_INVALID_LOCK_SEQUENCE, 143 },  { HOST_XCPT_BAD_STACK, 144 },
    { HOST_XCPT_INVALID_UNWIND_TARGET, 145 },
};

// One value of a report line: a number shown in hexadecimal with a width,
// a string, or unavailable (question marks of the width).
struct Val {
    enum Kind { Hex, Str, None } kind;
    unsigned long v;
    int width;
    const char *s;
};
Val H(unsigned long v, int w) { return Val{Val::Hex, v, w, nullptr}; }
Val Q(int w) { return Val{Val::None, 0, w, nullptr}; }

// Turns each value into its insert and prints the message.
void _ReportLine(int msgno, const Val *vals, int n) {
    char text[9][12];
    char *ins[9];
    for (int i = 0; i < n && i < 9; ++i) {
        char *t = text[i];
        const Val &v = vals[i];
        int w = v.width > 10 ? 10 : v.width;
        if (v.kind == Val::Str) {
            ins[i] = (char *)v.s;
            continue;
        }
        for (int k = 0; k < w; ++k)
            t[k] = v.kind == Val::None ? '?' : "0123456789ABCDEF"[(v.v >> (4 * (w - 1 - k))) & 0xF];
        t[w] = 0;
        ins[i] = t;
    }
    _PrintErrMsg(msgno, ins, n);
}

unsigned long SegLimit(unsigned long sel, bool *ok) {
    unsigned long lim = 0;
    unsigned char z = 0;
    __asm__("lsl %2, %0\n\tsetz %1" : "=r"(lim), "=q"(z) : "r"(sel) : "cc");
    *ok = z != 0;
    return lim;
}

Val Limit(const HostContext *c, unsigned long sel, bool have) {
    if (!have || !(c->flags & (HOST_CONTEXT_SEGMENTS | HOST_CONTEXT_CONTROL))) return Q(8);
    bool ok;
    unsigned long lim = SegLimit(sel, &ok);
    return ok ? H(lim, 8) : Q(8);
}

} // namespace

const _FunctionRange *_FindFunctionRange(unsigned long address) {
    if (g_static_count < 0) InitStatic();
    const _FunctionRange *e = Search(g_static, g_static + g_static_count, address);
    if (!e && g_extra_first) e = Search(g_extra_first, g_extra_end, address);
    return e;
}

extern "C" void _mig_eib_store(void *first, void *end) {
    g_extra_first = (const _FunctionRange *)first;
    g_extra_end = (const _FunctionRange *)end;
}

bool _ReportEndedCleanup;

// Report: the first line by exception code, the return address into the
// program, the registers and the floating-point state.
void _ExceptionReport(HostExceptionReport *r, HostContext *c, void *ret) {
    if (r->flags & HOST_EH_NONCONTINUABLE) return;
    int msg = 112;
    for (const MsgOfCode &m : kFirstMessage)
        if (m.code == r->code) msg = m.msg;
    // Nothing handled it: the process ends abnormally, also for a host
    // signal, which has no report of its own.
    if (!(_PGLOBAL_PTR->flags & GF_NOCLEANUP)) _ReportEndedCleanup = true;
    _PGLOBAL_PTR->flags |= GF_NOCLEANUP;
    if (msg == 112 && r->code == HOST_XCPT_SIGNAL) return;

    HMTX mtx = _ReportMutex();
    bool held = mtx && HostRequestMutex(mtx, 30000) == 0;

    HostThreadInfo *ti = nullptr;
    HostGetInfoBlocks(&ti, nullptr);
    Val first[3] = { H((unsigned long)r->address, 8), H(ti ? ti->tid : 0, 4), H(r->code, 8) };
    _ReportLine(msg, first, msg == 112 ? 3 : 2);
    r->flags |= HOST_EH_NONCONTINUABLE;

    // The return address into the program: that of the outermost guarded
    // library function of the innermost run of library frames.
    unsigned long into = (unsigned long)ret;
    if (c && (c->flags & HOST_CONTEXT_CONTROL)) {
        HostExceptionRegistration *p = *HostChainHead();
        while (p && p != HOST_CHAIN_END && p->handler != _critlib_except) p = p->prev;
        if (p && p != HOST_CHAIN_END) {
            while (p->prev && p->prev != HOST_CHAIN_END && p->prev->handler == _critlib_except) p = p->prev;
            into = (unsigned long)_GuardReturnAddress((_LibGuardRecord *)p);
        }
    }
    Val rv = into ? H(into, 8) : Q(8);
    _ReportLine(129, &rv, 1);

    static HostContext kNone;
    if (!c) c = &kNone;
    bool ints = c->flags & HOST_CONTEXT_INTEGER, ctl = c->flags & HOST_CONTEXT_CONTROL;
    _ReportLine(116, nullptr, 0);
    Val l117[4] = { ints ? H(c->eax, 8) : Q(8), ints ? H(c->ebx, 8) : Q(8),
                    ints ? H(c->ecx, 8) : Q(8), ints ? H(c->edx, 8) : Q(8) };
    _ReportLine(117, l117, 4);
    Val l118[4] = { ints ? H(c->edi, 8) : Q(8), ints ? H(c->esi, 8) : Q(8),
                    ctl ? H(c->ebp, 8) : Q(8), ctl ? H(c->esp, 8) : Q(8) };
    _ReportLine(118, l118, 4);
    bool segs = c->flags & HOST_CONTEXT_SEGMENTS;
    Val l119[4] = { ctl ? H(c->cs, 4) : Q(4), Limit(c, c->cs, ctl), ctl ? H(c->eip, 8) : Q(8),
                    ctl ? H(c->eflags, 8) : Q(8) };
    _ReportLine(119, l119, 4);
    Val l120[4] = { ctl ? H(c->ss, 4) : Q(4), Limit(c, c->ss, ctl), segs ? H(c->ds, 4) : Q(4),
                    Limit(c, c->ds, segs) };
    _ReportLine(120, l120, 4);
    Val l121[4] = { segs ? H(c->es, 4) : Q(4), Limit(c, c->es, segs), segs ? H(c->fs, 4) : Q(4),
                    segs ? H(c->gs, 4) : Q(4) };
    _ReportLine(121, l121, 4);

    if (c->flags & HOST_CONTEXT_FLOATING_POINT) {
        Val l124[3] = { H(c->fp_env[0] & 0xFFFF, 4), H(c->fp_env[1] & 0xFFFF, 4), H(c->fp_env[2] & 0xFFFF, 4) };
        _ReportLine(124, l124, 3);
        Val l125[2] = { H(c->fp_env[4] & 0xFFFF, 4), H(c->fp_env[3], 8) };
        _ReportLine(125, l125, 2);
        Val l126[2] = { H(c->fp_env[6] & 0xFFFF, 4), H(c->fp_env[5], 8) };
        _ReportLine(126, l126, 2);
        _ReportLine(127, nullptr, 0);
        unsigned top = (unsigned)(c->fp_env[1] >> 11) & 7;
        int shown = 0;
        for (unsigned i = 0; i < 8; ++i) {
            unsigned phys = (top + i) & 7;
            if (((c->fp_env[2] >> (2 * phys)) & 3) == 3) continue;   // empty
            const HostFpReg &f = c->fp_regs[i];
            Val l128[5] = { H(i, 1), H((unsigned long)(f.exponent >> 15), 1), H(f.exponent & 0x7FFFu, 4),
                            H(f.hi, 8), H(f.lo, 8) };
            _ReportLine(128, l128, 5);
            ++shown;
        }
        if (!shown) _ReportLine(130, nullptr, 0);
    }
    if (r->flags & HOST_EH_NESTED_CALL) _ReportLine(114, nullptr, 0);
    _ReportLine(115, nullptr, 0);
    if (held) HostReleaseMutex(mtx);
}
