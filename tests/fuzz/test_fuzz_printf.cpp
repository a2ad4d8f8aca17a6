// Format strings with matching arguments: the string, bounded and stream
// forms give the same text and count, and a format ending at the last byte
// before an inaccessible page is never read past.
#include "tests/fuzz/fuzz.h"
#include <stdio.h>
#include <string.h>
#include <wchar.h>

namespace {

enum Arg { A_INT, A_LONG, A_LLONG, A_DOUBLE, A_LDOUBLE, A_STRING, A_WSTRING, A_PTR, A_COUNT, A_NONE };

// Width or precision not taken from an argument.
const int kNoStar = -1000000;

// A directive with random flags, width, precision and size; its argument kind.
Arg Directive(fuzz::Rng &r, char *f, int *star_w, int *star_p) {
    *f++ = '%';
    for (unsigned k = r.Below(4); k; --k) *f++ = r.Pick("-+ #0");
    *star_w = *star_p = kNoStar;
    switch (r.Below(3)) {
    case 1: for (unsigned k = 1 + r.Below(3); k; --k) *f++ = r.Pick("0123456789"); break;
    case 2: *f++ = '*'; *star_w = (int)r.Below(600) - 300; *star_w += *star_w == kNoStar; break;
    }
    switch (r.Below(3)) {
    case 1: *f++ = '.'; for (unsigned k = r.Below(3); k; --k) *f++ = r.Pick("0123456789"); break;
    case 2: *f++ = '.'; *f++ = '*'; *star_p = (int)r.Below(400) - 100; *star_p += *star_p == kNoStar; break;
    }
    // the sizes of every width: h, l, L, hh, ll, j, z, t
    static const char *const kSizes[] = { "h", "l", "L", "hh", "ll", "j", "z", "t" };
    const char *size = r.Chance(30) ? kSizes[r.Below(8)] : "";
    for (const char *z = size; *z; ++z) *f++ = *z;
    const bool wide = !strcmp(size, "ll") || !strcmp(size, "j") || !strcmp(size, "L");
    char c = r.Pick("diouxXcseEfFgGaApn%%qk");
    *f++ = c;
    *f = 0;
    switch (c) {
    case 'd': case 'i': case 'o': case 'u': case 'x': case 'X': return wide ? A_LLONG : A_INT;
    case 'c': return A_INT;
    case 'e': case 'E': case 'f': case 'F': case 'g': case 'G': case 'a': case 'A':
        return wide ? A_LDOUBLE : A_DOUBLE;    // L, ll and j: long double
    case 's': return !strcmp(size, "l") ? A_WSTRING : A_STRING;
    case 'p': return A_PTR;
    case 'n': return A_COUNT;
    default: return A_NONE;
    }
}

const wchar_t kWide[] = { 'w', 'i', 0x00E4, 'd', 0x3042, 'e', 0 };

double RandomDouble(fuzz::Rng &r) {
    static const double kSpecial[] = { 0.0, -0.0, 0.5, 1e300, -1e-300, 123456789.125, 9.5, 0.125 };
    if (r.Chance(30)) return kSpecial[r.Below(8)];
    unsigned long long bits = ((unsigned long long)r.Next() << 32) | r.Next();
    // an infinity or a quiet NaN now and then (a signalling NaN would trap
    // in the test itself as it moves through the unit);
    if ((bits >> 52 & 0x7FF) == 0x7FF || r.Chance(3)) {
        bits |= 0x7FFull << 52;
        if (bits & 0x000FFFFFFFFFFFFFull) bits |= 1ull << 51;
    }
    // nor denormals: storing one through the unit signals underflow, which
    // the default control word leaves unmasked (the library never does this)
    if ((bits >> 52 & 0x7FF) == 0) bits |= 1ull << 52;
    double d;
    memcpy(&d, &bits, 8);
    return d;
}

// One format through sprintf, snprintf and fprintf to a memory file.
void Case(fuzz::Rng &r) {
    static vxh::GuardPage guard;
    char fmt[160], *f = fmt;
    int sw[1], sp[1];
    Arg kinds[1];
    // one directive with an argument, among text, '%%' and directives that
    // take none (unknown letters)
    if (r.Chance(40)) for (unsigned k = r.Below(5); k; --k) *f++ = r.Pick("ab \n");
    kinds[0] = Directive(r, f, &sw[0], &sp[0]);
    f += strlen(f);
    for (unsigned k = r.Below(3); k; --k) {
        if (r.Chance(50)) *f++ = r.Pick("xy\n");
        else { *f++ = '%'; *f++ = r.Pick("%qky"); }
    }
    if (r.Chance(10)) *f++ = '%';          // a lone % at the end
    *f = 0;
    long iv = (long)r.Next() - (long)r.Next();
    long long llv = (long long)(((unsigned long long)r.Next() << 32) | r.Next());
    if (r.Chance(10)) llv = r.Chance(50) ? (-0x7FFFFFFFFFFFFFFFLL - 1) : -1;
    double dv = RandomDouble(r);
    long double lv = dv;
    const char *sv = r.Chance(5) ? nullptr : "text\xe4 string";
    long long count = -1;    // room for %lln
    const char *at = guard.PlaceString(fmt);
    CASE(at, (long)fuzz::g_case_seed);
    fuzz::Show("format", at);
    if (getenv("FUZZ_VERBOSE")) {
        vxh::Out("width "); vxh::OutInt(sw[0]); vxh::Out(" precision "); vxh::OutInt(sp[0]);
        vxh::Out(" int "); vxh::OutInt(iv); vxh::Out(" double "); vxh::OutDouble(dv); vxh::Out("\n");
    }

    static char a[8192], b[8192], c[8192];
    auto call = [&](auto fn, auto... lead) -> int {
        int w = sw[0], p = sp[0];
        auto go = [&](auto... rest) {
            if (w != kNoStar && p != kNoStar) return fn(lead..., at, w, p, rest...);
            if (w != kNoStar) return fn(lead..., at, w, rest...);
            if (p != kNoStar) return fn(lead..., at, p, rest...);
            return fn(lead..., at, rest...);
        };
        switch (kinds[0]) {
        case A_INT: return go((int)iv);
        case A_LONG: return go(iv);
        case A_LLONG: return go(llv);
        case A_DOUBLE: return go(dv);
        case A_LDOUBLE: return go(lv);
        case A_STRING: return go(sv);
        case A_WSTRING: return go(sv ? kWide : (const wchar_t *)nullptr);
        case A_PTR: return go((void *)&count);
        case A_COUNT: return go(&count);
        default: return go();
        }
    };
    const bool ieee = r.Chance(50);
    int ra = ieee ? call(_sprintfieee, a) : call(sprintf, a);
    int rb = call(snprintf, b, (size_t)sizeof b);
    FILE *m = fopen("fuzz", "w+b, type=memory");
    EXPECT_TRUE(m != nullptr);
    if (!m) return;
    int rc = ieee ? call(_fprintfieee, m) : call(fprintf, m);
    rewind(m);
    size_t got = fread(c, 1, sizeof c - 1, m);
    c[got] = 0;
    fclose(m);
    // the same count from every sink, and the same text when the call
    // succeeded (a %c of 0 puts a NUL inside; after a failure, such as a wide
    // character with no multibyte form, what the sinks kept may differ)
    if (!ieee) EXPECT_EQ(ra, rb);
    EXPECT_EQ(ra, rc);
    if (ra < 0) return;
    const size_t len = (size_t)ra;
    EXPECT_EQ(got, len);
    EXPECT_MEMEQ(a, c, len < got ? len : got);
    if (!ieee) EXPECT_MEMEQ(a, b, len + 1 < sizeof b ? len + 1 : sizeof b);
    // swprintf of the same format as wide text: the same characters, each
    // byte a wide character of its value (no lead bytes are in use)
    if (ieee || len >= 8191) return;
    static wchar_t wfmt[160], w[8192];
    for (unsigned i = 0;; ++i) {
        wfmt[i] = (unsigned char)fmt[i];
        if (!fmt[i]) break;
    }
    auto wide = [&](wchar_t *buf, size_t n, const char *, auto... rest) {
        return swprintf(buf, n, wfmt, rest...);
    };
    int rw = call(wide, w, (size_t)8192);
    EXPECT_EQ(rw, ra);
    for (size_t i = 0; rw == ra && i < len; ++i)
        if (w[i] != (unsigned char)a[i]) { EXPECT_EQ((long)i, -1L); break; }
}

TEST(formats_through_every_sink) { fuzz::Run(20261225, 20000, Case); }

} // namespace
