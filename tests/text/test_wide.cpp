// Wide characters over the locale's code page: the restartable conversions
// with their state, the string conversions' stops and errors, the wide
// classes, the wide searches and memory functions, and wide characters on
// streams.  Double-byte cases run with the lead bytes of code page 932.
#include "tests/harness/harness.h"
#include "tests/text/code_page.h"
#include <wchar.h>
#include <wctype.h>
#include <uchar.h>
#include <stdio.h>
#include <string.h>
#include <errno.h>
#include <stdlib.h>
#include <time.h>

namespace {

const size_t kIlseq = (size_t)-1, kIncomplete = (size_t)-2;

} // namespace

TEST(mbrtowc_with_state) {
    Code cp(k932, 2);
    // one call each, from the initial state
    struct { const char *s; size_t n; size_t rc; unsigned wc; int err; } cases[] = {
        { "A", 1, 1, 'A', 0 },
        { "\x81\x40", 2, 2, 0x8140, 0 },
        { "\x81\x40", 5, 2, 0x8140, 0 },
        { "\xE0\xFF", 2, 2, 0xE0FF, 0 },
        { "\xA0", 1, 1, 0xA0, 0 },           // between the ranges: one byte
        { "", 1, 0, 0, 0 },
        { "\x81", 2, kIlseq, 0xFFFF, EILSEQ },  // the NUL is no second byte
        { "A", 0, kIncomplete, 0xFFFF, 0 },  // nothing examined
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("mbrtowc", i);
        mbstate_t st = {};
        wchar_t wc = 0xFFFF;
        errno = 0;
        EXPECT_EQ(mbrtowc(&wc, cases[i].s, cases[i].n, &st), cases[i].rc);
        EXPECT_EQ((unsigned)wc, cases[i].wc);
        EXPECT_EQ(errno, cases[i].err);
        EXPECT_TRUE(mbsinit(&st));
    }
    CASE(nullptr, -1);
    // a lead byte alone is kept in the state; its second byte completes it
    mbstate_t st = {};
    wchar_t wc = 0;
    EXPECT_EQ(mbrtowc(&wc, "\x81", 1, &st), kIncomplete);
    EXPECT_FALSE(mbsinit(&st));
    EXPECT_EQ(mbrtowc(&wc, "", 0, &st), kIncomplete);   // still waiting
    EXPECT_EQ(mbrtowc(&wc, "\x40" "B", 2, &st), 1u);
    EXPECT_EQ((unsigned)wc, 0x8140u);
    EXPECT_TRUE(mbsinit(&st));
    // ... or a NUL ends it as an error, and the state starts again
    EXPECT_EQ(mbrtowc(&wc, "\x81", 1, &st), kIncomplete);
    errno = 0;
    EXPECT_EQ(mbrtowc(&wc, "", 1, &st), kIlseq);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_TRUE(mbsinit(&st));
    // a null text resets: 0 from the initial state, an error half-way
    EXPECT_EQ(mbrtowc(nullptr, nullptr, 0, &st), 0u);
    mbrtowc(&wc, "\x81", 1, &st);
    EXPECT_EQ(mbrtowc(&wc, nullptr, 7, &st), kIlseq);
    // mbrlen keeps a state of its own
    EXPECT_EQ(mbrlen("\x82", 1, nullptr), kIncomplete);
    EXPECT_EQ(mbrtowc(&wc, "Z", 1, nullptr), 1u);
    EXPECT_EQ(mbrlen("\xA0", 1, nullptr), 1u);
    EXPECT_TRUE(mbsinit(nullptr));
}

TEST(conversions_without_lead_bytes_and_single_byte) {
    {
        Code none(nullptr, 2);              // double-byte, but no ranges from the host
        mbstate_t st = {};
        errno = 0;
        EXPECT_EQ(mbrtowc(nullptr, "A", 1, &st), kIlseq);
        EXPECT_EQ(errno, EILSEQ);
        EXPECT_EQ(btowc('A'), WEOF);
        char b[4];
        EXPECT_EQ(wcrtomb(b, 0x8140, &st), kIlseq);
    }
    Code sb(k932, 1);                      // single-byte: every byte is a character
    mbstate_t st = {};
    wchar_t wc = 0;
    EXPECT_EQ(mbrtowc(&wc, "\x81\x40", 2, &st), 1u);
    EXPECT_EQ((unsigned)wc, 0x81u);
    char b[4];
    EXPECT_EQ(wcrtomb(b, 0x81, &st), 1u);
    EXPECT_EQ((unsigned char)b[0], 0x81u);
    errno = 0;
    EXPECT_EQ(wcrtomb(b, 0x8140, &st), kIlseq);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_EQ(btowc(0x81), (wint_t)0x81);
    EXPECT_EQ(wctob(0x81), 0x81);
}

TEST(wcrtomb_btowc_wctob) {
    Code cp(k932, 2);
    struct { unsigned wc; size_t rc; const char *bytes; } cases[] = {
        { 'A', 1, "A" }, { 0, 1, "" }, { 0x8140, 2, "\x81\x40" }, { 0xFC00, 2, "\xFC" },
        { 0x2140, kIlseq, "" },     // high byte not a lead byte
        { 0x81, kIlseq, "" },       // a lead byte alone is no character
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        CASE("wcrtomb", i);
        char b[4] = { 'x', 'x', 'x', 'x' };
        mbstate_t st = {};
        EXPECT_EQ(wcrtomb(b, (wchar_t)cases[i].wc, &st), cases[i].rc);
        if (cases[i].rc != kIlseq) EXPECT_MEMEQ(b, cases[i].bytes, cases[i].rc);
    }
    CASE(nullptr, -1);
    EXPECT_EQ(wcrtomb(nullptr, 0x8140, nullptr), 1u);     // a reset: the NUL's one byte
    // a state left half-way by mbrtowc
    mbstate_t half = {};
    mbrtowc(nullptr, "\x81", 1, &half);
    char b[4];
    EXPECT_EQ(wcrtomb(b, 'A', &half), kIlseq);

    struct { int c; wint_t w; } bt[] = { { 'A', 'A' }, { 0, 0 }, { 0xA0, 0xA0 }, { 0x81, WEOF },
                                         { EOF, WEOF }, { 256, WEOF }, { -2, WEOF } };
    for (unsigned i = 0; i < sizeof bt / sizeof bt[0]; ++i) {
        CASE("btowc", bt[i].c);
        EXPECT_EQ(btowc(bt[i].c), bt[i].w);
    }
    struct { wint_t w; int c; } wb[] = { { 'A', 'A' }, { 0xA0, 0xA0 }, { 0x81, EOF },
                                         { 0x8140, EOF }, { WEOF, EOF }, { 0x10041, EOF } };
    for (unsigned i = 0; i < sizeof wb / sizeof wb[0]; ++i) {
        CASE("wctob", (long)wb[i].w);
        EXPECT_EQ(wctob(wb[i].w), wb[i].c);
    }
}

TEST(string_conversions_stop_and_fail_in_place) {
    Code cp(k932, 2);
    const char *text = "a\x81\x40" "b";
    // the whole text
    wchar_t w[8];
    const char *src = text;
    mbstate_t st = {};
    EXPECT_EQ(mbsrtowcs(w, &src, 8, &st), 3u);
    EXPECT_TRUE(src == nullptr);
    EXPECT_EQ((unsigned)w[1], 0x8140u);
    EXPECT_EQ((unsigned)w[3], 0u);
    // measuring: no destination, no limit, src untouched
    src = text;
    EXPECT_EQ(mbsrtowcs(nullptr, &src, 1, &st), 3u);
    EXPECT_TRUE(src == text);
    // a limit stops after whole characters, src at the next one
    src = text;
    EXPECT_EQ(mbsrtowcs(w, &src, 2, &st), 2u);
    EXPECT_TRUE(src == text + 3);
    EXPECT_EQ(mbsrtowcs(w, &src, 0, &st), 0u);
    EXPECT_TRUE(src == text + 3);
    // a lead byte before the terminator: an error at that byte
    const char *bad = "ab\x81";
    src = bad;
    errno = 0;
    EXPECT_EQ(mbsrtowcs(w, &src, 8, &st), kIlseq);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_TRUE(src == bad + 2);
    EXPECT_EQ(mbsrtowcs(nullptr, &src, 0, &st), kIlseq);
    // a state holding a lead byte: the first byte completes it
    mbstate_t half = {};
    mbrtowc(nullptr, "\x81", 1, &half);
    src = "\x40z";
    EXPECT_EQ(mbsrtowcs(w, &src, 8, &half), 2u);
    EXPECT_EQ((unsigned)w[0], 0x8140u);

    const wchar_t wide[] = { 'a', 0x8140, 'b', 0 };
    const wchar_t *ws = wide;
    char b[8];
    memset(b, 'x', sizeof b);
    EXPECT_EQ(wcsrtombs(b, &ws, 8, &st), 4u);
    EXPECT_TRUE(ws == nullptr);
    EXPECT_MEMEQ(b, "a\x81\x40" "b", 5);
    ws = wide;
    EXPECT_EQ(wcsrtombs(nullptr, &ws, 0, &st), 4u);
    EXPECT_TRUE(ws == wide);
    // a character that does not fit whole is not written
    struct { size_t n, rc; long at; } lim[] = { { 0, 0, 0 }, { 1, 1, 1 }, { 2, 1, 1 },
                                                { 3, 3, 2 }, { 4, 4, 3 } };
    for (unsigned i = 0; i < sizeof lim / sizeof lim[0]; ++i) {
        CASE("wcsrtombs limit", (long)lim[i].n);
        ws = wide;
        memset(b, 'x', sizeof b);
        EXPECT_EQ(wcsrtombs(b, &ws, lim[i].n, &st), lim[i].rc);
        EXPECT_TRUE(ws == wide + lim[i].at);
        EXPECT_EQ(b[lim[i].rc], 'x');
    }
    CASE(nullptr, -1);
    const wchar_t badw[] = { 'a', 0x2140, 0 };
    ws = badw;
    errno = 0;
    EXPECT_EQ(wcsrtombs(b, &ws, 8, &st), kIlseq);
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_TRUE(ws == badw + 1);
}

TEST(wide_classes_and_mappings) {
    Code cp(k932, 2);
    // class names in wctype's order, and for each character the classes it has
    const char *names[] = { "alnum", "alpha", "blank", "cntrl", "digit", "graph",
                            "lower", "print", "punct", "space", "upper", "xdigit" };
    struct { wint_t c; const char *classes; } cases[] = {
        { 'A', "alnum alpha graph print upper xdigit" },
        { 'z', "alnum alpha graph lower print" },
        { '7', "alnum digit graph print xdigit" },
        { ' ', "blank print space" },
        { '\t', "blank cntrl space" },
        { '\n', "cntrl space" },
        { '!', "graph print punct" },
        { 0x8140, "alnum alpha graph print" },   // a double-byte character
        { 0x2140, "" },                          // no character of the code page
        { 0xE5, "" },                            // no class above 127 in the built-in table
        { WEOF, "" },
        { 0x10041, "" },
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        for (unsigned k = 0; k < 12; ++k) {
            CASE(names[k], (long)cases[i].c);
            const char *p = strstr(cases[i].classes, names[k]);
            size_t len = strlen(names[k]);
            bool want = p && (p[len] == ' ' || p[len] == 0) && (p == cases[i].classes || p[-1] == ' ');
            wctype_t t = wctype(names[k]);
            EXPECT_EQ(t != 0, true);
            EXPECT_EQ(iswctype(cases[i].c, t) != 0, want);
        }
    }
    CASE(nullptr, -1);
    EXPECT_TRUE(iswalpha('A') && iswupper('A') && !iswlower('A') && iswxdigit('f'));
    EXPECT_TRUE(iswspace(L' ') && !iswspace(0x8140) && iswpunct(L'.') && iswcntrl(0x7F));
    EXPECT_TRUE(iswdigit('0') && !iswdigit(0x8140) && iswgraph(0x8140) && iswprint(0x8140));
    EXPECT_TRUE(iswblank('\t') && !iswblank('\n') && iswalnum(0x8140));
    EXPECT_EQ(wctype("bogus"), 0u);
    EXPECT_EQ(wctype(""), 0u);
    EXPECT_EQ(iswctype('A', 0), 0);
    EXPECT_EQ(iswctype('A', 99), 0);
    struct { wint_t c, up, low; } maps[] = { { 'a', 'A', 'a' }, { 'Q', 'Q', 'q' }, { '1', '1', '1' },
                                             { 0x8140, 0x8140, 0x8140 }, { WEOF, WEOF, WEOF },
                                             { 0xE4, 0xE4, 0xE4 } };
    wctrans_t up = wctrans("toupper"), low = wctrans("tolower");
    EXPECT_TRUE(up && low && up != low);
    EXPECT_EQ(wctrans("upper"), 0u);
    for (unsigned i = 0; i < sizeof maps / sizeof maps[0]; ++i) {
        CASE("map", (long)maps[i].c);
        EXPECT_EQ(towupper(maps[i].c), maps[i].up);
        EXPECT_EQ(towlower(maps[i].c), maps[i].low);
        EXPECT_EQ(towctrans(maps[i].c, up), maps[i].up);
        EXPECT_EQ(towctrans(maps[i].c, low), maps[i].low);
        EXPECT_EQ(towctrans(maps[i].c, 0), maps[i].c);
    }
}

TEST(wide_searches_and_memory) {
    const wchar_t s[] = L"ab,cd,,ef";
    struct { const wchar_t *pat; long at; } st[] = {
        { L"cd", 3 }, { L"", 0 }, { L"ef", 7 }, { L"efg", -1 }, { L",,", 5 }, { L"x", -1 },
    };
    for (unsigned i = 0; i < sizeof st / sizeof st[0]; ++i) {
        CASE("wcsstr", i);
        const wchar_t *r = wcsstr(s, st[i].pat);
        EXPECT_EQ(r ? (long)(r - s) : -1L, st[i].at);
    }
    CASE(nullptr, -1);
    wchar_t t[] = L",ab,,c,";
    wchar_t *save = nullptr;
    EXPECT_TRUE(wcscmp(wcstok(t, L",", &save), L"ab") == 0);
    EXPECT_TRUE(wcscmp(wcstok(nullptr, L",", &save), L"c") == 0);
    EXPECT_TRUE(wcstok(nullptr, L",", &save) == nullptr);
    EXPECT_TRUE(wcstok(nullptr, L",", &save) == nullptr);
    wchar_t none[] = L",,";
    EXPECT_TRUE(wcstok(none, L",", &save) == nullptr);

    const wchar_t m[] = { 'a', 0, 0x8140, 'a', 0xFFFF };
    EXPECT_TRUE(wmemchr(m, 0x8140, 5) == m + 2);
    EXPECT_TRUE(wmemchr(m, 0, 5) == m + 1);
    EXPECT_TRUE(wmemchr(m, 'a', 0) == nullptr);
    EXPECT_TRUE(wmemchr(m, 0xFFFF, 4) == nullptr);
    const wchar_t m2[] = { 'a', 0, 0x8140, 'b', 0xFFFF };
    EXPECT_TRUE(wmemcmp(m, m2, 3) == 0);
    EXPECT_TRUE(wmemcmp(m, m2, 4) < 0);
    EXPECT_TRUE(wmemcmp(m2 + 4, m2, 1) > 0);    // compared unsigned
    EXPECT_EQ(wmemcmp(m, m2, 0), 0);
    wchar_t buf[8];
    EXPECT_TRUE(wmemset(buf, 0x8140, 8) == buf);
    EXPECT_EQ((unsigned)buf[7], 0x8140u);
    EXPECT_TRUE(wmemcpy(buf, m, 5) == buf);
    EXPECT_TRUE(wmemcmp(buf, m, 5) == 0);
    EXPECT_TRUE(wmemmove(buf + 1, buf, 5) == buf + 1);   // overlapping, upward
    EXPECT_TRUE(wmemcmp(buf + 1, m, 5) == 0);
    EXPECT_TRUE(wmemmove(buf, buf + 1, 5) == buf);       // and downward
    EXPECT_TRUE(wmemcmp(buf, m, 5) == 0);
}

TEST(wide_characters_on_streams) {
    Code cp(k932, 2);
    char path[300];
    strcpy(path, vxh::ScratchDir());
    strcat(path, "/wide.txt");
    FILE *f = fopen(path, "wb+");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    const wchar_t text[] = { 'a', 0x8140, '\n', 'z', 0 };
    EXPECT_EQ(fputws(text, f), 0);
    EXPECT_EQ(fputwc(0x9F7E, f), (wint_t)0x9F7E);
    errno = 0;
    EXPECT_EQ(fputwc(0x2140, f), WEOF);          // nothing written
    EXPECT_EQ(errno, EILSEQ);
    EXPECT_EQ(putwc(L'!', f), (wint_t)'!');
    EXPECT_EQ(ftell(f), 8L);
    rewind(f);
    wchar_t line[8];
    EXPECT_TRUE(fgetws(line, 8, f) == line);
    EXPECT_TRUE(wcscmp(line, L"a\x8140\n") == 0);
    EXPECT_EQ(fgetwc(f), (wint_t)'z');
    // a double-byte character pushed back comes back whole
    EXPECT_EQ(ungetwc(0x8899, f), (wint_t)0x8899);
    EXPECT_EQ(getwc(f), (wint_t)0x8899);
    EXPECT_EQ(fgetwc(f), (wint_t)0x9F7E);
    // ... but only into empty push-back places
    EXPECT_EQ(ungetwc('q', f), (wint_t)'q');
    EXPECT_EQ(ungetwc(0x8899, f), WEOF);
    EXPECT_EQ(fgetwc(f), (wint_t)'q');
    EXPECT_EQ(ungetwc(WEOF, f), WEOF);
    EXPECT_EQ(fgetwc(f), (wint_t)'!');
    EXPECT_EQ(fgetwc(f), WEOF);
    EXPECT_TRUE(feof(f));
    EXPECT_TRUE(fgetws(line, 8, f) == nullptr);
    // a lead byte at the end of the file
    fputc(0x81, f);
    fseek(f, -1, SEEK_END);
    errno = 0;
    EXPECT_EQ(fgetwc(f), WEOF);
    EXPECT_EQ(errno, EILSEQ);
    fseek(f, 0, SEEK_SET);
    EXPECT_TRUE(fgetws(line, 1, f) == line);     // room for the terminator only
    EXPECT_EQ((unsigned)line[0], 0u);
    EXPECT_TRUE(fgetws(line, 0, f) == nullptr);
    EXPECT_EQ(fwide(f, 0), 0);
    EXPECT_TRUE(fwide(f, 5) > 0);
    EXPECT_TRUE(fwide(f, -5) < 0);
    fclose(f);
    // null streams: the byte functions' error
    errno = 0;
    EXPECT_EQ(fgetwc(nullptr), WEOF);
    EXPECT_EQ(errno, ENULLFCB);
    EXPECT_EQ(fputwc('a', nullptr), WEOF);
    EXPECT_EQ(ungetwc(0x8140, nullptr), WEOF);
    EXPECT_EQ(fwide(nullptr, 1), 0);
}

TEST(char16_and_char32_conversions) {
    Code cp(k932, 2);
    mbstate_t st = {};
    char16_t c16 = 0;
    EXPECT_EQ(mbrtoc16(&c16, "\x81", 1, &st), kIncomplete);
    EXPECT_EQ(mbrtoc16(&c16, "\x40", 1, &st), 1u);
    EXPECT_EQ((unsigned)c16, 0x8140u);
    char32_t c32 = 0;
    EXPECT_EQ(mbrtoc32(&c32, "\xE0\x41", 2, &st), 2u);
    EXPECT_EQ((unsigned)c32, 0xE041u);
    char b[4];
    EXPECT_EQ(c16rtomb(b, 0x8140, &st), 2u);
    EXPECT_EQ(c32rtomb(b, 'x', &st), 1u);
    errno = 0;
    EXPECT_EQ(c32rtomb(b, 0x18140, &st), kIlseq);
    EXPECT_EQ(errno, EILSEQ);
}

namespace {

int Sign(int v) { return v < 0 ? -1 : v > 0; }

} // namespace

// Collation and time text follow the byte functions over the multibyte
// form; a double-byte character goes through as its two bytes.
TEST(wide_collation_and_time_text) {
    Code cp(k932, 2);
    static const wchar_t *const texts[] = { L"", L"a", L"ab", L"B", L"abc", L"\x8140x", L"zz" };
    const unsigned n = sizeof texts / sizeof texts[0];
    for (unsigned i = 0; i < n; ++i)
        for (unsigned j = 0; j < n; ++j) {
            CASE("pair", (long)(i * 10 + j));
            char a[16], b[16];
            wcstombs(a, texts[i], sizeof a);
            wcstombs(b, texts[j], sizeof b);
            int want = Sign(strcoll(a, b));
            EXPECT_EQ(Sign(wcscoll(texts[i], texts[j])), want);
            wchar_t ta[32], tb[32];
            size_t la = wcsxfrm(ta, texts[i], 32), lb = wcsxfrm(tb, texts[j], 32);
            EXPECT_EQ(la, strxfrm(nullptr, a, 0));
            EXPECT_EQ(lb, wcslen(tb));
            EXPECT_EQ(Sign(wcscmp(ta, tb)), want);
        }
    CASE(nullptr, -1);
    // too small a destination: the length, nothing written past the count
    wchar_t small[2] = { L'#', L'#' };
    EXPECT_EQ(wcsxfrm(small, L"abc", 2), (size_t)3);
    // a unit with no multibyte form: EILSEQ, and the units themselves order
    errno = 0;
    EXPECT_TRUE(wcscoll(L"a\x2140", L"a\x2141") < 0);
    EXPECT_EQ(errno, EILSEQ);

    struct tm t = {};
    t.tm_year = 127; t.tm_mon = 0; t.tm_mday = 1; t.tm_hour = 9; t.tm_wday = 5;
    wchar_t w[64];
    char want[64];
    EXPECT_EQ(wcsftime(w, 64, L"%Y-%m-%d %H %A \x8140", &t), (size_t)22);
    strftime(want, sizeof want, "%Y-%m-%d %H %A \x81\x40", &t);
    wchar_t ww[64];
    mbstowcs(ww, want, 64);
    EXPECT_EQ(wcscmp(w, ww), 0);
    EXPECT_EQ(wcsftime(w, 22, L"%Y-%m-%d %H %A \x8140", &t), (size_t)0);   // no room for the 0
    EXPECT_EQ(wcsftime(w, 23, L"%Y-%m-%d %H %A \x8140", &t), (size_t)22);
    EXPECT_EQ(wcsftime(w, 8, L"", &t), (size_t)0);
    EXPECT_EQ(w[0], 0);
}
