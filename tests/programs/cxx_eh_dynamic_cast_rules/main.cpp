// dynamic_cast by the rules of the language: a downcast to the one target
// object the source is a public base of; else a cross-cast to the complete
// object's unique public base of the target type, when the source is a
// public base of the complete object; else null.  Hierarchies with virtual
// and repeated bases, private paths and a base that is both virtual and not.
#include <stdio.h>

#define SHOW(label, expr) printf("%-52s %s\n", label, (expr) ? "yes" : "null")

struct P { virtual ~P() {} };

// the target twice, the source in one of them only
struct T1 : P {};
struct Src { virtual ~Src() {} };
struct TS : T1, Src {};
struct T1b : T1 {};
struct Two : TS, T1b {};

// a virtual base reached publicly and privately
struct V : P {};
struct Pub : virtual V {};
struct Priv : private virtual V { P *Inner() { return this; } };
struct Mixed : Pub, Priv {};
struct OnlyPriv : Priv {};

// a base both virtual and non-virtual
struct W : P {};
struct WV : virtual W {};
struct WN : W {};
struct Both : WV, WN {};

// the source as a private base of the target
struct Hidden : P {};
struct Holder : private Hidden { P *Inner() { return this; } };
struct Outer : Holder, Src {};

// cross-cast to a target that is ambiguous in the whole object
struct X : P {};
struct XA : X {};
struct XB : X {};
struct XAB : XA, XB, Src {};

// deep chains with virtual bases on several levels
struct L0 : P {};
struct L1 : virtual L0 {};
struct L2 : virtual L1 {};
struct L3 : virtual L2, virtual L0 {};
struct L4 : L3, virtual L1 {};

int main() {
    Two two;
    Src *s = &two;
    SHOW("Two: Src* -> T1* (no T1 contains it; two in all)", dynamic_cast<T1 *>(s) == static_cast<T1 *>(static_cast<TS *>(&two)));
    SHOW("Two: Src* -> TS*", dynamic_cast<TS *>(s) == static_cast<TS *>(&two));
    SHOW("Two: Src* -> Two*", dynamic_cast<Two *>(s) == &two);
    P *p1 = static_cast<T1 *>(static_cast<TS *>(&two));
    SHOW("Two: P* (first) -> Src*", dynamic_cast<Src *>(p1) == s);
    P *p2 = static_cast<T1 *>(static_cast<T1b *>(&two));
    SHOW("Two: P* (second) -> Src*", dynamic_cast<Src *>(p2) == s);
    SHOW("Two: P* (second) -> TS*", dynamic_cast<TS *>(p2));
    SHOW("Two: P* (second) -> T1*", dynamic_cast<T1 *>(p2) == static_cast<T1 *>(static_cast<T1b *>(&two)));

    Mixed m;
    P *vp = static_cast<Pub *>(&m);
    SHOW("Mixed: P* (in V) -> Mixed*", dynamic_cast<Mixed *>(vp) == &m);
    SHOW("Mixed: P* (in V) -> Pub*", dynamic_cast<Pub *>(vp) == static_cast<Pub *>(&m));
    SHOW("Mixed: P* (in V) -> V*", dynamic_cast<V *>(vp) != nullptr);
    SHOW("Mixed: P* (in V, via Priv) -> Mixed*", dynamic_cast<Mixed *>(m.Priv::Inner()) == &m);
    OnlyPriv op;
    SHOW("OnlyPriv: P* (private V) -> OnlyPriv*", dynamic_cast<OnlyPriv *>(op.Inner()));
    SHOW("OnlyPriv: P* (private V) -> V*", dynamic_cast<V *>(op.Inner()) != nullptr);

    Both b;
    P *pv = static_cast<W *>(static_cast<WV *>(&b));
    P *pn = static_cast<W *>(static_cast<WN *>(&b));
    SHOW("Both: P* (virtual W) -> Both*", dynamic_cast<Both *>(pv) == &b);
    SHOW("Both: P* (plain W) -> Both*", dynamic_cast<Both *>(pn) == &b);
    SHOW("Both: P* (virtual W) -> WN*", dynamic_cast<WN *>(pv) == static_cast<WN *>(&b));
    SHOW("Both: P* (plain W) -> WV*", dynamic_cast<WV *>(pn) == static_cast<WV *>(&b));
    SHOW("Both: P* (plain W) -> W* (the one containing it)", dynamic_cast<W *>(static_cast<P *>(static_cast<WN *>(&b))) != nullptr);

    Outer o;
    P *hp = o.Inner();
    SHOW("Outer: private P* -> Holder*", dynamic_cast<Holder *>(hp));
    SHOW("Outer: private P* -> Outer*", dynamic_cast<Outer *>(hp));
    SHOW("Outer: private P* -> Src*", dynamic_cast<Src *>(hp));
    SHOW("Outer: private P* -> Hidden*", dynamic_cast<Hidden *>(hp) == hp);

    XAB x;
    Src *xs = &x;
    SHOW("XAB: Src* -> X* (ambiguous)", dynamic_cast<X *>(xs));
    SHOW("XAB: Src* -> XB*", dynamic_cast<XB *>(xs) == static_cast<XB *>(&x));
    P *xp = static_cast<XA *>(&x);
    SHOW("XAB: P* (via XA) -> XB*", dynamic_cast<XB *>(xp) == static_cast<XB *>(&x));
    SHOW("XAB: P* (via XA) -> X*", dynamic_cast<X *>(xp) == static_cast<X *>(static_cast<XA *>(&x)));

    L4 l;
    P *lp = &l;
    SHOW("L4: P* -> L4*", dynamic_cast<L4 *>(lp) == &l);
    SHOW("L4: P* -> L3*", dynamic_cast<L3 *>(lp) == static_cast<L3 *>(&l));
    SHOW("L4: P* -> L2*", dynamic_cast<L2 *>(lp) == static_cast<L2 *>(&l));
    SHOW("L4: P* -> L1*", dynamic_cast<L1 *>(lp) == static_cast<L1 *>(&l));
    L1 *l1 = &l;
    SHOW("L4: L1* -> L3*", dynamic_cast<L3 *>(l1) == static_cast<L3 *>(&l));
    SHOW("L4: L1* -> Src*", dynamic_cast<Src *>(l1));
    return 0;
}
