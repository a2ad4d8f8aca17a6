// The storage rule a program runs under: what operator new does when the
// heap has no room.  Classic: the new-handler once, then null.  Standard:
// the new-handler until there is room, std::bad_alloc when none is set.
// check.sh builds this under each rule.
#include <new>
#include <stdio.h>

static volatile unsigned int g_huge = 0xfff00000u;
static int g_calls;

// Gives up on its third call.
static void Handler() {
    if (++g_calls == 3) std::set_new_handler(nullptr);
}

int main() {
    try {
        void *p = ::operator new(g_huge);
        printf("no handler: %s\n", p ? "storage" : "null");
    } catch (const std::bad_alloc &e) {
        printf("no handler: %s\n", e.what());
    }
    std::set_new_handler(Handler);
    try {
        void *p = ::operator new(g_huge);
        printf("handler: %s after %d calls\n", p ? "storage" : "null", g_calls);
        ::operator delete(p);
    } catch (const std::bad_alloc &e) {
        printf("handler: %s after %d calls\n", e.what(), g_calls);
    }
    std::set_new_handler(nullptr);
    void *q = ::operator new(g_huge, std::nothrow);
    printf("nothrow: %s\n", q ? "storage" : "null");
    return 0;
}
