// Running out of storage: on this runtime operator new returns null (after
// one call of the new-handler) instead of throwing std::bad_alloc, and a
// new-expression whose storage is null constructs nothing and yields null.
// Built with g++ and its library, the plain forms throw bad_alloc instead
// (expected.gxx.out); the nothrow forms, a new-handler that frees storage
// (std::set_new_handler sets the runtime's one handler) and an invalid array
// length (bad_array_new_length) behave alike everywhere.
#include <new>
#include <stdio.h>

// Two of these do not fit in a 32-bit address space.
struct Big {
    char bytes[0x7ff00000];
    Big() { puts("Big constructed"); }
};

static volatile unsigned int g_huge = 0xfff00000u;
static volatile int g_two = 2;

static Big *g_spare;
static int g_handler_calls;
static void FreeSpare() {
    ++g_handler_calls;
    delete g_spare;
    g_spare = nullptr;
    std::set_new_handler(nullptr);
}

int main() {
    Big *first = new Big;
    printf("first Big: %s\n", first ? "storage" : "null");
    try {
        Big *second = new Big;
        printf("second Big: %s\n", second ? "storage" : "null");
        delete second;
    } catch (const std::bad_alloc &e) {
        printf("second Big: %s\n", e.what());
    }
    Big *third = new (std::nothrow) Big;
    printf("nothrow Big: %s\n", third ? "storage" : "null");
    // The handler gives the first block back: the second attempt succeeds.
    g_spare = first;
    printf("no handler before: %d\n", std::set_new_handler(FreeSpare) == nullptr);
    Big *fourth = new Big;
    printf("with the new-handler: %s, handler called %d\n", fourth ? "storage" : "null", g_handler_calls);
    delete fourth;
    try {
        char *p = new char[g_huge];
        printf("new char[huge]: %s\n", p ? "storage" : "null");
        delete[] p;
    } catch (const std::bad_alloc &e) {
        printf("new char[huge]: %s\n", e.what());
    }
    int *small = new (std::nothrow) int(7);
    printf("nothrow new int: %d\n", small ? *small : -1);
    delete small;
    try {
        Big *bad = new Big[g_two];
        printf("wrong: %p\n", (void *)bad);
    } catch (const std::bad_array_new_length &e) {
        printf("array length: %s\n", e.what());
    }
    return 0;
}
