// String streams: dynamic growth, str/freeze and who releases the array,
// caller's arrays filled exactly, the writing position chosen by the mode,
// unbounded arrays, seeking, and the allocation functions.
#include "tests/harness/harness.h"
#include <strstrea.h>
#include <iomanip.h>
#include <stdlib.h>
#include <string.h>

namespace {

// Counting allocation functions.
int g_allocs, g_frees;
long g_last_size;
void *CountAlloc(long n) { ++g_allocs; g_last_size = n; return malloc((size_t)n); }
void CountFree(void *p) { ++g_frees; free(p); }

struct PeekBuf : strstreambuf {
    PeekBuf() : strstreambuf(CountAlloc, CountFree) {}
    int Len() const { return buf_len; }
    int Frozen() const { return frozen; }
};

TEST(dynamic_growth_and_ownership) {
    g_allocs = g_frees = 0;
    {
        PeekBuf b;
        ostream o(&b);
        EXPECT_EQ(b.Frozen(), 1);   // nothing allocated yet
        for (int i = 0; i < 70; ++i) o << (char)('a' + i % 26);
        EXPECT_EQ(g_allocs, 2);
        EXPECT_EQ(b.Len(), 132);    // 64, then 2 * 64 + 4
        EXPECT_EQ(b.pcount(), 70);
        for (int i = 0; i < 5000; ++i) o << i % 10;
        EXPECT_EQ(b.pcount(), 5070);
        EXPECT_EQ(o.rdstate(), 0);
        char *s = b.str();
        EXPECT_EQ(s[0], 'a');
        EXPECT_EQ(s[69], 'a' + 69 % 26);
        EXPECT_EQ(s[5069], '9');
        EXPECT_EQ(b.Frozen(), 1);
        int allocs = g_allocs;
        // Frozen: output that needs more room fails.
        for (int i = 0; i < 20000 && o.good(); ++i) o << 'z';
        EXPECT_TRUE(o.fail());
        EXPECT_EQ(g_allocs, allocs);
        b.freeze(0);
        o.clear();
        for (int i = 0; i < 20000; ++i) o << 'y';
        EXPECT_TRUE(o.good());
    }
    EXPECT_EQ(g_frees, g_allocs);   // unfrozen: the destructor released it

    g_allocs = g_frees = 0;
    char *kept;
    {
        PeekBuf b;
        ostream o(&b);
        o << "hello" << ends;
        EXPECT_EQ(b.pcount(), 6);
        kept = b.str();
    }
    EXPECT_EQ(g_frees, 0);   // frozen: the caller owns it
    EXPECT_MEMEQ(kept, "hello\0", 6);
    CountFree(kept);
}

TEST(ostrstream_forms) {
    ostrstream d;
    d << "x=" << 42 << ' ' << setw(6) << 1.5 << ends;
    char *s = d.str();
    EXPECT_STREQ(s, "x=42    1.5");
    EXPECT_EQ(d.pcount(), 12);
    delete[] s;   // released by the caller, as str() hands it over

    char four[4];
    ostrstream f(four, 4);
    f << "abcd";
    EXPECT_EQ(f.rdstate(), 0);
    EXPECT_MEMEQ(four, "abcd", 4);
    f << 'e';
    EXPECT_EQ(f.rdstate(), ios::eofbit | ios::failbit);
    EXPECT_EQ(f.pcount(), 4);

    char ten[10] = "ab";
    ostrstream a(ten, 10, ios::app);
    a << "cd" << ends;
    EXPECT_STREQ(ten, "abcd");

    char over[10] = "ab";
    ostrstream w(over, 10);
    w << 'Z';
    EXPECT_STREQ(over, "Zb");

    // seekp rewinds the writing position; the text stays readable.
    strstream rw;
    rw << "hello world";
    rw.seekp(0);
    rw << 'J';
    char word[16];
    rw >> word;
    EXPECT_STREQ(word, "Jello");
    rw >> word;
    EXPECT_STREQ(word, "world");
}

TEST(strstream_on_a_caller_array) {
    char ten[10];
    memcpy(ten, "0123456789", 10);
    strstream s(ten, 10, ios::in);
    s << 'x';
    EXPECT_TRUE(s.fail());   // no room to write
    s.clear();
    char got[11] = {0};
    s.read(got, 10);
    EXPECT_EQ(s.gcount(), 10);
    EXPECT_STREQ(got, "0123456789");
    s.get();
    EXPECT_TRUE(s.eof());
}

TEST(istrstream_reads_to_the_end) {
    istrstream in("12 ab 3.5");
    int i;
    char w[8];
    double d;
    in >> i >> w >> d;
    EXPECT_EQ(i, 12);
    EXPECT_STREQ(w, "ab");
    EXPECT_EQ(d, 3.5);
    EXPECT_EQ(in.rdstate(), (int)ios::eofbit);

    char text[] = "abc\0def";
    istrstream z(text, 0);   // up to the NUL
    z >> w;
    EXPECT_STREQ(w, "abc");
    EXPECT_TRUE(z.eof());
    istrstream n(text, 7);
    char all[8];
    n.read(all, 7);
    EXPECT_MEMEQ(all, "abc\0def", 7);

    const unsigned char u[] = "77";
    istrstream un(u);
    int v = 0;
    un >> v;
    EXPECT_EQ(v, 77);

    // seekg inside and outside the array
    istrstream sk("abcdef");
    sk.seekg(3);
    EXPECT_EQ(sk.get(), 'd');
    sk.seekg(-1, ios::end);
    EXPECT_EQ(sk.get(), 'f');
    sk.seekg(10);
    EXPECT_TRUE(sk.bad());
}

TEST(unbounded_array) {
    static char big[5000];
    ostrstream o(big, -1);
    for (int i = 0; i < 3000; ++i) o << (char)('0' + i % 10);
    EXPECT_EQ(o.rdstate(), 0);
    EXPECT_EQ(o.pcount(), 3000);
    EXPECT_EQ(big[2999], '9');
}

TEST(setbuf_and_sizes) {
    strstreambuf b;
    EXPECT_TRUE(b.setbuf((char *)0, 500) == &b);
    char arr[8];
    EXPECT_TRUE(b.setbuf(arr, 8) == nullptr);
    ostream o(&b);
    o << 'a';
    EXPECT_EQ(b.pcount(), 1);
    char fixed[8];
    strstreambuf f(fixed, 8, fixed);
    EXPECT_TRUE(f.setbuf((char *)0, 100) == nullptr);   // a caller's array
    f.freeze(0);   // the destructor must still not release it

    g_allocs = 0;
    strstreambuf sized(1000);
    (void)sized;
    PeekBuf pb;
    pb.setbuf((char *)0, 300);
    pb.sputc('x');
    EXPECT_EQ(g_last_size, 300L);
}

// snextc past the end of the text leaves the get position at the end: a
// putback afterwards stays inside the text (or fails on an empty one).
TEST(snextc_at_the_end_keeps_putback_inside) {
    static const struct { int len, bumps; int put; } cases[] = {
        { 2, 2, 'b' },    // all read: the putback goes to the last character
        { 1, 1, 'a' },
        { 0, 0, EOF },    // nothing to put back into
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        vxh::SetCase("text length %ld", cases[i].len);
        char text[8] = "ab";
        text[cases[i].len] = cases[i].len ? (char)0xAA : 0;   // the byte after the text
        char after = text[cases[i].len];
        istrstream in(text, cases[i].len);   // length 0: up to the NUL
        streambuf *b = in.rdbuf();
        for (int k = 0; k < cases[i].bumps; ++k) b->sbumpc();
        EXPECT_EQ(b->snextc(), EOF);
        EXPECT_EQ(b->snextc(), EOF);
        EXPECT_EQ(b->sputbackc('x'), cases[i].put == EOF ? EOF : 'x');
        EXPECT_EQ(text[cases[i].len], after);   // nothing stored past the text
        EXPECT_EQ(b->in_avail(), cases[i].put == EOF ? 0 : 1);
    }
    vxh::SetCase(nullptr);
}

} // namespace
