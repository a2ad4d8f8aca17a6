// Multibyte characters: the lead-byte test over the host's ranges, and the
// conversions with double-byte ranges, without them, and with a multibyte
// maximum of 1.
#include "tests/harness/harness.h"
#include "startup/startup.h"
#include "text/ctype_table.h"
#include "tests/text/code_page.h"
#include <stdlib.h>
#include <limits.h>

namespace {

TEST(start_up_state) {
    EXPECT_EQ((int)MB_CUR_MAX, 2);
    EXPECT_EQ(MB_LEN_MAX, 2);
    // The host gives no ranges unless a double-byte code page is configured.
    unsigned char *r = _PGLOBAL_PTR->dbcs_ranges;
    EXPECT_TRUE(r != nullptr);
    if (r) EXPECT_EQ((int)r[0], 0);
    // The list ends at its first pair, so 0x81 starts no double-byte character here: of the two
    // bytes offered, mblen takes one.
    EXPECT_EQ(mblen("\x81\x40", 2), 1);
}

TEST(lead_byte_test) {
    // Ranges are inclusive low/high pairs closed by a zero pair. Two of them hold a single value
    // (0x81, 0xE0), and the cases try the byte below, the ends and the byte above each range.
    static const unsigned char three[] = {0x81, 0x81, 0x90, 0x9F, 0xE0, 0xE0, 0, 0};
    Code cp(three, 2);
    static const struct { int b, want; } cases[] = {
        {0x80, 0}, {0x81, 1}, {0x82, 0}, {0x8F, 0}, {0x90, 1}, {0x9F, 1}, {0xA0, 0},
        {0xDF, 0}, {0xE0, 1}, {0xE1, 0}, {0x00, 0}, {0x41, 0}, {0xFF, 0}};
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("byte", cases[i].b);
        EXPECT_EQ(_IsLeadByte((unsigned char)cases[i].b), cases[i].want);
    }
    CASE(nullptr, -1);
    // Absent ranges are reported as -1, apart from 0 for "not a lead byte"; with a maximum of 1
    // the answer is 0 even without ranges. The newest Code object is the one in force, though the
    // earlier ones are still in scope.
    Code none(nullptr, 2);
    EXPECT_EQ(_IsLeadByte(0x81), -1);
    Code single(nullptr, 1);
    EXPECT_EQ(_IsLeadByte(0x81), 0);
}

TEST(mbtowc_and_mblen) {
    Code cp(k932, 2);
    wchar_t w = 0x5555;
    EXPECT_EQ(mbtowc(&w, "\x81\x40", 2), 2);
    // The wide value is lead * 256 + second byte, not a Unicode code: 0x81, 0x40 gives 0x8140.
    EXPECT_EQ((unsigned)w, 0x8140u);
    EXPECT_EQ(mbtowc(&w, "\x81", 1), -1);
    EXPECT_EQ(mbtowc(&w, "\xE0\x00", 2), 2);        // the second byte as it is
    EXPECT_EQ((unsigned)w, 0xE000u);
    EXPECT_EQ(mbtowc(&w, "\xA1x", 2), 1);
    EXPECT_EQ((unsigned)w, 0xA1u);
    EXPECT_EQ(mbtowc(&w, "", 5), 0);
    EXPECT_EQ((unsigned)w, 0u);
    EXPECT_EQ(mbtowc(nullptr, "\x9F\xFF", 2), 2);
    EXPECT_EQ(mblen(nullptr, 5), 0);
    EXPECT_EQ(mblen("a", 0), -1);
    EXPECT_EQ(mblen("", 1), 0);
    EXPECT_EQ(mblen("\xFC\x41", 3), 2);
    EXPECT_EQ(mblen("a", 1), 1);
    // Without ranges even plain "a" is refused, while a terminator in first place still gives 0.
    Code none(nullptr, 2);
    EXPECT_EQ(mblen("a", 1), -1);
    EXPECT_EQ(mblen("", 1), 0);
    Code single(nullptr, 1);
    EXPECT_EQ(mbtowc(&w, "\x81\x40", 2), 1);
    EXPECT_EQ((unsigned)w, 0x81u);
}

TEST(wctomb_writes_one_or_two_bytes) {
    Code cp(k932, 2);
    char b[3] = {'.', '.', '.'};
    EXPECT_EQ(wctomb(b, (wchar_t)0x8140), 2);
    EXPECT_MEMEQ(b, "\x81\x40.", 3);
    EXPECT_EQ(wctomb(b, (wchar_t)0x2140), -1);
    EXPECT_EQ(wctomb(b, (wchar_t)0xA5), 1);
    EXPECT_MEMEQ(b, "\xA5\x40.", 3);
    EXPECT_EQ(wctomb(nullptr, (wchar_t)0x8140), 0);
    Code none(nullptr, 2);
    // Unlike mblen, wctomb can do without ranges for a one-byte value; a two-byte one needs a
    // known lead byte.
    EXPECT_EQ(wctomb(b, (wchar_t)0x8140), -1);
    EXPECT_EQ(wctomb(b, (wchar_t)'x'), 1);
    Code single(k932, 1);
    EXPECT_EQ(wctomb(b, (wchar_t)0x8140), -1);
}

TEST(mbstowcs_converts_text) {
    Code cp(k932, 2);
    wchar_t w[8];
    for (wchar_t &c : w) c = 0x5555;
    // The literal is split because \x40b would be read as one hex escape. Four bytes become three
    // characters, and the count leaves out the terminator.
    EXPECT_EQ(mbstowcs(w, "a\x81\x40" "b", 8), (size_t)3);
    EXPECT_TRUE(w[0] == L'a' && w[1] == 0x8140 && w[2] == L'b' && w[3] == 0 && w[4] == 0x5555);
    for (wchar_t &c : w) c = 0x5555;
    EXPECT_EQ(mbstowcs(w, "a\x81\x40" "b", 2), (size_t)2);   // no room for the 0
    EXPECT_TRUE(w[1] == 0x8140 && w[2] == 0x5555);
    EXPECT_EQ(mbstowcs(nullptr, "abc", 8), (size_t)0);        // does not measure
    EXPECT_EQ(mbstowcs(w, nullptr, 8), (size_t)0);
    // A lead byte right before the terminator stands alone; nothing beyond
    // the terminator is read.
    char tail[4] = {'x', (char)0x81, 0, 'y'};
    // mbtowc joined 0xE0 to a following zero byte; here the zero ends the text instead, so 0x81 is
    // stored alone.
    EXPECT_EQ(mbstowcs(w, tail, 8), (size_t)2);
    EXPECT_TRUE(w[0] == L'x' && w[1] == 0x81 && w[2] == 0);
    Code none(nullptr, 2);
    EXPECT_EQ(mbstowcs(w, "ab", 8), (size_t)-1);
    EXPECT_EQ(mbstowcs(w, "", 8), (size_t)0);
    Code single(k932, 1);
    EXPECT_EQ(mbstowcs(w, "\x81\x40", 8), (size_t)2);
    EXPECT_TRUE(w[0] == 0x81 && w[1] == 0x40 && w[2] == 0);
}

TEST(wcstombs_converts_wide_text) {
    Code cp(k932, 2);
    char b[8];
    const wchar_t two[] = {0x8140, 0x8141, 0};
    for (char &c : b) c = '.';
    // The limit is in bytes: 0x8140 uses two of the three, and the byte left over is not given
    // half of 0x8141.
    EXPECT_EQ(wcstombs(b, two, 3), (size_t)2);      // the second does not fit whole
    EXPECT_MEMEQ(b, "\x81\x40.", 3);
    EXPECT_EQ(wcstombs(b, two, 8), (size_t)4);
    EXPECT_MEMEQ(b, "\x81\x40\x81\x41\0", 5);
    const wchar_t mixed[] = {L'a', 0x9F41, L'b', 0};
    EXPECT_EQ(wcstombs(b, mixed, 4), (size_t)4);    // full: no NUL written
    // The zero in b[4] is the terminator of the call before; this one stopped after 1 + 2 + 1
    // bytes.
    EXPECT_MEMEQ(b, "a\x9F\x41" "b\0", 5);
    const wchar_t bad[] = {L'a', 0x2140, 0};
    for (char &c : b) c = '.';
    EXPECT_EQ(wcstombs(b, bad, 8), (size_t)-1);
    EXPECT_EQ(b[0], 'a');                            // bytes already written stay
    EXPECT_EQ(wcstombs(nullptr, two, 8), (size_t)0);
    EXPECT_EQ(wcstombs(b, nullptr, 8), (size_t)0);
    Code single(k932, 1);
    EXPECT_EQ(wcstombs(b, two, 8), (size_t)-1);
    const wchar_t plain[] = {L'h', 0xE9, 0};
    EXPECT_EQ(wcstombs(b, plain, 8), (size_t)2);
    EXPECT_MEMEQ(b, "h\xE9\0", 3);
}

} // namespace
