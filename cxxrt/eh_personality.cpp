// The personality routine of g++-compiled code: for each frame the unwinder
// passes, it reads the frame's language-specific data area (the call-site
// table, the action records and the type table the compiler emits) and says
// whether the frame catches the exception, has clean-ups to run, or neither.
#include "cxxrt/itanium.h"
#include "cxxrt/handlers.h"
#include "host/host.h"

namespace {

// Pointer encodings of the unwind tables.
enum {
    kOmit = 0xff, kAbs = 0x00, kUleb = 0x01, kUdata2 = 0x02, kUdata4 = 0x03, kUdata8 = 0x04,
    kSleb = 0x09, kSdata2 = 0x0a, kSdata4 = 0x0b, kSdata8 = 0x0c,
    kPcrel = 0x10, kTextrel = 0x20, kDatarel = 0x30, kFuncrel = 0x40, kAligned = 0x50,
    kIndirect = 0x80
};

typedef const unsigned char *Ptr;

// LEB128 numbers: 7 bits a byte, least significant first; a signed one
// extends its last byte's bit 6.
unsigned long ReadLeb(Ptr &p, bool is_signed) {
    unsigned long v = 0;
    unsigned shift = 0;
    unsigned char b;
    do {
        b = *p++;
        if (shift < 32) v |= (unsigned long)(b & 0x7f) << shift;
        shift += 7;
    } while (b & 0x80);
    if (is_signed && shift < 32 && (b & 0x40)) v |= ~0ul << shift;
    return v;
}

unsigned long ReadUleb(Ptr &p) { return ReadLeb(p, false); }
long ReadSleb(Ptr &p) { return (long)ReadLeb(p, true); }

template <class T> T Load(Ptr p) {
    T v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

struct Bases { unsigned long text, data, func; };

unsigned long ReadEncoded(Ptr &p, unsigned char enc, const Bases &b) {
    if (enc == kOmit) return 0;
    Ptr start = p;
    unsigned long v;
    if ((enc & 0x70) == kAligned) {
        unsigned long a = ((unsigned long)p + 3) & ~3ul;
        p = (Ptr)a + 4;
        return Load<unsigned long>((Ptr)a);
    }
    switch (enc & 0x0f) {
    case kAbs: case kUdata4: case kSdata4: v = Load<unsigned long>(p); p += 4; break;
    case kUleb: v = ReadUleb(p); break;
    case kSleb: v = (unsigned long)ReadSleb(p); break;
    case kUdata2: v = Load<unsigned short>(p); p += 2; break;
    case kSdata2: v = (unsigned long)(long)Load<short>(p); p += 2; break;
    case kUdata8: case kSdata8: v = (unsigned long)Load<unsigned long long>(p); p += 8; break;
    default: terminate();      // the tables are damaged
    }
    if (v) {
        switch (enc & 0x70) {
        case kPcrel: v += (unsigned long)start; break;
        case kTextrel: v += b.text; break;
        case kDatarel: v += b.data; break;
        case kFuncrel: v += b.func; break;
        default: break;
        }
        if (enc & kIndirect) v = *(const unsigned long *)v;
    }
    return v;
}

unsigned EncodedSize(unsigned char enc) {
    switch (enc & 0x0f) {
    case kUdata2: case kSdata2: return 2;
    case kUdata8: case kSdata8: return 8;
    default: return 4;
    }
}

// The frame's answer.
enum Found { kNothing, kCleanup, kHandler, kTerminate };

struct Scan {
    Found found = kNothing;
    unsigned long landing_pad = 0;
    int switch_value = 0;
    void *adjusted = nullptr;
};

struct Lsda {
    Bases bases;
    unsigned char ttype_enc;
    Ptr ttype_base;            // types are read backwards from here
    Ptr actions;               // the action table
};

const std::type_info *CatchType(const Lsda &l, long filter) {
    Ptr p = l.ttype_base - filter * EncodedSize(l.ttype_enc);
    return (const std::type_info *)ReadEncoded(p, l.ttype_enc, l.bases);
}

// A throw() list (the dynamic exception list) holds type indices ending with 0; the
// exception violates it when no listed type catches it.
bool Violates(const Lsda &l, long filter, _VxException *h) {
    if (!h) return true;
    Ptr p = l.ttype_base + (-filter - 1);
    for (;;) {
        unsigned long index = ReadUleb(p);
        if (!index) return true;
        void *adjusted;
        if (_VxCatches(CatchType(l, (long)index), h, &adjusted)) return false;
    }
}

// Looks up the call site of ip and follows its action chain.  With match
// false only clean-ups are of interest (the frame is known not to catch).
Scan Look(_Unwind_Context *ctx, Ptr p, _VxException *h, bool match) {
    Scan s;
    Lsda l;
    l.bases.func = _Unwind_GetRegionStart(ctx);
    l.bases.text = _Unwind_GetTextRelBase(ctx);
    l.bases.data = _Unwind_GetDataRelBase(ctx);
    int before = 0;
    unsigned long ip = _Unwind_GetIPInfo(ctx, &before);
    if (!before) --ip;         // the return address may begin the next region

    unsigned char lp_enc = *p++;
    unsigned long lp_start = lp_enc == kOmit ? l.bases.func : ReadEncoded(p, lp_enc, l.bases);
    l.ttype_enc = *p++;
    l.ttype_base = nullptr;
    if (l.ttype_enc != kOmit) {
        unsigned long off = ReadUleb(p);
        l.ttype_base = p + off;
    }
    unsigned char cs_enc = *p++;
    unsigned long cs_len = ReadUleb(p);
    Ptr cs_end = p + cs_len;
    l.actions = cs_end;
    while (p < cs_end) {
        unsigned long start = ReadEncoded(p, cs_enc, l.bases);
        unsigned long len = ReadEncoded(p, cs_enc, l.bases);
        unsigned long lp = ReadEncoded(p, cs_enc, l.bases);
        unsigned long action = ReadUleb(p);
        if (ip < l.bases.func + start) break;          // the table is sorted
        if (ip >= l.bases.func + start + len) continue;
        if (!lp) return s;                             // nothing to do here
        s.landing_pad = lp_start + lp;
        if (!action) {
            s.found = kCleanup;
            return s;
        }
        Ptr a = l.actions + action - 1;
        for (;;) {
            long filter = ReadSleb(a);
            Ptr next_at = a;
            long next = ReadSleb(a);
            if (filter == 0) {
                s.found = kCleanup;
            } else if (match && filter > 0) {
                void *adjusted = nullptr;
                const std::type_info *t = CatchType(l, filter);
                // An exception of another run time is caught only by catch (...).
                if (h ? _VxCatches(t, h, &adjusted) : !t) {
                    s.found = kHandler;
                    s.switch_value = (int)filter;
                    s.adjusted = adjusted;
                    return s;
                }
            } else if (match && Violates(l, filter, h)) {
                s.found = kHandler;
                s.switch_value = (int)filter;
                s.adjusted = h ? _VxObject(h) : nullptr;
                return s;
            }
            if (!next) break;
            a = next_at + next;
        }
        return s;
    }
    // A call site missing from the table may not throw.
    s.found = kTerminate;
    return s;
}

// The unwind has left for good every frame below this one (the unwinder's
// second pass goes outward frame by frame): records that those frames linked
// on the host's handler chain (the signal dispatch of raise, for one) run
// their unwinding actions and leave the chain, and host dispatches running
// there are over, as when longjmp leaves them.  The frames' memory is still
// intact here: nothing has run on that part of the stack since the throw,
// or since the previous frame's clean-up resumed the unwind.  The bound is
// this frame's canonical frame address (its caller's stack pointer): a frame
// with exception tables links no record of its own (the library's code has
// none, and compiled programs do not use the host's chain).
void LeaveFramesBelow(_Unwind_Context *ctx) {
    unsigned long sp = _Unwind_GetCFA(ctx);
    HostExceptionRegistration *target = *HostChainHead();
    if (target && target != HOST_CHAIN_END && (unsigned long)target < sp) {
        while (target && target != HOST_CHAIN_END && (unsigned long)target < sp) target = target->prev;
        HostUnwindException(target ? target : HOST_CHAIN_END, nullptr, nullptr);
    }
    HostAbandonFrames((void *)sp);
}

_Unwind_Reason_Code Install(_Unwind_Context *ctx, _Unwind_Exception *u, int switch_value,
                            unsigned long landing_pad) {
    _Unwind_SetGR(ctx, __builtin_eh_return_data_regno(0), (unsigned long)u);
    _Unwind_SetGR(ctx, __builtin_eh_return_data_regno(1), (unsigned long)switch_value);
    _Unwind_SetIP(ctx, landing_pad);
    return _URC_INSTALL_CONTEXT;
}

} // namespace

// Whether a handler of catch_type (null: catch-all) takes the exception.
bool _VxCatches(const std::type_info *catch_type, _VxException *h, void **adjusted) {
    void *object = _VxObject(h);
    if (!catch_type) {
        *adjusted = object;
        return true;
    }
    std::type_info::__vx_kind_t k = h->type->__vx_kind();
    // A thrown pointer is handed to its handler by value.
    if (k == std::type_info::__vx_pointer) object = *(void **)object;
    if (!catch_type->__vx_catches(h->type, &object)) return false;
    *adjusted = object;
    return true;
}

extern "C" _Unwind_Reason_Code __gxx_personality_v0(int version, _Unwind_Action actions,
                                                   unsigned long long exception_class,
                                                   _Unwind_Exception *u, _Unwind_Context *ctx) {
    if (version != 1 || !u || !ctx) return _URC_FATAL_PHASE1_ERROR;
    _VxException *h = exception_class == _VX_EXCEPTION_CLASS ? _VxHeader(u) : nullptr;
    if (actions & _UA_CLEANUP_PHASE) LeaveFramesBelow(ctx);
    if (actions == (_UA_CLEANUP_PHASE | _UA_HANDLER_FRAME) && h)
        return Install(ctx, u, h->switch_value, h->landing_pad);
    Ptr lsda = (Ptr)_Unwind_GetLanguageSpecificData(ctx);
    if (!lsda) return _URC_CONTINUE_UNWIND;
    bool search = actions & _UA_SEARCH_PHASE;
    bool handler_frame = (actions & _UA_HANDLER_FRAME) && !(actions & _UA_FORCE_UNWIND);
    Scan s = Look(ctx, lsda, h, search || handler_frame);
    if (s.found == kTerminate) __cxa_call_terminate(u);
    if (search) {
        if (s.found != kHandler) return _URC_CONTINUE_UNWIND;
        if (h) {
            h->switch_value = s.switch_value;
            h->landing_pad = s.landing_pad;
            h->adjusted = s.adjusted;
        }
        return _URC_HANDLER_FOUND;
    }
    if (s.found == kHandler) return Install(ctx, u, s.switch_value, s.landing_pad);
    if (s.found == kCleanup) return Install(ctx, u, 0, s.landing_pad);
    return _URC_CONTINUE_UNWIND;
}
