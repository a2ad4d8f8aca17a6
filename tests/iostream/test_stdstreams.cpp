// The standard streams as start-up leaves them, Iostream_init's count,
// assignment to the _withassign streams, stdiobuf over C streams, and
// ios::sync_with_stdio ordering C and stream output.
#include "tests/iostream/membuf.h"
#include "tests/lowio/fixture.h"
#include <fstream.h>
#include <iomanip.h>
#include <stdiostr.h>
#include <stdio.h>
#include <io.h>

namespace {

TEST(standard_streams_after_start_up) {
    EXPECT_EQ(Iostream_init::stdstatus, 1);
    EXPECT_EQ(Iostream_init::initcount, 1);
    EXPECT_TRUE(cin.flags() & ios::skipws);
    EXPECT_TRUE(cerr.flags() & ios::unitbuf);
    EXPECT_FALSE(cout.flags() & ios::unitbuf);
    EXPECT_TRUE(cin.tie() == &cout);
    EXPECT_TRUE(cerr.tie() == &cout);
    EXPECT_TRUE(clog.tie() == &cout);
    EXPECT_TRUE(cout.tie() == nullptr);
    EXPECT_TRUE(cerr.rdbuf() != clog.rdbuf());
    EXPECT_EQ(((filebuf *)cout.rdbuf())->fd(), 1);
    EXPECT_EQ(((filebuf *)cin.rdbuf())->fd(), 0);
    EXPECT_EQ(((filebuf *)clog.rdbuf())->fd(), 2);

    // A program's own Iostream_init changes only the count.
    {
        Iostream_init mine;
        EXPECT_EQ(Iostream_init::initcount, 2);
    }
    EXPECT_EQ(Iostream_init::initcount, 1);
}

// Its end does not flush while the library's object lives: the child ends
// without the library's shut-down, so only a flush would show the text.
void OwnInitChild(void *) {
    cout << "pending";
    { Iostream_init mine; }
    _write(2, "done", 4);
}

TEST(own_iostream_init_does_not_flush) {
    vxh::Child c;
    vxh::RunChild(&c, OwnInitChild);
    EXPECT_EQ((int)c.out_len, 0);
    EXPECT_EQ((int)c.err_len, 4);
}

TEST(manipulators) {
    MemBuf b;
    ostream o(&b);
    o << "ab" << ends;
    EXPECT_EQ(b.overflows, 0);   // ends: a NUL, no flush
    EXPECT_EQ(o.rdbuf()->out_waiting(), 3);
    o << endl;
    EXPECT_EQ(b.overflows, 1);   // endl: a new-line, then flush
    EXPECT_EQ(o.rdbuf()->out_waiting(), 0);
    EXPECT_MEMEQ(b.Text(), "ab\0\n", 4);
    o << "c" << flush;
    EXPECT_EQ(o.rdbuf()->out_waiting(), 0);

    // setbase with another base clears the base bits: decimal output, and
    // input that takes 0x and 0 prefixes.
    MemBuf in;
    in.Input("0x1f 017 9");
    istream s(&in);
    long a = 0, c = 0, d = 0;
    s >> setbase(7) >> a >> c >> d;
    EXPECT_EQ(s.flags() & ios::basefield, 0L);
    EXPECT_EQ(a, 31L);
    EXPECT_EQ(c, 15L);
    EXPECT_EQ(d, 9L);
    MemBuf in2;
    in2.Input("  x");
    istream t(&in2);
    char ch = 0;
    t >> resetiosflags(ios::skipws) >> ch;
    EXPECT_EQ(ch, ' ');
    t >> setiosflags(ios::skipws) >> ch;
    EXPECT_EQ(ch, 'x');
    t >> hex;
    EXPECT_EQ(t.flags() & ios::basefield, (long)ios::hex);
    t >> oct >> ws >> dec;
    EXPECT_EQ(t.flags() & ios::basefield, (long)ios::dec);
    MemBuf out;
    ostream u(&out);
    u << setw(5) << 42 << 42 << setprecision(2) << ' ' << 3.14159 << setfill('x') << setw(3) << 1;
    EXPECT_STREQ(out.Text(), "   4242 3.1xx1");
}

TEST(withassign_assignment_reinitialises) {
    MemBuf a, b;
    ostream src(&a);
    ostream_withassign o;
    o = &b;
    o.setf(ios::hex, ios::basefield);
    o.width(7);
    o.clear(ios::failbit);
    o = src;   // src's buffer, defaults for everything else
    EXPECT_TRUE(o.rdbuf() == &a);
    EXPECT_EQ(o.flags(), 0x11L);
    EXPECT_EQ(o.width(), 0);
    EXPECT_EQ(o.rdstate(), 0);
    o << 10;
    EXPECT_STREQ(a.Text(), "10");

    istream_withassign i;
    MemBuf in;
    in.Input("5");
    i = &in;
    int v = 0;
    i >> v;
    EXPECT_EQ(v, 5);

    iostream_withassign io;
    io = &b;
    io << "z";
    EXPECT_STREQ(b.Text(), "z");
}

TEST(stdiobuf_over_an_update_file) {
    const char *p = fx::Path("stdio.txt");
    fx::WriteRaw(p, "abcdef");
    FILE *f = fopen(p, "r+b");
    EXPECT_TRUE(f != nullptr);
    {
        stdiostream s(f);
        istream in(s.rdbuf());
        ostream out(s.rdbuf());
        char c1, c2;
        in.get(c1).get(c2);
        EXPECT_EQ(c1, 'a');
        EXPECT_EQ(c2, 'b');
        // Writing continues after the last character read.
        out << "XY" << flush;
        char c3;
        in.get(c3);
        EXPECT_EQ(c3, 'e');
        EXPECT_EQ(s.rdbuf()->seekoff(0, ios::beg), 0L);
        char all[8] = {0};
        in.read(all, 6);
        EXPECT_STREQ(all, "abXYef");
        EXPECT_EQ(s.rdbuf()->seekoff(-2, ios::end), 4L);
        EXPECT_EQ(in.get(), 'e');
        in.putback('e');
        EXPECT_EQ(in.get(), 'e');
    }
    fclose(f);
    char buf[16];
    EXPECT_EQ(fx::ReadRaw(p, buf, sizeof buf), 6L);
    EXPECT_MEMEQ(buf, "abXYef", 6);

    stdiobuf none(nullptr);
    EXPECT_EQ(none.sputc('a'), EOF);
    EXPECT_EQ(none.sgetc(), EOF);
    EXPECT_EQ(none.seekoff(0, ios::cur), EOF);
    // Past the end of nothing: the putback fails instead of storing at 0.
    EXPECT_EQ(none.snextc(), EOF);
    EXPECT_EQ(none.sputbackc('q'), EOF);
    EXPECT_EQ(none.in_avail(), 0);
}

void SyncChild(void *) {
    printf("1 printf\n");
    cout << "2 cout\n";
    printf("3 printf\n");
    cout << "4 cout" << endl;
    ios::sync_with_stdio();
    printf("5 printf\n");
    cout << "6 cout\n";
    fputs("7 fputs\n", stdout);
    cerr << "8 cerr\n";
    clog << "9 clog\n";
    int n = 0;
    cin >> n;
    cout << "read " << n << "\n";
    fflush(stdout);
}

TEST(sync_with_stdio_orders_output) {
    vxh::Child c;
    vxh::RunChild(&c, SyncChild, nullptr, "31 ");
    c.out[c.out_len] = 0;
    c.err[c.err_len] = 0;
    // Before: cout waits in its own buffer until endl; after: program order.
    EXPECT_STREQ(c.out, "2 cout\r\n4 cout\r\n1 printf\r\n3 printf\r\n5 printf\r\n6 cout\r\n7 fputs\r\nread 31\r\n");
    EXPECT_STREQ(c.err, "8 cerr\r\n9 clog\r\n");
}

} // namespace
