// The demangler's internals shared by the parser (demangle.cpp) and the name
// objects (name.cpp): the scratch arena, the parse steps, text building.
#ifndef VXRT_CPPLIB_DEMANGLE_INT_H
#define VXRT_CPPLIB_DEMANGLE_INT_H

#include <demangle.h>

// The scratch arena: a chain of blocks, rewound by every Demangle call.
struct _ArenaBlock {
    _ArenaBlock *next;
    unsigned long size;   // bytes of data after the header
};
struct _DemangleArenaT {
    _ArenaBlock *first;
    _ArenaBlock *cur;
    unsigned long used;   // bytes used in cur
    unsigned char ready;  // the first block exists (cleared by the static-init record)
};
extern _DemangleArenaT _DemangleArena;

// Limits that keep a hostile name from exhausting the stack, the heap or time.
// The nesting of the parse steps allowed follows the length of the name
// (every level of a real name, a template argument or a type inside a type,
// spends at least a character on it), up to a bound on the stack a parse
// may take.
enum {
    DM_MIN_DEPTH = 100,           // nesting allowed to any name
    DM_DEPTH_PER_CHAR = 1,        // and one level more per character
    DM_MAX_DEPTH = 2048,          // never more (some 200 KB of stack)
    DM_MAX_TEXT = 32768,          // longest text built
    DM_MAX_TEXT_TOTAL = 1 << 19,  // text bytes built in one call
    DM_MAX_STEPS = 200000         // parse steps in one call
};

// Per-call state.  failed: the call hit a limit or the heap refused memory;
// every step then fails and Demangle yields nothing.
struct _DemangleState {
    const char *mName;     // start and end of the string being parsed
    const char *mEnd;
    unsigned depth;
    unsigned maxDepth;     // for this call, from the length of its name
    unsigned long steps;
    unsigned long textBytes;
    bool failed;
};
extern _DemangleState _DmState;

// Starts the bookkeeping of a call on the name s.
void _DemangleBegin(const char *s);

bool _ArenaRewind();
void *_ArenaAlloc(unsigned long n, unsigned long align = 1);

// Arena texts: the pieces joined (null pieces count as empty).
char *_ACatV(const char *const *parts, int n);
char *_ACat(const char *a, const char *b = nullptr, const char *c = nullptr,
            const char *d = nullptr, const char *e = nullptr, const char *f = nullptr);
char *_ADupN(const char *s, unsigned long n);
// A malloc'd copy; null (and the call marked failed) when the heap refuses.
char *_PDup(const char *s);
char *_PDupN(const char *s, unsigned long n);
char *_PCatV(const char *const *parts, int n);
char *_PCat(const char *a, const char *b = nullptr, const char *c = nullptr,
            const char *d = nullptr, const char *e = nullptr, const char *f = nullptr);

unsigned long _Len(const char *s);
bool _EndsWith(const char *s, char c);

// The parse steps.  Each takes the position and advances it on success; on
// failure it yields null and leaves the position where it was.
Name *_DemangleParse(char *name, char *&rest, unsigned long options);
TypeNode *_DemangleType(char *&p, TypeNode *enclosing);
TypeList *_DemangleArgs(char *&p, bool kept);
Qualifier *_DemangleQualifier(char *&p);
bool _DemangleComponent(char *&p, QualifierComponent *out);
char *_DemangleTemplateArgs(char *&p, unsigned long *count);
char *_DemangleSpecial(char *&p);

// Reads one type from the text s (the string being parsed meanwhile).
TypeNode *_DemangleTypeIn(char *s);
// A Name's text copied into the arena, the name destroyed.
char *_TakeText(Name *n);

// Persistent copies of parse results for a name to own.
Qualifier *_KeepQualifier(Qualifier *q, bool components);
TypeList *_KeepTypeList(TypeList *l);

// A consistency check of the demangler's own: reported through _assert.
void _DemangleAssert(const char *text, unsigned line) __attribute__((noreturn));
#define DM_ASSERT(cond, text) ((cond) ? (void)0 : _DemangleAssert(text, __LINE__))

#endif
