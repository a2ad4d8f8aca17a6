// The formatted output engine: directive grammar, integer, character and
// string rules, %n, results and failures (the string sink unless noted).
#include "tests/harness/harness.h"
#include "tests/format/printf_check.h"
#include "format/format.h"
#include <errno.h>
#include <stdio.h>
#include <string.h>


TEST(integer_rules) {
    EXPECT_OUT(Ansi("[%.0d][%5.0d][%+.0d][%.0x][%d]", 0, 0, 0, 0, 0), "[][][][][0]");
    EXPECT_OUT(Ansi("%#o %#x %#X %#o %#.0o", 8, 0, 255, 0, 0), "010 0 0XFF 0 ");
    EXPECT_OUT(Ansi("[%05d][%-05d][%05.3d]", -42, 42, 7), "[-0042][42   ][  007]");
    EXPECT_OUT(Ansi("%p|%.8p|%#p|%10p", (void *)0x1A2B, (void *)0x1A2B, (void *)0xff, (void *)0),
               "1A2B|00001A2B|0XFF|         0");
    EXPECT_OUT(Ansi("%hd %hu %hx %ho", 65535, -1, 0x12345, 0x10008), "-1 65535 2345 10");
    EXPECT_OUT(Ansi("%hd %.0hd", 0x18000, 0x10000), "-32768 ");
    EXPECT_OUT(Ansi("%d %i %u %x %X %o", -2147483647 - 1, 2147483647, 4294967295u, 0xDEADBEEFu,
                    0xDEADBEEFu, 4294967295u),
               "-2147483648 2147483647 4294967295 deadbeef DEADBEEF 37777777777");
    EXPECT_OUT(Ansi("[% d][% d][%+ d][%+u][% x]", 5, -5, 5, 5, 5), "[ 5][-5][+5][5][5]");
    EXPECT_OUT(Ansi("[%#10x][%#-10x][%#010x][%-+8.3d]", 26, 26, 26, 9), "[      0x1a][0x1a      ][0x0000001a][+009    ]");
    // L on an integer conversion keeps the 4-byte slot: the next argument
    // is the one after the int.
    EXPECT_OUT(Ansi("%ld %lx %Ld %s", -3L, 0xABCL, 12, "x"), "-3 abc 12 x");
    EXPECT_OUT(Ieee("%Lx|%Lu", 0xFFFFFFFFu, 7u), "ffffffff|7");
}

TEST(width_and_precision_from_arguments) {
    EXPECT_OUT(Ansi("[%*d][%*d][%-*d]", -4, 7, 4, 7, -4, 7), "[7   ][   7][7   ]");
    EXPECT_OUT(Ansi("[%.*d][%.*d][%*.*s]", 3, 7, -1, 7, 6, 2, "abcdef"), "[007][7][    ab]");
    // Flags in any order and repeated.
    EXPECT_OUT(Ansi("[%-0-+5d][%0 0 5d]", 3, 3), "[+3   ][ 0003]");
}

TEST(percent_unknown_and_trailing) {
    EXPECT_OUT(Ansi("a%5%b%-+#%c%c", 'x'), "a%b%cx");
    EXPECT_OUT(Ansi("[%y][%5.2y][%ly]"), "[y][y][y]");
    // No argument is taken by an unknown letter: %d still reads the first.
    EXPECT_OUT(Ansi("%q%d", 42), "q42");
    EXPECT_OUT(Ansi("tail%"), "tail");
    EXPECT_OUT(Ansi("tail%-5"), "tail");
    EXPECT_OUT(Ansi(""), "");
}

TEST(ansi_F_is_not_a_conversion) {
    EXPECT_OUT(Ansi("%F|%d", 7), "F|7");
    EXPECT_OUT(Ieee("%F|%d", 1.0, 7), "1.000000|7");
    EXPECT_OUT(Ieee("%5.1F", -2.25), " -2.3");
}

TEST(characters) {
    EXPECT_OUT(Ansi("[%c][%3c][%-3c][%03c][%c]", 'a', 'b', 'c', 'd', 0x141), "[a][  b][c  ][  d][A]");
    // A NUL character is output and counted.
    int r = Ansi("x%cy", 0);
    EXPECT_EQ(r, 3);
    EXPECT_MEMEQ(out, "x\0y", 4);
    EXPECT_OUT(Ansi("[%lc][%-3lc]", (wchar_t)'w', (wchar_t)'v'), "[w][v  ]");
    // A wide character wctomb rejects prints nothing and is no failure.
    EXPECT_OUT(Ansi("[%3lc]%d", (wchar_t)0xFFFF, 1), "[]1");
}

TEST(strings) {
    EXPECT_OUT(Ansi("[%s][%6s][%-6s][%.2s][%6.2s][%.0s]", "abc", "abc", "abc", "abc", "abc", "abc"),
               "[abc][   abc][abc   ][ab][    ab][]");
    // A precision bounds what is read: no terminator needed.
    const char unterminated[2] = { 'x', 'y' };
    EXPECT_OUT(Ansi("%.2s", unterminated), "xy");
    // A null string prints as empty (padding applies) and the call gives -1.
    int r = Ansi("<%5s>", (const char *)0);
    EXPECT_STREQ(out, "<     >");
    EXPECT_EQ(r, -1);
    r = Ansi("%s%d", (const char *)0, 12);
    EXPECT_STREQ(out, "12");
    EXPECT_EQ(r, -1);
}

TEST(wide_strings) {
    const wchar_t ws[] = { 'h', 'e', 'l', 'l', 'o', 0 };
    EXPECT_OUT(Ansi("[%ls][%8ls][%-8ls]", ws, ws, ws), "[hello][   hello][hello   ]");
    // Precision: bytes without '#', wide characters with it.
    EXPECT_OUT(Ansi("[%.3ls][%#.2ls][%.0ls][%4.0ls]", ws, ws, ws, ws), "[hel][he][][    ]");
    EXPECT_OUT(Ansi("[%.100ls][%#.100ls]", ws, ws), "[hello][hello]");
    const wchar_t bad[] = { 'a', 0xFFFF, 0 };
    // An unconvertible character fails the directive: what came before counts, negated.
    EXPECT_EQ(Ansi("ab%#lscd", bad), -2);
    EXPECT_EQ(Ansi("ab%lscd", bad), -2);
    const wchar_t empty[] = { 0 };
    EXPECT_OUT(Ansi("[%3ls]", empty), "[   ]");
    // A null wide string is treated as a null %s: padded, and the call gives -1.
    EXPECT_EQ(Ansi("<%4ls>", (const wchar_t *)0), -1);
    EXPECT_STREQ(out, "<    >");
}

TEST(count_stores) {
    int n = -1;
    short h[2] = { -1, -1 };
    EXPECT_OUT(Ansi("ab%dc%n|%hn", 123, &n, &h[0]), "ab123c|");
    EXPECT_EQ(n, 6);
    EXPECT_EQ(h[0], 7);
    EXPECT_EQ(h[1], -1);    // a 16-bit store only
    // A null %n target stores nothing.
    EXPECT_OUT(Ansi("x%ny", (int *)0), "xy");
}

TEST(string_sink_results) {
    // Always terminated; the count excludes the NUL.
    out[5] = 'Z';
    EXPECT_EQ(Ansi("%s", "abcd"), 4);
    EXPECT_EQ(out[4], '\0');
    EXPECT_EQ(out[5], 'Z');
    char big[1200];
    EXPECT_EQ(sprintf(big, "%1100d", 1), 1100);
    EXPECT_EQ(big[1099], '1');
    EXPECT_EQ(big[1100], '\0');
    EXPECT_EQ(sprintf(big, "%s-%d", "x", 3), 3);
    EXPECT_STREQ(big, "x-3");
    EXPECT_EQ(_sprintfieee(big, "%f", -_infinity), 9);
    EXPECT_EQ(_sprintf_ansi(big, "%d%F", 4, 2.0), 2);
    EXPECT_STREQ(big, "4F");
}

TEST(argument_and_sink_errors) {
    // Hidden from the compiler, which knows these arguments must not be null.
    const char *volatile noFormat = nullptr;
    char *volatile noArray = nullptr;
    const char *volatile x = "x";
    FILE *volatile noStream = nullptr;
    errno = 0;
    EXPECT_EQ(sprintf(out, noFormat), -1);
    EXPECT_EQ(sprintf(noArray, x), -1);
    EXPECT_EQ(errno, 0);
    EXPECT_EQ(fprintf(noStream, x), -1);
    EXPECT_EQ(errno, 12);
    va_list none = nullptr;
    errno = 0;
    EXPECT_EQ(__dofmto(FS_STREAM, nullptr, "x", none, 1), -1);
    EXPECT_EQ(errno, 12);
}

// A console sink with no console in the program refuses its output: the
// final flush fails and the count comes back negated.
TEST(console_sink_without_console_fails) {
    va_list none = nullptr;
    EXPECT_EQ(__dofmto(FS_CONSOLE, nullptr, "abc", none, 1), -3);
}

// Wide layouts cross the sink's gathering buffer: text and fill in pieces.
TEST(long_output_to_stream) {
    vxh::Child c;
    vxh::RunChild(&c, [](void *) {
        int r = printf("%s|%-600d|%.700d|", "x", 1, 2);
        fflush(stdout);
        char tail[32];
        sprintf(tail, "\n%d\n", r);
        printf("%s", tail);
        fflush(stdout);
    });
    EXPECT_EQ(c.exit_code, 0);
    // LF becomes CR LF on the text stream.
    EXPECT_EQ((long)c.out_len, 2 + 600 + 1 + 700 + 1 + 2 + 4 + 2);
    EXPECT_EQ(c.out[0], 'x');
    EXPECT_EQ(c.out[2], '1');
    EXPECT_EQ(c.out[3], ' ');
    EXPECT_EQ(c.out[602], '|');
    EXPECT_EQ(c.out[603], '0');
    EXPECT_EQ(c.out[1302], '2');
    EXPECT_EQ(c.out[1303], '|');
    EXPECT_MEMEQ(c.out + 1304, "\r\n1304\r\n", 8);
}

// A stream that refuses every write (the full device, unbuffered): what was
// produced before the failing piece comes back negated; a failure with
// nothing before it is still negative.
TEST(stream_refusing_output) {
    FILE *f = fopen("/dev/full", "w");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    EXPECT_EQ(setvbuf(f, nullptr, _IONBF, 0), 0);
    char big[601];
    for (int i = 0; i < 600; ++i) big[i] = 'b';
    big[600] = '\0';
    // The gathering buffer fills inside %s: the directive fails.
    EXPECT_EQ(fprintf(f, "abc%s%d", big, 5), -3);
    // Everything fits the buffer: the final hand-over fails.
    EXPECT_EQ(fprintf(f, "abc%d", 12), -5);
    EXPECT_EQ(fprintf(f, "%s", big), -1);
    EXPECT_TRUE(ferror(f) != 0);
    fclose(f);
}

// Which entries run under the library's guard: a fault inside a guarded
// entry is reported with the return address into the program, one inside an
// unguarded entry with none.
namespace {
const char *const kBad = (const char *)16;    // faults when %s reads it
char guard_out[64];
int ViaV(int (*fn)(const char *, va_list), ...) {
    va_list ap;
    va_start(ap, fn);
    int r = fn("%s", ap);
    va_end(ap);
    return r;
}
int ViaVf(int (*fn)(FILE *, const char *, va_list), ...) {
    va_list ap;
    va_start(ap, fn);
    int r = fn(stdout, "%s", ap);
    va_end(ap);
    return r;
}
int ViaVs(int (*fn)(char *, const char *, va_list), ...) {
    va_list ap;
    va_start(ap, fn);
    int r = fn(guard_out, "%s", ap);
    va_end(ap);
    return r;
}
} // namespace

TEST(entries_under_the_guard) {
    static const struct { const char *name; void (*call)(void *); bool guarded; } kEntries[] = {
        { "_printfieee", [](void *) { _printfieee("%s", kBad); }, true },
        { "_printf_ansi", [](void *) { _printf_ansi("%s", kBad); }, false },
        { "printf", [](void *) { printf("%s", kBad); }, false },
        { "_fprintfieee", [](void *) { _fprintfieee(stdout, "%s", kBad); }, true },
        { "_fprintf_ansi", [](void *) { _fprintf_ansi(stdout, "%s", kBad); }, false },
        { "fprintf", [](void *) { fprintf(stdout, "%s", kBad); }, false },
        { "_sprintfieee", [](void *) { _sprintfieee(guard_out, "%s", kBad); }, true },
        { "_sprintf_ansi", [](void *) { _sprintf_ansi(guard_out, "%s", kBad); }, false },
        { "sprintf", [](void *) { sprintf(guard_out, "%s", kBad); }, false },
        { "_vprintfieee", [](void *) { ViaV(_vprintfieee, kBad); }, true },
        { "vprintf", [](void *) { ViaV(vprintf, kBad); }, false },
        { "_vfprintfieee", [](void *) { ViaVf(_vfprintfieee, kBad); }, true },
        { "vfprintf", [](void *) { ViaVf(vfprintf, kBad); }, false },
        { "_vsprintfieee", [](void *) { ViaVs(_vsprintfieee, kBad); }, false },
        { "vsprintf", [](void *) { ViaVs(vsprintf, kBad); }, false },
    };
    for (unsigned i = 0; i < sizeof kEntries / sizeof kEntries[0]; ++i) {
        CASE(kEntries[i].name, i);
        vxh::Child c;
        vxh::RunChild(&c, kEntries[i].call);
        EXPECT_EQ(c.signal, 11);
        EXPECT_TRUE(strstr(c.err, "Access violation exception") != nullptr);
        const char *at = strstr(c.err, "Return address into the program: ");
        EXPECT_TRUE(at != nullptr);
        if (!at) continue;
        EXPECT_EQ(strncmp(at + 33, "????????", 8) != 0, kEntries[i].guarded);
    }
}

// The bounded forms store a prefix of exactly what sprintf stores, always
// NUL-terminated, and return sprintf's result; size 0 stores nothing.
static int ViaVsn(char *b, unsigned long n, const char *fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    int r = vsnprintf(b, n, fmt, ap);
    va_end(ap);
    return r;
}

TEST(snprintf_stores_a_prefix_and_counts_everything) {
    static const struct { const char *fmt; int i; double d; const char *s; } kCases[] = {
        { "%d|%s", 12345, 0, "abcdef" },
        { "%-12s|%08.3f", 0, -2.5, nullptr },
        { "%*d", 30, 0, nullptr },              // width from the argument: fill crosses the limit
        { "%.14g %e", 0, 1.0 / 3, nullptr },
        { "plain text only", 0, 0, nullptr },
    };
    for (unsigned k = 0; k < sizeof kCases / sizeof kCases[0]; ++k) {
        CASE(kCases[k].fmt, k);
        char full[256];
        const bool str = kCases[k].s != nullptr;
        const int want = str ? sprintf(full, kCases[k].fmt, kCases[k].i, kCases[k].s)
                       : k == 1 ? sprintf(full, kCases[k].fmt, "left", kCases[k].d)
                       : k == 2 ? sprintf(full, kCases[k].fmt, kCases[k].i, 7)
                                : sprintf(full, kCases[k].fmt, kCases[k].d, kCases[k].d);
        EXPECT_TRUE(want > 0);
        for (unsigned n = 0; n <= (unsigned)want + 2; ++n) {
            char out[256];
            memset(out, '#', sizeof out);
            const int got = str ? snprintf(out, n, kCases[k].fmt, kCases[k].i, kCases[k].s)
                          : k == 1 ? snprintf(out, n, kCases[k].fmt, "left", kCases[k].d)
                          : k == 2 ? snprintf(out, n, kCases[k].fmt, kCases[k].i, 7)
                                   : snprintf(out, n, kCases[k].fmt, kCases[k].d, kCases[k].d);
            EXPECT_EQ(got, want);
            if (n == 0) {
                EXPECT_EQ(out[0], '#');
                continue;
            }
            const unsigned kept = n - 1 < (unsigned)want ? n - 1 : (unsigned)want;
            EXPECT_MEMEQ(out, full, kept);
            EXPECT_EQ(out[kept], '\0');
            EXPECT_EQ(out[kept + 1], '#');
        }
    }
    CASE(nullptr, -1);
    EXPECT_EQ(snprintf(nullptr, 0, "%d", 123456), 6);
    char b[4];
    EXPECT_EQ(ViaVsn(b, sizeof b, "%s-%d", "ab", 77), 5);
    EXPECT_STREQ(b, "ab-");
    int counted = -1;
    EXPECT_EQ(snprintf(b, sizeof b, "abcdef%n", &counted), 6);
    EXPECT_EQ(counted, 6);
}
