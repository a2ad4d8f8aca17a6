// The terminate and unexpected handlers as g++-compiled code meets them: one
// handler behind the classic and the std:: spellings, terminate ending in
// abort also when its handler returns, and the paths by which the exception
// runtime reaches terminate (an exception nothing catches, a rethrow with no
// exception, a throw out of a clean-up).
#include "tests/harness/harness.h"
#include "cxxrt/handlers.h"
#include <exception>
#include <stdio.h>
#include <string.h>
#include <io.h>

namespace {

void Say(const char *s) { _write(1, s, strlen(s)); }

void HandlerA() { Say("A;"); }
void HandlerB() { Say("B;"); }

void FirstSetters(void *) {
    // A fresh process: both slots start empty.
    printf("%d", set_terminate(HandlerA) == nullptr);
    printf("%d", std::set_terminate(HandlerB) == HandlerA);
    printf("%d", ::set_terminate(nullptr) == HandlerB);
    printf("%d", std::get_terminate() == nullptr);
    printf("%d", set_unexpected(HandlerA) == nullptr);
    printf("%d", set_unexpected(HandlerB) == HandlerA);
    printf("%d", _GetUnexpectedHandler() == HandlerB);
    fflush(stdout);
}

TEST(setters_start_empty_and_share_one_slot) {
    vxh::Child c;
    vxh::RunChild(&c, FirstSetters);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_STREQ(c.out, "1111111");
}

void TerminateWithHandler(void *) { std::set_terminate(HandlerA); std::terminate(); }
void TerminateWithout(void *) { terminate(); }
void UnexpectedReturns(void *) {
    set_unexpected(HandlerB);
    __unexpected();
    Say("returned;");
}
void UnexpectedWithout(void *) {
    set_terminate(HandlerA);
    __unexpected();
    Say("wrong;");
}

TEST(terminate_calls_the_handler_then_aborts) {
    vxh::Child c;
    vxh::RunChild(&c, TerminateWithHandler);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "A;");
    vxh::RunChild(&c, TerminateWithout);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_EQ(c.out_len, 0ul);
    EXPECT_EQ(c.err_len, 0ul);
}

TEST(unexpected_returns_when_its_handler_does) {
    vxh::Child c;
    vxh::RunChild(&c, UnexpectedReturns);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_STREQ(c.out, "B;returned;");
    vxh::RunChild(&c, UnexpectedWithout);       // no handler: terminate
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "A;");
}

struct Local { ~Local() { Say("wrong: unwound;"); } };
__attribute__((noinline)) void Throw42() { Local l; throw 42; }

void UncaughtQuiet(void *) { Throw42(); }
void UncaughtWithHandler(void *) { set_terminate(HandlerA); Throw42(); }
void RethrowNothing(void *) { set_terminate(HandlerB); throw; }
void HandlerThrows() {
    Say("T;");
    throw 'h';
}
void HandlerRethrows() {
    try { throw; } catch (int v) { printf("handler sees %d;", v); fflush(stdout); }
}
void UncaughtThrowingHandler(void *) { set_terminate(HandlerThrows); Throw42(); }
void UncaughtRethrowingHandler(void *) { set_terminate(HandlerRethrows); Throw42(); }

// Conditional throws: code that always throws lets the compiler see the
// terminate coming and drop the handler.
volatile int g_yes = 1;
struct ThrowsInDestructor {
    ~ThrowsInDestructor() noexcept(false) { if (g_yes) throw 'd'; }
};
__attribute__((noinline)) void ThrowInt() { if (g_yes) throw 1; }
__attribute__((noinline)) void DestroyWhileUnwinding() {
    ThrowsInDestructor t;
    ThrowInt();
}
void ThrowDuringCleanup(void *) {
    try {
        DestroyWhileUnwinding();
    } catch (...) {
        Say("wrong: caught;");
    }
}

TEST(what_ends_in_terminate) {
    vxh::Child c;
    // Nothing catches: the stack is not unwound; the runtime names the type.
    vxh::RunChild(&c, UncaughtQuiet);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_EQ(c.out_len, 0ul);
    EXPECT_STREQ(c.err, "C++ exception of type i not caught\r\n");
    // A handler of the program's own reports instead.
    vxh::RunChild(&c, UncaughtWithHandler);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "A;");
    EXPECT_EQ(c.err_len, 0ul);
    vxh::RunChild(&c, RethrowNothing);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "B;");
    // The handler may look at the exception by rethrowing it; a handler
    // whose own exception goes uncaught is not called again.
    vxh::RunChild(&c, UncaughtRethrowingHandler);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "handler sees 42;");
    vxh::RunChild(&c, UncaughtThrowingHandler);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "T;");
    // A destructor that throws while an exception unwinds its frame.
    vxh::RunChild(&c, ThrowDuringCleanup);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_EQ(c.out_len, 0ul);
    EXPECT_STREQ(c.err, "C++ exception of type c left a function that may not throw\r\n");
}

} // namespace

