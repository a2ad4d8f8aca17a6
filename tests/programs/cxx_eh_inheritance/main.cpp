// Multiple and virtual inheritance: a handler for a base class binds to that
// base subobject (its address adjusted within the thrown object), including
// a virtual base shared through a diamond, and pointers are adjusted too.
#include <stdio.h>

struct Left { int l = 1; virtual ~Left() {} };
struct Right { int r = 2; virtual ~Right() {} virtual int Who() const { return 2; } };
struct Both : Left, Right { int b = 3; int Who() const override { return 3; } };

struct Top { int t = 10; virtual ~Top() {} };
struct Mid1 : virtual Top { int m1 = 11; };
struct Mid2 : virtual Top { int m2 = 12; };
struct Bottom : Mid1, Mid2 { int bottom = 13; };

static long Offset(const void *sub, const void *whole) { return (const char *)sub - (const char *)whole; }

int main() {
    try { throw Both(); } catch (Right &r) { printf("Right r=%d who=%d\n", r.r, r.Who()); }
    try { throw Both(); } catch (Left &l) { printf("Left l=%d\n", l.l); }
    try { throw Bottom(); } catch (Top &t) { printf("virtual base Top t=%d\n", t.t); }
    try { throw Bottom(); } catch (Mid2 &m) { printf("Mid2 m2=%d t=%d\n", m.m2, m.t); }

    Both both;
    try { throw &both; } catch (Right *r) { printf("pointer to Right adjusted by %ld, r=%d\n", Offset(r, &both), r->r); }
    Bottom bottom;
    try { throw &bottom; } catch (Top *t) { printf("pointer to virtual base adjusted: %d, t=%d\n", Offset(t, &bottom) == Offset(static_cast<Top *>(&bottom), &bottom), t->t); }
    try { throw &bottom; } catch (const Mid2 *m) { printf("pointer to const Mid2 m2=%d\n", m->m2); }
    Both *none = nullptr;
    try { throw none; } catch (Right *r) { printf("null pointer stays null: %d\n", r == nullptr); }
    return 0;
}
