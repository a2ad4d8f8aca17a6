// The floating-point unit's control and status words.
#include "tests/harness/harness.h"
#include <float.h>

namespace {

unsigned CW() { return _control87(0, 0); }
unsigned short UnitCW() { unsigned short cw; __asm__ volatile("fnstcw %0" : "=m"(cw)); return cw; }

TEST(start_up_loads_the_default_control_word) {
    EXPECT_EQ(CW(), 0x0322u);
}

TEST(control87_replaces_only_masked_bits) {
    unsigned old = _control87(RC_CHOP | PC_53, MCW_RC | MCW_PC);
    EXPECT_EQ(old, 0x0322u);
    EXPECT_EQ(CW(), ((0x0322u & ~(unsigned)(MCW_RC | MCW_PC)) | RC_CHOP | PC_53));
    _fpreset();
    EXPECT_EQ(CW(), 0x0322u);
}

// The reserved bit 6 reads back as 1 from the unit whatever was loaded; the
// word reported is the one last given: the unit's own 0x037F after
// _fpninit, the library's 0x0322 after _fpreset.
TEST(control87_reports_the_word_last_given) {
    _fpninit();
    EXPECT_EQ(UnitCW(), 0x037F);
    EXPECT_EQ(CW(), 0x037Fu);
    EXPECT_EQ(_control87(0x0322, 0xFFFF), 0x037Fu);
    EXPECT_EQ(CW(), 0x0322u);
    EXPECT_EQ(UnitCW(), 0x0362);
    EXPECT_EQ(_control87(MCW_EM, MCW_EM), 0x0322u);
    EXPECT_EQ(CW(), 0x033Fu);
    EXPECT_EQ(_control87(0x40, 0x40), 0x033Fu);
    EXPECT_EQ(CW(), 0x037Fu);
    _fpninit();
    _fpreset();
    EXPECT_EQ(CW(), 0x0322u);
    _fpreset();
    _fpninit();
    EXPECT_EQ(CW(), 0x037Fu);
    _fpreset();
}

TEST(status_flags_are_read_and_cleared) {
    _control87(MCW_EM, MCW_EM);                 // mask everything for the probe
    volatile double zero = 0.0, one = 1.0;
    volatile double r = one / zero;
    (void)r;
    EXPECT_TRUE(_status87() & SW_ZERODIVIDE);
    unsigned before = _clear87();
    EXPECT_TRUE(before & SW_ZERODIVIDE);
    EXPECT_EQ(_status87() & 0x3F, 0u);
    _fpreset();
}

// Changing the control word keeps the sticky flags, unless it unmasks one
// that is raised (which would trap at the next instruction).
TEST(control87_keeps_status_flags_it_need_not_clear) {
    _control87(MCW_EM, MCW_EM);
    volatile double big = 1e300, one = 1.0, zero = 0.0;
    volatile double r = big * big;
    _control87(RC_CHOP, MCW_RC);
    EXPECT_TRUE(_status87() & SW_OVERFLOW);
    r = one / zero;
    (void)r;
    _control87(0, EM_ZERODIVIDE);          // unmasks the raised zero-divide
    EXPECT_EQ(_status87() & SW_ZERODIVIDE, 0u);
    _fpreset();
    EXPECT_EQ(_status87() & 0x3F, 0u);
}

} // namespace
