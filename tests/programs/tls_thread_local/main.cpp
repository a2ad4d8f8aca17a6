// thread_local and __thread objects of the program's one thread: initial
// images, zeroed storage, alignment, and destructors at exit before the
// static destructors (newest first).
#include <stdio.h>
#include <stdlib.h>

struct Noisy {
    int v;
    explicit Noisy(int x) : v(x) { printf("construct %d\n", v); }
    ~Noisy() { printf("destroy thread_local %d\n", v); }
};
struct Static { ~Static() { printf("destroy static\n"); } } the_static;

static thread_local int counter = 41;
thread_local Noisy first(1);
__thread char letter = 'x';
__thread long long wide[3] = { 1, 2, 3 };
__thread int zeros[100];
alignas(32) thread_local int aligned = 5;

static void at_exit() { printf("atexit\n"); }

int main() {
    atexit(at_exit);
    ++counter;
    printf("%d\n", counter);
    static thread_local Noisy second(2);
    first.v = 10;
    int zero_sum = 0;
    for (int i = 0; i < 100; ++i) zero_sum += zeros[i];
    printf("%c %d %d %d %d\n", letter, (int)wide[2], zero_sum, aligned,
           (int)((unsigned long)&aligned % 32));
    int *p = &counter;
    *p += 1;
    printf("%d %d\n", counter, second.v);
    return 0;
}
