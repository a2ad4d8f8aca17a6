// dynamic_cast while an object is constructed and destroyed: the object
// then is of the class whose constructor or destructor runs, so casts to
// classes outside it fail; casts from a subobject outside that class still
// see the complete object (a member of a base is constructed and destroyed
// while that base's tables are in place, and one of them is shared with a
// virtual base of another base).
#include <stdio.h>

#define SHOW(label, expr) printf("%-44s %s\n", label, (expr) ? "yes" : "null")

// ---- two paths to a virtual base that has a virtual base of its own ----
struct my_object { virtual ~my_object() {} };
my_object *g_object;
struct my_module : my_object { my_module() { g_object = this; } };
struct my_interface {};
struct myif : virtual my_interface {};
struct Member { Member(); ~Member(); };
struct B : virtual myif { Member m; B(); ~B(); };
struct B2 : virtual myif {};
struct C : my_module, B2, B {};

void Probe(const char *when) {
    printf("%s:\n", when);
    SHOW("  my_object* -> my_module*", dynamic_cast<my_module *>(g_object) == g_object);
    SHOW("  my_object* -> C*", dynamic_cast<C *>(g_object) != nullptr);
}
Member::Member() { Probe("member of B constructed"); }
Member::~Member() { Probe("member of B destroyed"); }
B::B() { Probe("B constructor"); }
B::~B() { Probe("B destructor"); }

// The same shape with a polymorphic shared virtual base, cast from it.
struct PObject { virtual ~PObject() {} };
struct PBase {};
struct PIf : virtual PBase { virtual ~PIf() {} };
struct PMember { explicit PMember(int); ~PMember(); };
struct PB;
int Register(PB *b);
struct PB : virtual PIf { PMember m; PB() : m(Register(this)) {} };
struct PB2 : virtual PIf {};
struct PC : PObject, PB2, PB {};
PIf *g_pif;
PB *g_pb;
void ProbeShared(const char *when) {
    printf("%s:\n", when);
    SHOW("  PIf* -> PB*", dynamic_cast<PB *>(g_pif) == g_pb);
    SHOW("  PIf* -> PB2*", dynamic_cast<PB2 *>(g_pif) != nullptr);
    SHOW("  PIf* -> PC*", dynamic_cast<PC *>(g_pif) != nullptr);
    SHOW("  PIf* -> PObject*", dynamic_cast<PObject *>(g_pif) != nullptr);
}
int Register(PB *b) {
    g_pb = b;
    g_pif = b;
    return 0;
}
PMember::PMember(int) { ProbeShared("member of PB constructed"); }
PMember::~PMember() { ProbeShared("member of PB destroyed"); }

// ---- a diamond over a virtual base, seen from each side ----
struct V { virtual ~V() {} };
struct VL : virtual V { VL(); ~VL(); };
struct VR : virtual V { VR(); ~VR(); };
struct Bottom : VL, VR {};
void Sides(const char *when, V *v, VL *expect_l, VR *expect_r) {
    printf("%s:\n", when);
    SHOW("  V* -> VL*", dynamic_cast<VL *>(v) == expect_l && expect_l);
    SHOW("  V* -> VR*", dynamic_cast<VR *>(v) == expect_r && expect_r);
    SHOW("  V* -> Bottom*", dynamic_cast<Bottom *>(v) != nullptr);
}
VL::VL() { Sides("VL constructor", this, this, nullptr); }
VL::~VL() { Sides("VL destructor", this, this, nullptr); }
VR::VR() { Sides("VR constructor", this, nullptr, this); }
VR::~VR() { Sides("VR destructor", this, nullptr, this); }

// ---- an ambiguous base and a private one, during construction ----
struct A { virtual ~A() {} };
struct A1 : A { A1(); };
struct A2 : A {};
struct Twice : A1, A2 {};
A1::A1() {
    printf("A1 constructor:\n");
    A *a = this;
    SHOW("  A* -> A1*", dynamic_cast<A1 *>(a) == this);
    SHOW("  A* -> Twice*", dynamic_cast<Twice *>(a) != nullptr);
}
struct Hidden { virtual ~Hidden() {} };
struct Shell : private Hidden { Shell(); Hidden *AsHidden() { return this; } };
Shell::Shell() {
    printf("Shell constructor:\n");
    SHOW("  private Hidden* -> Shell*", dynamic_cast<Shell *>(AsHidden()));
}

int main() {
    {
        C c;
        Probe("complete C");
    }
    {
        PC pc;
        ProbeShared("complete PC");
    }
    {
        Bottom b;
        Sides("complete Bottom", static_cast<V *>(&b), &b, &b);
    }
    {
        Twice t;
        A *a = static_cast<A1 *>(&t);
        printf("complete Twice:\n");
        SHOW("  A* (via A1) -> Twice*", dynamic_cast<Twice *>(a) == &t);
        SHOW("  A* (via A1) -> A2*", dynamic_cast<A2 *>(a) == static_cast<A2 *>(&t));
    }
    Shell s;
    SHOW("complete Shell: private Hidden* -> Shell*", dynamic_cast<Shell *>(s.AsHidden()));
    return 0;
}
