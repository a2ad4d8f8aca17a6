// Classes, virtual functions and static objects with destructors on vxrt.
// The destructors run at process end in reverse order of construction; the
// first-constructed one ends the process with a code that says what ran.
#include <stdlib.h>

static int g_order;          // destructors append their digit

struct Shape {
    virtual ~Shape() {}
    virtual int Sides() const = 0;
};
struct Triangle : Shape { int Sides() const override { return 3; } };
struct Square : Shape { int Sides() const override { return 4; } };

struct First {
    int ok = 0;
    First() { ok = 1; }
    ~First() { g_order = g_order * 10 + 1; _exit(g_order == 21 ? 42 : 40 + (g_order % 10)); }
};
struct Second {
    ~Second() { g_order = g_order * 10 + 2; }
};

First first;     // constructed first, destroyed last
Second second;

int main() {
    Shape *shapes[2] = { new Triangle, new Square };
    int sides = 0;
    for (Shape *s : shapes) { sides += s->Sides(); delete s; }
    if (!first.ok || sides != 7) return 1;
    return 0;    // exit runs, then the destructors at process end
}
