// g++ exceptions thrown by program code that a library function calls: the
// array helpers (which recover as they do for the frame-table mechanism),
// the searches and qsort, raise, the exit list, the math-error hook (called
// from a math function directly or on its floating-point exception) and the
// 32-to-16-bit call path.  Each exception reaches
// the program's handler with the program's own frames cleaned up on the
// way, and the host's handler chain is as it was before the call; a throw
// where the helpers may not let one pass ends in terminate.
#include "tests/harness/harness.h"
#include "cxxrt/frame_eh.h"
#include "cxxrt/handlers.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <search.h>
#include <signal.h>
#include <io.h>
#include <math.h>

extern "C" {
void *__vec__new(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));
void *__vec__new__place(void *, long, unsigned long, void (*)(void *), void (*)(void *, int));
void __vec__debug__delete(void *, const char *, unsigned int, long, unsigned long, void (*)(void *, int));
void *__vec__copy(void *, void *, long, unsigned long, void (*)(void *, void *), void (*)(void *, int));
void *__vec__assign(void *, void *, long, unsigned long, void (*)(void *, void *));
unsigned long __KTW3216(void *routine, unsigned long arg_bytes, ...);
}

namespace {

// Elements of 12 bytes.  The log shows each construction ('c' and the
// index), copy ('k'), assignment ('a'), destruction (the index), and the
// program frame's own clean-up ('~').
// In a child that ends in terminate the log goes straight to standard
// output as well.
char g_log[64];
bool g_echo;
void Log(char c) {
    size_t n = strlen(g_log);
    if (n < sizeof g_log - 1) { g_log[n] = c; g_log[n + 1] = 0; }
    if (g_echo) _write(1, &c, 1);
}

const unsigned long kSize = 12;
char *g_base;
int g_throw_at = -1;          // element whose constructor, copy or assignment throws
int g_dtor_throw_at = -1;     // element whose destructor throws
int g_second_throw_at = -1;   // element whose destructor throws once more
int g_bad_flag;

int IndexOf(void *p) { return (int)(((char *)p - g_base) / (long)kSize); }

void Ctor(void *p) {
    if (!g_base) g_base = (char *)p;     // an array on the heap
    int i = IndexOf(p);
    if (i == g_throw_at) throw 100 + i;
    Log('c');
    Log((char)('0' + i));
}
void Dtor(void *p, int flag) {
    if (flag != 2) ++g_bad_flag;
    int i = IndexOf(p);
    Log((char)('0' + i));
    if (i == g_dtor_throw_at) throw 200 + i;
    if (i == g_second_throw_at) throw 'x';
}
void Copy(void *d, void *) {
    int i = IndexOf(d);
    if (i == g_throw_at) throw 300 + i;
    Log('k');
}
void Assign(void *d, void *) {
    int i = IndexOf(d);
    if (i == g_throw_at) throw 400 + i;
    Log('a');
}

char g_array[8 + 6 * kSize];
char g_source[6 * kSize];

void VecNewStorage() { g_base = g_array; __vec__new(g_array, 5, kSize, Ctor, Dtor); }
void VecNewHeap() { g_base = nullptr; __vec__new(nullptr, 5, kSize, Ctor, Dtor); }
void VecNewPlace() { g_base = g_array + 8; __vec__new__place(g_array, 5, kSize, Ctor, Dtor); }
void VecCopy() { g_base = g_array; __vec__copy(g_array, g_source, 5, kSize, Copy, Dtor); }
void VecCopyNoDtor() { g_base = g_array; __vec__copy(g_array, g_source, 5, kSize, Copy, nullptr); }
void VecAssign() { g_base = g_array; __vec__assign(g_array, g_source, 5, kSize, Assign); }
void VecDelete() { g_base = g_array; __vec__delete(g_array, 4, kSize, Dtor); }
void VecDeleteCounted() {
    g_base = g_array + 8;
    __vec__new__place(g_array, 4, kSize, nullptr, nullptr);
    __vec__delete(g_array + 8, -1, kSize, Dtor);
}
void VecDebugDelete() { g_base = g_array; __vec__debug__delete(g_array, "f.cpp", 7, 4, kSize, Dtor); }

int g_key = 3;
int g_items[4] = {1, 3, 5, 7};
int Compare(const void *a, const void *b) {
    if (*(const int *)a == 3 || *(const int *)b == 3) throw 500;
    return *(const int *)a - *(const int *)b;
}
void Bsearch() { bsearch(&g_key, g_items, 4, sizeof(int), Compare); }
void Lfind() { unsigned n = 4; _lfind(&g_key, g_items, &n, sizeof(int), Compare); }
void Lsearch() { unsigned n = 4; _lsearch(&g_key, g_items, &n, sizeof(int), Compare); }
void Qsort() { int v[4] = {7, 3, 5, 1}; qsort(v, 4, sizeof(int), Compare); }

void ThrowingHandler(int sig) { throw 600 + sig; }
void Raise() { signal(SIGUSR2, ThrowingHandler); raise(SIGUSR2); }

unsigned long ThrowingRoutine(unsigned long a, unsigned long b) { throw (int)(a + b); }
void CallPath() { __KTW3216((void *)ThrowingRoutine, 8, 400ul, 500ul); }

// The program's math-error hook, throwing when asked to.  The compiler takes
// a direct call of a math function not to throw: the calls go through
// pointers, as a program's own would.
bool g_hook_throws;
double (*volatile g_ln)(double) = log;
double (*volatile g_exp)(double) = exp;
double (*volatile g_pow)(double, double) = pow;
void MathFault() { g_hook_throws = true; g_ln(-1.0); }           // invalid operation
void MathOverflow() { g_hook_throws = true; g_exp(1000.0); }
void MathDetected() { g_hook_throws = true; g_pow(0.0, -1.0); }   // found by pow itself

struct Cleanup { ~Cleanup() { Log('~'); } };

// A frame of the program's own between the library call and the handler.
__attribute__((noinline)) void WithCleanup(void (*call)()) {
    Cleanup c;
    call();
}

TEST(exceptions_pass_library_frames_to_the_program_handler) {
    static const struct {
        const char *name;
        void (*call)();
        int throw_at, dtor_throw_at;
        const char *log;
        int value;
    } cases[] = {
        // construction of element 3 of 5: 2, 1 and 0 are destroyed
        {"vec_new into storage", VecNewStorage, 3, -1, "c0c1c2210~", 103},
        {"vec_new on the heap", VecNewHeap, 3, -1, "c0c1c2210~", 103},
        {"vec_new_place", VecNewPlace, 3, -1, "c0c1c2210~", 103},
        // the copy of element 2: the copies 1 and 0 go (none without a destructor)
        {"vec_copy", VecCopy, 2, -1, "kk10~", 302},
        {"vec_copy without destructor", VecCopyNoDtor, 2, -1, "kk~", 302},
        // assignment has no recovery
        {"vec_assign", VecAssign, 2, -1, "aa~", 402},
        // the destructor of element 2 of 4: 1 and 0 are still destroyed
        {"vec_delete", VecDelete, -1, 2, "3210~", 202},
        {"vec_delete counted", VecDeleteCounted, -1, 2, "3210~", 202},
        {"vec_debug_delete", VecDebugDelete, -1, 2, "3210~", 202},
        {"bsearch", Bsearch, -1, -1, "~", 500},
        {"_lfind", Lfind, -1, -1, "~", 500},
        {"_lsearch", Lsearch, -1, -1, "~", 500},
        {"qsort", Qsort, -1, -1, "~", 500},
        {"raise", Raise, -1, -1, "~", 600 + SIGUSR2},
        {"32-to-16-bit call path", CallPath, -1, -1, "~", 900},
        {"math-error hook on a fault", MathFault, -1, -1, "~", 1000 + DOMAIN},
        {"math-error hook on overflow", MathOverflow, -1, -1, "~", 1000 + OVERFLOW},
        {"math-error hook on a detected error", MathDetected, -1, -1, "~", 1000 + DOMAIN},
    };
    HostExceptionRegistration *head = *HostChainHead();
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].name, i);
        g_log[0] = 0;
        g_throw_at = cases[i].throw_at;
        g_dtor_throw_at = cases[i].dtor_throw_at;
        int caught = 0;
        try {
            WithCleanup(cases[i].call);
        } catch (int v) {
            caught = v;
        }
        EXPECT_EQ(caught, cases[i].value);
        EXPECT_STREQ(g_log, cases[i].log);
        EXPECT_EQ((void *)*HostChainHead(), (void *)head);
    }
    CASE(nullptr, -1);
    g_hook_throws = false;
    EXPECT_EQ(g_bad_flag, 0);
    // the math functions work as before afterwards
    EXPECT_TRUE(g_pow(2.0, 10.0) == 1024.0);
    EXPECT_TRUE(g_ln(1.0) == 0.0);
    g_throw_at = g_dtor_throw_at = -1;
    // The helpers work as before afterwards.
    g_log[0] = 0;
    g_base = g_array;
    __vec__new(g_array, 3, kSize, Ctor, Dtor);
    __vec__delete(g_array, 3, kSize, Dtor);
    EXPECT_STREQ(g_log, "c0c1c2210");
}

// An exit function that throws leaves exit to the program's handler.
void ThrowingExitFunction() { throw 700; }
void ExitThrows(void *) {
    g_log[0] = 0;
    atexit(ThrowingExitFunction);
    try {
        WithCleanup([] { exit(0); });
    } catch (int v) {
        printf("caught %d %s", v, g_log);
        fflush(stdout);
    }
}

TEST(exception_out_of_an_exit_function) {
    vxh::Child c;
    vxh::RunChild(&c, ExitThrows);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_STREQ(c.out, "caught 700 ~");
}

// ---- where an exception may not pass: terminate ----

void Mark() {
    fputs("T", stdout);
    fflush(stdout);
}

// A destructor that throws while construction is undone, or while the
// elements below a throwing destructor are destroyed.
void DtorThrowsWhileUndoing(void *) {
    g_base = g_array;
    g_throw_at = 3;
    g_second_throw_at = 1;
    try { __vec__new(g_array, 5, kSize, Ctor, Dtor); } catch (...) { fputs("wrong: caught", stdout); }
}
void SecondDtorThrows(void *) {
    g_base = g_array;
    g_dtor_throw_at = 3;
    g_second_throw_at = 1;
    try { __vec__delete(g_array, 5, kSize, Dtor); } catch (...) { fputs("wrong: caught", stdout); }
}
// The clean-up helpers run actions while an exception passes.
void InvokeDtorThrows(void *) {
    g_base = g_array;
    g_dtor_throw_at = 0;
    _CleanupEntry one = {0, (void *)Dtor, 1, 0, 0, 0};
    try { __Invoke__Destructor(&one, g_array); } catch (...) { fputs("wrong: caught", stdout); }
}
void InvokeArrayDtorThrows(void *) {
    g_base = g_array;
    g_dtor_throw_at = 1;
    _CleanupEntry three = {0, (void *)Dtor, 3, (long)kSize, 0, 0};
    try { __Invoke__Destructor(&three, g_array); } catch (...) { fputs("wrong: caught", stdout); }
}
void DeleteFnThrows(void *, long) { throw 800; }
void InvokeDeleteThrows(void *) {
    _CleanupEntry del = {0, (void *)DeleteFnThrows, CK_DELETE, 0, 0, 0};
    void *p = g_array;
    try { __Invoke__Delete(&del, &p); } catch (...) { fputs("wrong: caught", stdout); }
}
void Echoing(void *fn) {
    g_echo = true;
    ((void (*)(void *))fn)(nullptr);
}
void WithMark(void *fn) {
    set_terminate(Mark);
    Echoing(fn);
}

TEST(a_throw_where_none_may_pass_ends_in_terminate) {
    static const struct {
        const char *name;
        void (*fn)(void *);
        const char *out, *err;
    } cases[] = {
        {"destructor throws while construction is undone", DtorThrowsWhileUndoing, "c0c1c221",
         "C++ exception of type c left a function that may not throw\r\n"},
        {"second destructor throws", SecondDtorThrows, "4321",
         "C++ exception of type c left a function that may not throw\r\n"},
        {"destructor action", InvokeDtorThrows, "0",
         "C++ exception of type i left a function that may not throw\r\n"},
        {"array destructor action", InvokeArrayDtorThrows, "21",
         "C++ exception of type i left a function that may not throw\r\n"},
        {"delete action", InvokeDeleteThrows, "",
         "C++ exception of type i left a function that may not throw\r\n"},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE(cases[i].name, i);
        vxh::Child c;
        vxh::RunChild(&c, Echoing, (void *)cases[i].fn);
        EXPECT_EQ(c.exit_code, 3);
        EXPECT_STREQ(c.out, cases[i].out);
        EXPECT_STREQ(c.err, cases[i].err);
        // A terminate handler of the program's own runs instead of the report.
        vxh::RunChild(&c, WithMark, (void *)cases[i].fn);
        EXPECT_EQ(c.exit_code, 3);
        EXPECT_TRUE(c.out_len > 0 && c.out[c.out_len - 1] == 'T');
        EXPECT_EQ(c.err_len, 0ul);
    }
    CASE(nullptr, -1);
}

} // namespace

extern "C" int _matherr(struct exception *e) {
    if (g_hook_throws) throw 1000 + e->type;
    return 0;
}
