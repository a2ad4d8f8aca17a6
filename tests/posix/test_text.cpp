// Options, path parts, patterns, the random-number families, the
// environment, whole lines and allocated formatting.
#include "tests/lowio/fixture.h"
#include <errno.h>
#include <getopt.h>
#include <libgen.h>
#include <fnmatch.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

namespace {

// Runs getopt or getopt_long over a command line; the letters returned (and
// optarg as "=arg"), then "|" and the operands from optind on.
const struct option kLong[] = {
    { "verbose", no_argument, nullptr, 'v' },
    { "output", required_argument, nullptr, 'o' },
    { "level", optional_argument, nullptr, 'l' },
    { "verbatim", no_argument, nullptr, 'V' },
    { nullptr, 0, nullptr, 0 },
};

// The argv entries point into the static store, so each call overwrites the words of the one
// before. The line must fit in 256 bytes with its NUL, and out must have room for the whole
// result, as nothing here checks either. At most 15 words are taken, which leaves a slot for the
// closing null.
void Scan(const char *line, const char *opts, bool use_long, char *out) {
    static char store[256];
    char *argv[16];
    int argc = 0;
    strcpy(store, line);
    for (char *p = strtok(store, " "); p && argc < 15; p = strtok(nullptr, " ")) argv[argc++] = p;
    argv[argc] = nullptr;
    // getopt keeps its place in optind between calls, so each scan has to start again at the first
    // word after the program name. With opterr at 0 it prints no messages of its own.
    optind = 1;
    opterr = 0;
    out[0] = 0;
    int c;
    while ((c = use_long ? getopt_long(argc, argv, opts, kLong, nullptr) : getopt(argc, argv, opts)) != -1) {
        size_t n = strlen(out);
        out[n] = (char)c;
        out[n + 1] = 0;
        // optopt names the option at fault, or is 0 when a long option is unknown or ambiguous,
        // shown as "-". So "--output" without its argument gives "?o", while "--verb" gives "?-".
        if (c == '?' || c == ':') { n = strlen(out); out[n] = (char)(optopt ? optopt : '-'); out[n + 1] = 0; }
        // This relies on optarg being null after an option without an argument: "-ofile -v" must
        // give "o=filev", not "o=filev=file".
        if (optarg) { strcat(out, "="); strcat(out, optarg); }
    }
    strcat(out, "|");
    // For "p -ab x y" optind ends at 2, so argv[2] and argv[3] are written as "x,y".
    for (int i = optind; i < argc; ++i) { strcat(out, argv[i]); strcat(out, i + 1 < argc ? "," : ""); }
}

// The lng field picks getopt_long with kLong. A leading ':' in opts turns the result for a missing
// argument from '?' into ':', and a leading '-' returns operands as option 1 with the word in
// optarg. An optional argument is taken only after '=', so "--level --level=3" gives "l" and then
// "l=3".
TEST(getopt_table) {
    struct Row { const char *line, *opts; bool lng; const char *want; } rows[] = {
        { "p -a -b x", "ab", false, "ab|x" },
        { "p -ab x y", "ab", false, "ab|x,y" },
        { "p -ofile -v", "o:v", false, "o=filev|" },
        { "p -o file rest", "o:v", false, "o=file|rest" },
        { "p -o", "o:", false, "?o|" },
        { "p -o", ":o:", false, ":o|" },
        { "p -x -a", "a", false, "?xa|" },
        { "p -a -- -b", "ab", false, "a|-b" },
        { "p x -a", "a", false, "|x,-a" },             // stops at the first operand
        { "p - -a", "a", false, "|-,-a" },
        { "p --verbose --output=f --output g", "vo:", true, "vo=fo=g|" },
        { "p --verb", "v", true, "?-|" },              // ambiguous: verbose, verbatim
        { "p --verbo x", "v", true, "v|x" },           // unique prefix
        { "p --level --level=3", "", true, "ll=3|" },
        { "p --output", "", true, "?o|" },
        { "p --nope -v", "v", true, "?-v|" },
        { "p --verbose=1", "", true, "?v|" },
        { "p -a x", "+a", false, "a|x" },              // '+' is no option letter
        { "p -+", "+a", false, "?+|" },
        { "p -o", "+:o:", false, ":o|" },
        { "p -a x -b -- y", "-ab", false, "a\x01=xb|y" },  // operands in order
        { "p x --output f", "-", true, "\x01=xo=f|" },
    };
    char out[256];
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].line, (long)i);
        Scan(rows[i].line, rows[i].opts, rows[i].lng, out);
        EXPECT_STREQ(out, rows[i].want);
    }
    CASE(nullptr, -1);
    // a long option with a flag
    int flag = 0;
    const struct option fl[] = { { "set", no_argument, &flag, 7 }, { nullptr, 0, nullptr, 0 } };
    char a0[] = "p", a1[] = "--set";
    char *argv[] = { a0, a1, nullptr };
    optind = 1;
    int idx = -1;
    // Because the entry has a flag pointer, its value 7 is stored there and the call returns 0
    // instead of the value; idx receives the entry's place in the table.
    EXPECT_EQ(getopt_long(2, argv, "", fl, &idx), 0);
    EXPECT_EQ(flag, 7);
    EXPECT_EQ(idx, 0);
}

// Trailing and repeated separators count as one, so "a//b//" has the base "b" and the directory
// "a". A name without a directory part gives ".", and a backslash separates as a slash does.
TEST(basename_dirname_table) {
    struct Row { const char *in, *base, *dir; } rows[] = {
        { "/usr/lib", "lib", "/usr" }, { "/usr/", "usr", "/" }, { "usr", "usr", "." },
        { "/", "/", "/" }, { ".", ".", "." }, { "..", "..", "." }, { "", ".", "." },
        { "a//b//", "b", "a" }, { "//x", "x", "/" }, { "C:\\dir\\f.txt", "f.txt", "C:\\dir" },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].in, (long)i);
        // Both functions may change the string they are given, so each works on its own copy.
        char b1[64], b2[64];
        strcpy(b1, rows[i].in);
        strcpy(b2, rows[i].in);
        EXPECT_STREQ(basename(b1), rows[i].base);
        EXPECT_STREQ(dirname(b2), rows[i].dir);
    }
    CASE(nullptr, -1);
    EXPECT_STREQ(basename(nullptr), ".");
    EXPECT_STREQ(dirname(nullptr), ".");
}

// A ']' directly after '[' is a member of the set, and a '[' that is never closed stands for
// itself. FNM_PATHNAME keeps '*' from matching a slash. FNM_PERIOD wants a leading period matched
// by a literal one, and together with FNM_PATHNAME this also holds after each slash.
TEST(fnmatch_table) {
    struct Row { const char *pat, *name; int flags; bool match; } rows[] = {
        { "*.c", "main.c", 0, true }, { "*.c", "main.h", 0, false }, { "a?c", "abc", 0, true },
        { "a?c", "ac", 0, false }, { "[a-c]x", "bx", 0, true }, { "[!a-c]x", "bx", 0, false },
        { "[^a-c]x", "dx", 0, true }, { "[]a]", "]", 0, true }, { "[[:digit:]]*", "7up", 0, true },
        { "[[:upper:]]", "a", 0, false }, { "\\*", "*", 0, true }, { "\\*", "x", 0, false },
        { "\\*", "\\*", FNM_NOESCAPE, true }, { "*", "a/b", 0, true }, { "*", "a/b", FNM_PATHNAME, false },
        { "a/*", "a/b", FNM_PATHNAME, true }, { "*", ".profile", FNM_PERIOD, false },
        { ".*", ".profile", FNM_PERIOD, true }, { "a/*", "a/.x", FNM_PATHNAME | FNM_PERIOD, false },
        { "ABC", "abc", FNM_CASEFOLD, true }, { "ABC", "abc", 0, false }, { "[", "[", 0, true },
        { "*a*b", "xxaxxb", 0, true }, { "*a*b", "xxaxxbx", 0, false }, { "", "", 0, true },
    };
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].pat, (long)i);
        EXPECT_EQ(fnmatch(rows[i].pat, rows[i].name, rows[i].flags), rows[i].match ? 0 : FNM_NOMATCH);
    }
    CASE(nullptr, -1);
}

// The sequences the common C libraries give for these seeds.
TEST(random_families_match_their_definitions) {
    // unseeded, the 48-bit sequence starts from 0
    long first[] = { 0, 2116118, 89401895 };
    // Each call multiplies the state by 0x5DEECE66D, adds 11 and returns the top 31 of its 48
    // bits. The state goes from 0 to 11 and then 277363943098; shifted right by 17 these give 0
    // and 2116118. Any earlier call in this process would shift the sequence.
    for (long w : first) EXPECT_EQ(lrand48(), w);
    // an initial state of the default size continues as the default does
    long dflt[5];
    // random without a seed behaves as after srandom(1), but only if nothing in this process has
    // called it before.
    for (long &v : dflt) v = random();
    char state[128];
    // initstate switches to the new state and returns the one in use until now, so prev is the
    // default state.
    char *prev = initstate(1, state, sizeof state);
    EXPECT_TRUE(prev != nullptr);
    long again[5];
    for (long &v : again) v = random();
    EXPECT_MEMEQ(again, dflt, sizeof dflt);
    // setstate resumes a state where it stopped
    long next[3];
    for (long &v : next) v = random();
    // Switching away leaves state just after its eighth number, where the later setstate(state)
    // picks it up.
    setstate(prev);
    char copy[128];
    for (unsigned i = 0; i < sizeof copy; ++i) copy[i] = 0;
    initstate(1, copy, sizeof copy);
    // Skipping five numbers lines z up with next, the sixth to eighth numbers after seed 1.
    for (int i = 0; i < 5; ++i) random();
    long z[3];
    for (long &v : z) v = random();
    EXPECT_MEMEQ(z, next, sizeof z);          // the same steps from the same seed
    setstate(state);
    EXPECT_NE(random(), next[2]);             // state went on after next[2]
    char small[8];
    initstate(7, small, sizeof small);       // the short linear form
    long s1 = random();
    initstate(7, small, sizeof small);
    EXPECT_EQ(random(), s1);
    EXPECT_TRUE(initstate(1, small, 4) == nullptr);
    setstate(prev);                           // the default state again
    // The default state has to be back in use before the test returns, since state, copy and small
    // are local arrays that random would otherwise go on using.
    srandom(1);
    long want1[] = { 1804289383, 846930886, 1681692777 };
    for (long w : want1) EXPECT_EQ(random(), w);
    srandom(12345);
    long want2[] = { 383100999, 858300821, 357768173, 455528251 };
    for (long w : want2) EXPECT_EQ(random(), w);
    srand48(12345);
    // lrand48, mrand48 and drand48 advance one shared state, so these values hold only in this
    // order.
    EXPECT_EQ(lrand48(), 483889296L);
    EXPECT_EQ(mrand48(), -347106078L);
    double d = drand48();
    EXPECT_TRUE(d > 0.2068412532481 && d < 0.2068412532482);
    unsigned short x[3] = { 1, 2, 3 };
    // The next three calls advance the state in x instead of the shared one. The last lrand48
    // shows this, as it gives the fourth number after srand48(12345).
    EXPECT_EQ(nrand48(x), 949179875L);
    EXPECT_EQ(jrand48(x), 1130126687L);
    d = erand48(x);
    EXPECT_TRUE(d > 0.6541382528648 && d < 0.6541382528649);
    EXPECT_EQ(lrand48(), 1556452597L);
}

TEST(environment_by_name) {
    EXPECT_EQ(setenv("VX_POSIX_T", "one", 1), 0);
    EXPECT_STREQ(getenv("VX_POSIX_T"), "one");
    EXPECT_EQ(setenv("VX_POSIX_T", "two", 0), 0);     // kept
    EXPECT_STREQ(getenv("VX_POSIX_T"), "one");
    EXPECT_EQ(setenv("VX_POSIX_T", "three", 1), 0);
    EXPECT_STREQ(getenv("VX_POSIX_T"), "three");
    EXPECT_EQ(unsetenv("VX_POSIX_T"), 0);
    EXPECT_TRUE(getenv("VX_POSIX_T") == nullptr);
    // Walking the vector itself catches an entry that getenv might miss; 10 is the length of the
    // name.
    for (char **e = _environ; *e; ++e) EXPECT_TRUE(strncmp(*e, "VX_POSIX_T", 10) != 0);
    EXPECT_EQ(unsetenv("VX_POSIX_T"), 0);             // absent: still fine
    // clearenv empties the environment; setenv fills it again
    char **saved = nullptr;
    int count = 0;
    for (char **e = _environ; e && *e; ++e) ++count;
    // One slot more than the count holds the closing null, which the loop below copies too.
    saved = (char **)malloc((count + 1) * sizeof(char *));
    for (int i = 0; i <= count; ++i) saved[i] = _environ[i];
    EXPECT_EQ(clearenv(), 0);
    EXPECT_TRUE(!_environ || !*_environ);
    EXPECT_TRUE(getenv("PATH") == nullptr);
    EXPECT_EQ(setenv("ONLY", "1", 0), 0);
    EXPECT_STREQ(_environ[0], "ONLY=1");
    EXPECT_TRUE(_environ[1] == nullptr);
    clearenv();
    // Only pointers were saved, so the strings must outlive clearenv. _putenv puts the caller's
    // string itself into the environment, which is why just the array is freed afterwards.
    for (int i = 0; i < count; ++i) _putenv(saved[i]);
    free(saved);
    const char *bad[] = { nullptr, "", "A=B" };
    for (unsigned i = 0; i < 3; ++i) {
        CASE("bad name", (long)i);
        errno = 0;
        EXPECT_EQ(setenv(bad[i], "v", 1), -1);
        EXPECT_EQ(errno, EINVAL);
        errno = 0;
        EXPECT_EQ(unsetenv(bad[i]), -1);
        EXPECT_EQ(errno, EINVAL);
    }
    CASE(nullptr, -1);
}

// The file holds 6 bytes for "short\n", 9999 x's and a newline, "last:" and then "no newline".
// Binary mode keeps these counts exact, as no CR is added.
TEST(lines_of_any_length) {
    const char *path = fx::Path("lines");
    char big[10000];
    memset(big, 'x', sizeof big - 1);
    big[sizeof big - 1] = 0;
    FILE *f = fopen(path, "wb");
    fprintf(f, "short\n%s\nlast:no newline", big);
    fclose(f);
    f = fopen(path, "rb");
    char *line = nullptr;
    size_t cap = 0;
    EXPECT_EQ((long)getline(&line, &cap, f), 6L);
    EXPECT_STREQ(line, "short\n");
    EXPECT_EQ((long)getline(&line, &cap, f), 10000L);
    // The buffer needs room for 10000 characters and the NUL, so it must have grown past 10000.
    EXPECT_TRUE(cap > 10000);
    EXPECT_EQ((long)getdelim(&line, &cap, ':', f), 5L);
    EXPECT_STREQ(line, "last:");
    // Text that ends with the file and not with a newline is still a line; -1 comes only when
    // nothing is left to read.
    EXPECT_EQ((long)getline(&line, &cap, f), 10L);
    EXPECT_STREQ(line, "no newline");
    EXPECT_EQ((long)getline(&line, &cap, f), -1L);
    EXPECT_EQ(fseeko(f, 2, SEEK_SET), 0);
    EXPECT_EQ((long)ftello(f), 2L);
    // POSIX failures are -1 (fseek's own failure result is 1)
    errno = 0;
    EXPECT_EQ(fseeko(f, -1, SEEK_SET), -1);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_EQ(fseeko(f, 0, 7), -1);
    // The two refused seeks must leave the position at 2.
    EXPECT_EQ((long)ftello(f), 2L);
    free(line);
    errno = 0;
    EXPECT_EQ((long)getline(nullptr, &cap, f), -1L);
    EXPECT_EQ(errno, EINVAL);
    fclose(f);
}

TEST(allocated_and_handle_formatting) {
    char *s = nullptr;
    EXPECT_EQ(asprintf(&s, "%s-%d-%05.1f", "ab", 42, 3.75), 11);
    EXPECT_STREQ(s, "ab-42-003.8");
    free(s);
    char big[3000];
    memset(big, 'y', sizeof big - 1);
    big[sizeof big - 1] = 0;
    // s is overwritten with a new block by each asprintf, so the earlier one is freed first. The
    // length is 2999 y's and two brackets.
    EXPECT_EQ(asprintf(&s, "[%s]", big), 3001);
    EXPECT_EQ((long)strlen(s), 3001L);
    free(s);
    const char *path = fx::Path("dprintf");
    int h = _open(path, 0x0001 | 0x0100 | 0x0200 | 0x8000, 0x0180);   // write, create, truncate, binary
    // "7:seven\n" is 8 bytes; the handle is in binary mode, so the newline stays one byte.
    EXPECT_EQ(dprintf(h, "%d:%s\n", 7, "seven"), 8);
    _close(h);
    char buf[32];
    EXPECT_EQ(fx::ReadRaw(path, buf, sizeof buf), 8L);
    EXPECT_MEMEQ(buf, "7:seven\n", 8);
    errno = 0;
    EXPECT_EQ(dprintf(999, "x"), -1);
    EXPECT_EQ(errno, EBADF);
}

} // namespace

namespace {

TEST(memory_streams_write_back) {
    // reading a buffer
    char text[] = "alpha beta";
    // The size 10 leaves out the NUL of text, so end of file comes right after "beta".
    FILE *f = fmemopen(text, 10, "r");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    char word[16];
    EXPECT_EQ(fscanf(f, "%15s", word), 1);
    EXPECT_STREQ(word, "alpha");
    EXPECT_EQ(fgetc(f), ' ');
    EXPECT_EQ(fread(word, 1, sizeof word, f), 4u);
    EXPECT_EQ(fgetc(f), EOF);
    EXPECT_EQ(fputc('x', f), EOF);            // read only
    clearerr(f);
    EXPECT_EQ(fclose(f), 0);
    EXPECT_STREQ(text, "alpha beta");

    // writing into a buffer: there after a flush, NUL-terminated
    char out[32];
    // The '#' filling makes sure that a NUL found after the text was written by the stream.
    memset(out, '#', sizeof out);
    f = fmemopen(out, sizeof out, "w");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    fprintf(f, "n=%d", 42);
    EXPECT_EQ(fflush(f), 0);
    EXPECT_STREQ(out, "n=42");
    fputs(" more", f);
    EXPECT_EQ(fclose(f), 0);
    EXPECT_STREQ(out, "n=42 more");

    // appending after the buffer's text, also after a seek back ("a+")
    char app[16] = "abc";
    f = fmemopen(app, sizeof app, "a");
    fputs("def", f);
    fclose(f);
    EXPECT_STREQ(app, "abcdef");
    f = fmemopen(app, sizeof app, "a+");
    // Appending starts at the first NUL in the buffer, here after "abcdef".
    EXPECT_EQ(ftell(f), 6L);
    fseek(f, 0, SEEK_SET);
    EXPECT_EQ(fgetc(f), 'a');
    // C requires a seek between reading and writing on an update stream. The position is 1 here,
    // yet "gh" goes to the end and leaves it at 8.
    fseek(f, 0, SEEK_CUR);
    fputs("gh", f);
    fflush(f);
    EXPECT_EQ(ftell(f), 8L);
    EXPECT_STREQ(app, "abcdefgh");
    fclose(f);

    // "r+": a write reaches the buffer with no flush
    char upd[8] = "xxxxxxx";
    // With 7 of the 8 bytes given to the stream, the last NUL stays out of its reach and upd
    // remains a string.
    f = fmemopen(upd, 7, "r+");
    fputs("ab", f);
    fseek(f, 0, SEEK_SET);                    // a seek writes the stream's buffer out
    EXPECT_STREQ(upd, "abxxxxx");
    EXPECT_EQ(fgetc(f), 'a');
    fclose(f);

    // a growing string
    char *p = nullptr;
    size_t n = 99;
    f = open_memstream(&p, &n);
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    for (int i = 0; i < 2000; ++i) fprintf(f, "%d,", i % 10);
    EXPECT_EQ(fflush(f), 0);
    // Each of the 2000 rounds writes a digit and a comma. The size leaves out the NUL, which
    // stands at p[4000].
    EXPECT_EQ((unsigned)n, 4000u);
    EXPECT_TRUE(p && p[3999] == ',' && p[4000] == 0);
    fputs("end", f);
    EXPECT_EQ(fclose(f), 0);
    EXPECT_EQ((unsigned)n, 4003u);
    EXPECT_STREQ(p + 3998, "9,end");
    // p and n are set by a flush or close, and the block may move as it grows. After the close it
    // belongs to the caller.
    free(p);

    // each stream's memory file is gone after close: two at once, then again
    FILE *a = open_memstream(&p, &n), *b = fmemopen(nullptr, 8, "w+");
    EXPECT_TRUE(a && b);
    if (a) fclose(a);
    if (b) fclose(b);
    free(p);
    errno = 0;
    EXPECT_TRUE(fmemopen(out, 0, "r") == nullptr);
    EXPECT_EQ(errno, EINVAL);
    EXPECT_TRUE(fmemopen(out, 4, "q") == nullptr);
    EXPECT_TRUE(open_memstream(nullptr, &n) == nullptr);
}

} // namespace
