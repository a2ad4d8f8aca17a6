// Text to number and formatted input on random text: the scanners never read
// past the NUL (the text ends at the last byte before an inaccessible page),
// end pointers stay inside the text, and sscanf and fscanf on a memory file
// agree on the result and on everything they store.
#include "tests/fuzz/fuzz.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

namespace {

const char kNumberish[] = " \t\n+-0123456789..eExXabcdefABCDEFinfINFnaNAyz,\x80\xff";

void Text(fuzz::Rng &r, char *t, unsigned cap) {
    unsigned n = r.Below(cap);
    for (unsigned i = 0; i < n; ++i) t[i] = r.Chance(3) ? (char)(1 + r.Below(255)) : r.Pick(kNumberish);
    t[n] = 0;
}

void Numbers(fuzz::Rng &r) {
    static vxh::GuardPage guard;
    char text[48];
    Text(r, text, sizeof text);
    const char *s = guard.PlaceString(text);
    const char *lim = s + strlen(s);
    CASE(s, (long)fuzz::g_case_seed);
    fuzz::Show("text", s);
    char *end;
    strtod(s, &end);
    EXPECT_TRUE(end >= s && end <= lim);
    _strtodieee(s, &end);
    EXPECT_TRUE(end >= s && end <= lim);
    const char *dend = end;
    strtold(s, &end);
    EXPECT_TRUE(end >= s && end <= lim);
    EXPECT_TRUE(end == dend);          // the same grammar and words, more digits kept
    const int base = r.Chance(50) ? 0 : (int)(2 + r.Below(35));
    strtol(s, &end, base);
    EXPECT_TRUE(end >= s && end <= lim);
    strtoul(s, &end, base);
    EXPECT_TRUE(end >= s && end <= lim);
    // the 64-bit and float conversions take what strtol and strtold take
    const char *lend = end;
    strtoll(s, &end, base);
    EXPECT_TRUE(end == lend);
    strtoull(s, &end, base);
    EXPECT_TRUE(end == lend);
    strtof(s, &end);
    EXPECT_TRUE(end == dend);
    // and the wide ones read the wide text the same way
    wchar_t w[48];
    unsigned n = 0;
    for (; s[n]; ++n) w[n] = (unsigned char)s[n];
    w[n] = 0;
    wchar_t *wend;
    wcstoll(w, &wend, base);
    EXPECT_EQ(wend - w, lend - s);
    wcstod(w, &wend);
    EXPECT_TRUE(wend >= w && wend <= w + n);
    (void)atoi(s);
    (void)atol(s);
    (void)atoll(s);
    (void)atof(s);
}

// Directives with bounded destinations; the kind of store each makes.
enum Kind { K_INT, K_LONG, K_DOUBLE, K_FLOAT, K_LDOUBLE, K_TEXT, K_NONE };
struct Dir { const char *text; Kind kind; };
const Dir kDirs[] = {
    { "%d", K_INT }, { "%i", K_INT }, { "%x", K_INT }, { "%o", K_INT }, { "%u", K_INT },
    { "%3d", K_INT }, { "%ld", K_LONG }, { "%hd", K_INT }, { "%lf", K_DOUBLE }, { "%f", K_FLOAT },
    { "%lld", K_LONG }, { "%llx", K_LONG }, { "%18lli", K_LONG }, { "%jo", K_LONG }, { "%Lu", K_LONG },
    { "%hhd", K_INT }, { "%hhx", K_INT }, { "%zu", K_INT }, { "%td", K_INT }, { "%lln", K_LONG },
    { "%hhn", K_INT }, { "%a", K_FLOAT }, { "%llf", K_LDOUBLE },
    { "%e", K_FLOAT }, { "%Lg", K_LDOUBLE }, { "%4lf", K_DOUBLE }, { "%20s", K_TEXT },
    { "%3s", K_TEXT }, { "%5c", K_TEXT }, { "%c", K_TEXT }, { "%10[abc0-9]", K_TEXT },
    { "%12[^x ]", K_TEXT }, { "%n", K_INT }, { "%*d", K_NONE }, { "%*s", K_NONE },
    { " ", K_NONE }, { "x", K_NONE }, { "%%", K_NONE }, { ",", K_NONE },
};

struct Slots {
    unsigned char b[6][64];
    void Clear() { memset(b, 0xA5, sizeof b); }
};

int Scan(FILE *m, const char *text, const char *fmt, Slots *o) {
    void *p[6];
    for (int i = 0; i < 6; ++i) p[i] = o->b[i];
    if (m) return fscanf(m, fmt, p[0], p[1], p[2], p[3], p[4], p[5]);
    return sscanf(text, fmt, p[0], p[1], p[2], p[3], p[4], p[5]);
}

void Formatted(fuzz::Rng &r) {
    static vxh::GuardPage guard;
    char text[64], fmt[96] = "";
    Text(r, text, sizeof text);
    unsigned stores = 0;
    for (unsigned k = 1 + r.Below(6); k; --k) {
        const Dir &d = kDirs[r.Below(sizeof kDirs / sizeof kDirs[0])];
        if (d.kind != K_NONE && stores == 6) continue;
        if (d.kind != K_NONE) ++stores;
        strcat(fmt, d.text);
    }
    const char *s = guard.PlaceString(text);
    CASE(fmt, (long)fuzz::g_case_seed);
    fuzz::Show("format", fmt);
    fuzz::Show("text", s);
    static Slots a, b;
    a.Clear();
    b.Clear();
    const int ra = Scan(nullptr, s, fmt, &a);
    FILE *m = fopen("fuzzin", "w+b, type=memory");
    EXPECT_TRUE(m != nullptr);
    if (!m) return;
    fputs(text, m);
    rewind(m);
    const int rb = Scan(m, nullptr, fmt, &b);
    fclose(m);
    // (errno is not compared: a stream read to its end says so in errno,
    // which may replace a conversion's range error)
    EXPECT_EQ(ra, rb);
    EXPECT_MEMEQ(a.b, b.b, sizeof a.b);
}

TEST(numbers_from_random_text) { fuzz::Run(1225, 30000, Numbers); }
TEST(sscanf_and_fscanf_agree) { fuzz::Run(2512, 20000, Formatted); }

} // namespace
