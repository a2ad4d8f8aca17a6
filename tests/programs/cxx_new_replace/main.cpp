// Replacing the global storage operators: REPLACED is a mask of the forms
// this build defines itself (all by default).  Every form is called by
// name; the call must reach the program's own form, or, for a form the
// program left to the library, the program's form that the standard says
// the library's one calls (new[] calls new, the nothrow forms the plain
// ones, the sized deletes the unsized ones, ...).  The library's own
// allocations (classic stream buffers, a thrown object) keep working.
#include <new>
#include <iostream.h>
#include <strstrea.h>
#include <stdio.h>
#include <stdlib.h>

enum Form {
    kNew, kNewArr, kDel, kDelArr, kNewNt, kNewArrNt, kDelNt, kDelArrNt,
    kDelSized, kDelArrSized,
    kNewAl, kNewArrAl, kDelAl, kDelArrAl, kDelSizedAl, kDelArrSizedAl,
    kNewAlNt, kNewArrAlNt, kDelAlNt, kDelArrAlNt, kForms
};
static const char *const kNames[kForms] = {
    "new", "new[]", "delete", "delete[]", "new nothrow", "new[] nothrow", "delete nothrow",
    "delete[] nothrow", "delete sized", "delete[] sized", "new aligned", "new[] aligned",
    "delete aligned", "delete[] aligned", "delete sized aligned", "delete[] sized aligned",
    "new aligned nothrow", "new[] aligned nothrow", "delete aligned nothrow",
    "delete[] aligned nothrow"};
// The form the library's default of each form calls (-1: none, it allocates).
static const int kCalls[kForms] = {
    -1, kNew, -1, kDel, kNew, kNewArr, kDel, kDelArr, kDel, kDelArr,
    -1, kNewAl, -1, kDelAl, kDelAl, kDelArrAl, kNewAl, kNewArrAl, kDelAl, kDelArrAl};

#ifndef REPLACED
#define REPLACED 0xFFFFF
#endif
#define R(f) ((REPLACED >> (f)) & 1)

static int g_count[kForms];

// Blocks of the program's own forms come from malloc, as the library's do,
// so that any mix of replaced and library forms stays consistent.
__attribute__((unused)) static void *Take(int form, std::size_t n) {
    ++g_count[form];
    return malloc(n ? n : 1);
}
__attribute__((unused)) static void Give(int form, void *p) {
    ++g_count[form];
    free(p);
}

#if R(0)
void *operator new(std::size_t n) { return Take(kNew, n); }
#endif
#if R(1)
void *operator new[](std::size_t n) { return Take(kNewArr, n); }
#endif
#if R(2)
void operator delete(void *p) throw() { Give(kDel, p); }
#endif
#if R(3)
void operator delete[](void *p) throw() { Give(kDelArr, p); }
#endif
#if R(4)
void *operator new(std::size_t n, const std::nothrow_t &) throw() { return Take(kNewNt, n); }
#endif
#if R(5)
void *operator new[](std::size_t n, const std::nothrow_t &) throw() { return Take(kNewArrNt, n); }
#endif
#if R(6)
void operator delete(void *p, const std::nothrow_t &) throw() { Give(kDelNt, p); }
#endif
#if R(7)
void operator delete[](void *p, const std::nothrow_t &) throw() { Give(kDelArrNt, p); }
#endif
#if __cplusplus >= 201402L
#if R(8)
void operator delete(void *p, std::size_t) noexcept { Give(kDelSized, p); }
#endif
#if R(9)
void operator delete[](void *p, std::size_t) noexcept { Give(kDelArrSized, p); }
#endif
#endif
#if __cpp_aligned_new
// Aligned blocks keep malloc's address in the word in front.
__attribute__((unused)) static void *TakeAl(int form, std::size_t n, std::align_val_t a) {
    ++g_count[form];
    std::size_t al = (std::size_t)a;
    char *raw = (char *)malloc(n + al + sizeof(void *));
    char *p = (char *)(((unsigned long)raw + sizeof(void *) + al - 1) & ~(unsigned long)(al - 1));
    ((void **)p)[-1] = raw;
    return p;
}
__attribute__((unused)) static void GiveAl(int form, void *p) {
    ++g_count[form];
    if (p) free(((void **)p)[-1]);
}
#if R(10)
void *operator new(std::size_t n, std::align_val_t a) { return TakeAl(kNewAl, n, a); }
#endif
#if R(11)
void *operator new[](std::size_t n, std::align_val_t a) { return TakeAl(kNewArrAl, n, a); }
#endif
#if R(12)
void operator delete(void *p, std::align_val_t) noexcept { GiveAl(kDelAl, p); }
#endif
#if R(13)
void operator delete[](void *p, std::align_val_t) noexcept { GiveAl(kDelArrAl, p); }
#endif
#if R(14)
void operator delete(void *p, std::size_t, std::align_val_t) noexcept { GiveAl(kDelSizedAl, p); }
#endif
#if R(15)
void operator delete[](void *p, std::size_t, std::align_val_t) noexcept { GiveAl(kDelArrSizedAl, p); }
#endif
#if R(16)
void *operator new(std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept {
    return TakeAl(kNewAlNt, n, a);
}
#endif
#if R(17)
void *operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t &) noexcept {
    return TakeAl(kNewArrAlNt, n, a);
}
#endif
#if R(18)
void operator delete(void *p, std::align_val_t, const std::nothrow_t &) noexcept { GiveAl(kDelAlNt, p); }
#endif
#if R(19)
void operator delete[](void *p, std::align_val_t, const std::nothrow_t &) noexcept {
    GiveAl(kDelArrAlNt, p);
}
#endif
#endif

static int g_failed;

// The program's form that a call of form f must reach (-1: none).
static int Reached(int f) {
    while (f >= 0 && !R(f)) f = kCalls[f];
    return f;
}

static void Check(int f, const int *before) {
    int want = Reached(f);
    for (int i = 0; i < kForms; ++i) {
        int got = g_count[i] - before[i];
        if (got != (i == want)) {
            printf("%s: the program's %s was called %d times\n", kNames[f], kNames[i], got);
            g_failed = 1;
        }
    }
}

#define CALL(f, expr)                                                                  \
    do {                                                                               \
        int before[kForms];                                                            \
        for (int i = 0; i < kForms; ++i) before[i] = g_count[i];                       \
        expr;                                                                          \
        Check(f, before);                                                              \
    } while (0)

struct Thrown {
    char text[40];
};

int main() {
    void *p = 0;
    CALL(kNew, p = ::operator new(24));
    CALL(kDel, ::operator delete(p));
    CALL(kNewArr, p = ::operator new[](24));
    CALL(kDelArr, ::operator delete[](p));
    CALL(kNewNt, p = ::operator new(24, std::nothrow));
    CALL(kDelNt, ::operator delete(p, std::nothrow));
    CALL(kNewArrNt, p = ::operator new[](24, std::nothrow));
    CALL(kDelArrNt, ::operator delete[](p, std::nothrow));
#if __cplusplus >= 201402L
    p = ::operator new(24);
    CALL(kDelSized, ::operator delete(p, 24));
    p = ::operator new[](24);
    CALL(kDelArrSized, ::operator delete[](p, 24));
#endif
#if __cpp_aligned_new
    std::align_val_t al = std::align_val_t(64);
    CALL(kNewAl, p = ::operator new(24, al));
    if ((unsigned long)p % 64) printf("new aligned: %p is not aligned\n", p), g_failed = 1;
    CALL(kDelAl, ::operator delete(p, al));
    CALL(kNewArrAl, p = ::operator new[](24, al));
    CALL(kDelArrAl, ::operator delete[](p, al));
    p = ::operator new(24, al);
    CALL(kDelSizedAl, ::operator delete(p, 24, al));
    p = ::operator new[](24, al);
    CALL(kDelArrSizedAl, ::operator delete[](p, 24, al));
    CALL(kNewAlNt, p = ::operator new(24, al, std::nothrow));
    CALL(kDelAlNt, ::operator delete(p, al, std::nothrow));
    CALL(kNewArrAlNt, p = ::operator new[](24, al, std::nothrow));
    CALL(kDelArrAlNt, ::operator delete[](p, al, std::nothrow));
    struct alignas(128) Wide { char c[3]; };
    Wide *w = new Wide[3];
    if ((unsigned long)w % 128) printf("new Wide[3]: %p is not aligned\n", (void *)w), g_failed = 1;
    delete[] w;
#endif
    // new-expressions and the library's own storage.
    int *ints = new int[100];
    for (int i = 0; i < 100; ++i) ints[i] = i;
    delete[] ints;
    cout << "streams: " << 42 << endl;
    ostrstream os;
    for (int i = 0; i < 200; ++i) os << "grow ";
    os << ends;
    char *text = os.str();
    if (!text || text[0] != 'g') printf("ostrstream lost its text\n"), g_failed = 1;
    delete[] text;
    try {
        Thrown t = {"thrown and caught"};
        throw t;
    } catch (const Thrown &t) {
        cout << t.text << endl;
    }
    cout << (g_failed ? "FAILED" : "ok") << endl;
    return g_failed;
}
