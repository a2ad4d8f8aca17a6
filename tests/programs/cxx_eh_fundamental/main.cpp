// Thrown values of fundamental and enumeration types reach the first clause
// of exactly their type (const and references stripped); no arithmetic
// conversion applies between a thrown value and a handler.
#include <stdio.h>

enum Colour { Red, Green = 7 };

template <class T> void Throw(T v) { throw v; }

int main() {
    try { Throw(42); } catch (long) { puts("wrong: long"); } catch (int v) { printf("int %d\n", v); }
    try { Throw(-3L); } catch (int) { puts("wrong: int"); } catch (long v) { printf("long %ld\n", v); }
    try { Throw('x'); } catch (int) { puts("wrong: int"); } catch (char c) { printf("char %c\n", c); }
    try { Throw((unsigned char)200); } catch (char) { puts("wrong: char"); } catch (unsigned char c) { printf("uchar %d\n", c); }
    try { Throw(2.5); } catch (float) { puts("wrong: float"); } catch (const double &d) { printf("double %.2f\n", d); }
    try { Throw(1.25f); } catch (double) { puts("wrong: double"); } catch (float f) { printf("float %.2f\n", f); }
    try { Throw(0x123456789LL); } catch (long) { puts("wrong: long"); } catch (long long v) { printf("llong %lx%08lx\n", (unsigned long)(v >> 32), (unsigned long)v); }
    try { Throw(true); } catch (int) { puts("wrong: int"); } catch (bool b) { printf("bool %d\n", b); }
    try { Throw(Green); } catch (int) { puts("wrong: int"); } catch (Colour c) { printf("enum %d\n", c); }
    try { Throw(7u); } catch (int) { puts("wrong: int"); } catch (const unsigned &u) { printf("unsigned %u\n", u); }
    try { Throw((short)-2); } catch (int) { puts("wrong: int"); } catch (short s) { printf("short %d\n", s); }
    try { Throw(L'w'); } catch (...) { puts("wchar_t by catch-all"); }
    // A handler bound by reference sees and changes the one exception object.
    try {
        try { Throw(10); } catch (int &v) { v += 5; throw; }
    } catch (int v) { printf("changed %d\n", v); }
    // An exception thrown and caught inside a handler leaves the outer one intact.
    try {
        Throw(1);
    } catch (int outer) {
        try { Throw(2); } catch (int inner) { printf("inner %d\n", inner); }
        printf("outer %d\n", outer);
    }
    return 0;
}
