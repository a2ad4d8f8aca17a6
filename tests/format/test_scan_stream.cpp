// The formatted input engine over streams: fscanf on files (text-mode
// translation, the pushed-back stopping character, end of file) and scanf
// on the standard input.
#include "tests/harness/harness.h"
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#pragma GCC diagnostic ignored "-Wformat"
#pragma GCC diagnostic ignored "-Wnonnull"

namespace {

// A scratch file holding the given bytes, written in binary mode.
struct File {
    char path[512];
    explicit File(const char *name, const char *bytes) {
        strcpy(path, vxh::ScratchDir());
        strcat(path, "/");
        strcat(path, name);
        FILE *f = fopen(path, "wb");
        if (f) {
            fwrite(bytes, 1, strlen(bytes), f);
            fclose(f);
        }
    }
};

TEST(fscanf_reads_and_pushes_back) {
    File file("in.txt", "12abc 3.5\r\n;x");
    FILE *f = fopen(file.path, "r");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    int v = 0, n = 0;
    char s[8] = "";
    double d = 0;
    EXPECT_EQ(fscanf(f, "%d%s%lf%n", &v, s, &d, &n), 3);
    EXPECT_EQ(v, 12);
    EXPECT_STREQ(s, "abc");
    EXPECT_TRUE(d == 3.5);
    EXPECT_EQ(n, 9);
    // The character that ended the number is read again: CR LF became LF.
    EXPECT_EQ(fgetc(f), '\n');
    // A matching failure leaves the offending character unread.
    EXPECT_EQ(fscanf(f, "%d", &v), 0);
    EXPECT_EQ(fgetc(f), ';');
    EXPECT_EQ(fscanf(f, "x%d", &v), -1);
    EXPECT_EQ(fscanf(f, "%d", &v), -1);
    fclose(f);
}

TEST(fscanf_after_ungetc) {
    File file("un.txt", "34 rest");
    FILE *f = fopen(file.path, "r");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    EXPECT_EQ(fgetc(f), '3');
    EXPECT_EQ(ungetc('7', f), '7');
    int v = 0;
    char s[8] = "";
    EXPECT_EQ(fscanf(f, "%d %4c", &v, s), 2);
    EXPECT_EQ(v, 74);
    EXPECT_STREQ(s, "rest");
    EXPECT_EQ(fscanf(f, "%d", &v), -1);
    fclose(f);
}

// After a matching failure the character that caused it is the next one
// read from the stream (the %% directive keeps its mismatch); what came
// before it stays consumed.
TEST(fscanf_failure_leaves_the_stopping_character) {
    struct Case { const char *bytes; const char *format; bool ieee; int result; int next; };
    static const Case cases[] = {
        {"5;", "%d,", false, 1, ';'},
        {"  x", "%d", false, 0, 'x'},
        {"1e;", "%lf", false, 0, ';'},
        {"-.;", "%lf", false, 0, ';'},
        {"infinite", "%lf", true, 0, 'e'},
        {"inx", "%lf", true, 0, 'x'},
        {"0xg", "%x", false, 0, 'g'},
        {"ab;", "%[^;]%d", false, 1, ';'},
        {"bc", "%[a]", false, 0, 'b'},
        {"5xy", "%d%%", false, 1, 'y'},
        {"ab cd", "%s", false, 1, ' '},
        {"12", "%d", false, 1, -1},
    };
    for (unsigned i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        const Case &c = cases[i];
        CASE(c.bytes, i);
        File file("fail.txt", c.bytes);
        FILE *f = fopen(file.path, "r");
        EXPECT_TRUE(f != nullptr);
        if (!f) continue;
        union { char s[8]; int i; double d; } out;   // what any of the formats stores
        int r = c.ieee ? _fscanfieee(f, c.format, &out) : fscanf(f, c.format, &out, &out);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(fgetc(f), c.next);
        fclose(f);
    }
    CASE(nullptr, -1);
}

TEST(fscanf_ieee_forms_and_null_stream) {
    File file("w.txt", "-inf nan F2");
    FILE *f = fopen(file.path, "r");
    EXPECT_TRUE(f != nullptr);
    if (!f) return;
    double a = 0, b = 0;
    int v = 0;
    EXPECT_EQ(_fscanfieee(f, "%lf%lf F%d", &a, &b, &v), 3);
    EXPECT_TRUE(a < -1e308);
    EXPECT_TRUE(b != b);
    EXPECT_EQ(v, 2);
    fclose(f);
    EXPECT_EQ(fscanf(nullptr, "%d", &v), -1);
    EXPECT_EQ(_fscanf_ansi(nullptr, "%d", &v), -1);
}

// scanf reads stdin as it stands at the call; the child reports through its
// exit code.
void ScanStdin(void *) {
    int a = 0, b = 0;
    char w[8] = "";
    int r = scanf("%d%3s", &a, w);
    double d = 0;
    int r2 = _scanfieee("%lf", &d);
    int r3 = _scanf_ansi("%d", &b);
    int ok = r == 2 && a == 41 && strcmp(w, "abc") == 0 && r2 == 1 && d > 1e308 && r3 == 1 && b == 5;
    int end = scanf("%d", &b);
    _exit(ok && end == -1 ? 7 : 1);
}

TEST(scanf_reads_standard_input) {
    static vxh::Child c;
    vxh::RunChild(&c, ScanStdin, nullptr, " 41abc\ninfinity\n5\n");
    EXPECT_EQ(c.exit_code, 7);
}

} // namespace
