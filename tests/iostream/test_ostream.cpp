// ostream: the inserters' texts (a table of value, flags, width, fill and
// precision), floating output checked against the runtime's own printf,
// strings on both paths, refusals, flush, ties and the old formatting
// functions.
#include "tests/iostream/membuf.h"
#include <iomanip.h>
#include <stdio.h>

namespace {

// is_unsigned selects the unsigned long inserter for the same bits, so -1 is expected as
// 4294967295.
struct IntRow {
    long v;
    int is_unsigned;
    long flags;
    int width;
    char fill;
    const char *want;
};

// With internal alone the fill goes between sign and digits, or after the 0x: width 8 less "0x"
// and "ff" leaves four zeros. Internal together with right pads in front. No base bit, or two at
// once, means decimal. A signed 0 in octal shows its prefix and digit, "00"; the unsigned one
// shows a single 0. showpos affects signed values alone, 0 included.
const IntRow kIntRows[] = {
    {-5, 0, ios::internal | ios::dec, 6, '*', "-****5"},
    {-5, 0, ios::left | ios::dec, 6, '*', "-5****"},
    {-5, 0, ios::right | ios::dec, 6, '*', "****-5"},
    {-5, 0, ios::dec, 6, '*', "****-5"},
    {-5, 0, ios::internal | ios::right, 6, '*', "****-5"},
    {255, 0, ios::hex | ios::showbase | ios::uppercase, 0, ' ', "0XFF"},
    {-1, 0, ios::hex | ios::showbase | ios::uppercase, 0, ' ', "0XFFFFFFFF"},
    {255, 0, ios::hex | ios::showbase, 0, ' ', "0xff"},
    {255, 0, ios::hex, 0, ' ', "ff"},
    {0, 0, ios::hex | ios::showbase, 0, ' ', "0x0"},
    {255, 0, ios::hex | ios::showbase | ios::internal, 8, '0', "0x0000ff"},
    {0, 0, ios::oct | ios::showbase, 0, ' ', "00"},
    {0, 1, ios::oct | ios::showbase, 0, ' ', "0"},
    {8, 0, ios::oct | ios::showbase, 0, ' ', "010"},
    {-1, 0, ios::oct, 0, ' ', "37777777777"},
    {(long)0x80000000ul, 0, ios::dec, 0, ' ', "-2147483648"},
    {7, 0, ios::dec, 0, ' ', "7"},
    {100, 0, ios::dec, 0, ' ', "100"},
    {10, 0, ios::dec, 0, ' ', "10"},
    {1234567890, 0, ios::dec, 0, ' ', "1234567890"},
    {-1, 1, ios::dec, 0, ' ', "4294967295"},
    {5, 1, ios::showpos, 0, ' ', "5"},
    {0, 0, ios::showpos, 0, ' ', "+0"},
    {42, 0, ios::showpos | ios::internal, 5, ' ', "+  42"},
    {42, 0, ios::dec | ios::hex, 0, ' ', "42"},
    {42, 0, 0, 0, ' ', "42"},
    {-42, 0, ios::oct | ios::hex, 0, ' ', "-42"},
    {42, 0, ios::dec, 1, ' ', "42"},
};

TEST(integer_inserter_table) {
    int i = 0;
    for (const IntRow &r : kIntRows) {
        CASE("int row", i++);
        MemBuf b;
        ostream o(&b);
        // This replaces the whole flag word, the default decimal bit included, which is what lets
        // a row run with no base.
        o.flags(r.flags);
        o.fill(r.fill);
        o.width(r.width);
        if (r.is_unsigned) o << (unsigned long)r.v;
        else o << r.v;
        EXPECT_STREQ(b.Text(), r.want);
        EXPECT_EQ(o.width(), 0);
        EXPECT_EQ(o.rdstate(), 0);
    }
    CASE("", -1);
}

// Integer rows whose text printf defines as well: %d with '+' and widths.
TEST(integers_match_printf) {
    // The values sit at sign changes, at steps in the digit count and at both ends of a 32-bit
    // long, where the most negative value has no positive counterpart.
    const long values[] = {0, 1, -1, 9, 10, 99, 100, 12345, -99999, 2147483647, (long)0x80000000ul};
    const int widths[] = {0, 3, 12};
    int k = 0;
    for (long v : values)
        for (int w : widths)
            for (int form = 0; form < 4; ++form) {
                CASE("printf int", k++);
                MemBuf b;
                ostream o(&b);
                char want[64];
                switch (form) {
                case 0: o.width(w); o << v; sprintf(want, "%*ld", w, v); break;
                case 1: o.setf(ios::showpos); o.width(w); o << v; sprintf(want, "%+*ld", w, v); break;
                case 2: o.setf(ios::left, ios::adjustfield); o.width(w); o << v; sprintf(want, "%-*ld", w, v); break;
                default: o.setf(ios::hex, ios::basefield); o.width(w); o << (unsigned long)v;
                    sprintf(want, "%*lx", w, (unsigned long)v); break;
                }
                EXPECT_STREQ(b.Text(), want);
            }
    CASE("", -1);
}

// Floating output is defined by a format: the expected text is that format
// printed by _sprintfieee, padded as the stream pads.
void ExpectedFloat(char *want, double v, long fl, int prec, int width, char fill) {
    char fmt[16];
    int n = 0;
    fmt[n++] = '%';
    if (fl & ios::showpoint) fmt[n++] = '#';
    if (fl & ios::showpos) fmt[n++] = '+';
    // Precision 0 counts as unset unless fixed is on. The format then omits it and printf's
    // default of 6 applies: 2.0 / 3 gives 0.666667, while 2.25 in fixed gives 2.
    int use_prec = prec > 0 || (fl & ios::fixed);
    if (use_prec) { fmt[n++] = '.'; fmt[n++] = '*'; }
    // Scientific and fixed together end up as g, so 1234.5 with precision 3 becomes 1.23e+03.
    // Fixed alone gives f with or without uppercase, as its digits have no letters to raise.
    long ff = fl & (ios::scientific | ios::fixed | ios::uppercase);
    fmt[n++] = ff == ios::scientific ? 'e' : ff == (ios::scientific | ios::uppercase) ? 'E'
             : (ff == ios::fixed || ff == (ios::fixed | ios::uppercase)) ? 'f'
             : ff == ios::uppercase ? 'G' : 'g';
    fmt[n] = 0;
    // The longest number printed here is 1e300 in fixed with 17 places: 301 digits, a point and 17
    // more, 319 characters before any sign.
    char text[512];
    if (use_prec) _sprintfieee(text, fmt, prec, v);
    else _sprintfieee(text, fmt, v);
    int pad = width - (int)strlen(text);
    char *p = want;
    // Internal padding needs a sign to pad after: "-1.5" at width 8 has pad 4 and becomes "-
    // 1.5". Text without a sign falls through to the padding in front.
    if (pad > 0 && !(fl & ios::left) && (fl & ios::internal) && (text[0] == '-' || text[0] == '+')) {
        *p++ = text[0];
        for (int i = 0; i < pad; ++i) *p++ = fill;
        strcpy(p, text + 1);
        return;
    }
    if (pad > 0 && !(fl & ios::left)) for (int i = 0; i < pad; ++i) *p++ = fill;
    strcpy(p, text);
    p += strlen(text);
    if (pad > 0 && (fl & ios::left)) for (int i = 0; i < pad; ++i) *p++ = fill;
    *p = 0;
}

TEST(floating_matches_printf) {
    // -0.0 must keep its sign, 9.9999996 rounds up into another digit at six significant digits,
    // and the extremes exercise three-digit exponents.
    const double values[] = {0.0, -0.0, 1.0, -1.5, 3.14159265358979, 1e-5, 123456789.0, 1e300,
                             -2.5e-300, 0.5, 100.0, 1e21, 9.9999996};
    const long flagsets[] = {0, ios::showpoint, ios::fixed, ios::scientific,
                             ios::scientific | ios::uppercase, ios::fixed | ios::uppercase,
                             ios::uppercase, ios::scientific | ios::fixed, ios::showpos,
                             ios::fixed | ios::showpoint, ios::showpos | ios::internal,
                             ios::left | ios::showpos, ios::internal | ios::scientific};
    const int precs[] = {0, 1, 6, 17};
    const int widths[] = {0, 14};
    int k = 0;
    for (double v : values)
        for (long fl : flagsets)
            for (int p : precs)
                for (int w : widths) {
                    CASE("float", k++);
                    MemBuf b;
                    ostream o(&b);
                    o.flags(fl);
                    o.precision(p);
                    // '#' cannot occur in a printed number, so misplaced padding shows up in the
                    // comparison.
                    o.fill('#');
                    o.width(w);
                    o << v;
                    char want[600];
                    ExpectedFloat(want, v, fl, p, w, '#');
                    EXPECT_STREQ(b.Text(), want);
                    EXPECT_EQ(o.width(), 0);
                }
    CASE("", -1);
}

TEST(floating_edge_cases) {
    // These literal texts do not pass through ExpectedFloat, so a rule misread there in the same
    // way as in the stream would still be caught.
    struct Row { double v; long fl; int prec; int width; const char *want; } rows[] = {
        {2.0 / 3, 0, 0, 0, "0.666667"},               // precision 0: g with six digits
        {2.25, ios::fixed, 0, 0, "2"},                 // fixed, precision 0: no point
        {2.25, ios::fixed | ios::showpoint, 0, 0, "2."},
        {1234.5, ios::scientific | ios::uppercase, 2, 0, "1.23E+03"},
        {1234.5, ios::fixed | ios::uppercase, 1, 0, "1234.5"},
        {1234.5, ios::scientific | ios::fixed, 3, 0, "1.23e+03"},
        {-1.5, ios::internal, 0, 8, "-    1.5"},
    };
    int k = 0;
    for (const Row &r : rows) {
        CASE("float edge", k++);
        MemBuf b;
        ostream o(&b);
        o.flags(r.fl);
        o.precision(r.prec);
        o.width(r.width);
        o << r.v;
        EXPECT_STREQ(b.Text(), r.want);
    }
    CASE("", -1);

    // An exponent of all ones means infinity when the fraction is zero and NaN otherwise; the top
    // bit is the sign, which nan2 must show as "-NAN".
    union { unsigned long long u; double d; } inf = {0x7FF0000000000000ull}, nan = {0x7FF8000000000000ull},
        ninf = {0xFFF0000000000000ull}, nan2 = {0xFFF8000000000001ull};
    struct Special { double *v; long fl; int width; const char *want; } sp[] = {
        {&inf.d, 0, 0, "infinity"},
        {&inf.d, ios::uppercase, 0, "INFINITY"},
        {&ninf.d, 0, 0, "-infinity"},
        {&nan.d, 0, 0, "nan"},
        {&nan2.d, ios::uppercase, 0, "-NAN"},
        {&inf.d, ios::showpos, 0, "+infinity"},
        {&ninf.d, ios::internal, 12, "-   infinity"},
        {&inf.d, 0, 10, "  infinity"},
        {&nan.d, ios::left, 5, "nan  "},
    };
    k = 0;
    for (const Special &r : sp) {
        CASE("special", k++);
        MemBuf b;
        ostream o(&b);
        o.flags(r.fl);
        o.width(r.width);
        o << *r.v;
        EXPECT_STREQ(b.Text(), r.want);
    }
    CASE("", -1);

    // long double: its own format letter; a fixed huge value takes the heap array.
    MemBuf b;
    ostream o(&b);
    o << (long double)1.25 << ' ';
    o.setf(ios::fixed, ios::floatfield);
    o.precision(2);
    o << (long double)1e30L;
    char want[80];
    _sprintfieee(want, "%.6Lg %.2Lf", (long double)1.25, (long double)1e30L);
    EXPECT_STREQ(b.Text(), want);
    o.precision(300);
    b.Reset();
    // Fixed is still set, so the length is 1 digit, the point and 300 places: 302.
    o << 1.0;
    EXPECT_EQ((int)strlen(b.Text()), 302);
}

TEST(characters_strings_and_pointers) {
    MemBuf b;
    ostream o(&b);
    o.width(10);
    o << 'x';
    EXPECT_EQ(o.width(), 10);   // a char is not padded and keeps the width
    o << "ab";
    EXPECT_STREQ(b.Text(), "x        ab");
    EXPECT_EQ(o.width(), 0);

    b.Reset();
    // A null string inserts nothing and is no error, unlike a null streambuf, which sets failbit.
    o << (const char *)nullptr;
    EXPECT_STREQ(b.Text(), "");
    EXPECT_EQ(o.rdstate(), 0);
    o << (streambuf *)nullptr;
    EXPECT_EQ(o.rdstate(), (int)ios::failbit);
    o.clear();

    // Strings on the character path (short) and the block path (long).
    b.Reset();
    for (int i = 0; i < 6; ++i) o << "a fairly long string to copy";
    o.setf(ios::left, ios::adjustfield);
    o.fill('.');
    o.width(5);
    o << "ab";
    o.width(5);
    o << (unsigned char *)"cd";
    const char *t = b.Text();
    EXPECT_STREQ(t + strlen(t) - 10, "ab...cd...");
    o.flags(ios::internal);
    o.width(5);
    o << "ef";
    EXPECT_STREQ(b.Text() + strlen(b.Text()) - 5, "...ef");

    b.Reset();
    o.flags(0);
    // The flags are 0 here, so the hex digits and the 0x come from the pointer inserter itself.
    o << (const void *)0x1234abcd;
    o.setf(ios::uppercase);
    o << ' ' << (const void *)0xab;
    EXPECT_STREQ(b.Text(), "0x1234abcd 0XAB");
    EXPECT_EQ(o.flags(), (long)ios::uppercase);   // flags restored

    b.Reset();
    o.flags(0);
    o.put('p').write("wxyz", 3) << (signed char)'s' << (unsigned char)'u';
    EXPECT_STREQ(b.Text(), "pwxysu");

    // A streambuf copied whole.
    char src[] = "copied text";
    // A third argument of minus the length makes all 11 characters readable; the terminator lies
    // outside and is not copied.
    streambuf in(src, (int)strlen(src), -(int)strlen(src));
    b.Reset();
    o << &in;
    EXPECT_STREQ(b.Text(), "copied text");
}

TEST(refusals_set_the_documented_bits) {
    {
        char a[3];
        streambuf sb(a, 3, 0);
        ostream o(&sb);
        // Three digits fit before the refusal and stay in the array; the error does not undo them.
        // a has no terminator, hence the compare by length.
        o << 123456L;
        EXPECT_EQ(o.rdstate(), (int)ios::badbit);   // digits refused
        EXPECT_MEMEQ(a, "123", 3);
    }
    {
        MemBuf b(0);
        ostream o(&b);
        for (int i = 0; i < 20; ++i) o << 'c';
        EXPECT_EQ(o.rdstate(), ios::eofbit | ios::failbit);
    }
    {
        MemBuf b(2);
        ostream o(&b);
        for (int i = 0; i < 20; ++i) o << "";   // the running average falls below 10
        for (int i = 0; i < 40; ++i) o << "x";   // short strings: character path
        EXPECT_TRUE(o.rdstate() & ios::badbit);
    }
    {
        // The block path takes part of a long string.
        char a[8];
        streambuf sb(a, 8, 0);
        ostream o(&sb);
        // The string has 21 characters, so a width of 20 adds no fill and the refusal comes from
        // the text itself.
        o.width(20);
        o << "a long string of text";
        EXPECT_EQ(o.rdstate(), ios::eofbit | ios::failbit);
    }
    {
        // An untied stream goes on trying after an error; a tied one stops.
        MemBuf b;
        ostream o(&b);
        o.clear(0);
        MemBuf tb;
        ostream t(&tb);
        o.tie(&t);
        // clear also puts the error into the word that inserters check first; a bit merely set
        // would not reach it.
        o.clear(ios::failbit);
        o << "x";
        EXPECT_STREQ(b.Text(), "");
    }
}

TEST(flush_calls_overflow_not_sync) {
    MemBuf b;
    ostream o(&b);
    o << "abc";
    o.flush();
    EXPECT_EQ(b.overflows, 1);
    EXPECT_EQ(b.syncs, 0);
    EXPECT_STREQ(b.Text(), "abc");
    // Nothing pending, characters waiting to be read: sync.
    b.Input("zz");
    // sgetc loads the input without consuming it, so characters are waiting when flush looks.
    b.sgetc();
    o.flush();
    EXPECT_EQ(b.syncs, 1);
}

TEST(tie_unitbuf_and_manipulators) {
    MemBuf tb, b;
    ostream tied(&tb);
    ostream o(&b);
    o.tie(&tied);
    tied << "first ";
    EXPECT_EQ(tb.out_len, 0);
    o << "second";   // flushes the tied stream first
    EXPECT_STREQ(tb.Text(), "first ");
    o.setf(ios::unitbuf);
    int before = b.overflows;
    o << 1;
    EXPECT_EQ(b.overflows, before + 1);

    MemBuf m;
    ostream s(&m);
    // setw covers one insertion: the second 42 follows unpadded, and 255 becomes 00ff. Base 8
    // prints 8 as 10, while base 7 falls back to decimal for 9. ends adds the NUL that makes 28
    // bytes.
    s << setw(5) << 42 << 42 << ' ' << setfill('0') << setw(4) << hex << 255 << dec << ' '
      << setprecision(3) << 3.14159 << ' ' << setiosflags(ios::showpos) << 7
      << resetiosflags(ios::showpos) << ' ' << 7 << ' ' << setbase(8) << 8 << ' ' << setbase(7) << 9
      << ends;
    EXPECT_MEMEQ(m.Text(), "   4242 00ff 3.14 +7 7 10 9\0", 28);
    s << endl;
    // 28 bytes plus the newline; endl flushes, so they have all reached out_len.
    EXPECT_EQ(m.out_len, 29);
}

TEST(old_formatting_functions) {
    // For numbers a nonzero width is exact: short ones are padded on the left and 12345 at 3 loses
    // its leading digits. Without a width, or with 0, the number takes its natural length. str
    // pads but does not cut to the width.
    EXPECT_STREQ(dec(12345, 3), "345");
    EXPECT_STREQ(dec(-5, 3), " -5");
    EXPECT_STREQ(dec(-2147483647L - 1), "-2147483648");
    EXPECT_STREQ(dec(42), "42");
    EXPECT_STREQ(hex(255, 0), "ff");
    EXPECT_STREQ(hex(-1), "ffffffff");
    EXPECT_STREQ(oct(8, 5), "   10");
    EXPECT_STREQ(chr(200, 3), "   ");
    EXPECT_STREQ(chr('A', 3), "  A");
    EXPECT_STREQ(chr('A'), "A");
    EXPECT_STREQ(str("ab", 5), "   ab");
    EXPECT_STREQ(str("abcdef", 3), "abcdef");
    EXPECT_STREQ(form("%d-%s-%5.2f", 7, "x", 2.5), "7-x- 2.50");

    // Results share one area: an early one is overwritten after a wrap.
    char *first = dec(1111111, 0);
    char keep[16];
    strcpy(keep, first);
    bool overwritten = false;
    for (int i = 0; i < 200 && !overwritten; ++i) {
        dec(9999999 - i, 0);
        overwritten = strcmp(first, keep) != 0;
    }
    EXPECT_TRUE(overwritten);
    // A long str result stays inside the area.
    char big[2000];
    memset(big, 'q', sizeof big - 1);
    big[sizeof big - 1] = 0;
    // 1023 is the 1024-byte area less the terminator, so the 1999 characters are cut here.
    EXPECT_EQ((int)strlen(str(big)), 1023);
}

void FormOverrunChild(void *) {
    // form ends the process when its text does not fit, so the 1099 characters are tried in a
    // child.
    char big[1100];
    memset(big, 'z', sizeof big - 1);
    big[sizeof big - 1] = 0;
    form("%s", big);
}

TEST(form_refuses_to_overrun_its_area) {
    vxh::Child c;
    vxh::RunChild(&c, FormOverrunChild);
    EXPECT_EQ(c.exit_code, 3);
    c.err[c.err_len] = 0;
    EXPECT_TRUE(strstr(c.err, "too long for its 1024-byte work area") != nullptr);
}

TEST(wide_characters) {
    MemBuf b;
    ostream o(&b);
    o << (wchar_t)L'w';
    const wchar_t ws[] = {'h', 'i', 0};
    o.width(4);
    // Each wide character goes out as one byte and the width counts characters, so 4 gives "  hi"
    // and, with left set, 3 gives "hi ".
    o << ws;
    o.setf(ios::left, ios::adjustfield);
    o.width(3);
    o << ws << '|';
    EXPECT_STREQ(b.Text(), "w  hihi |");
}

} // namespace
