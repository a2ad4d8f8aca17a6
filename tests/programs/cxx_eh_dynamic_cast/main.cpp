// dynamic_cast up, down and across a hierarchy with multiple and virtual
// inheritance; a failed reference cast throws std::bad_cast; ambiguous and
// non-public targets give null.
#include <stdio.h>
#include <typeinfo>

struct Base { virtual ~Base() {} int b = 1; };
struct Other { virtual ~Other() {} int o = 2; };
// Other is the second base, so its subobject lies away from the start of a Derived. The cross
// casts and the void* cast therefore have to adjust the pointer.
struct Derived : Base, Other { int d = 3; };
struct Unrelated { virtual ~Unrelated() {} };

struct V { virtual ~V() {} int v = 4; };
struct VL : virtual V { int l = 5; };
struct VR : virtual V { int r = 6; };
// Both branches share one V, so a V* leads to a single VBottom; static_cast cannot go down from a
// virtual base.
struct VBottom : VL, VR { int bottom = 7; };

struct A { virtual ~A() {} };
struct A1 : A {};
struct A2 : A {};
struct Extra { virtual ~Extra() {} };
// Holds two separate A subobjects, so a cast to plain A has no single answer. Extra gives a
// starting point outside both.
struct Twice : A1, A2, Extra {};

// The conversion to the private base is allowed only inside the class, so main has to get the
// pointer from here.
struct Secret : private Base { Base *AsBase() { return this; } };

// A row that compares addresses prints yes only if the cast found the right subobject; a row with
// a bare cast expects null.
#define SHOW(label, expr) printf("%-28s %s\n", label, (expr) ? "yes" : "null")

int main() {
    Derived d;
    Base *b = &d;
    Other *o = &d;
    SHOW("down Base* -> Derived*", dynamic_cast<Derived *>(b) == &d);
    SHOW("cross Base* -> Other*", dynamic_cast<Other *>(b) == o);
    SHOW("cross Other* -> Base*", dynamic_cast<Base *>(o) == b);
    SHOW("up Derived* -> Other*", dynamic_cast<Other *>(&d) == o);
    SHOW("unrelated target", dynamic_cast<Unrelated *>(b));
    SHOW("void* is the whole object", dynamic_cast<void *>(o) == (void *)&d);
    Base plain;
    Base *real = &plain;
    // plain is a complete Base and not part of any Derived, so there is nothing to go down to.
    SHOW("down from a real Base", dynamic_cast<Derived *>(real));
    Base *null = nullptr;
    SHOW("null stays null", dynamic_cast<Derived *>(null) == nullptr);

    VBottom vb;
    V *v = &vb;
    SHOW("down from a virtual base", dynamic_cast<VBottom *>(v) == &vb);
    SHOW("virtual base -> VR*", dynamic_cast<VR *>(v) == static_cast<VR *>(&vb));
    VL *vl = &vb;
    SHOW("across VL* -> VR*", dynamic_cast<VR *>(vl) == static_cast<VR *>(&vb));
    if (VR *vr = dynamic_cast<VR *>(vl)) printf("  VR r=%d v=%d\n", vr->r, vr->v);

    Twice t;
    Extra *e = &t;
    SHOW("Extra* -> ambiguous A*", dynamic_cast<A *>(e));
    SHOW("Extra* -> A1*", dynamic_cast<A1 *>(e) == static_cast<A1 *>(&t));
    A *a = static_cast<A *>(static_cast<A1 *>(&t));
    SHOW("A (via A1) -> Twice*", dynamic_cast<Twice *>(a) == &t);
    // The source is the A inside A1, yet A2 is reached through the whole Twice, which has just one
    // public A2.
    SHOW("A (via A1) -> A2*", dynamic_cast<A2 *>(a) == static_cast<A2 *>(&t));

    Secret s;
    SHOW("private base -> Secret*", dynamic_cast<Secret *>(s.AsBase()));

    try {
        // A reference has no null value to report failure with, so the cast throws before dr is
        // bound.
        Derived &dr = dynamic_cast<Derived &>(*real);
        printf("wrong: %d\n", dr.d);
    } catch (const std::bad_cast &e) {
        printf("bad_cast: %s\n", e.what());
    }
    try {
        (void)dynamic_cast<Unrelated &>(*b);
    } catch (const std::exception &e) {
        printf("caught as std::exception: %s\n", e.what());
    }
    Derived &ok = dynamic_cast<Derived &>(*o);
    printf("reference down cast d=%d\n", ok.d);
    return 0;
}
