// Ending a process: exit functions, _exit, abort, and the exit list's limits.
#include "tests/harness/harness.h"
#include "startup/startup.h"
#include <stdlib.h>
#include "host/host.h"

namespace {

// Writes straight to handle 1 without stdio, so the output shows the real order of calls and does
// not depend on a flush that _exit or abort would skip.
void Say(const char *s) { unsigned long w, n = 0; while (s[n]) ++n; HostWrite(1, s, n, &w); }
// At process end: does the library's clean-up still run (C) or not (N)?
void EndMark() { Say((_PGLOBAL_PTR->flags & GF_NOCLEANUP) ? "N" : "C"); }

void A() { Say("A"); }
void B() { Say("B"); }
void Late() { Say("L"); }
int LateOnexit() { Say("O"); return 0; }
void RegistersDuringExit() {
    Say("R");
    Say(atexit(Late) == 1 ? "1" : "0");        // refused while exiting
    _onexit(LateOnexit);                       // accepted, runs before the older ones
}

void ExitOrder(void *) {
    HostAtProcessEnd(EndMark);
    // Expected is R1OBAC: the newest function runs first, its atexit call is refused, its _onexit
    // function runs next, then B and A. EndMark comes last, and L never appears.
    atexit(A);
    atexit(B);
    atexit(RegistersDuringExit);
    exit(4);
}

TEST(exit_runs_functions_last_registered_first) {
    vxh::Child c;
    vxh::RunChild(&c, ExitOrder);
    EXPECT_EQ(c.exit_code, 4);
    EXPECT_STREQ(c.out, "R1OBAC");
}

void Fill(void *) {
    int r = 0;
    // Or-ing the results keeps any failure, so "ok" means that all 32 were accepted. The two calls
    // after it show that atexit and _onexit share one list.
    for (int i = 0; i < 32; ++i) r |= atexit(A);
    Say(r == 0 ? "ok" : "early");
    Say(atexit(A) == 1 ? " full" : " notfull");
    Say(_onexit(LateOnexit) == nullptr ? " null" : " nonnull");
    _exit(0);   // the 32 functions must not run
}

TEST(exit_list_holds_32) {
    vxh::Child c;
    vxh::RunChild(&c, Fill);
    EXPECT_EQ(c.exit_code, 0);
    EXPECT_STREQ(c.out, "ok full null");
}

// A is registered only to be missed: output of N alone shows that it did not run and that clean-up
// was off.
void UnderscoreExit(void *) { HostAtProcessEnd(EndMark); atexit(A); _exit(7); }
void Abort(void *) { HostAtProcessEnd(EndMark); atexit(A); abort(); }

TEST(abnormal_ends_skip_exit_functions) {
    vxh::Child c;
    vxh::RunChild(&c, UnderscoreExit);
    EXPECT_EQ(c.exit_code, 7);
    EXPECT_STREQ(c.out, "N");
    vxh::RunChild(&c, Abort);
    EXPECT_EQ(c.exit_code, 3);
    EXPECT_STREQ(c.out, "N");
    EXPECT_TRUE(c.err_len == 0);
}

TEST(second_crt_init_changes_nothing) {
    char **env = _PGLOBAL_PTR->env_vector;
    EXPECT_EQ(_CRT_init(), 0);
    // The same pointer as before shows that the vector was not built a second time.
    EXPECT_EQ((void *)_PGLOBAL_PTR->env_vector, (void *)env);
    EXPECT_EQ(_lib_ready, 1);
    EXPECT_MEMEQ(_PGLOBAL_PTR->signature, "KTW3GLOB", 8);
    EXPECT_EQ(_PGLOBAL_PTR->layout_word, 0x01000000ul);
    EXPECT_EQ(_PGLOBAL_PTR->tz_fallback, 18000L);
}

} // namespace
