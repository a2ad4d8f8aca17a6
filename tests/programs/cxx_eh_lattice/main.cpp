// A lattice of classes with virtual, repeated, protected and private bases:
// every dynamic_cast between its classes from several subobjects, and every
// catch of each class's objects and pointers as each class.  One line per
// source: a letter for each target, the letter itself where the cast or the
// catch succeeds, '.' where it does not.
#include <stdio.h>
#include <typeinfo>

struct A { virtual ~A() {} int a = 0; };
struct B : virtual A { int b = 0; };
struct C : virtual A { int c = 0; };
struct D : B, C { int d = 0; };
struct E : A { int e = 0; };
struct F : D, E { int f = 0; };           // A twice: the virtual one and E's
struct G : protected B { int g = 0; A *GetA() { return static_cast<B *>(this); } B *GetB() { return this; } };
struct H : F, G { int h = 0; };
struct I : private E, public C { int i = 0; E *GetE() { return this; } };
struct J : I, virtual D { int j = 0; };

static char g_line[16];

// dynamic_cast from s to each class; a success must also find the same
// complete object.
template <class S> void Casts(const char *label, S *s) {
    int k = 0;
#define CAST(T) { T *r = dynamic_cast<T *>(s); \
    g_line[k++] = !r ? '.' : dynamic_cast<void *>(r) == dynamic_cast<void *>(s) ? #T[0] : '!'; }
    CAST(A) CAST(B) CAST(C) CAST(D) CAST(E) CAST(F) CAST(G) CAST(H) CAST(I) CAST(J)
#undef CAST
    g_line[k] = 0;
    printf("cast %-6s %s\n", label, g_line);
}

// Thrown by value and caught by reference, thrown as a pointer and caught as
// a pointer and as a pointer to const.
template <class T> void Catches(const char *label) {
    static T object;
    char ref[11], ptr[11], cptr[11];
    int k = 0;
#define CATCH(X) \
    try { throw T(); } catch (X &) { ref[k] = #X[0]; } catch (...) { ref[k] = '.'; } \
    try { throw &object; } catch (X *) { ptr[k] = #X[0]; } catch (...) { ptr[k] = '.'; } \
    try { throw &object; } catch (const X *) { cptr[k] = #X[0]; } catch (...) { cptr[k] = '.'; } \
    ++k;
    CATCH(A) CATCH(B) CATCH(C) CATCH(D) CATCH(E) CATCH(F) CATCH(G) CATCH(H) CATCH(I) CATCH(J)
#undef CATCH
    ref[k] = ptr[k] = cptr[k] = 0;
    printf("catch %s  &:%s  *:%s  const*:%s\n", label, ref, ptr, cptr);
}

int main() {
    F f; H h; I i; J j; D d;
    Casts("F/B", static_cast<B *>(&f));
    Casts("F/C", static_cast<C *>(&f));
    Casts("F/E", static_cast<E *>(&f));
    Casts("F/E/A", static_cast<A *>(static_cast<E *>(&f)));
    Casts("F/vA", static_cast<A *>(static_cast<B *>(&f)));
    Casts("H/F/B", static_cast<B *>(static_cast<F *>(&h)));
    Casts("H/G/B", static_cast<G *>(&h)->GetB());
    Casts("H/G/A", static_cast<G *>(&h)->GetA());
    Casts("I/E", i.GetE());
    Casts("I/C", static_cast<C *>(&i));
    Casts("I/C/A", static_cast<A *>(static_cast<C *>(&i)));
    Casts("J/I/E", static_cast<I *>(&j)->GetE());
    Casts("J/I/C", static_cast<C *>(static_cast<I *>(&j)));
    Casts("J/D", static_cast<D *>(&j));
    Casts("D/B", static_cast<B *>(&d));
    Catches<A>("A"); Catches<B>("B"); Catches<C>("C"); Catches<D>("D"); Catches<E>("E");
    Catches<F>("F"); Catches<G>("G"); Catches<H>("H"); Catches<I>("I"); Catches<J>("J");
    return 0;
}
