// The demangler's parser: Demangle, the scratch arena it parses with, and the
// grammar of encoded names (functions, members, classes, types, argument and
// template lists, special names, long names).
//
// Every step works on a zero-terminated string whose end is known
// (_DmState.mEnd) and never looks past it.  Recursion is bounded: each step
// counts its nesting depth and the steps of the call, and a name that nests
// deeper than its length allows (DM_MIN_DEPTH plus DM_DEPTH_PER_CHAR a
// character, at most DM_MAX_DEPTH), takes more than DM_MAX_STEPS steps or
// builds more text than the text limits allow is refused as a whole.
#include "cpplib/demangle_int.h"
#include <stdlib.h>
#include <string.h>
#include <ctype.h>
#include <assert.h>

_DemangleArenaT _DemangleArena;
_DemangleState _DmState;

// The static-initialisation record's function: the arena starts afresh.
extern "C" void _DemanglerStaticInit(void) { _DemangleArena.ready = 0; }

void _DemangleAssert(const char *text, unsigned line) { _assert(text, "CPPLIB\\DEMANGLE", line); }

// ---- the arena ---------------------------------------------------------------

namespace {

inline char *BlockData(_ArenaBlock *b) { return (char *)(b + 1); }

_ArenaBlock *NewBlock(unsigned long size) {
    _ArenaBlock *b = (_ArenaBlock *)malloc(sizeof(_ArenaBlock) + size);
    if (b) {
        b->next = nullptr;
        b->size = size;
    }
    return b;
}

bool ArenaReady() {
    _DemangleArenaT &a = _DemangleArena;
    if (!a.ready) {
        a.first = NewBlock(256);
        if (!a.first) return false;
        a.cur = a.first;
        a.used = 0;
        a.ready = 1;
    }
    return true;
}

} // namespace

bool _ArenaRewind() {
    if (!ArenaReady()) return false;
    _DemangleArena.cur = _DemangleArena.first;
    _DemangleArena.used = 0;
    return true;
}

// n bytes from the current block, else from the next one if it is large
// enough, else from a new block of max(2n, 256) bytes put after the current
// one.  Objects ask for 4-byte alignment, texts for none.
void *_ArenaAlloc(unsigned long n, unsigned long align) {
    _DemangleArenaT &a = _DemangleArena;
    if (n > 0x10000000ul || !ArenaReady()) {
        _DmState.failed = true;
        return nullptr;
    }
    unsigned long off = (a.used + align - 1) & ~(align - 1);
    if (off <= a.cur->size && a.cur->size - off >= n) {
        a.used = off + n;
        return BlockData(a.cur) + off;
    }
    _ArenaBlock *next = a.cur->next;
    if (!next || next->size < n) {
        next = NewBlock(n * 2 > 256 ? n * 2 : 256);
        if (!next) {
            _DmState.failed = true;
            return nullptr;
        }
        next->next = a.cur->next;
        a.cur->next = next;
    }
    a.cur = next;
    a.used = n;
    return BlockData(next);
}

// ---- texts ---------------------------------------------------------------------

unsigned long _Len(const char *s) { return s ? strlen(s) : 0; }
bool _EndsWith(const char *s, char c) {
    unsigned long n = _Len(s);
    return n && s[n - 1] == c;
}

namespace {

// The joined length of the pieces, or ~0 when it passes the text limit.
unsigned long JoinedLength(const char *const *parts, int n, unsigned long *lens) {
    unsigned long total = 0;
    for (int i = 0; i < n; ++i) {
        lens[i] = _Len(parts[i]);
        total += lens[i];
        if (total > DM_MAX_TEXT) return ~0ul;
    }
    return total;
}

void Join(char *out, const char *const *parts, int n, const unsigned long *lens) {
    for (int i = 0; i < n; ++i) {
        memcpy(out, parts[i], lens[i]);
        out += lens[i];
    }
    *out = 0;
}

} // namespace

char *_ACatV(const char *const *parts, int n) {
    unsigned long lens[16];
    unsigned long total = JoinedLength(parts, n, lens);
    if (total == ~0ul || (_DmState.textBytes += total) > DM_MAX_TEXT_TOTAL) {
        _DmState.failed = true;
        return nullptr;
    }
    char *out = (char *)_ArenaAlloc(total + 1);
    if (out) Join(out, parts, n, lens);
    return out;
}

char *_ACat(const char *a, const char *b, const char *c, const char *d, const char *e, const char *f) {
    const char *parts[6] = {a, b, c, d, e, f};
    return _ACatV(parts, 6);
}

char *_ADupN(const char *s, unsigned long n) {
    if (n > DM_MAX_TEXT || (_DmState.textBytes += n) > DM_MAX_TEXT_TOTAL) {
        _DmState.failed = true;
        return nullptr;
    }
    char *out = (char *)_ArenaAlloc(n + 1);
    if (out) {
        memcpy(out, s, n);
        out[n] = 0;
    }
    return out;
}

char *_PCatV(const char *const *parts, int n) {
    unsigned long lens[16];
    unsigned long total = JoinedLength(parts, n, lens);
    char *out = total == ~0ul ? nullptr : (char *)malloc(total + 1);
    if (!out) {
        _DmState.failed = true;
        return nullptr;
    }
    Join(out, parts, n, lens);
    return out;
}

char *_PCat(const char *a, const char *b, const char *c, const char *d, const char *e, const char *f) {
    const char *parts[6] = {a, b, c, d, e, f};
    return _PCatV(parts, 6);
}

char *_PDupN(const char *s, unsigned long n) {
    char *out = (char *)malloc(n + 1);
    if (!out) {
        _DmState.failed = true;
        return nullptr;
    }
    memcpy(out, s, n);
    out[n] = 0;
    return out;
}

char *_PDup(const char *s) { return _PDupN(s ? s : "", _Len(s)); }

char *_TakeText(Name *n) {
    char *t = n->Text();
    char *copy = t ? _ADupN(t, _Len(t)) : nullptr;
    delete n;
    return copy;
}

// ---- the parse steps' bookkeeping -------------------------------------------------

namespace {

// Counts one step and its nesting; ok is false (and the call failed) past
// the limits.
struct Step {
    bool ok;
    Step() {
        _DemangleState &s = _DmState;
        ok = !s.failed && s.depth < s.maxDepth && ++s.steps <= DM_MAX_STEPS;
        if (!ok) s.failed = true;
        ++s.depth;
    }
    ~Step() { --_DmState.depth; }
};

// The string a nested read works on, restored afterwards.
struct OnString {
    const char *name, *end;
    OnString(const char *s, unsigned long len) : name(_DmState.mName), end(_DmState.mEnd) {
        _DmState.mName = s;
        _DmState.mEnd = s + len;
    }
    ~OnString() {
        _DmState.mName = name;
        _DmState.mEnd = end;
    }
};

inline bool Digit(char c) { return isdigit((unsigned char)c) != 0; }
inline bool HexDigit(char c) { return isxdigit((unsigned char)c) != 0; }
inline unsigned long Left(const char *p) { return (unsigned long)(_DmState.mEnd - p); }

// A position may reach the terminator, never pass it.
inline void CheckPos(const char *p) {
    DM_ASSERT(p >= _DmState.mName && p <= _DmState.mEnd, "i <= strlen(mName)");
}

// An unsigned decimal number; no digits read is 0.  False when the value
// does not fit in 32 bits.
bool Number(char *&p, unsigned long *value) {
    unsigned long v = 0;
    char *s = p;
    while (Digit(*s)) {
        unsigned d = (unsigned)(*s - '0');
        if (v > 429496729ul || (v == 429496729ul && d > 5)) return false;
        v = v * 10 + d;
        ++s;
    }
    *value = v;
    p = s;
    return true;
}

template <class T> T *ArenaNew() {
    void *m = _ArenaAlloc(sizeof(T), 4);
    if (!m) return nullptr;
    memset(m, 0, sizeof(T));
    return (T *)m;
}

// __tf, a number N above 0, and more than N characters after it: skipped.
void SkipTypeFunctionPrefix(char *&s) {
    if (strncmp(s, "__tf", 4) != 0) return;
    char *t = s + 4;
    unsigned long n;
    if (!Digit(*t) || !Number(t, &n) || n == 0) return;
    if (_Len(t) > n) s = t + n;
}

} // namespace

// ---- qualifiers and components ----------------------------------------------------

// A length n of 1 or more (not more than the characters left), n characters
// of plain name, then optionally X, a template list of at least one argument
// and _.
bool _DemangleComponent(char *&p, QualifierComponent *out) {
    Step step;
    if (!step.ok) return false;
    char *s = p;
    unsigned long n;
    if (!Digit(*s) || !Number(s, &n) || n < 1 || n > Left(s)) return false;
    out->name = _ADupN(s, n);
    out->text = out->name;
    s += n;
    if (*s == 'X') {
        char *t = s + 1;
        unsigned long count;
        char *list = _DemangleTemplateArgs(t, &count);
        if (list && count >= 1 && *t == '_') {
            s = t + 1;
            out->text = _ACat(out->name, "<", list, _EndsWith(list, '>') ? " >" : ">");
        }
    }
    if (_DmState.failed) return false;
    CheckPos(s);
    p = s;
    return true;
}

// [L hex-digits _] then Q count _ components, or one component; F alone is
// the empty qualifier (nothing consumed).
Qualifier *_DemangleQualifier(char *&p) {
    Step step;
    if (!step.ok) return nullptr;
    char *s = p;
    bool local = false;
    if (*s == 'L') {
        char *h = ++s;
        while (HexDigit(*s)) ++s;
        if (s == h || *s != '_') return nullptr;
        ++s;
        local = true;   // its number is read and dropped
    }
    unsigned long n;
    QualifierComponent *comps;
    if (*s == 'Q') {
        ++s;
        if (!Number(s, &n) || n < 1 || *s != '_' || n > Left(s) / 2) return nullptr;
        ++s;
        comps = (QualifierComponent *)_ArenaAlloc(n * sizeof(QualifierComponent), 4);
        if (!comps) return nullptr;
        for (unsigned long i = 0; i < n; ++i) {
            char *before = s;
            if (!_DemangleComponent(s, &comps[i])) return nullptr;
            DM_ASSERT(s != before, "i != j");
        }
    } else {
        QualifierComponent one;
        char *before = s;
        if (!_DemangleComponent(s, &one)) {
            if (local) {
                p = s;
                return nullptr;
            }
            if (*s != 'F') return nullptr;
            Qualifier *q = ArenaNew<Qualifier>();
            if (!q) return nullptr;
            new (q) Qualifier(0, nullptr, _ACat(""), 0);
            return _DmState.failed ? nullptr : q;
        }
        DM_ASSERT(s != before, "i != j");
        n = 1;
        comps = (QualifierComponent *)_ArenaAlloc(sizeof(QualifierComponent), 4);
        if (!comps) return nullptr;
        comps[0] = one;
    }
    // the text: the components joined by :: (one component is its own text)
    const char *parts[16];
    char *text = n == 1 ? comps[0].text : nullptr;
    for (unsigned long i = 0; i < n && n > 1; i += 8) {
        int k = 0;
        if (text) parts[k++] = text;
        for (unsigned long j = i; j < n && j < i + 8; ++j) {
            if (j) parts[k++] = "::";
            parts[k++] = comps[j].text;
        }
        text = _ACatV(parts, k);
        if (!text) return nullptr;
    }
    Qualifier *q = ArenaNew<Qualifier>();
    if (!q) return nullptr;
    new (q) Qualifier(n, comps, text, 0);
    p = s;
    return q;
}

// ---- template arguments -------------------------------------------------------

namespace {

char *Digits(char *&t) {
    char *d = t;
    while (Digit(*t)) ++t;
    return t == d ? nullptr : _ADupN(d, (unsigned long)(t - d));
}

} // namespace

// T type, SM, SN digits, SP digits, U digits, A length name; anything else
// (an _ in a well-formed list) ends the list.  The result is the arguments'
// texts joined by "," ("" for no arguments); the component puts the
// brackets around them.
char *_DemangleTemplateArgs(char *&p, unsigned long *count) {
    Step step;
    *count = 0;
    if (!step.ok) return nullptr;
    char *s = p;
    char *list = nullptr;
    for (;;) {
        char *t = s;
        char *arg = nullptr;
        if (*t == 'T') {
            ++t;
            TypeNode *ty = _DemangleType(t, nullptr);
            if (!ty) break;
            arg = ty->Text();
        } else if (t[0] == 'S' && t[1] == 'M') {
            t += 2;
            arg = _ACat("-2147483648");
        } else if (t[0] == 'S' && (t[1] == 'N' || t[1] == 'P')) {
            bool neg = t[1] == 'N';
            t += 2;
            char *d = Digits(t);
            if (!d) break;
            arg = neg ? _ACat("-", d) : d;
        } else if (*t == 'U') {
            ++t;
            arg = Digits(t);
            if (!arg) break;
        } else if (*t == 'A') {
            ++t;
            unsigned long n;
            if (!Digit(*t) || !Number(t, &n) || n > Left(t)) break;
            // The n characters alone, read as a function or variable name.
            char *copy = _ADupN(t, n);
            if (!copy) break;
            char *rest;
            Name *nm = _DemangleParse(copy, rest, DEMANGLE_FUNCTIONS);
            if (nm) {
                bool all = rest == copy + n;
                char *txt = _TakeText(nm);
                if (!all) break;
                arg = _ACat("&", txt);
            } else {
                arg = _ACat("&", copy);
            }
            t += n;
        } else {
            break;
        }
        if (!arg || _DmState.failed) return nullptr;
        list = list ? _ACat(list, ",", arg) : arg;
        if (!list) return nullptr;
        ++*count;
        CheckPos(t);
        s = t;
    }
    if (_DmState.failed) return nullptr;
    p = s;
    return *count ? list : _ACat("");
}

// ---- types ---------------------------------------------------------------------

namespace {

enum { ModC = 1, ModO = 2, ModS = 4, ModU = 8, ModV = 16 };
const char kBuiltins[] = "csilvfdrwe";
enum { BaseVoid = 4, BaseEllipsis = 9, BaseClass = 10, BaseComposite = 11, BaseUnset = 12 };

} // namespace

// Modifier letters (C O S U V, each at most once), at most one constructor
// (A dim _, F args _ return, M class, P, R), then a base: a class, a nested
// type (only after a constructor) or a built-in letter.
TypeNode *_DemangleType(char *&p, TypeNode *enclosing) {
    Step step;
    if (!step.ok) return nullptr;
    char *s = p;
    TypeNode *n = ArenaNew<TypeNode>();
    if (!n) return nullptr;
    new (n) TypeNode();
    n->mBaseKind = BaseUnset;
    n->mEnclosing = enclosing;
    unsigned seen = 0;
    for (;;) {
        unsigned bit = *s == 'C' ? ModC : *s == 'O' ? ModO : *s == 'S' ? ModS : *s == 'U' ? ModU
                     : *s == 'V' ? ModV : 0;
        if (!bit) break;
        if (seen & bit) return nullptr;
        seen |= bit;
        ++s;
    }
    if (seen & ModC) n->mModifiers |= 0x01;
    if (seen & ModS) n->mModifiers |= 0x04;
    if (seen & ModU) n->mModifiers |= 0x10;
    if (seen & ModV) n->mModifiers |= 0x40;
    if (seen & ModO) n->mSeg16 = 1;

    switch (*s) {
    case 'A': {
        ++s;
        if (*s == '0') return nullptr;
        char *d = s;
        while (Digit(*s)) ++s;
        if (*s != '_') return nullptr;
        n->d.dimension = _ADupN(d, (unsigned long)(s - d));
        ++s;
        n->d.dKind = dArray;
        break;
    }
    case 'F': {
        // const or volatile functions only as the type of a member pointer
        if (seen && ((seen & ~(unsigned)(ModC | ModV)) || !enclosing || enclosing->d.dKind != dMember))
            return nullptr;
        ++s;
        TypeList *args = _DemangleArgs(s, false);
        if (!args || (!args->mFirst && !args->mCount) || *s != '_') return nullptr;
        ++s;
        n->d.dKind = dFunction;
        n->d.args = args;
        TypeNode *ret = _DemangleType(s, n);
        if (!ret || ret->mBaseKind == BaseEllipsis) return nullptr;
        n->mBaseKind = BaseComposite;
        n->mInner = ret;
        CheckPos(s);
        p = s;
        return n;
    }
    case 'M': {
        ++s;
        Qualifier *q = _DemangleQualifier(s);
        if (!q || !q->mCount) return nullptr;
        n->d.dKind = dMember;
        n->d.memberOf = q;
        break;
    }
    case 'P': ++s; n->d.dKind = dPointer; break;
    case 'R': ++s; n->d.dKind = dReference; break;
    default: break;
    }

    char c = *s;
    const char *b;
    if (Digit(c) || c == 'Q') {
        Qualifier *q = _DemangleQualifier(s);
        if (!q || !q->mCount) return nullptr;
        n->mBaseKind = BaseClass;
        n->mBaseClass = q;
    } else if (c && strchr("ACFMOPRSUV", c)) {
        if (n->d.dKind == dNone) return nullptr;
        TypeNode *inner = _DemangleType(s, n);
        if (!inner || inner->mBaseKind == BaseEllipsis) return nullptr;
        n->mBaseKind = BaseComposite;
        n->mInner = inner;
    } else if (c && (b = strchr(kBuiltins, c)) != nullptr) {
        if (c == 'v') {
            if (n->d.dKind != dNone && n->d.dKind != dPointer) return nullptr;
            if (n->d.dKind == dNone && seen && seen != ModC) return nullptr;
        }
        n->mBaseKind = (unsigned char)(b - kBuiltins);
        ++s;
    } else {
        return nullptr;
    }

    // checks on the whole
    if ((seen & ModO) && n->d.dKind != dPointer) return nullptr;
    if ((seen & (ModS | ModU)) && (n->d.dKind != dNone || n->mBaseKind > 3)) return nullptr;
    if (n->d.dKind == dArray && (seen & (ModC | ModV))) return nullptr;
    if (n->mBaseKind == BaseEllipsis && (n->d.dKind != dNone || seen)) return nullptr;
    if (_DmState.failed) return nullptr;
    CheckPos(s);
    p = s;
    return n;
}

void _DemangleBegin(const char *s) {
    unsigned long len = _Len(s);
    unsigned long most = DM_MIN_DEPTH + (unsigned long)DM_DEPTH_PER_CHAR * len;
    _DmState.depth = 0;
    _DmState.maxDepth = len > DM_MAX_DEPTH || most > DM_MAX_DEPTH ? (unsigned)DM_MAX_DEPTH : (unsigned)most;
    _DmState.steps = 0;
    _DmState.textBytes = 0;
    _DmState.failed = false;
}

TypeNode *_DemangleTypeIn(char *s) {
    if (_DmState.depth == 0) _DemangleBegin(s);
    OnString on(s, _Len(s));
    char *p = s;
    return _DemangleType(p, nullptr);
}

// ---- argument lists --------------------------------------------------------------

namespace {

// An argument number: one digit, or several digits followed by _.
bool ArgNumber(char *&t, unsigned long *d) {
    if (!Digit(*t)) return false;
    if (Digit(t[1])) {
        char *q = t;
        unsigned long v;
        if (Number(q, &v) && *q == '_') {
            *d = v;
            t = q + 1;
            return true;
        }
    }
    *d = (unsigned long)(*t - '0');
    ++t;
    return true;
}

// The type of argument n (1 = the first) of the entries so far.
TypeNode *ArgType(TypeList *l, unsigned long n) {
    DM_ASSERT(n >= 1, "n >= 1");
    TypeEntry *e = l->mFirst;
    while (e && n > e->repeat) {
        n -= e->repeat;
        e = e->next;
    }
    DM_ASSERT(e != NULL, "e != NULL");
    return e->type;
}

bool AddEntry(TypeList *l, TypeNode *type, unsigned long repeat, bool backRef) {
    TypeEntry *e = ArenaNew<TypeEntry>();
    if (!e) return false;
    e->type = type;
    e->repeat = repeat;
    e->backRef = backRef;
    if (l->mLast) l->mLast->next = e;
    else l->mFirst = e;
    l->mLast = e;
    l->mCount += repeat;
    return true;
}

} // namespace

// [__r type] then entries: T n (repeat argument n), N r n (argument n, r
// times), or a type; a plain void first is the list (void), later it ends
// the list unread; the list ends after an ellipsis.
TypeList *_DemangleArgs(char *&p, bool kept) {
    Step step;
    if (!step.ok) return nullptr;
    char *s = p;
    TypeList *l = ArenaNew<TypeList>();
    if (!l) return nullptr;
    l->mTemporary = 1;
    if (s[0] == '_' && s[1] == '_' && s[2] == 'r') {
        char *t = s + 3;
        if (_DemangleType(t, nullptr)) {
            s = t;
            l->mReturnType = 1;
        }
    }
    bool isVoid = false;
    for (;;) {
        if (*s == 'T' || *s == 'N') {
            char *t = s + 1;
            unsigned long r = 1, d;
            if (*s == 'N') {
                if (*t < '1' || *t > '9') break;
                r = (unsigned long)(*t++ - '0');
            }
            if (!ArgNumber(t, &d) || d < 1 || d > l->mCount) break;
            if (!AddEntry(l, ArgType(l, d), r, true)) return nullptr;
            s = t;
            continue;
        }
        char *t = s;
        TypeNode *ty = _DemangleType(t, nullptr);
        if (!ty) break;
        if (ty->mBaseKind == BaseVoid && ty->d.dKind == dNone && !ty->mModifiers && !ty->mSeg16) {
            if (!l->mCount) {
                l->mCount = 1;
                isVoid = true;
                s = t;
            }
            break;
        }
        if (!AddEntry(l, ty, 1, false)) return nullptr;
        s = t;
        if (ty->mBaseKind == BaseEllipsis) break;
    }
    if (_DmState.failed) return nullptr;

    // the text: each entry's type text repeat times, all joined by ","
    char *text = _ACat("");
    if (kept) {
        l->mArgTexts = (char **)_ArenaAlloc(l->mCount * sizeof(char *), 4);
        if (!l->mArgTexts) return nullptr;
        if (isVoid) l->mArgTexts[0] = _ACat("void");
    }
    unsigned long k = 0;
    for (TypeEntry *e = l->mFirst; e; e = e->next) {
        e->text = e->type->Text();
        if (!e->text) return nullptr;
        for (unsigned long i = 0; i < e->repeat; ++i) {
            text = *text ? _ACat(text, ",", e->text) : e->text;
            if (!text) return nullptr;
            if (kept) l->mArgTexts[k++] = e->text;
        }
    }
    l->mText = text;
    if (_DmState.failed) return nullptr;
    CheckPos(s);
    p = s;
    return l;
}

// ---- special names ---------------------------------------------------------------

namespace {

// A class name at s (read as a name of its own), its text in the arena.
char *ClassText(char *&s) {
    char *rest;
    Name *n = _DemangleParse(s, rest, DEMANGLE_CLASSES);
    if (!n) return nullptr;
    s = rest;
    return _TakeText(n);
}

const char *const kSpecialPrefixes[10] = {
    "__vtt", "__vbase", "__vbpcf", "__sinit", "__sterm", "__temp", "__copy", "__base", "__vbp", "__vft"
};
const unsigned char kSpecialLengths[10] = {5, 7, 7, 7, 7, 6, 6, 6, 5, 5};

} // namespace

// The special names: the first of ten prefixes that matches decides what
// follows and the text (malloc'd).
char *_DemangleSpecial(char *&p) {
    Step step;
    if (!step.ok) return nullptr;
    if (p[0] != '_' || p[1] != '_') return nullptr;
    int which = -1;
    for (int i = 0; i < 10 && which < 0; ++i)
        if (strncmp(p + 2, kSpecialPrefixes[i] + 2, kSpecialLengths[i] - 2) == 0) which = i;
    if (which < 0) return nullptr;
    char *s = p + kSpecialLengths[which];
    char *text = nullptr;
    switch (which) {
    case 0: case 1: case 7: case 8: {   // __vtt __vbase __base __vbp
        char *local = nullptr;
        if (*s == 'L') {
            char *t = s + 1;
            char *d = Digits(t);
            if (d && *t == '_') {
                local = d;
                s = t + 1;
            }
        }
        char *cls = ClassText(s);
        if (!cls) return nullptr;
        const char *what = which == 0 ? "::virtual-fn-table-ptr-table" : which == 1 ? "::virtual-base-instance"
                         : which == 7 ? "::base-instance" : "::virtual-base-ptr";
        text = local ? _PCat(cls, "(", local, ")", what) : _PCat(cls, what);
        break;
    }
    case 2: {   // __vbpcf
        char *a = ClassText(s);
        char *b = a ? ClassText(s) : nullptr;
        if (!b) return nullptr;
        text = _PCat(a, "::base-conversion-fn::", b);
        break;
    }
    case 3: case 4:   // __sinit __sterm
        if (!*s) return nullptr;
        s += strlen(s);
        text = _PDup(which == 3 ? "static-initialization-fn" : "static-termination-fn");
        break;
    case 5: case 6: {   // __temp __copy
        char *d = Digits(s);
        if (!d) return nullptr;
        text = _PCat(which == 5 ? "temp-" : "copy-region-", d);
        break;
    }
    default: {   // __vft: classes, then optionally _ and classes up to the end
        char *all = nullptr, *last = nullptr;
        while (char *c = ClassText(s)) {
            if (last) all = _ACat(all, "{", last, "}");
            last = c;
        }
        if (!last || _DmState.failed) return nullptr;
        all = _ACat(all, last);
        bool cons = false;
        if (*s == '_') {
            char *t = s + 1;
            while (*t) {
                char *c = ClassText(t);
                if (!c) return nullptr;
                all = _ACat(all, "[", c, "]");
                cons = true;
            }
            if (!cons) return nullptr;
            s = t;
        }
        if (!all) return nullptr;
        text = _PCat(all, cons ? "::cons-virtual-fn-table-ptr" : "::virtual-fn-table-ptr");
        break;
    }
    }
    if (!text || _DmState.failed) {
        free(text);
        return nullptr;
    }
    CheckPos(s);
    p = s;
    return text;
}

// ---- names -------------------------------------------------------------------------

namespace {

bool EmptyList(const TypeList *l) { return !l || (!l->mFirst && !l->mCount); }

// A member or not, a function or a variable: name__qualifier... or
// name__F args; the name runs up to the pair of underscores in front of the
// first qualifier that reads.
Name *FunctionOrVariable(char *name, char *&rest, unsigned long options) {
    char *s = name;
    SkipTypeFunctionPrefix(s);
    char *end = (char *)_DmState.mEnd;
    unsigned long u = 0;
    while (s[u] == '_') ++u;
    char *qstart = nullptr, *qend = nullptr;
    Qualifier *q = nullptr;
    if (u >= 3) {
        char *t = s + u;
        if ((q = _DemangleQualifier(t)) != nullptr) {
            qstart = s + u;
            qend = t;
        }
    }
    for (char *pp = s + u + 2; !q && pp < end; ++pp) {
        if (pp[0] != '_' || pp[-1] != '_') continue;
        char *t = pp + 1;
        if ((q = _DemangleQualifier(t)) != nullptr) {
            qstart = pp + 1;
            qend = t;
        }
        if (_DmState.failed) return nullptr;
    }
    if (!q) return nullptr;
    unsigned long nlen = (unsigned long)(qstart - 2 - s);
    bool keepArgs = (options & DEMANGLE_KEEP_ARGS) != 0;

    if (!q->mCount) {   // an F: an ordinary function
        char *t = qstart + 1;
        TypeList *l = _DemangleArgs(t, keepArgs);
        if (EmptyList(l)) return nullptr;
        TypeList *owned = keepArgs ? _KeepTypeList(l) : l;
        Name *n = new FunctionName(s, nlen, owned, keepArgs);
        if (!n) {
            if (keepArgs) delete owned;
            _DmState.failed = true;
            return nullptr;
        }
        rest = t;
        return n;
    }

    char *t = qend;
    Boolean c = 0, st = 0, v = 0;
    if (*t == 'C') { c = 1; ++t; }
    if (*t == 'S') { st = 1; ++t; }
    if (*t == 'V') { v = 1; ++t; }
    Qualifier *kq = _KeepQualifier(q, (options & DEMANGLE_KEEP_QUAL) != 0);
    Name *n = nullptr;
    if (*t == 'F') {
        char *a = t + 1;
        TypeList *l = _DemangleArgs(a, keepArgs);
        if (!EmptyList(l)) {
            TypeList *owned = keepArgs ? _KeepTypeList(l) : l;
            n = new MemberFunctionName(s, nlen, kq, owned, c, st, v, keepArgs);
            if (!n) {
                if (keepArgs) delete owned;
                delete kq;
                _DmState.failed = true;
                return nullptr;
            }
            rest = a;
            return n;
        }
    }
    n = new MemberVarName(s, nlen, kq, c, st, v);
    if (!n) {
        delete kq;
        _DmState.failed = true;
        return nullptr;
    }
    rest = t;
    return n;
}

} // namespace

// Long name, special name (option 4), class name (option 2), function or
// variable (option 1): the first rule that yields a name.
Name *_DemangleParse(char *name, char *&rest, unsigned long options) {
    // A nested read of the string being parsed ends where that string ends:
    // nothing writes a terminator inside a string that rules 2 to 4 read.
    const _DemangleState &st = _DmState;
    unsigned long len = st.mName && name >= st.mName && name <= st.mEnd ? (unsigned long)(st.mEnd - name)
                                                                        : strlen(name);
    rest = name + len;
    Step step;
    if (!step.ok) return nullptr;
    OnString on(name, len);

    if (len > 9 && name[len - 5] == '_' && name[len - 4] == '_' && Digit(name[len - 3]) &&
        Digit(name[len - 2]) && Digit(name[len - 1])) {
        name[len - 5] = 0;
        _DmState.mEnd = name + len - 5;
        char *s = name;
        SkipTypeFunctionPrefix(s);
        char *r;
        Name *inner = _DemangleParse(s, r, options);
        if (inner && inner->Kind() == Long) {
            // a long name in a long name reads as the shortened text
            delete inner;
            inner = nullptr;
        }
        Name *n = inner ? new LongName(inner) : new LongName(s);
        if (!n) {
            delete inner;
            _DmState.failed = true;
        }
        rest = name + len;
        return n;
    }

    if (options & DEMANGLE_SPECIALS) {
        char *s = name;
        if (char *text = _DemangleSpecial(s)) {
            Name *n = new SpecialName(text);
            if (!n) {
                free(text);
                _DmState.failed = true;
                return nullptr;
            }
            rest = s;
            return n;
        }
    }
    if (options & DEMANGLE_CLASSES) {
        char *s = name;
        Qualifier *q = _DemangleQualifier(s);
        if (q && q->mCount) {
            Qualifier *kq = _KeepQualifier(q, (options & DEMANGLE_KEEP_QUAL) != 0);
            Name *n = new ClassName(kq);
            if (!n) {
                delete kq;
                _DmState.failed = true;
                return nullptr;
            }
            rest = s;
            return n;
        }
    }
    if ((options & DEMANGLE_FUNCTIONS) && !_DmState.failed) return FunctionOrVariable(name, rest, options);
    return nullptr;
}

Name *Demangle(char *name, char *&rest, unsigned long options) {
    if (!name) {
        rest = nullptr;
        return nullptr;
    }
    rest = name + strlen(name);
    _DmState.mName = _DmState.mEnd = nullptr;
    _DemangleBegin(name);
    if (!_ArenaRewind()) return nullptr;
    char *r;
    Name *n = _DemangleParse(name, r, options);
    if (_DmState.failed) {
        delete n;
        return nullptr;
    }
    if (n) rest = r;
    return n;
}
