// filebuf and the file streams on real files: open modes and their
// failures, text mode on disk, binary byte for byte, the cached position and
// seeks inside the buffer, direction changes, putting back after a refill,
// unbuffered files, closed and invalid handles, and random bytes read back
// through every extractor.
#include "tests/iostream/membuf.h"
#include "tests/lowio/fixture.h"
#include <fstream.h>
#include <iomanip.h>
#include <errno.h>
#include <fcntl.h>
#include <io.h>

namespace {

// A filebuf that shows its cached position.
struct PeekBuf : filebuf {
    long Pos() const { return file_pos; }
    int Handle() const { return fd_; }
    bool Unbuffered() const { return unbuffered_ != 0; }
};

long ReadAll(const char *path, char *buf, unsigned long cap) { return fx::ReadRaw(path, buf, cap); }

TEST(open_modes) {
    char p[512];
    strcpy(p, fx::Path("modes.txt"));
    {
        ofstream o(p);
        EXPECT_TRUE(o.good() && o.is_open());
        o << "first";
    }
    char buf[64];
    EXPECT_EQ(ReadAll(p, buf, sizeof buf), 5L);
    {
        ofstream o(p);   // out alone truncates
        o << "xy";
    }
    EXPECT_EQ(ReadAll(p, buf, sizeof buf), 2L);
    {
        ofstream o(p, ios::app);
        o << "AP";
        o.seekp(0);
        o << "Z";   // app: every write goes to the end
    }
    EXPECT_EQ(ReadAll(p, buf, sizeof buf), 5L);
    EXPECT_MEMEQ(buf, "xyAPZ", 5);
    {
        ofstream o(p, ios::ate);
        o << "!";
    }
    EXPECT_EQ(ReadAll(p, buf, sizeof buf), 6L);
    EXPECT_MEMEQ(buf, "xyAPZ!", 6);

    ifstream missing(fx::Path("no-such-file"));
    EXPECT_EQ(missing.rdstate(), (int)ios::failbit);
    EXPECT_FALSE(missing.is_open());

    char q[512];
    strcpy(q, fx::Path("created.txt"));
    fstream nc(q, ios::in | ios::out | ios::nocreate);
    EXPECT_TRUE(nc.fail());
    EXPECT_EQ(fx::Size(q), -1L);
    fstream cr(q, ios::in | ios::out);
    EXPECT_TRUE(cr.good());
    EXPECT_EQ(fx::Size(q), 0L);
    ofstream nr(q, ios::out | ios::noreplace);
    EXPECT_TRUE(nr.fail());
    ofstream ne(fx::Path("fresh.txt"), ios::out | ios::noreplace);
    EXPECT_TRUE(ne.good());

    // Permission: S_IREAD alone makes a read-only file; anything else, the
    // default openprot among them, a readable and writable one.
    const char *ro = fx::Path("readonly.txt");
    { ofstream o(ro, ios::out, 0x100); o << "r"; }
    EXPECT_EQ(fx::Mode(ro) & 0222, 0u);
    const char *rw = fx::Path("readwrite.txt");
    { ofstream o(rw, ios::out, 0x80); o << "w"; }
    EXPECT_TRUE((fx::Mode(rw) & 0200) != 0);
    EXPECT_EQ(filebuf::openprot, 0x180);
    // in | out keeps the contents unless trunc is given.
    { fstream f(rw, ios::in | ios::out); }
    EXPECT_EQ(fx::Size(rw), 1L);
    { fstream f(rw, ios::in | ios::out | ios::trunc); }
    EXPECT_EQ(fx::Size(rw), 0L);

    errno = 1234;
    ofstream both(fx::Path("both.txt"), ios::out | ios::nocreate | ios::noreplace);
    EXPECT_TRUE(both.fail());
    EXPECT_EQ(errno, 1234);
    EXPECT_EQ(fx::Size(fx::Path("both.txt")), -1L);

    filebuf fb;
    EXPECT_TRUE(fb.open(p, ios::in) == &fb);
    EXPECT_TRUE(fb.open(q, ios::in) == nullptr);   // the first file stays open
    EXPECT_EQ(fb.sgetc(), 'x');
    EXPECT_TRUE(fb.close() == &fb);
    EXPECT_TRUE(fb.close() == nullptr);
    EXPECT_TRUE(fb.open(p, ios::binary) == nullptr);   // neither in nor out

    // A failed open, then a good one: the stream is good again.
    ifstream s(fx::Path("nothing-here"));
    EXPECT_TRUE(s.fail());
    s.open(p);
    EXPECT_TRUE(s.good());
    char w[16];
    s >> w;
    EXPECT_STREQ(w, "xyAPZ!");
    s.close();
    EXPECT_TRUE(s.good());
    s.close();
    EXPECT_TRUE(s.fail());
}

TEST(text_mode_on_disk) {
    const char *p = fx::Path("text.txt");
    {
        ofstream o(p);
        o << "one\ntwo\n" << 3 << endl;
    }
    char buf[64];
    long n = ReadAll(p, buf, sizeof buf);
    EXPECT_EQ(n, 13L);
    EXPECT_MEMEQ(buf, "one\r\ntwo\r\n3\r\n", 13);

    ifstream in(p);
    char line[16];
    in.getline(line, sizeof line);
    EXPECT_STREQ(line, "one");
    // sync puts the handle at the first byte of the second line.
    filebuf *fb = in.rdbuf();
    EXPECT_EQ(fb->sync(), 0);
    EXPECT_EQ(_tell(fb->fd()), 5L);
    in.getline(line, sizeof line);
    EXPECT_STREQ(line, "two");
    // tellg in text mode is the handle's position of the next character.
    long t = in.tellg();
    EXPECT_EQ(t, 10L);
    int v = 0;
    in >> v;
    EXPECT_EQ(v, 3);
    in.seekg(t);
    v = 0;
    in >> v;
    EXPECT_EQ(v, 3);
    in.seekg(0);
    in.getline(line, sizeof line);
    EXPECT_STREQ(line, "one");
}

TEST(binary_is_byte_exact) {
    const char *p = fx::Path("bin.dat");
    char all[256];
    for (int i = 0; i < 256; ++i) all[i] = (char)i;
    {
        ofstream o(p, ios::binary);
        o.write(all, 256);
        o.write(all, 256);
    }
    char buf[600];
    EXPECT_EQ(ReadAll(p, buf, sizeof buf), 512L);
    EXPECT_MEMEQ(buf, all, 256);
    EXPECT_MEMEQ(buf + 256, all, 256);
    ifstream in(p, ios::binary);
    char got[512];
    in.read(got, 512);
    EXPECT_EQ(in.gcount(), 512);
    EXPECT_MEMEQ(got, buf, 512);
    EXPECT_EQ(in.get(), EOF);
    EXPECT_EQ(in.rdstate(), ios::eofbit | ios::failbit);
}

TEST(cached_position_and_seeks_inside_the_buffer) {
    const char *p = fx::Path("3000.dat");
    char data[3000];
    for (int i = 0; i < 3000; ++i) data[i] = (char)('A' + i % 26);
    fx::WriteRaw(p, data, sizeof data);
    ifstream in(p, ios::binary);
    PeekBuf *fb = (PeekBuf *)in.rdbuf();
    char ten[10];
    in.read(ten, 10);
    EXPECT_EQ(fb->Pos(), -1L);       // not yet known
    EXPECT_EQ(in.tellg(), 10L);      // asks the handle once
    EXPECT_EQ(fb->Pos(), 1020L);     // 1024 bytes less the four kept in front
    EXPECT_EQ(in.tellg(), 10L);
    in.seekg(5);
    EXPECT_EQ(_tell(fb->Handle()), 1020L);   // the handle did not move
    EXPECT_EQ(in.get(), 'F');
    in.seekg(-2, ios::cur);
    EXPECT_EQ(in.get(), 'E');
    in.seekg(2000);                  // outside: a real seek
    EXPECT_EQ(in.get(), data[2000]);
    EXPECT_EQ(in.tellg(), 2001L);
    in.seekg(-1, ios::end);
    EXPECT_EQ(in.get(), data[2999]);
    EXPECT_EQ(in.tellg(), 3000L);

    // After a refill four characters can go back and are read again in order.
    in.seekg(1020);
    in.read(ten, 4);   // the refill happens at the first byte
    EXPECT_MEMEQ(ten, data + 1020, 4);
    for (int i = 3; i >= 0; --i) in.putback(ten[i]);
    EXPECT_EQ(in.rdstate(), 0);
    char again[4];
    in.read(again, 4);
    EXPECT_MEMEQ(again, data + 1020, 4);
}

TEST(direction_changes) {
    const char *p = fx::Path("rw.dat");
    fx::WriteRaw(p, "abcdefgh");
    fstream f(p, ios::in | ios::out | ios::binary);
    f << "XYZ";
    // Reading without a seek first writes the three bytes, then refills.
    char c;
    f.get(c);
    EXPECT_EQ(c, 'd');
    char buf[16];
    EXPECT_EQ(fx::ReadRaw(p, buf, sizeof buf), 8L);
    EXPECT_MEMEQ(buf, "XYZdefgh", 8);
    f.seekp(0, ios::end);
    f << "IJ";
    f.seekg(0);
    char all[16] = {0};
    f.read(all, 10);
    EXPECT_MEMEQ(all, "XYZdefghIJ", 10);
    EXPECT_EQ(f.tellg(), 10L);
}

TEST(unbuffered_filebuf) {
    const char *p = fx::Path("unbuf.txt");
    fx::WriteRaw(p, "a\r\nbc");
    filebuf fb;
    EXPECT_TRUE(fb.setbuf((char *)0, 0) == &fb);
    EXPECT_TRUE(fb.open(p, ios::in) == &fb);
    EXPECT_TRUE(((PeekBuf &)fb).Unbuffered());
    istream in(&fb);
    char line[8];
    in.getline(line, sizeof line);
    EXPECT_STREQ(line, "a");
    in >> line;
    EXPECT_STREQ(line, "bc");
    fb.close();

    filebuf out;
    out.setbuf((char *)0, 0);
    out.open(fx::Path("unbuf-out.txt"), ios::out | ios::binary);
    ostream o(&out);
    o << "byte" << 1;
    char buf[16];
    // Written at once, one byte per handle call.
    EXPECT_EQ(fx::ReadRaw(fx::Path("unbuf-out.txt"), buf, sizeof buf), 5L);
    // A buffer already in use is not replaced.
    ifstream busy(p);
    busy.get();
    busy.setbuf(buf, sizeof buf);
    EXPECT_TRUE(busy.fail());
}

TEST(closed_and_invalid_handles) {
    // A handle that does not exist: the streams say so.
    ifstream bad(987);
    EXPECT_TRUE(bad.fail());
    int n = 0;
    bad.clear();
    bad >> n;
    EXPECT_TRUE(bad.fail());

    ofstream badout(988);
    EXPECT_TRUE(badout.fail());
    badout.clear();
    badout << "text" << endl;
    EXPECT_TRUE(badout.bad());

    // A filebuf made from a handle number is open without a check; closing
    // one whose state cannot be queried succeeds without closing anything.
    filebuf fb(989);
    EXPECT_TRUE(fb.is_open());
    EXPECT_EQ(fb.sgetc(), EOF);
    EXPECT_TRUE(fb.close() == &fb);

    // attach: only to an open handle, and not twice.
    const char *p = fx::Path("attach.txt");
    fx::WriteRaw(p, "42 43");
    int h = _open(p, O_RDONLY | O_TEXT);
    ifstream a;
    a.attach(990);
    EXPECT_TRUE(a.fail());
    a.attach(h);
    EXPECT_TRUE(a.good());
    EXPECT_EQ(a.rdbuf()->fd(), h);
    a.attach(h);
    EXPECT_TRUE(a.fail());
    a.clear();
    int v = 0;
    a >> v;
    EXPECT_EQ(v, 42);
    a.close();
    EXPECT_EQ(_close(h), -1);   // closed with the stream

    // A handle closed under the stream: output fails through the state.
    int h2 = _open(fx::Path("gone.txt"), O_WRONLY | O_CREAT, 0600);
    ofstream g(h2);
    EXPECT_TRUE(g.good());
    _close(h2);
    g << "lost" << flush;
    EXPECT_TRUE(g.bad());
}

// The old constructors make and own their buffer: the stream's end writes
// what is pending and deletes it.
TEST(old_constructors_own_their_buffer) {
    const char *p = fx::Path("old.txt");
    int h = _open(p, O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0600);
    {
        ostream o(h);
        o << "made " << 42;
        EXPECT_EQ(fx::Size(p), 0L);   // still in the stream's buffer
    }
    EXPECT_EQ(fx::Size(p), 7L);
    _close(h);
    h = _open(p, O_RDONLY | O_BINARY);
    {
        istream in(h);
        char w[8];
        int n = 0;
        in >> w >> n;
        EXPECT_STREQ(w, "made");
        EXPECT_EQ(n, 42);
    }
    _close(h);

    char arr[8];
    memset(arr, 'x', sizeof arr);
    {
        ostream o(sizeof arr, arr);
        o << "abc";
        o << setw(7) << "defghij";   // the block path: a partial write
        EXPECT_EQ(o.rdstate(), ios::eofbit | ios::failbit);   // the array is full
    }
    EXPECT_MEMEQ(arr, "abcdefgh", 8);
    char data[] = "  12 34";
    istream in((int)strlen(data), data, 0);
    int v = 7;
    in >> v;
    EXPECT_TRUE(in.fail());   // skipping is off
    EXPECT_EQ(v, 7);
    in.clear();
    in.skip(1);
    in >> v;
    EXPECT_EQ(v, 12);
}

TEST(random_file_bytes_through_every_extractor) {
    const char *p = fx::Path("random.dat");
    unsigned long seed = 99;
    char data[4096];
    for (int round = 0; round < 40; ++round) {
        unsigned n = 0;
        for (; n < sizeof data; ++n) {
            seed = seed * 1103515245ul + 12345;
            data[n] = (char)(seed >> 16);
            if ((seed >> 28) == 0 && n > 100) break;
        }
        fx::WriteRaw(p, data, n);
        ifstream in(p, round & 1 ? ios::in : ios::in | ios::binary);
        int bad = 0;
        for (int step = 0; step < 2000 && in.rdbuf()->sgetc() != EOF; ++step) {
            char w[8];
            w[7] = 'G';
            long l; unsigned short us; double d; float f; long double ld; char c; wchar_t wc;
            switch (step % 9) {
            case 0: in >> l; break;
            case 1: in >> us; break;
            case 2: in >> d; break;
            case 3: in >> f; break;
            case 4: in >> ld; break;
            case 5: in >> setw(7) >> w; if (w[7] != 'G') ++bad; break;
            case 6: in >> c; break;
            case 7: in >> wc; break;
            default: in.getline(w, 7); if (w[7] != 'G') ++bad; break;
            }
            if (in.rdstate() & ~(ios::eofbit | ios::failbit | ios::badbit)) ++bad;
            if (in.rdstate() & ~ios::eofbit) {
                in.clear();
                in.ignore(1);
            }
        }
        EXPECT_EQ(bad, 0);
    }
}

} // namespace
