// Destructors during unwinding: locals innermost first, frame by frame,
// each once; a partly constructed object destroys only its finished members
// and bases; a partly constructed array its finished elements, last first;
// a new-expression whose constructor throws gives the storage back.
#include <stdio.h>
#include <new>

struct Noisy {
    const char *name;
    explicit Noisy(const char *n) : name(n) { printf("  construct %s\n", name); }
    ~Noisy() { printf("  destroy %s\n", name); }
};

static void Level3() { Noisy c("level3"); throw 3; }
static void Level2() { Noisy b("level2"); { Noisy inner("level2 block"); } Level3(); Noisy never("never"); }
static void Level1() { Noisy a("level1"); Level2(); }

static int g_built;
struct Element {
    int n;
    Element() : n(g_built) {
        if (g_built == 3) { printf("  element %d throws\n", n); throw n; }
        printf("  element %d built\n", n);
        ++g_built;
    }
    ~Element() { printf("  element %d destroyed\n", n); }
};

struct Part { int n; explicit Part(int i) : n(i) { printf("  part %d\n", n); } ~Part() { printf("  ~part %d\n", n); } };
struct Whole : Noisy {
    Part a, b, c;
    Whole() : Noisy("whole's base"), a(1), b((throw 2, 2)), c(3) {}
};

static int g_deleted;
struct Placed {
    Placed() { throw 'p'; }
    static void *operator new(unsigned int size) { printf("  operator new %u\n", size); return ::operator new(size); }
    static void operator delete(void *p) { ++g_deleted; printf("  operator delete\n"); ::operator delete(p); }
};

int main() {
    puts("frames:");
    try { Level1(); } catch (int v) { printf("caught %d\n", v); }
    puts("array:");
    try { Element arr[5]; (void)arr; } catch (int v) { printf("caught %d\n", v); }
    puts("members:");
    try { Whole w; } catch (int v) { printf("caught %d\n", v); }
    puts("new-expression:");
    try { new Placed; } catch (char c) { printf("caught %c, deleted %d\n", c, g_deleted); }
    puts("temporaries:");
    try { Noisy("temporary"), throw 9; } catch (int v) { printf("caught %d\n", v); }
    return 0;
}
