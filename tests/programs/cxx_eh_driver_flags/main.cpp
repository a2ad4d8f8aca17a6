// vxc++ compiles with exceptions and RTTI unless told otherwise; the same
// source also builds and runs with -fno-exceptions -fno-rtti (check.sh).
#include <stdio.h>
#ifdef __GXX_RTTI
#include <typeinfo>
#endif

struct Shape { virtual ~Shape() {} virtual int Sides() const { return 0; } };
struct Square : Shape { int Sides() const override { return 4; } };

int main() {
    Square sq;
    Shape *s = &sq;
#ifdef __cpp_exceptions
    int caught = 0;
    try { throw s->Sides(); } catch (int v) { caught = v; }
    printf("exceptions on: caught %d\n", caught);
#else
    printf("exceptions off: sides %d\n", s->Sides());
#endif
#ifdef __GXX_RTTI
    printf("rtti on: %s %d\n", typeid(*s).name(), dynamic_cast<Square *>(s) == &sq);
#else
    puts("rtti off");
#endif
    return 0;
}
