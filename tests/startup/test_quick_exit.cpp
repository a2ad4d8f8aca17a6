// quick_exit runs its own list (last registered first) and nothing else:
// neither the exit list nor the flush of the streams; _Exit ends at once.
#include "tests/harness/harness.h"
#include <stdlib.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>

namespace {

void Say(const char *s) { write(1, s, (unsigned)strlen(s)); }
void A() { Say("a"); }
void B() { Say("b"); }
void C() { Say("c"); }
void AtExit() { Say("exit-list"); }

void Quick(void *) {
    atexit(AtExit);
    at_quick_exit(A);
    at_quick_exit(B);
    at_quick_exit(C);
    printf("buffered");      // stdout is a pipe: fully buffered, never flushed
    quick_exit(5);
}

void Full(void *) {
    int refused = 0;
    for (int i = 0; i < 40; ++i) refused += at_quick_exit(A) != 0;
    char b[8];
    b[0] = (char)('0' + refused / 10);
    b[1] = (char)('0' + refused % 10);
    b[2] = 0;
    Say(b);
    quick_exit(0);
}

void UnderscoreExit(void *) {
    atexit(AtExit);
    at_quick_exit(A);
    printf("buffered");
    _Exit(9);
}

} // namespace

TEST(quick_exit_runs_its_own_list_only) {
    vxh::Child c;
    vxh::RunChild(&c, Quick);
    EXPECT_EQ(c.exit_code, 5);
    c.out[c.out_len] = 0;
    EXPECT_STREQ(c.out, "cba");
}

TEST(quick_exit_list_holds_32) {
    vxh::Child c;
    vxh::RunChild(&c, Full);
    EXPECT_EQ(c.exit_code, 0);
    c.out[c.out_len] = 0;
    // 8 refused, then the 32 registered run
    EXPECT_STREQ(c.out, "08aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa");
}

TEST(underscore_exit_runs_nothing) {
    vxh::Child c;
    vxh::RunChild(&c, UnderscoreExit);
    EXPECT_EQ(c.exit_code, 9);
    EXPECT_EQ(c.out_len, 0ul);
}
