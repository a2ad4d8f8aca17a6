// typeid: names in the compiler's encoding for built-in, pointer, class,
// template and enumeration types; the dynamic type of a polymorphic object;
// top-level const and references ignored; bad_typeid for a null pointer.
#include <stdio.h>
#include <typeinfo>

// The virtual destructor makes Poly polymorphic, so typeid looks up the object's real type at run
// time; Plain has no virtual function and gets the static type.
struct Poly { virtual ~Poly() {} };
struct PolyKid : Poly {};
struct Plain {};
struct PlainKid : Plain {};
template <class T, int N> struct Box { T items[N]; };
enum class Mode { On };
namespace space { struct Inner {}; }

#define NAME(t) printf("%-22s %s\n", #t, typeid(t).name())

int main() {
    NAME(int); NAME(unsigned char); NAME(long long); NAME(long double); NAME(bool);
    NAME(wchar_t); NAME(char16_t); NAME(decltype(nullptr)); NAME(void);
    NAME(const char *); NAME(int **); NAME(volatile int *); NAME(Plain *);
    NAME(Plain); NAME(space::Inner); NAME(Mode); NAME(int[3]);
    NAME(int (*)(double)); NAME(int Plain::*);
    // Written out because the comma in Box<char, 4> would split it into two arguments of NAME.
    printf("%-22s %s\n", "Box<char, 4>", typeid(Box<char, 4>).name());

    PolyKid kid;
    Poly &pr = kid;
    Poly *pp = &kid;
    printf("dynamic type by reference: %s\n", typeid(pr).name());
    printf("dynamic type by pointer:   %s\n", typeid(*pp).name());
    // pp is not dereferenced here, so the result is the pointer type Poly* whatever it points to.
    printf("static type of the pointer: %s\n", typeid(pp).name());
    PlainKid pk;
    Plain &plr = pk;
    printf("non-polymorphic static type: %s\n", typeid(plr).name());

    printf("const ignored: %d\n", typeid(const int) == typeid(int));
    printf("reference ignored: %d\n", typeid(int &) == typeid(int));
    // int and long are distinct types even where they have the same size.
    printf("distinct types differ: %d\n", typeid(int) != typeid(long));
    // The order itself is left to the implementation, so the test asks only that exactly one of
    // the two directions is true.
    printf("before is an order: %d\n", typeid(int).before(typeid(long)) != typeid(long).before(typeid(int)));
    printf("equal types hash alike: %d\n", typeid(kid).hash_code() == typeid(PolyKid).hash_code());

    Poly *none = nullptr;
    try {
        // For a polymorphic type, typeid of a dereferenced null pointer is defined to throw, so
        // the printf call is not reached.
        printf("wrong: %s\n", typeid(*none).name());
    } catch (const std::bad_typeid &e) {
        printf("bad_typeid: %s\n", e.what());
    }
    return 0;
}
