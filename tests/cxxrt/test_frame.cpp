// Frame-table exception handling as compiled code of the compiler family
// uses it: throwing through frames with clean-up actions, catch matching,
// rethrow, nested exceptions, the end of a catch, longjmp through frames,
// damaged tables, and the ends through terminate.
#include "tests/harness/harness.h"
#include "tests/cxxrt/frame_fixture.h"
#include "cxxrt/handlers.h"
#include "startup/except.h"
#include "startup/startup.h"
#include <setjmp.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>

TLog g_log;

namespace {

// ---- objects and their actions ----

struct Obj { int tag; };

void ObjDtor(void *p, int flag) {
    g_log.Add(flag == 2 ? (char)((Obj *)p)->tag : '?');
}

void *g_deleted;
long g_delete_extra;
void DeleteFn(void *p, long extra) {
    g_deleted = p;
    g_delete_extra = extra;
    g_log.Add('D');
}

// The thrown object: a Derived whose Base part lies at offset 4.
struct Derived { int d; int base; };
void ThrownDtor(void *p, int flag) {
    g_log.Add(flag == 2 && ((Derived *)p)->d == 42 ? 'X' : '?');
}
const _TypeDescriptor kDerivedT = {0, ThrownDtor, "7Derived:0,4Base:4"};
const _TypeDescriptor kDerivedPtrT = {0, nullptr, "X0P7Derived:0,X0P4Base:4"};

// Clean-up tables are static data in compiled code; these are built once.
struct Table1 { unsigned long sig, count; _CleanupEntry e[1]; };
struct Table2 { unsigned long sig, count; _CleanupEntry e[2]; };

const Table1 kTryOnly = {_CLEANUP_SIGNATURE, 1, {TryEntry(0)}};

// A frame with one destructor action at frame base - 96 (state 1).
const Table1 kDtorFrame = {_CLEANUP_SIGNATURE, 1, {{kObjects, (void *)ObjDtor, 1, 0, 0, 0}}};
// Three elements of 4 bytes at frame base - 96.
const Table1 kArrayFrame = {_CLEANUP_SIGNATURE, 1, {{kObjects, (void *)ObjDtor, 3, 4, 0, 0}}};
// A pointer stored at frame base - 96, released with extra 77.
const Table1 kDeleteFrame = {_CLEANUP_SIGNATURE, 1, {{kObjects, (void *)DeleteFn, CK_DELETE, 77, 0, 0}}};

Derived g_thrown_static;

void ThrowDerived(TFrame *, char *) {
    Derived d = {42, 7};
    TThrow(&kDerivedT, &d);
}

// Body of a frame with an action: builds its objects, then calls the next
// frame (user), which may throw.
void BodyWithObjects(TFrame *f, char *fb) {
    Obj *o = (Obj *)(fb + kObjects);
    if (f->table == &kDtorFrame) o[0].tag = 'B';
    if (f->table == &kArrayFrame) { o[0].tag = '0'; o[1].tag = '1'; o[2].tag = '2'; }
    if (f->table == &kDeleteFrame) *(void **)(fb + kObjects) = &g_thrown_static;
    TFrame *next = (TFrame *)f->user;
    if (next) TFramed(next);
    else ThrowDerived(f, fb);
}

void CallNext(TFrame *f, char *) { TFramed((TFrame *)f->user); }

void *g_bound;
int g_bound_value;
const char *g_catch_type;
bool CatchTyped(TFrame *, char *) {
    g_log.Add('H');
    g_bound = __CatchMatch(g_catch_type);
    if (g_bound) g_bound_value = *(int *)g_bound;
    return g_bound != nullptr;
}
bool CatchAny(TFrame *, char *) {
    g_log.Add('H');
    return true;
}

TFrame Frame(const void *table, long state, TBody body, THandler h, void *user) {
    TFrame f = {};
    f.table = table;
    f.state = state;
    f.body = body;
    f.handler = h;
    f.user = user;
    return f;
}

TEST(throw_through_three_frames_runs_each_action_once_innermost_first) {
    g_log.Clear();
    HostExceptionRegistration *head = *HostChainHead();
    TFrame d = Frame(&kDeleteFrame, 1, BodyWithObjects, nullptr, nullptr);
    TFrame c = Frame(&kArrayFrame, 1, BodyWithObjects, nullptr, &d);
    TFrame b = Frame(&kDtorFrame, 1, BodyWithObjects, nullptr, &c);
    TFrame a = Frame(&kTryOnly, 1, CallNext, CatchTyped, &b);
    g_catch_type = "7Derived";
    EXPECT_EQ(TFramed(&a), 1);
    // delete action, array elements last first, destructor, then the catch
    // code, and the thrown object when the catch ends.
    EXPECT_STREQ(g_log.text, "D210BHX");
    EXPECT_EQ(g_deleted, (void *)&g_thrown_static);
    EXPECT_EQ(g_delete_extra, 77L);
    EXPECT_TRUE(g_bound != nullptr);
    EXPECT_EQ((void *)*__CurrentException(), (void *)nullptr);
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
    // The frame returns normally into this function: the stack is intact.
    EXPECT_EQ(TFramed(&a), 1);
    EXPECT_STREQ(g_log.text, "D210BHXD210BHX");
}

// What a catch binds to, and what it does to the record.
Derived g_obj;

struct MatchCase {
    const char *list;
    const char *catch_type;
    long        offset;       // from the object; -1: no match
    unsigned long mode;
};

TEST(catch_match_tests_and_modes) {
    static const MatchCase cases[] = {
        {"7Derived:0,4Base:4", "7Derived", 0, 0},
        {"7Derived:0,4Base:4", "4Base", 4, 0},
        {"7Derived:0,4Base:4", "P4Base", -1, 0},
        {"7Derived:0,4Base:4", "RC4Base", 4, 0},
        {"7Derived:0,4Base:4", "R4Base", 4, 0},
        {"7Derived:0,4Base:4", "5Other", -1, 0},
        {"i:0", "i", 0, 0},
        {"i:", "Ci", 0, 0},
        {"i", "d", -1, 0},
        {"P7Derived:0", "Pv", 0, 0},
        {"PC7Derived:0", "Pv", -1, 0},
        {"PC7Derived:0", "PCv", 0, 0},
        {"P4Base:0", "PC4Base", 0, 0},
        {"A3_4Base:0", "P4Base", 0, 0},
        {"A3_4Base:0", "P5Other", -1, 0},
        {"X5i:0", "i", 0, 6},
        {"7Derived:0,4Base:4", "", -1, 0},   // shorter than every name
        {"PC7Derived:0", "PCVv", 0, 0},
        {"PVC7Derived:0", "PCv", -1, 0},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].catch_type, i);
        _TypeDescriptor t = {0, nullptr, cases[i].list};
        _ExceptionRecord x = {};
        x.type = &t;
        x.object = &g_obj;
        *__CurrentException() = &x;
        void *got = __CatchMatch(cases[i].catch_type);
        *__CurrentException() = nullptr;
        if (cases[i].offset < 0)
            EXPECT_EQ(got, (void *)nullptr);
        else
            EXPECT_EQ(got, (void *)((char *)&g_obj + cases[i].offset));
        EXPECT_EQ(x.match_mode, cases[i].mode);
    }
    CASE(nullptr, -1);
    EXPECT_EQ(__CatchMatch("i"), (void *)nullptr);   // nothing current
}

TEST(catch_match_virtual_base_and_pointer_adjustment) {
    // A base reached through a pointer: the word at offset 8 holds an
    // address, to which 4 is added.
    struct { int a, b; char *vbase; } obj;
    char vb[16];
    obj.vbase = vb;
    _TypeDescriptor t = {0, nullptr, "1V:0,4Base:8:4"};
    _ExceptionRecord x = {};
    x.type = &t;
    x.object = &obj;
    *__CurrentException() = &x;
    EXPECT_EQ(__CatchMatch("4Base"), (void *)(vb + 4));
    // A thrown pointer caught as a pointer to base: adjusted in place.
    Derived *p = &g_obj;
    _TypeDescriptor tp = {0, nullptr, "X0P7Derived:0,X0P4Base:4"};
    x.type = &tp;
    x.object = &p;
    EXPECT_EQ(__CatchMatch("P4Base"), (void *)&p);
    EXPECT_EQ((void *)p, (void *)&g_obj.base);
    EXPECT_EQ(x.match_mode, 1ul);
    EXPECT_EQ(x.saved_pointer, (unsigned long)&g_obj);
    // A null pointer stays null.
    p = nullptr;
    EXPECT_EQ(__CatchMatch("P4Base"), (void *)&p);
    EXPECT_EQ((void *)p, (void *)nullptr);
    *__CurrentException() = nullptr;
}

// ---- catches end to end ----

void *g_seen_ptr;
unsigned g_seen_count;
void ThrowDerivedPtr(TFrame *, char *) {
    Derived *p = &g_obj;
    TThrow(&kDerivedPtrT, &p);
}
// Inner catch: takes the pointer as P4Base (adjusting it), then rethrows.
bool CatchBasePtrThenRethrow(TFrame *, char *) {
    void *slot = __CatchMatch("P4Base");
    g_seen_ptr = slot ? *(void **)slot : nullptr;
    g_log.Add('h');
    return false;
}
bool CatchDerivedPtr(TFrame *, char *) {
    g_log.Add('H');
    void *slot = __CatchMatch("P7Derived");
    g_bound = slot ? *(void **)slot : nullptr;
    g_seen_count = (*__CurrentException())->throw_count;
    return slot != nullptr;
}

TEST(catch_by_base_and_by_pointer_with_rethrow_undoing_the_adjustment) {
    g_log.Clear();
    TFrame inner = Frame(&kTryOnly, 1, ThrowDerived, CatchTyped, nullptr);
    g_catch_type = "4Base";
    EXPECT_EQ(TFramed(&inner), 1);
    EXPECT_EQ(g_bound_value, 7);   // the Base part of the thrown Derived
    EXPECT_STREQ(g_log.text, "HX");

    g_log.Clear();
    TFrame in = Frame(&kTryOnly, 1, ThrowDerivedPtr, CatchBasePtrThenRethrow, nullptr);
    TFrame out = Frame(&kTryOnly, 1, CallNext, CatchDerivedPtr, &in);
    EXPECT_EQ(TFramed(&out), 1);
    EXPECT_EQ(g_seen_ptr, (void *)&g_obj.base);
    EXPECT_EQ(g_bound, (void *)&g_obj);   // the rethrow put the pointer back
    EXPECT_EQ(g_seen_count, 2u);
    EXPECT_STREQ(g_log.text, "hH");
}

TEST(no_matching_clause_rethrows_to_the_next_frame_and_catch_any) {
    g_log.Clear();
    TFrame b = Frame(&kDtorFrame, 1, BodyWithObjects, nullptr, nullptr);
    TFrame in = Frame(&kTryOnly, 1, CallNext, CatchTyped, &b);
    TFrame out = Frame(&kTryOnly, 1, CallNext, CatchAny, &in);
    g_catch_type = "P4Base";
    EXPECT_EQ(TFramed(&out), 1);
    EXPECT_EQ(in.caught, 0L);
    EXPECT_EQ(out.caught, 1L);
    EXPECT_STREQ(g_log.text, "BHHX");   // the destructor ran once
}

// A frame whose try region (state 2) is nested in a destructor region
// (state 1): the object encloses the try and is not destroyed by the throw.
const Table2 kObjectThenTry = {_CLEANUP_SIGNATURE, 2,
                               {{kObjects, (void *)ObjDtor, 1, 0, 0, 0}, TryEntry(1)}};

// Throws with the record's fields visible: sp_out gets the stack pointer
// as it was before the call of __Throw was prepared.
extern "C" void TThrowRecordingSp(_ExceptionRecord *x, const _TypeDescriptor *t, void *object,
                                  unsigned long *sp_out) __attribute__((noreturn));
__asm__(".text\n"
        "TThrowRecordingSp:\n"
        "  movl 16(%esp), %eax\n"
        "  movl %esp, (%eax)\n"
        "  pushl 12(%esp)\n"
        "  pushl 12(%esp)\n"
        "  pushl 12(%esp)\n"
        "  call __Throw\n");

unsigned long g_sp_before_throw;
_ExceptionRecord g_record;
Derived g_record_obj = {42, 1};
void BodyObjectThenThrow(TFrame *, char *fb) {
    ((Obj *)(fb + kObjects))->tag = 'O';
    TThrowRecordingSp(&g_record, &kDerivedT, &g_record_obj, &g_sp_before_throw);
}
_ExceptionRecord g_at_catch;
char *g_catch_fb;
bool CatchAnyKeepingRecord(TFrame *, char *fb) {
    g_log.Add('H');
    g_at_catch = **__CurrentException();
    g_catch_fb = fb;
    return true;
}

TEST(exception_record_at_the_catch) {
    g_log.Clear();
    static _ExceptionRecord outer_record;   // being handled, storage not on the stack
    _ExceptionRecord *outer = &outer_record;
    *__CurrentException() = outer;
    TFrame f = Frame(&kObjectThenTry, 2, BodyObjectThenThrow, CatchAnyKeepingRecord, nullptr);
    f.handler_state = 1;   // the handler is inside the object's region
    g_record_obj.d = 1;    // no 'X' from its destructor: it is logged as '?'
    f.level = 1;
    EXPECT_EQ(TFramed(&f), 1);
    EXPECT_STREQ(g_log.text, "H?");
    EXPECT_EQ(g_at_catch.thrower_sp, g_sp_before_throw);
    EXPECT_EQ((void *)g_at_catch.type, (void *)&kDerivedT);
    EXPECT_EQ(g_at_catch.object, (void *)&g_record_obj);
    EXPECT_EQ((void *)g_at_catch.previous, (void *)outer);
    EXPECT_EQ(g_at_catch.catch_frame, (unsigned long)g_catch_fb);
    EXPECT_EQ((unsigned)g_at_catch.state, 1u);         // the try region's next state
    EXPECT_EQ((unsigned)g_at_catch.throw_count, 1u);
    EXPECT_EQ(g_at_catch.match_mode, 0ul);
    // The catch sp is the frame's own, above the thrower's.
    EXPECT_TRUE(g_at_catch.catch_sp > g_sp_before_throw);
    EXPECT_TRUE(g_at_catch.catch_sp < (unsigned long)g_catch_fb);
    EXPECT_EQ((void *)*__CurrentException(), (void *)outer);   // back to the outer one
    *__CurrentException() = nullptr;
}

// ---- nested exceptions ----

void ThrowSecond(TFrame *, char *) {
    Derived d = {42, 8};
    TThrow(&kDerivedT, &d);
}
_ExceptionRecord *g_outer_current;
bool g_outer_still_current;
// A handler that throws and catches a second exception inside itself.
bool CatchAndThrowInside(TFrame *, char *) {
    g_log.Add('H');
    g_outer_current = *__CurrentException();
    TFrame inner = Frame(&kTryOnly, 1, ThrowSecond, CatchAny, nullptr);
    TFramed(&inner);
    g_outer_still_current = *__CurrentException() == g_outer_current;
    return true;
}
// A handler that throws a second exception out of itself.
bool CatchAndThrowOut(TFrame *, char *) {
    g_log.Add('h');
    ThrowSecond(nullptr, nullptr);
    return false;
}

TEST(nested_throw_inside_a_catch) {
    g_log.Clear();
    TFrame f = Frame(&kTryOnly, 1, ThrowDerived, CatchAndThrowInside, nullptr);
    EXPECT_EQ(TFramed(&f), 1);
    EXPECT_TRUE(g_outer_still_current);
    EXPECT_STREQ(g_log.text, "HHXX");
    EXPECT_EQ((void *)*__CurrentException(), (void *)nullptr);

    // The second exception leaves the first one's handler: both end when
    // the outer catch ends.
    g_log.Clear();
    TFrame in = Frame(&kTryOnly, 1, ThrowDerived, CatchAndThrowOut, nullptr);
    TFrame out = Frame(&kTryOnly, 1, CallNext, CatchAny, &in);
    HostExceptionRegistration *head = *HostChainHead();
    EXPECT_EQ(TFramed(&out), 1);
    EXPECT_STREQ(g_log.text, "hHXX");
    EXPECT_EQ((void *)*__CurrentException(), (void *)nullptr);
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
}

// A library function that calls back into the program guards itself with
// a registration record of its own; a throw passes it.
__attribute__((noinline)) void GuardedLibraryCall(TFrame *f, char *fb) {
    _CRITLIB_GUARD();
    BodyWithObjects(f, fb);
    __asm__ volatile("" ::: "memory");
}

TEST(throw_passes_the_guard_of_a_library_function) {
    g_log.Clear();
    HostExceptionRegistration *head = *HostChainHead();
    TFrame b = Frame(&kDtorFrame, 1, GuardedLibraryCall, nullptr, nullptr);
    TFrame a = Frame(&kTryOnly, 1, CallNext, CatchAny, &b);
    EXPECT_EQ(TFramed(&a), 1);
    EXPECT_STREQ(g_log.text, "BHX");
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
    EXPECT_EQ(_PGLOBAL_PTR->flags & GF_NOCLEANUP, 0ul);
}

// A signal handler that throws: the exception leaves raise and the
// records it linked.
void ThrowingSignalHandler(int) { ThrowDerived(nullptr, nullptr); }
void BodyRaise(TFrame *, char *) {
    signal(SIGUSR1, ThrowingSignalHandler);
    raise(SIGUSR1);
    g_log.Add('!');   // not reached
}

TEST(throw_out_of_a_signal_handler) {
    g_log.Clear();
    HostExceptionRegistration *head = *HostChainHead();
    TFrame a = Frame(&kTryOnly, 1, BodyRaise, CatchAny, nullptr);
    EXPECT_EQ(TFramed(&a), 1);
    EXPECT_STREQ(g_log.text, "HX");
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
    EXPECT_EQ((void *)signal(SIGUSR1, SIG_DFL), (void *)SIG_DFL);   // reset before the call
}

// ---- longjmp through frames ----

jmp_buf g_jb;
void BodyLongjmp(TFrame *f, char *fb) {
    ((Obj *)(fb + kObjects))->tag = 'J';
    if (f->user) TFramed((TFrame *)f->user);
    else longjmp(g_jb, 1);
}

TEST(longjmp_runs_the_clean_up_of_the_frames_it_leaves) {
    g_log.Clear();
    TFrame in = Frame(&kDtorFrame, 1, BodyLongjmp, nullptr, nullptr);
    TFrame out = Frame(&kDtorFrame, 1, BodyLongjmp, nullptr, &in);
    HostExceptionRegistration *head = *HostChainHead();
    if (setjmp(g_jb) == 0) TFramed(&out);
    EXPECT_STREQ(g_log.text, "JJ");
    EXPECT_EQ((void *)*HostChainHead(), (void *)head);
}

// ---- damaged tables ----

const Table1 kBadSignature = {0xBEEFDEAEul, 1, {{kObjects, (void *)ObjDtor, 1, 0, 0, 0}}};
const Table1 kBadTry = {0xDEADBEEFul, 1, {TryEntry(0)}};
// An object-relative indirect entry: with the base flag set the walk stops
// there and the entry below it never runs.
const Table2 kIndirect = {_CLEANUP_SIGNATURE, 2,
                          {{kObjects, (void *)ObjDtor, 1, 0, 0, 0},
                           {0, (void *)ObjDtor, 1, 0, CF_RELATIVE | CF_INDIRECT, 1}}};
Obj g_indirect_obj = {'I'};
Obj *g_indirect_ptr = &g_indirect_obj;

void BodyObjectsThrow(TFrame *, char *fb) {
    ((Obj *)(fb + kObjects))->tag = 'B';
    ThrowDerived(nullptr, nullptr);
}

struct DamageCase {
    const char *name;
    const void *table;
    long        state;
    long        base_flag;
    THandler    handler;
    const char *log;
};

TEST(damaged_tables_are_passed_over) {
    static const DamageCase cases[] = {
        {"wrong signature", &kBadSignature, 1, 0, nullptr, "HX"},
        {"wrong signature on a try", &kBadTry, 1, 0, CatchAny, "HX"},
        {"state beyond the count", &kDtorFrame, 2, 0, nullptr, "HX"},
        {"relative indirect", &kIndirect, 2, 0, nullptr, "IBHX"},
        {"relative indirect, base flag", &kIndirect, 2, 1, nullptr, "HX"},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].name, i);
        g_log.Clear();
        TFrame in = Frame(cases[i].table, cases[i].state, BodyObjectsThrow, cases[i].handler, nullptr);
        in.object_base = (char *)&g_indirect_ptr;
        in.base_flag = cases[i].base_flag;
        TFrame out = Frame(&kTryOnly, 1, CallNext, CatchAny, &in);
        EXPECT_EQ(TFramed(&out), 1);
        EXPECT_EQ(in.caught, 0L);
        EXPECT_STREQ(g_log.text, cases[i].log);
    }
    CASE(nullptr, -1);
}

// ---- ends through terminate ----

void OnTerminate() {
    const char m[] = "terminate handler\n";
    unsigned long n;
    HostWrite(1, m, sizeof m - 1, &n);
}

void UncaughtThrow(void *) {
    set_terminate(OnTerminate);
    g_log.Clear();
    TFrame b = Frame(&kDtorFrame, 1, BodyWithObjects, nullptr, nullptr);
    TFramed(&b);
}
void RethrowNothing(void *) {
    set_terminate(OnTerminate);
    __ReThrow(0);
}
void UncaughtNoHandler(void *) { ThrowDerived(nullptr, nullptr); }
// A destructor that throws while the search runs it.
void ThrowingDtor(void *, int) { ThrowSecond(nullptr, nullptr); }
const Table1 kThrowingDtorFrame = {_CLEANUP_SIGNATURE, 1, {{kObjects, (void *)ThrowingDtor, 1, 0, 0, 0}}};
void DtorThrowsDuringSearch(void *) {
    set_terminate(OnTerminate);
    TFrame in = Frame(&kThrowingDtorFrame, 1, BodyObjectsThrow, nullptr, nullptr);
    TFrame out = Frame(&kTryOnly, 1, CallNext, CatchAny, &in);
    TFramed(&out);
}

TEST(uncaught_throw_and_empty_rethrow_end_through_terminate) {
    static const TEndCase cases[] = {
        {"uncaught", UncaughtThrow, "terminate handler\n"},
        {"rethrow with no exception", RethrowNothing, "terminate handler\n"},
        {"uncaught, no handler", UncaughtNoHandler, ""},
        {"destructor throws during the search", DtorThrowsDuringSearch, "terminate handler\n"},
    };
    ExpectAbortEnds(cases, sizeof cases / sizeof cases[0]);
}

} // namespace
