// ios and streambuf: defaults, flags and the check words, user words and
// flag bits, the plain streambuf's queue, setbuf, sync, xsputn/xsgetn, dbp.
#include "tests/iostream/membuf.h"
#include "host/linux/sys.h"
#include <io.h>
#include <stdio.h>

namespace {

TEST(null_buffer_is_fatal) {
    Probe s(nullptr);
    EXPECT_EQ(s.rdstate(), 0x82);
    EXPECT_EQ(s.In() & 0xFF, 0x82);
    EXPECT_EQ(s.Out() & 0xFF, 0x82);
    s << 5;   // must not touch a buffer
    int n = 7;
    s >> n;
    EXPECT_EQ(n, 7);
    EXPECT_TRUE(!s);
    EXPECT_TRUE((void *)s == nullptr);
    s.clear();   // fatalbit stays
    EXPECT_EQ(s.rdstate(), 0x80);
}

TEST(defaults_and_flag_rules) {
    MemBuf b;
    Probe s(&b);
    EXPECT_EQ(s.flags(), 0x11L);
    EXPECT_EQ(s.precision(), 6);
    EXPECT_EQ(s.fill(), ' ');
    EXPECT_EQ(s.width(), 0);
    EXPECT_TRUE(s.tie() == nullptr);
    EXPECT_EQ(s.In(), (int)ios::skip_check);
    EXPECT_EQ(s.Out(), 0);
    EXPECT_TRUE(s.good());
    EXPECT_TRUE((void *)s != nullptr);

    EXPECT_EQ(s.setf(ios::hex, ios::basefield), 0x11L);
    EXPECT_EQ(s.flags(), 0x41L);
    s.unsetf(ios::skipws);
    EXPECT_EQ(s.In(), 0);
    s.setf(ios::skipws);
    s.tie(&cout);
    EXPECT_EQ(s.In(), ios::skip_check | ios::tie_check);
    s.unsetf(ios::skipws);
    EXPECT_EQ(s.In(), (int)ios::tie_check);
    EXPECT_EQ(s.Out(), (int)ios::tie_check);
    EXPECT_TRUE(s.tie(0) == &cout);
    EXPECT_EQ(s.In() | s.Out(), 0);
    EXPECT_TRUE(s.tie(0) == nullptr);   // untied: still clears, returns null

    s.setf(ios::unitbuf);
    EXPECT_EQ(s.OutSuffix(), 1);
    s.setf(ios::stdiosync);
    s.unsetf(ios::unitbuf);
    EXPECT_EQ(s.OutSuffix(), 1);   // stdiosync keeps it
    s.unsetf(ios::stdiosync);
    EXPECT_EQ(s.OutSuffix(), 0);
    s.flags(ios::unitbuf | ios::skipws);
    EXPECT_EQ(s.OutSuffix(), 1);
    EXPECT_EQ(s.In(), (int)ios::skip_check);

    EXPECT_EQ(s.skip(0), 1);
    EXPECT_EQ(s.skip(1), 0);
    EXPECT_EQ(s.skip(1), 1);

    s.fill('*');
    EXPECT_EQ(s.fill(' '), 42);
    s.fill((char)0xE9);
    EXPECT_EQ(s.fill(' '), 0xE9);   // as a byte value, not negative
    s.precision(70000);
    EXPECT_EQ(s.precision(), 4464);
    EXPECT_EQ(s.width(9), 0);
    EXPECT_EQ(s.width(), 9);

    EXPECT_EQ(ios::adjustfield, 0x0EL);
    EXPECT_EQ(ios::basefield, 0x70L);
    EXPECT_EQ(ios::floatfield, 0x1800L);
}

TEST(state_reset_and_setting) {
    MemBuf b;
    Probe s(&b);
    s.tie(&cout);
    s.Set(ios::failbit);
    EXPECT_EQ(s.rdstate(), (int)ios::failbit);
    EXPECT_EQ(s.In() & 0xFF, (int)ios::failbit);
    EXPECT_EQ(s.Out() & 0xFF, 0);   // errors reach out_special only by a reset
    s.clear(ios::eofbit | 0x300);
    EXPECT_EQ(s.rdstate(), (int)ios::eofbit);
    EXPECT_EQ(s.Out(), ios::tie_check | ios::eofbit);
    EXPECT_EQ(s.In(), ios::skip_check | ios::tie_check | ios::eofbit);
    EXPECT_TRUE(s.eof() && !s.fail());
    s.clear();
    EXPECT_TRUE(s.good());
    s.Set(ios::badbit);
    EXPECT_TRUE(s.bad() && s.fail());
}

TEST(user_words_and_bits) {
    MemBuf b;
    Probe s(&b);
    EXPECT_EQ(s.UserCount(), 0);
    s.iword(4) = 44;
    EXPECT_EQ(s.UserCount(), 5);
    const void *words = s.UserWords();
    s.iword(2) = 22;
    EXPECT_TRUE(s.UserWords() == words);   // no reallocation
    EXPECT_EQ(s.iword(-3), s.iword(0));
    s.iword(-3) = 9;
    EXPECT_EQ(s.iword(0), 9L);
    int x;
    s.pword(1) = &x;
    EXPECT_TRUE(s.pword(1) == &x);
    EXPECT_EQ(s.iword(4), 44L);

    int i0 = ios::xalloc(), i1 = ios::xalloc();
    EXPECT_EQ(i1, i0 + 1);
    long bits[17];
    for (int i = 0; i < 17; ++i) bits[i] = ios::bitalloc();
    EXPECT_EQ(bits[0], 0x10000L);
    EXPECT_EQ((unsigned long)bits[15], 0x80000000ul);
    EXPECT_EQ(bits[16], 0L);
    EXPECT_EQ(ios::bitalloc(), 0L);

    // An index too large to allocate: failbit, and the shared spare word.
    Probe t(&b);
    long &spare = t.iword(0x7FFFFFF0);
    EXPECT_TRUE(t.rdstate() & ios::failbit);
    EXPECT_EQ(t.UserCount(), 0);
    spare = 5;   // harmless
    long &spare2 = s.iword(0x7FFFFFF0);
    EXPECT_TRUE(&spare == &spare2);
}

TEST(plain_streambuf_is_a_queue) {
    char a[10];
    streambuf sb;
    EXPECT_TRUE(sb.setbuf(a, 10) == &sb);
    char b2[4];
    EXPECT_TRUE(sb.setbuf(b2, 4) == nullptr);   // the first array stays
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sb.sputc('a' + i), 'a' + i);
    EXPECT_EQ(sb.sgetc(), 'a');   // written bytes became readable
    EXPECT_EQ(sb.sbumpc(), 'a');
    EXPECT_EQ(sb.snextc(), 'c');
    for (int i = 3; i < 10; ++i) EXPECT_EQ(sb.sputc('0' + i), '0' + i);
    EXPECT_EQ(sb.sputc('x'), EOF);   // eleventh refused
    EXPECT_EQ(sb.sputc(0xE9), EOF);
    EXPECT_EQ(sb.in_avail(), 1);

    // sputc of a high byte gives a non-negative value; sputbackc of the same
    // character leaves the array untouched.
    char c[4];
    streambuf q(c, 4);
    EXPECT_EQ(q.sputc(0xE9), 0xE9);
    EXPECT_EQ(q.sbumpc(), 0xE9);
    EXPECT_EQ(q.sputbackc((char)0xE9), 0xE9);
    EXPECT_EQ(q.sputbackc('z'), EOF);   // at the start: pbackfail
    EXPECT_EQ(q.overflow(EOF), 0xFF);

    // An unbuffered plain streambuf takes nothing.
    streambuf u;
    u.setbuf((char *)0, 0);
    EXPECT_EQ(u.sputc('a'), EOF);
    EXPECT_EQ(u.sgetc(), EOF);
    EXPECT_EQ(u.seekoff(0, ios::cur), EOF);
    EXPECT_EQ(u.seekpos(3), EOF);
}

TEST(three_argument_setbuf) {
    char a[8] = "abcdefg";
    streambuf out(a, 8, 0);   // everything free for writing
    EXPECT_EQ(out.in_avail(), 0);
    EXPECT_EQ(out.sputc('X'), 'X');
    EXPECT_EQ(a[0], 'X');
    char b[8] = "abcdefg";
    streambuf in(b, 8, -8);   // all data, writing from the start
    EXPECT_EQ(in.in_avail(), 8);
    char c[8] = "abcdefg";
    streambuf mid(c, 8, 3);
    EXPECT_EQ(mid.in_avail(), 3);
    EXPECT_EQ(mid.sputc('Z'), 'Z');
    EXPECT_EQ(c[3], 'Z');
}

TEST(sync_appends_a_nul) {
    char a[8];
    memset(a, 'x', sizeof a);
    streambuf sb(a, 8);
    EXPECT_EQ(sb.sync(), 0);   // nothing pending
    EXPECT_EQ(a[0], 0);
    EXPECT_EQ(sb.out_waiting(), 1);
    sb.sputc('q');
    EXPECT_EQ(sb.sync(), EOF);   // pending: EOF, and one more NUL
    EXPECT_EQ(a[1], 'q');
    EXPECT_EQ(a[2], 0);
}

struct Refuse3 : streambuf {
    char a[2];
    int calls = 0;
    Refuse3() { setp(a, a + 2); }
    int overflow(int) override { ++calls; return EOF; }
};

TEST(xsputn_and_xsgetn) {
    Refuse3 r;
    EXPECT_EQ(r.sputn("abcde", 5), 2);
    EXPECT_EQ(r.calls, 1);

    char a[10];
    streambuf sb(a, 10);
    EXPECT_EQ(sb.sputn("hello", 5), 5);
    char got[8] = {0};
    EXPECT_EQ(sb.sgetn(got, 3), 3);
    EXPECT_STREQ(got, "hel");
    EXPECT_EQ(sb.sgetn(got, 5), 2);   // underflow found no more
    EXPECT_EQ(sb.sgetn(got, 0), 0);
}

void DbpChild(void *) {
    streambuf sb;
    sb.dbp();
}

TEST(dbp_on_a_fresh_buffer) {
    vxh::Child c;
    vxh::RunChild(&c, DbpChild);
    c.out[c.out_len] = 0;
    char want[200];
    // The address first, then zeros for every pointer.
    // Handle 1 is in text mode once the standard streams exist.
    const char *tail = ", base=0, ebuf=0, pptr=0, epptr=0, eback=0, gptr=0, egptr=0\r\n";
    EXPECT_TRUE(strncmp(c.out, "buf at 0x", 9) == 0);
    const char *comma = strchr(c.out, ',');
    EXPECT_TRUE(comma != nullptr);
    if (comma) {
        sprintf(want, "%s", tail);
        EXPECT_STREQ(comma, want);
    }
}

} // namespace
