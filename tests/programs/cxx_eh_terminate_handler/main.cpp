// A terminate handler installed with std::set_terminate runs when an
// exception leaves a noexcept function; it may end the program itself.
#include <exception>
#include <stdio.h>
#include <stdlib.h>

static void Handler() {
    printf("terminate handler runs, uncaught %d\n", std::uncaught_exceptions());
    exit(4);
}

static volatile int g_one = 1;
static void Thrower() { if (g_one) throw 1; }
static void MayNot() noexcept { Thrower(); }

struct Local { ~Local() { puts("local destroyed"); } };

int main() {
    std::terminate_handler first = std::set_terminate(Handler);
    printf("first set_terminate gives the default: %d\n", first != Handler);
    printf("get_terminate gives the handler: %d\n", std::get_terminate() == Handler);
    std::terminate_handler again = std::set_terminate(Handler);
    printf("second set_terminate gives the handler: %d\n", again == Handler);
    try { throw 0; } catch (int) { puts("caught exceptions do not terminate"); }
    Local l;
    MayNot();
    puts("wrong: after the call");
    return 0;
}
