// istream: integer extraction (bases, signs, wrap-around, the narrower
// types), floating extraction and the special words, words with a width,
// get/getline/ignore/read/putback and gcount, ws, ties, and extractors fed
// random bytes.
#include "tests/iostream/membuf.h"
#include <iomanip.h>
#include <strstrea.h>
#include <float.h>
#include <string.h>
#include <stdlib.h>

namespace {

// What the extraction left in the buffer.
const char *Rest(MemBuf &b) {
    // One static buffer serves all calls, so a result holds only until the next call. Reading with
    // sbumpc also uses up the text, and a second call on the same buffer starts where the first
    // stopped, at most 63 characters on.
    static char rest[64];
    // c is an int so that a 0xFF byte from the buffer stays distinct from EOF.
    int n = 0, c;
    while (n < 63 && (c = b.sbumpc()) != EOF) rest[n++] = (char)c;
    rest[n] = 0;
    return rest;
}

// The stream state after an extraction and the value it left.
struct LongRow { const char *text; long basefield; int skip; long want; int state; const char *rest; };

// A basefield of 0 means the prefix picks the base: "017" gives 15, but "0x1F" under an explicit
// hex stops after the 0 and leaves "x1F". Values wrap at 32 bits without an error, so 4294967297
// gives 1. A want of 99 means the target was not written, as for "0xg", where the x is already
// consumed; "x" does store 0 along with failbit. Digits that run to the end of the text set no
// eofbit, unlike the floating rows further down.
const LongRow kLongRows[] = {
    {"   42x", ios::dec, 1, 42, 0, "x"},
    {" 42", ios::dec, 0, 0, ios::failbit, " 42"},
    {"0x1A", 0, 1, 26, 0, ""},
    {"0x1F", 0, 1, 31, 0, ""},
    {"017", 0, 1, 15, 0, ""},
    {"0 ", 0, 1, 0, 0, " "},
    {"0xg", 0, 1, 99, ios::failbit, "g"},
    {"0x1F", ios::hex, 1, 0, 0, "x1F"},
    {"ff", ios::hex, 1, 255, 0, ""},
    {"-ff", ios::hex, 1, -255, 0, ""},
    {"789", ios::oct, 1, 7, 0, "89"},
    {"-2147483648", ios::dec, 1, (long)0x80000000ul, 0, ""},
    {"2147483648", ios::dec, 1, (long)0x80000000ul, 0, ""},
    {"4294967297", ios::dec, 1, 1, 0, ""},
    {"-a", ios::dec, 1, 0, 0, "a"},
    {"+", ios::dec, 1, 0, 0, ""},
    {"", ios::dec, 1, 99, ios::eofbit | ios::failbit, ""},
    {"x", ios::dec, 1, 0, ios::failbit, "x"},
    {"12 34", ios::dec, 1, 12, 0, " 34"},
};

TEST(long_extraction_table) {
    int i = 0;
    for (const LongRow &r : kLongRows) {
        CASE("long row", i++);
        MemBuf b;
        b.Input(r.text);
        istream s(&b);
        // The mask clears the old base bits first, so a row with 0 ends up with no base bit set at
        // all.
        s.setf(r.basefield, ios::basefield);
        if (!r.skip) s.unsetf(ios::skipws);
        // 99 tells an untouched target from one that received 0.
        long v = 99;
        s >> v;
        EXPECT_EQ(v, r.want);
        EXPECT_EQ(s.rdstate(), r.state);
        s.clear();
        EXPECT_STREQ(Rest(b), r.rest);
    }
    CASE("", -1);
}

TEST(narrower_and_unsigned_integers) {
    MemBuf b;
    b.Input("70000 -1 4294967295 -1 2147483648 65535 -32768 40000");
    istream s(&b);
    short sh = 1;
    s >> sh;
    // The wrapped value is stored even though the extraction fails: 70000 - 65536 = 4464.
    EXPECT_EQ(sh, (short)4464);
    EXPECT_EQ(s.rdstate(), (int)ios::failbit);
    // Without this the next extraction would see the error state and read nothing.
    s.clear();
    unsigned short us = 1;
    s >> us;
    // -1 is stored as 65535 but reported as a failure, while the text 65535 read into us2 below is
    // accepted.
    EXPECT_EQ(us, (unsigned short)65535);
    EXPECT_EQ(s.rdstate(), (int)ios::failbit);
    s.clear();
    unsigned long ul = 0, ul2 = 0, ul3 = 0;
    // For unsigned long a minus sign is no error: -1 simply becomes 0xFFFFFFFF.
    s >> ul >> ul2 >> ul3;
    EXPECT_EQ(ul, 0xFFFFFFFFul);
    EXPECT_EQ(ul2, 0xFFFFFFFFul);
    EXPECT_EQ(ul3, 2147483648ul);
    unsigned short us2 = 0;
    short sh2 = 0;
    s >> us2 >> sh2;
    EXPECT_EQ(us2, (unsigned short)65535);
    EXPECT_EQ(sh2, (short)-32768);
    // Nothing has cleared the state since the unsigned short failure, so this covers all five
    // extractions after it.
    EXPECT_EQ(s.rdstate(), 0);
    unsigned int ui = 0;
    s >> ui;
    EXPECT_EQ(ui, 40000u);

    // A failed int extraction leaves the target alone.
    MemBuf c;
    c.Input(" 5");
    istream t(&c);
    t.unsetf(ios::skipws);
    int iv = 77;
    // The space stops the scan before any digit. A long in the same position would receive 0, as
    // the " 42" row of the table shows.
    t >> iv;
    EXPECT_EQ(iv, 77);
    EXPECT_EQ(t.rdstate(), (int)ios::failbit);
}

// state has eofbit when the number runs to the end of the text, since the scan must look for one
// more character; a following space or semicolon stops it first and stays in rest.
struct DoubleRow { const char *text; double want; int state; const char *rest; };

TEST(floating_extraction) {
    const DoubleRow rows[] = {
        {"1.5e x", 1.5, 0, " x"},
        {"  -2.25", -2.25, ios::eofbit, ""},
        {"+.5;", 0.5, 0, ";"},
        {"3.", 3.0, ios::eofbit, ""},
        {"1e10", 1e10, ios::eofbit, ""},
        {"2E-2 ", 0.02, 0, " "},
    };
    int i = 0;
    for (const DoubleRow &r : rows) {
        CASE("double row", i++);
        MemBuf b;
        b.Input(r.text);
        istream s(&b);
        double d = 99;
        s >> d;
        // The comparison is exact, so the conversion must give the same double as the compiler
        // does for the literal.
        EXPECT_EQ(d, r.want);
        EXPECT_EQ(s.rdstate(), r.state);
        s.clear();
        EXPECT_STREQ(Rest(b), r.rest);
    }
    CASE("", -1);

    MemBuf b;
    // An exponent letter cut off by the end of the text fails and stores nothing, whereas "1.5e x"
    // in the table drops the e and yields 1.5.
    b.Input("1.5e");
    istream s(&b);
    double d = 99;
    s >> d;
    EXPECT_EQ(d, 99.0);
    EXPECT_EQ(s.rdstate(), ios::eofbit | ios::failbit);

    MemBuf c;
    c.Input("q");
    istream t(&c);
    t >> d;
    EXPECT_EQ(d, 99.0);
    // A character that cannot start a number gives badbit here, not the failbit that the integer
    // extractors set.
    EXPECT_EQ(t.rdstate(), (int)ios::badbit);

    // Out of range for a float: rounded under masked exceptions, no trap.
    MemBuf e;
    e.Input("1e300 1e-300 1e5000 12.5");
    istream u(&e);
    float f = 0, g = 1;
    double h = 0;
    long double ld = 0;
    // The chain also shows that overflow and underflow set no error bit: had one been set, ld
    // would have stayed 0 instead of reaching 12.5.
    u >> f >> g >> h >> ld;
    EXPECT_TRUE(f > 3.4e38f);   // infinity
    EXPECT_EQ(g, 0.0f);
    EXPECT_TRUE(h > 1.7e308);
    EXPECT_TRUE(ld == 12.5L);

    // A number longer than the 255-character text: consumed, and a failure
    // rather than a value cut short.
    static char longnum[400];
    // 300 digits fill indexes 0 to 299, and the strcpy that follows adds the separator, the next
    // number and the terminating NUL.
    memset(longnum, '1', 300);
    strcpy(longnum + 300, " 8");
    MemBuf l;
    l.Input(longnum);
    istream w(&l);
    double x = 5;
    w >> x;
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(w.rdstate(), (int)ios::failbit);
    w.clear();
    // Reading 8 here proves that all 300 digits were consumed by the failed extraction.
    w >> x;
    EXPECT_EQ(x, 8.0);
}

// Short decimals are converted without the control-word switch when the
// caller's word allows: the values must be _atofieee's, bit for bit, under
// every word, the exception flags cleared, and no trap where the word
// unmasks the inexact exception.
TEST(floating_extraction_matches_the_conversion_under_every_word) {
    // Several texts sit on or near a rounding tie: 9007199254740993 is 2^53 + 1, exactly between
    // two doubles. "-0.000" checks that the sign of a zero survives.
    static const char *const texts[] = {
        "0.1", "-0.3", "1234567890123456789", "9999999999999999999.5", "0.000000000000000000000000001",
        "-0.000", "+.5", "00012.50", "0.1000000000000000055511151231257827", "2.675",
        "9007199254740993", "9007199254740993.0", "1.00000000000000011102230246251565404",
        "4503599627370497.5", "123456.789012", "-99999999.99", "0.0000000000000000000000000012",
    };
    // Bit 0x20 masks the inexact exception; it is clear in 0x0202 and 0x0302, where an ordinary
    // rounded result would trap. 0x0722 differs from 0x0322 only in its rounding field.
    static const unsigned words[] = { 0x0322, 0x037F, 0x0362, 0x0202, 0x0722, 0x0302 };
    // A zero mask changes nothing and just returns the current word.
    const unsigned saved = _control87(0, 0);
    for (unsigned w = 0; w < sizeof words / sizeof words[0]; ++w) {
        for (unsigned t = 0; t < sizeof texts / sizeof texts[0]; ++t) {
            CASE(texts[t], (long)words[w]);
            _control87(0x037F, 0xFFFF);
            // volatile forces the result into an 8-byte double now, before the control word
            // changes, with no extra register precision kept.
            volatile double want = _atofieee(texts[t]);
            // Setting the six mask bits keeps the caller's rounding but lets the inexact narrowing
            // to float pass without a trap.
            _control87(words[w] | 0x3F, 0xFFFF);   // to float in the caller's rounding
            volatile float wantf = (float)want;
            // Flags left by the narrowing must go before the word is loaded: a pending flag that
            // it unmasks would trap at a later floating instruction, and the status check below
            // would blame the extraction.
            _clear87();
            _control87(words[w], 0xFFFF);
            MemBuf b;
            b.Input(texts[t]);
            istream in(&b);
            double d = 7;
            in >> d;
            // Read the flags before anything else touches the floating-point unit, then restore
            // the saved word so that the checks run under the normal one.
            unsigned status = _status87();
            _control87(saved, 0xFFFF);
            // Comparing bytes tells -0.0 from 0.0, which == would treat as equal.
            EXPECT_EQ(memcmp((const void *)&d, (const void *)&want, 8), 0);
            EXPECT_EQ(status & 0x3F, 0u);
            _control87(words[w], 0xFFFF);
            MemBuf c;
            c.Input(texts[t]);
            istream fin(&c);
            float f = 7;
            fin >> f;
            _control87(saved, 0xFFFF);
            // The expected float is the finished double narrowed once in the caller's rounding, so
            // the float extractor has to go through the same two roundings.
            EXPECT_EQ(memcmp((const void *)&f, (const void *)&wantf, 4), 0);
        }
    }
    CASE("", -1);
    _control87(saved, 0xFFFF);
}

// A NaN is the one value that compares unequal to itself.
bool IsNan(double d) { return d != d; }

TEST(special_words) {
    // kind is 1 for plus infinity, -1 for minus infinity, 2 for a NaN and 0 for a failure that
    // leaves the target at 5. Letters of a broken word are not put back: "infin " leaves only the
    // space. A complete "inf" is accepted even with a letter behind it, so "infx" leaves "x".
    struct Row { const char *text; int kind; int state; const char *rest; } rows[] = {
        {"inf", 1, ios::eofbit, ""},
        {"INF ", 1, 0, " "},
        {"Infinity", 1, ios::eofbit, ""},
        {"-INFINITY", -1, ios::eofbit, ""},
        {"infx", 1, 0, "x"},
        {"infin ", 0, ios::failbit, " "},
        {"nan", 2, ios::eofbit, ""},
        {"-NaN;", 2, 0, ";"},
        {"nax", 0, ios::failbit, "x"},
        {"na", 0, ios::eofbit | ios::failbit, ""},
    };
    int i = 0;
    for (const Row &r : rows) {
        CASE("special", i++);
        MemBuf b;
        b.Input(r.text);
        istream s(&b);
        double d = 5;
        s >> d;
        if (r.kind == 1) EXPECT_TRUE(d > 1.7e308);
        else if (r.kind == -1) EXPECT_TRUE(d < -1.7e308);
        else if (r.kind == 2) EXPECT_TRUE(IsNan(d));
        else EXPECT_EQ(d, 5.0);
        EXPECT_EQ(s.rdstate(), r.state);
        s.clear();
        EXPECT_STREQ(Rest(b), r.rest);
    }
    CASE("", -1);
    MemBuf b;
    b.Input("-inf nan");
    istream s(&b);
    float f = 0;
    long double ld = 0;
    s >> f >> ld;
    EXPECT_TRUE(f < -3.4e38f);
    EXPECT_TRUE(ld != ld);
}

TEST(words_and_characters) {
    MemBuf b;
    b.Input("abcdefg  hi\tj");
    istream s(&b);
    char w[16];
    // A width of 5 counts the terminating NUL, so four characters are taken and "efg" stays for
    // the next word.
    s >> setw(5) >> w;
    EXPECT_STREQ(w, "abcd");
    s >> w;
    EXPECT_STREQ(w, "efg");
    char c = 0;
    s >> c;
    EXPECT_EQ(c, 'h');
    s.unsetf(ios::skipws);
    // With skipping off, the first extraction takes 'i' and the second the tab itself.
    s >> c >> c;
    EXPECT_EQ(c, '\t');
    s.setf(ios::skipws);
    s >> w;
    EXPECT_STREQ(w, "j");
    // Meeting the end after storing a character is eofbit alone; failbit joins only when a word
    // finds nothing to store.
    EXPECT_EQ(s.rdstate(), (int)ios::eofbit);
    s >> w;
    EXPECT_EQ(s.rdstate(), ios::eofbit | ios::failbit);
}

TEST(get_getline_and_gcount) {
    const char *text = "hello\nworld";
    char p[16];
    {
        MemBuf b;
        b.Input(text);
        istream s(&b);
        // get leaves the delimiter in the buffer and out of the count; getline in the next block
        // removes it and counts it without storing it, hence 6 instead of 5.
        s.get(p, 10, '\n');
        EXPECT_STREQ(p, "hello");
        EXPECT_EQ(s.gcount(), 5);
        EXPECT_EQ(s.peek(), '\n');
    }
    {
        MemBuf b;
        b.Input(text);
        istream s(&b);
        s.getline(p, 10);
        EXPECT_STREQ(p, "hello");
        EXPECT_EQ(s.gcount(), 6);
        EXPECT_EQ(s.peek(), 'w');
        s.getline(p, 10);
        EXPECT_STREQ(p, "world");
        EXPECT_EQ(s.gcount(), 5);
        EXPECT_EQ(s.rdstate(), (int)ios::eofbit);
    }
    {
        // The array filled exactly: the delimiter stays even when next.
        MemBuf b;
        b.Input(text);
        istream s(&b);
        s.getline(p, 6, '\n');
        EXPECT_STREQ(p, "hello");
        EXPECT_EQ(s.gcount(), 5);
        EXPECT_EQ(s.peek(), '\n');
    }
    {
        // A delimiter that is a high byte compares as 0..255.
        MemBuf b;
        // The literal is split because c and d are hex digits and would otherwise extend the \xE9
        // escape.
        b.Input("ab\xE9" "cd");
        istream s(&b);
        s.get(p, 10, (char)0xE9);
        EXPECT_STREQ(p, "ab");
        // A call that extracts nothing must still reset gcount, not leave the count of the get
        // before it.
        s.get(p, 0);
        EXPECT_EQ(s.gcount(), 0);
    }
    {
        MemBuf b;
        b.Input("ab");
        istream s(&b);
        s.ignore(3);
        EXPECT_EQ(s.rdstate(), ios::eofbit | ios::failbit);
        EXPECT_EQ(s.gcount(), 2);
    }
    {
        MemBuf b;
        b.Input("abc;def");
        istream s(&b);
        // The delimiter is removed and counted: "abc" and ';' make 4, and 'd' comes next.
        s.ignore(100, ';');
        EXPECT_EQ(s.gcount(), 4);
        EXPECT_EQ(s.get(), 'd');
        EXPECT_EQ(s.gcount(), 1);
        char ch;
        s.get(ch);
        EXPECT_EQ(ch, 'e');
        EXPECT_EQ(s.gcount(), 1);
        s.ignore(-1);   // only the end stops it
        // Only 'f' was left, as the two get calls had taken 'd' and 'e'.
        EXPECT_EQ(s.gcount(), 1);
        EXPECT_EQ(s.rdstate(), ios::eofbit | ios::failbit);
        s.clear();
        EXPECT_EQ(s.get(), EOF);
        EXPECT_EQ(s.gcount(), 0);
    }
    {
        MemBuf b(8192, 2);   // refills every two bytes
        b.Input("xyz");
        istream s(&b);
        // read adds no NUL; the zeroed array is what ends the string for the comparison.
        char r[8] = {0};
        s.read(r, 4);
        EXPECT_STREQ(r, "xyz");
        EXPECT_EQ(s.gcount(), 3);
        EXPECT_EQ(s.rdstate(), ios::eofbit | ios::failbit);
    }
    {
        // get into another buffer, up to the delimiter.
        MemBuf b, out;
        b.Input("  line one\nrest");
        istream s(&b);
        s.get(out, '\n');
        EXPECT_STREQ(out.Text(), "  line one");
        EXPECT_EQ(s.gcount(), 10);
        EXPECT_TRUE(s.flags() & ios::skipws);   // restored
        MemBuf all;
        // The new-line that get left behind is skipped here as leading white space, which works
        // only because skipws is set again.
        s >> &all;
        EXPECT_STREQ(all.Text(), "rest");
        EXPECT_EQ(s.rdstate(), (int)ios::eofbit);
    }
}

TEST(putback_and_ws) {
    const char text[] = "ab";
    streambuf sb((char *)text, 2, -2);   // a read-only array must not be written
    istream s(&sb);
    EXPECT_EQ(s.putback('z').rdstate(), (int)ios::badbit);   // at the start
    s.clear();
    char c;
    s.get(c);
    s.putback(c);   // the same character: the array is untouched
    EXPECT_EQ(s.rdstate(), 0);
    s.get(c);
    EXPECT_EQ(c, 'a');
    // clear with an argument sets the state to exactly that value, so this puts the stream into
    // failure.
    s.clear(ios::failbit);
    s.putback('q');   // error state: nothing
    EXPECT_EQ(s.rdstate(), (int)ios::failbit);

    MemBuf b;
    b.Input("  \t\n");
    istream t(&b);
    t >> ws;
    EXPECT_EQ(t.rdstate(), (int)ios::eofbit);
    MemBuf b2;
    b2.Input("   x");
    istream u(&b2);
    u >> ws;
    EXPECT_EQ(u.peek(), 'x');
}

TEST(tied_output_is_flushed_before_input) {
    MemBuf out, in;
    ostream o(&out);
    in.Input("5");
    istream s(&in);
    s.tie(&o);
    o << "prompt: ";
    // The prompt still waits in o's own buffer; the extraction below is what pushes it through the
    // tie.
    EXPECT_EQ(out.out_len, 0);
    int n;
    s >> n;
    EXPECT_STREQ(out.Text(), "prompt: ");
    EXPECT_EQ(n, 5);
}

TEST(seek_and_tell_report_refusal) {
    MemBuf b;
    b.Input("abc");
    istream s(&b);
    EXPECT_EQ(s.tellg(), -1L);
    s.seekg(2);
    // The refused seek shows up as badbit, and sync still returns 0 with that bit set.
    EXPECT_EQ(s.rdstate(), (int)ios::badbit);
    EXPECT_EQ(s.sync(), 0);
}

// Random bytes through every extractor: no crash, no byte stored past the
// width, and a state made of the defined bits.
unsigned long g_seed = 12345;
// A linear congruential generator from a fixed seed, so each run repeats the same inputs. The low
// eight bits are dropped because they repeat with short periods, and callers take small
// remainders.
unsigned Rand() {
    g_seed = g_seed * 1103515245ul + 12345;
    return (unsigned)(g_seed >> 8);
}

TEST(extractors_on_random_bytes) {
    static const char alphabet[] = "0123456789+-.eExXabcdfINFnaify \t\n\x81\x40\xE9\xFF";
    char text[300];
    int bad_state = 0, overrun = 0;
    for (int round = 0; round < 3000; ++round) {
        int n = (int)(Rand() % 200);
        for (int i = 0; i < n; ++i)
            text[i] = (round & 1) ? (char)Rand() : alphabet[Rand() % (sizeof alphabet - 1)];
        // Refills of 1 to 7 bytes make numbers and words straddle refill boundaries at varying
        // places.
        MemBuf b(8192, 1 + (int)(Rand() % 7));
        b.Input(text, n);
        istream s(&b);
        // The product is formed before the mask applies; a remainder of 0 clears the base bits and
        // so turns on prefix detection.
        s.setf((long)(Rand() % 4) * 0x10 & ios::basefield, ios::basefield);
        if (Rand() & 1) s.unsetf(ios::skipws);
        for (int step = 0; step < 12; ++step) {
            char word[10];
            // The fill acts as a guard: the calls below may use word[0] to word[5], so a changed
            // word[6] means a store past the limit.
            memset(word, 0x55, sizeof word);
            long l; int i; short sh; unsigned long ul; unsigned short us; float f; double d;
            long double ld; char c; wchar_t wc; wchar_t ww[6];
            switch (Rand() % 14) {
            case 0: s >> l; break;
            case 1: s >> i; break;
            case 2: s >> sh; break;
            case 3: s >> ul; break;
            case 4: s >> us; break;
            case 5: s >> f; break;
            case 6: s >> d; break;
            case 7: s >> ld; break;
            case 8: s >> c; break;
            case 9: s >> setw(6) >> word; if (word[6] != 0x55) ++overrun; break;
            case 10: s.getline(word, 6); if (word[6] != 0x55) ++overrun; break;
            case 11: s >> wc; break;
            // Width 5 allows ww[0] to ww[4] including the terminator. The guard element is set
            // here because the memset covers only word.
            case 12: ww[5] = 0x5555; s >> setw(5) >> ww; if (ww[5] != 0x5555) ++overrun; break;
            default: s.read(word, 6); if (word[6] != 0x55) ++overrun; break;
            }
            if (s.rdstate() & ~(ios::eofbit | ios::failbit | ios::badbit)) ++bad_state;
            // Clearing only about one time in three lets the extractors also run on a stream
            // already in an error state.
            if (Rand() % 3 == 0) s.clear();
        }
    }
    // The faults are counted over up to 36000 steps (3000 rounds of 12) and checked once at the
    // end.
    EXPECT_EQ(bad_state, 0);
    EXPECT_EQ(overrun, 0);
}

} // namespace
