// Thrown pointers: qualification conversions (adding const/volatile, at
// deeper levels only under const), conversion to void*, nullptr caught by
// any pointer handler, string literals, and the conversions that must not
// happen (dropping const, T** to const T**, function pointer to void*).
#include <stdio.h>

// T* converts to S*, but T** does not convert to S**: the derived-to-base step applies to one
// level only.
struct S { int v = 5; };
struct T : S {};
static int g_value = 9;
static void Fn() {}
// From C++17 noexcept is part of the function's type: a handler may drop it but not add it.
static void Nothrow() noexcept {}

// The text argument records the expectation: "caught" where the clause must match, "wrong" where
// it must not, so those rows should print "no match".
#define TRY(what, expr, handler, text) \
    try { expr; } catch (handler) { puts(what ": " text); } catch (...) { puts(what ": no match"); }

int main() {
    // pi and cpi hold the same address; only their static types differ, and the type alone selects
    // the handler.
    int *pi = &g_value;
    const int *cpi = &g_value;
    // Were int** accepted as const int**, a const int* could be stored in pi through it; const at
    // the middle level rules that out.
    int **ppi = &pi;
    T t;
    // Matching looks at the type thrown, not the value: a thrown 0 is an int and does not match
    // int*, although a literal 0 can initialise a pointer.
    TRY("int* as const int*", throw pi, const int *, "caught")
    TRY("int* as volatile int*", throw pi, volatile int *, "caught")
    TRY("int* as const volatile int*", throw pi, const volatile int *, "caught")
    TRY("const int* as int*", throw cpi, int *, "wrong")
    TRY("int* as void*", throw pi, void *, "caught")
    TRY("const int* as void*", throw cpi, void *, "wrong")
    TRY("const int* as const void*", throw cpi, const void *, "caught")
    TRY("int** as const int* const*", throw ppi, const int *const *, "caught")
    TRY("int** as const int**", throw ppi, const int **, "wrong")
    TRY("int** as void*", throw ppi, void *, "caught")
    TRY("int** as void**", throw ppi, void **, "wrong")
    TRY("T* as S*", throw &t, S *, "caught")
    TRY("T* as const S*", throw &t, const S *, "caught")
    TRY("T** as S**", throw (T **)nullptr, S **, "wrong")
    TRY("nullptr as int*", throw nullptr, int *, "caught")
    TRY("nullptr as S*", throw nullptr, S *, "caught")
    TRY("literal as const char*", throw "text", const char *, "caught")
    TRY("literal as char*", throw "text", char *, "wrong")
    TRY("function pointer", throw &Fn, void (*)(), "caught")
    TRY("function pointer as void*", throw &Fn, void *, "wrong")
    TRY("noexcept function as plain", throw &Nothrow, void (*)(), "caught")
    TRY("plain function as noexcept", throw &Fn, void (*)() noexcept, "wrong")
    TRY("member pointer", throw &S::v, int S::*, "caught")
    TRY("member pointer as const", throw &S::v, const int S::*, "caught")
    TRY("int as int*", throw 0, int *, "wrong")
    try { throw pi; } catch (const int *p) { printf("value through pointer %d\n", *p); }
    try { throw (int *)nullptr; } catch (int *p) { printf("null pointer %d\n", p == nullptr); }
    // The thrown object is a nullptr_t, not an S*, so p has to be set to a null pointer when the
    // handler is entered.
    try { throw nullptr; } catch (S *p) { printf("nullptr binds null %d\n", p == nullptr); }
    return 0;
}
