// What start-up prepares: the global area, the character table block, the
// standard streams, the static-initialisation order.
#include "tests/harness/harness.h"
#include "startup/startup.h"
#include "stdio/stream.h"
#include "text/ctype_table.h"
#include <stdlib.h>

namespace {

// Reads the state that start-up leaves behind straight from its tables, control blocks and global
// area. The character block is 1542 bytes, or 771 shorts, which is room for three tables of 257
// entries: one for EOF at index -1 and 256 for byte values. The tests change nothing, but they
// expect that no earlier test has altered the standard streams or the time zone names.
TEST(character_table_block_layout) {
    const unsigned short *c = _ctype;
    EXPECT_EQ(_msize((void *)(c - 1)), 1542u);
    EXPECT_EQ(c[-1], 0);                        // class of EOF
    EXPECT_EQ(c['A'], 0x181);
    EXPECT_EQ(c['z'], 0x140);
    EXPECT_EQ(c[' '], 0x0C);
    EXPECT_EQ(c['\t'], 0x28);
    EXPECT_EQ(c[127], 0x20);
    EXPECT_EQ(c[200], 0);
    EXPECT_EQ(c[CT_UPPER_MAP - 1], 0xFFFF);
    EXPECT_EQ(c[CT_UPPER_MAP + 'a'], 'A');
    EXPECT_EQ(c[CT_UPPER_MAP + 'A'], 'A');
    EXPECT_EQ(c[CT_UPPER_MAP + 0xE0], 0xE0);
    EXPECT_EQ(c[CT_LOWER_MAP - 1], 0xFFFF);
    EXPECT_EQ(c[CT_LOWER_MAP + 'Z'], 'z');
    EXPECT_EQ(c[CT_LOWER_MAP + '['], '[');
    EXPECT_EQ((const void *)_NumCtype, (const void *)_ctype);
}

TEST(standard_streams_get_pages) {
    FILE *std[3] = {stdin, stdout, stderr};
    for (int i = 0; i < 3; ++i) {
        CASE("stream", i);
        EXPECT_EQ((unsigned long)std[i]->handle, (unsigned long)i);
        EXPECT_TRUE(std[i]->buf_base != nullptr);
        EXPECT_EQ((unsigned long)std[i]->buf_base & 4095, 0ul);
        EXPECT_EQ((unsigned long)std[i]->readahead & 4095, 0ul);
        EXPECT_TRUE(std[i]->readahead != nullptr);
        // Comparing the masked value with the mask itself requires all four bits to be set, while
        // other flags may differ.
        EXPECT_EQ(std[i]->flags & 0x0E20u, 0x0E20u);
    }
    // the list: stderr -> stdout -> stdin, with back links
    EXPECT_EQ((void *)_PGLOBAL_PTR->stream_head, (void *)stderr);
    EXPECT_EQ((void *)stderr->next, (void *)stdout);
    EXPECT_EQ((void *)stdout->next, (void *)stdin);
    EXPECT_EQ((void *)stdin->prev, (void *)stdout);
    EXPECT_EQ((void *)stdout->prev, (void *)stderr);
    EXPECT_EQ(stderr->buf_mode, (unsigned)_IOLBF);
}

TEST(time_zone_names_and_host_values) {
    EXPECT_STREQ(_tzname[0], "EST");
    EXPECT_STREQ(_tzname[1], "EDT");
    // The clock moves on, so a lower bound is all that can be checked.
    EXPECT_TRUE(_PGLOBAL_PTR->start_time > 1600000000ul);
    EXPECT_TRUE(_osmajor != 0);
    EXPECT_EQ((void *)_PGLOBAL_PTR->process_info->env != nullptr, true);
}

} // namespace
