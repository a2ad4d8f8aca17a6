// catch (...) and rethrow: the same object goes on (not a copy), rethrown
// from a nested function, caught again at several levels; a new exception
// thrown in a handler replaces the old one, which is destroyed; the count of
// uncaught exceptions follows every step.
#include <exception>
#include <stdio.h>

struct Tracked {
    int id;
    explicit Tracked(int i) : id(i) { printf("make %d\n", id); }
    Tracked(const Tracked &o) : id(o.id) { printf("copy %d\n", id); }
    ~Tracked() { printf("destroy %d (uncaught %d)\n", id, std::uncaught_exceptions()); }
};

static void Rethrow() { throw; }

struct Probe {
    ~Probe() { printf("unwinding, uncaught %d\n", std::uncaught_exceptions()); }
};

int main() {
    try {
        try {
            throw Tracked(1);
        } catch (...) {
            printf("catch-all, uncaught %d\n", std::uncaught_exceptions());
            throw;
        }
    } catch (Tracked &t) {
        printf("outer got %d\n", t.id);
    }
    try {
        try { throw Tracked(2); } catch (Tracked &t) { t.id = 20; Rethrow(); }
    } catch (const Tracked &t) {
        printf("rethrown from a function: %d\n", t.id);
    }
    try {
        try {
            try { Probe p; throw Tracked(3); } catch (Tracked &) { puts("level 1"); throw; }
        } catch (Tracked &) { puts("level 2"); throw; }
    } catch (Tracked &t) { printf("level 3 %d\n", t.id); }
    try {
        try { throw Tracked(4); } catch (Tracked &) { throw Tracked(5); }
    } catch (Tracked &t) { printf("replaced by %d\n", t.id); }
    try {
        try { throw 6; } catch (int) {
            try { throw; } catch (int &v) { printf("rethrown inside its own handler %d\n", v); }
            puts("first handler still active");
        }
    } catch (...) { puts("wrong"); }
    printf("uncaught at end %d\n", std::uncaught_exceptions());
    return 0;
}
