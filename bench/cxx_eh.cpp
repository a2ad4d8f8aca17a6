// C++ exceptions.  throw: an exception thrown 10 frames below its handler,
// each frame holding an object with a destructor, caught and thrown again.
// calls: a call-heavy loop of small non-inlined functions with objects that
// have destructors, which never throws (its cost with exceptions on is the
// unwind tables only; the file also builds with -fno-exceptions, without the
// throw phase, to compare).  The exit status is a checksum.
// BENCH_PHASES: throw calls
#include <stdlib.h>
#include <string.h>

static volatile int g_sink;

struct Counter {
    int *n;
    explicit Counter(int *p) : n(p) { ++*n; }
    ~Counter() { --*n; g_sink = *n; }
};

struct Failure { int depth; unsigned code; };

#if __cpp_exceptions
__attribute__((noinline)) static unsigned Dive(int depth, unsigned seed, int *live) {
    Counter c(live);
    if (depth == 0) throw Failure{depth, seed * 2654435761u};
    return Dive(depth - 1, seed + 1, live) + 1;
}
#endif

__attribute__((noinline)) static unsigned Step(unsigned x, int *live) {
    Counter c(live);
    return x * 1103515245u + 12345u;
}

__attribute__((noinline)) static unsigned Chain(unsigned x, int *live) {
    Counter c(live);
    for (int i = 0; i < 8; ++i) x = Step(x, live) ^ (x >> 7);
    return x;
}

int main(int argc, char **argv) {
    const char *phase = argc > 1 ? argv[1] : "throw";
    unsigned sum = 0;
    int live = 0;
    if (strcmp(phase, "throw") == 0) {
#if __cpp_exceptions
        for (int i = 0; i < 200000; ++i) {
            try {
                sum += Dive(10, (unsigned)i, &live);
            } catch (const Failure &f) {
                sum += f.code + (unsigned)f.depth;
            }
        }
#endif
    } else {
        for (unsigned i = 0; i < 20000000u; ++i) sum += Chain(i, &live);
    }
    return live == 0 ? (int)(sum % 251) : 255;
}
