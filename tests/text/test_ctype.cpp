// Character classes and case mapping: the built-in table's classes, the
// masked-bit results, and the header macros agreeing with the functions for
// every argument from EOF to 255.
#include "tests/harness/harness.h"
#include "text/ctype_table.h"
#include <ctype.h>
#include <stdio.h>

namespace {

// Calls through a volatile pointer reach the library's functions, never the
// compiler's own built-in versions of them.
template <class F> F *Lib(F *f) {
    F *volatile p = f;
    return p;
}
#define LIB(f) Lib(&f)

// The functions themselves, reached past the header's macros.
struct Fn { const char *name; int (*fn)(int); unsigned mask; };
const Fn kFns[] = {
    {"isalnum", (isalnum), 0x102}, {"isalpha", (isalpha), 0x100}, {"iscntrl", (iscntrl), 0x020},
    {"isdigit", (isdigit), 0x002}, {"isgraph", (isgraph), 0x112}, {"islower", (islower), 0x040},
    {"isprint", (isprint), 0x116}, {"ispunct", (ispunct), 0x010}, {"isspace", (isspace), 0x008},
    {"isupper", (isupper), 0x080}, {"isxdigit", (isxdigit), 0x001},
};

// The class of c in the built-in table, from its description by ranges.
unsigned BuiltinClass(int c) {
    if (c < 0 || c > 127) return 0;
    if (c >= 9 && c <= 13) return 0x28;
    if (c < 32 || c == 127) return 0x20;
    if (c == ' ') return 0x0C;
    if (c >= '0' && c <= '9') return 0x03;
    if (c >= 'A' && c <= 'Z') return c <= 'F' ? 0x181 : 0x180;
    if (c >= 'a' && c <= 'z') return c <= 'f' ? 0x141 : 0x140;
    return 0x10;
}

TEST(built_in_table_classes_and_maps) {
    for (int c = -1; c < 256; ++c) {
        CASE("character", c);
        EXPECT_EQ((unsigned)_ctype[c], BuiltinClass(c));
        int up = c >= 'a' && c <= 'z' ? c - 32 : c, lo = c >= 'A' && c <= 'Z' ? c + 32 : c;
        EXPECT_EQ(LIB(toupper)(c), up);
        EXPECT_EQ(LIB(tolower)(c), lo);
        EXPECT_EQ(isblank(c) != 0, c == ' ' || c == '\t');
    }
    CASE(nullptr, -1);
    EXPECT_TRUE(_NumCtype == _ctype);
}

TEST(results_are_the_masked_bits) {
    EXPECT_EQ(LIB(isalpha)('A'), 0x100);
    EXPECT_EQ(LIB(isupper)('A'), 0x80);
    EXPECT_EQ(LIB(isxdigit)('F'), 1);
    EXPECT_EQ(LIB(isprint)(' '), 4);
    EXPECT_EQ(LIB(isspace)(EOF), 0);
    EXPECT_EQ(LIB(toupper)(EOF), -1);
    EXPECT_EQ(LIB(tolower)(EOF), -1);
    EXPECT_EQ(LIB(isalnum)('7'), 0x002);
    EXPECT_EQ(LIB(isgraph)('a'), 0x100);
    EXPECT_EQ(LIB(isgraph)(' '), 0);
    for (unsigned i = 0; i < sizeof kFns / sizeof kFns[0]; ++i) {
        for (int c = -1; c < 256; ++c) {
            CASE(kFns[i].name, c);
            EXPECT_EQ((unsigned)Lib(kFns[i].fn)(c), _ctype[c] & kFns[i].mask);
        }
    }
    CASE(nullptr, -1);
}

// Every macro against its function for EOF and 0..255, on the table _ctype
// points at now.
void CompareMacrosWithFunctions(const char *table) {
    for (int c = -1; c < 256; ++c) {
        CASE(table, c);
        EXPECT_EQ(isalnum(c), LIB(isalnum)(c));
        EXPECT_EQ(isalpha(c), LIB(isalpha)(c));
        EXPECT_EQ(iscntrl(c), LIB(iscntrl)(c));
        EXPECT_EQ(isdigit(c), LIB(isdigit)(c));
        EXPECT_EQ(isgraph(c), LIB(isgraph)(c));
        EXPECT_EQ(islower(c), LIB(islower)(c));
        EXPECT_EQ(isprint(c), LIB(isprint)(c));
        EXPECT_EQ(ispunct(c), LIB(ispunct)(c));
        EXPECT_EQ(isspace(c), LIB(isspace)(c));
        EXPECT_EQ(isupper(c), LIB(isupper)(c));
        EXPECT_EQ(isxdigit(c), LIB(isxdigit)(c));
        EXPECT_EQ(toupper(c), LIB(toupper)(c));
        EXPECT_EQ(tolower(c), LIB(tolower)(c));
    }
    CASE(nullptr, -1);
}

TEST(macros_agree_with_functions) {
    CompareMacrosWithFunctions("built-in");
    // A table of arbitrary words, every class bit and mappings with the top
    // bit set among them (sign extension of the case maps).
    static unsigned short block[CT_BLOCK_ENTRIES];
    unsigned s = 2024;
    for (unsigned short &e : block) e = (unsigned short)((s = s * 1103515245u + 12345u) >> 12);
    unsigned short *saved = _ctype;
    _ctype = block + 1;
    CompareMacrosWithFunctions("arbitrary");
    _ctype = saved;
    // Plain char arguments, as in isspace(*p): they build without warnings
    // and agree with the functions.
    static const char text[] = " \taZ9~\x7f";
    for (const char *p = text; *p; ++p) {
        CASE("char", *p);
        EXPECT_EQ(isalnum(*p), LIB(isalnum)(*p));
        EXPECT_EQ(isalpha(*p), LIB(isalpha)(*p));
        EXPECT_EQ(iscntrl(*p), LIB(iscntrl)(*p));
        EXPECT_EQ(isdigit(*p), LIB(isdigit)(*p));
        EXPECT_EQ(isgraph(*p), LIB(isgraph)(*p));
        EXPECT_EQ(islower(*p), LIB(islower)(*p));
        EXPECT_EQ(isprint(*p), LIB(isprint)(*p));
        EXPECT_EQ(ispunct(*p), LIB(ispunct)(*p));
        EXPECT_EQ(isspace(*p), LIB(isspace)(*p));
        EXPECT_EQ(isupper(*p), LIB(isupper)(*p));
        EXPECT_EQ(isxdigit(*p), LIB(isxdigit)(*p));
        EXPECT_EQ(toupper(*p), LIB(toupper)(*p));
        EXPECT_EQ(tolower(*p), LIB(tolower)(*p));
    }
    CASE(nullptr, -1);
    int i = 'a';
    EXPECT_EQ(toupper(i++), 'A');     // the argument is evaluated once
    EXPECT_EQ(i, 'b');
}

// Both forms read whatever table _ctype points at.
TEST(classes_follow_the_current_table) {
    static unsigned short block[CT_BLOCK_ENTRIES];
    for (int i = 0; i < CT_BLOCK_ENTRIES; ++i) block[i] = _ctype[i - 1];
    block[1 + 0xE4] = CT_ALPHA | CT_LOWER;
    block[1 + CT_UPPER_MAP + 0xE4] = 0xC4;
    unsigned short *saved = _ctype;
    _ctype = block + 1;
    int m = islower(0xE4), f = LIB(islower)(0xE4), u = toupper(0xE4), uf = LIB(toupper)(0xE4);
    _ctype = saved;
    EXPECT_EQ(m, 0x40);
    EXPECT_EQ(f, 0x40);
    EXPECT_EQ(u, 0xC4);
    EXPECT_EQ(uf, 0xC4);
    EXPECT_EQ(LIB(islower)(0xE4), 0);
}

} // namespace
