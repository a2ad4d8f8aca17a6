// getenv and _putenv on the environment vector.
#include "tests/harness/harness.h"
#include "startup/startup.h"
#include "startup/errors.h"
#include <stdlib.h>

namespace {

// PATHX goes in before PATH, so a lookup that compared only the first four characters would return
// "1" for "PATH".
TEST(getenv_matches_whole_name_and_case) {
    static char a[] = "PATHX=1", b[] = "PATH=c:\\";
    EXPECT_EQ(_putenv(a), 0);
    EXPECT_EQ(_putenv(b), 0);
    EXPECT_STREQ(getenv("PATH"), "c:\\");
    EXPECT_STREQ(getenv("PATHX"), "1");
    EXPECT_EQ(getenv("path"), nullptr);
    EXPECT_EQ(getenv("PAT"), nullptr);
    EXPECT_EQ(getenv(nullptr), nullptr);
}

TEST(putenv_keeps_the_callers_string) {
    static char s[] = "VX_A=1";
    EXPECT_EQ(_putenv(s), 0);
    EXPECT_STREQ(getenv("VX_A"), "1");
    // Index 5 is the value's first character, after the five of "VX_A=". No second _putenv is
    // needed because the vector points at this array, which is static so that it outlives the
    // test.
    s[5] = '2';
    EXPECT_STREQ(getenv("VX_A"), "2");
}

TEST(putenv_bare_name_hides_the_variable) {
    static char set[] = "VX_B=1", bare[] = "VX_B", empty[] = "VX_C=";
    _putenv(set);
    unsigned long count = _PGLOBAL_PTR->env_count;
    unsigned long bytes = _PGLOBAL_PTR->env_bytes;
    EXPECT_EQ(_putenv(bare), 0);
    EXPECT_EQ(getenv("VX_B"), nullptr);
    EXPECT_EQ(_PGLOBAL_PTR->env_count, count);
    // The entry shrinks from "VX_B=1" to "VX_B", 6 characters to 4, while still occupying its
    // slot.
    EXPECT_EQ(_PGLOBAL_PTR->env_bytes, bytes - 2);
    EXPECT_EQ(_putenv(empty), 0);
    EXPECT_STREQ(getenv("VX_C"), "");
    EXPECT_EQ(_putenv(nullptr), -1);
}

// Start from an empty vector as start-up builds it (one null slot) and add
// names: the vector grows at counts 0 and 16, each time to count + 17 slots.
void GrowFromEmpty(void *) {
    _GlobalArea *g = _PGLOBAL_PTR;
    char **v = (char **)malloc(sizeof(char *));
    v[0] = nullptr;
    g->env_vector = _environ = v;
    g->env_count = 0;
    g->env_bytes = 0;
    static char names[17][8];
    int grew = 0;
    for (int i = 0; i < 17; ++i) {
        names[i][0] = 'V'; names[i][1] = (char)('a' + i); names[i][2] = '='; names[i][3] = '1';
        char **before = _environ;
        if (_putenv(names[i]) != 0) _exit(10);
        if (_environ != before) {
            ++grew;
            // Growth at i = 0 gives 17 slots, room for 16 names and the closing null; at i = 16 it
            // gives 33.
            if (_msize(_environ) != (unsigned)(i + 17) * sizeof(char *)) _exit(11);
        }
        if (_environ != g->env_vector) _exit(12);
    }
    // Each "Va=1" style string counts as 5 bytes, its terminator included, so 85 in all.
    if (g->env_count != 17 || g->env_bytes != 17 * 5 || _environ[17] != nullptr) _exit(13);
    _exit(grew == 2 ? 0 : 20 + grew);
}

// Runs in a forked child because GrowFromEmpty discards the process's environment and ends with
// _exit.
TEST(putenv_grows_at_multiples_of_16) {
    vxh::Child c;
    vxh::RunChild(&c, GrowFromEmpty);
    EXPECT_EQ(c.exit_code, 0);
}

} // namespace
