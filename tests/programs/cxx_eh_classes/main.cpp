// Class objects thrown by value and caught by value, by reference and by
// public base class; the first matching clause wins; private and ambiguous
// bases do not match.  Copies and destructions of the exception object are
// counted: one object, destroyed once, after its last handler.
#include <stdio.h>
#pragma GCC diagnostic ignored "-Wcatch-value"
#pragma GCC diagnostic ignored "-Wexceptions"

static int g_live;

struct Base {
    int id;
    explicit Base(int i) : id(i) { ++g_live; printf("Base(%d)\n", id); }
    Base(const Base &o) : id(o.id + 100) { ++g_live; printf("copy Base(%d)\n", id); }
    virtual ~Base() { --g_live; printf("~Base(%d)\n", id); }
    virtual const char *Kind() const { return "Base"; }
};
struct Derived : Base {
    explicit Derived(int i) : Base(i) {}
    Derived(const Derived &o) : Base(o) {}
    const char *Kind() const override { return "Derived"; }
};
struct MoreDerived : Derived {
    explicit MoreDerived(int i) : Derived(i) {}
    const char *Kind() const override { return "MoreDerived"; }
};
struct Hidden : private Base { Hidden() : Base(7) {} };
struct A1 : Base { A1() : Base(8) {} };
struct A2 : Base { A2() : Base(9) {} };
struct Ambiguous : A1, A2 {};
struct Empty {};

int main() {
    try { throw Derived(1); } catch (Derived d) { printf("by value %s %d\n", d.Kind(), d.id); }
    printf("live %d\n", g_live);
    try { throw Derived(2); } catch (Base &b) { printf("by base ref %s %d\n", b.Kind(), b.id); }
    printf("live %d\n", g_live);
    try { throw MoreDerived(3); } catch (const Base &b) { printf("by const base ref %s %d\n", b.Kind(), b.id); }
    try { throw MoreDerived(4); } catch (Base b) { printf("sliced %s %d\n", b.Kind(), b.id); }
    try { throw Derived(5); } catch (MoreDerived &) { puts("wrong: MoreDerived"); } catch (Derived &d) { printf("first match %s\n", d.Kind()); } catch (Base &) { puts("wrong: later clause"); }
    try { throw Hidden(); } catch (Base &) { puts("wrong: private base"); } catch (Hidden &) { puts("private base not a match"); }
    try { throw Ambiguous(); } catch (Base &) { puts("wrong: ambiguous base"); } catch (A2 &a) { printf("ambiguous base not a match; A2 %d\n", a.id); }
    try { throw Empty(); } catch (Base &) { puts("wrong"); } catch (Empty &) { puts("empty class"); }
    try { throw Derived(6); } catch (int) { puts("wrong: int"); } catch (...) { puts("catch-all"); }
    printf("live %d\n", g_live);
    return 0;
}
