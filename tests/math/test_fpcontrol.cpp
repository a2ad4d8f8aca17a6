// The floating-point unit's control and status words.
#include "tests/harness/harness.h"
#include <float.h>

namespace {

// Bit 6 of the control word is reserved: the unit reads it back as 1
// whatever was loaded.
unsigned CW() { return _control87(0, 0) & ~0x40u; }

TEST(start_up_loads_the_default_control_word) {
    EXPECT_EQ(CW(), 0x0322u);
}

TEST(control87_replaces_only_masked_bits) {
    unsigned old = _control87(RC_CHOP | PC_53, MCW_RC | MCW_PC);
    EXPECT_EQ(old & ~0x40u, 0x0322u);
    EXPECT_EQ(CW(), ((0x0322u & ~(unsigned)(MCW_RC | MCW_PC)) | RC_CHOP | PC_53));
    _fpninit();
    EXPECT_EQ(_control87(0, 0), 0x037Fu);
    _fpreset();
    EXPECT_EQ(CW(), 0x0322u);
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

} // namespace
