// The debug forms of operator new and delete lead to the debug heap: the
// block is listed with its place, plain delete releases it, and releasing it
// once more through the debug form is reported with the caller's place.
#line 5 "main.cpp"
#include <new.h>
#include <malloc.h>
#include <string.h>

struct Pair {
    int a, b;
};

int main() {
    Pair *p = new (__FILE__, __LINE__) Pair;
    p->a = 0x41424344;
    p->b = 0x45464748;
    _dump_allocated(-1);
    delete p;
    _dump_allocated(0);
    char *s = (char *)operator new(4, __FILE__, __LINE__);
    strcpy(s, "abc");
    char *volatile again = s;
    operator delete(s, __FILE__, __LINE__);
    operator delete(again, __FILE__, __LINE__);
    return 0;
}
