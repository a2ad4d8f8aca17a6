// Damaged locale files and damaged message files: random changes to the
// shipped files.  A damaged locale is refused with errno 50 or, when it still
// passes every check, used by the functions that read it without a fault; a
// damaged message file only changes which text comes out.
#include "tests/fuzz/fuzz.h"
#include <direct.h>
#include <errno.h>
#include <io.h>
#include <fcntl.h>
#include <locale.h>
#include <stdio.h>
#include <string.h>
#include <time.h>
#include <ctype.h>

namespace {

const char *Share() {
    const char *s = getenv("VXRT_SHARE");
    return s ? s : "../share/vxrt";
}

// The file's bytes, read once; 0 when it is missing.
unsigned long Load(const char *name, unsigned char *buf, unsigned long cap) {
    char path[600];
    strcpy(path, Share());
    strcat(path, "/");
    strcat(path, name);
    int h = _open(path, O_RDONLY | O_BINARY);
    if (h < 0) return 0;
    int n = _read(h, buf, cap);
    _close(h);
    return n > 0 ? (unsigned long)n : 0;
}

void Save(const char *name, const unsigned char *data, unsigned long n) {
    int h = _open(name, O_WRONLY | O_CREAT | O_TRUNC | O_BINARY, 0600);
    EXPECT_TRUE(h >= 0);
    if (h < 0) return;
    EXPECT_EQ(_write(h, data, n), (int)n);
    _close(h);
}

// Random damage: flipped bytes, words set to offsets near the file's size,
// and truncation.
unsigned long Damage(fuzz::Rng &r, unsigned char *b, unsigned long n) {
    for (unsigned k = 1 + r.Below(4); k; --k) {
        const unsigned long at = r.Below(n);
        switch (r.Below(4)) {
        case 0: b[at] ^= (unsigned char)(1u << r.Below(8)); break;
        case 1: b[at] = (unsigned char)r.Next(); break;
        case 2:
            if (at + 4 <= n) {
                unsigned long v = r.Chance(50) ? r.Below(n + 64) : r.Next();
                memcpy(b + at, &v, 4);
            }
            break;
        case 3: if (r.Chance(30)) n = at; break;
        }
    }
    return n;
}

// The shipped files, read before the test moves into the scratch directory,
// where the damaged copies go (the current directory is searched first).
unsigned char g_locale[65536], g_messages[65536], g_bad[65536];
unsigned long g_locale_size, g_messages_size;

bool Prepare() {
    static bool moved;
    if (!moved) {
        g_locale_size = Load("ORVCDE.CLD", g_locale, sizeof g_locale);
        g_messages_size = Load("HXR4.MSG", g_messages, sizeof g_messages);
        moved = _chdir(vxh::ScratchDir()) == 0;
    }
    return moved;
}

void Locales(fuzz::Rng &r) {
    EXPECT_TRUE(Prepare() && g_locale_size > 72);
    if (g_locale_size <= 72) return;
    memcpy(g_bad, g_locale, g_locale_size);
    Save("ORVCFZ.CLD", g_bad, Damage(r, g_bad, g_locale_size));
    setlocale(LC_ALL, "C");
    errno = 0;
    const char *got = setlocale(r.Chance(50) ? LC_ALL : (int)r.Below(6), "FZ");
    if (!got) {
        EXPECT_EQ(errno, 50);
        EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
        return;
    }
    // still loaded: every reader of the tables works on it
    char out[512];
    sprintf(out, "%.3f %g %e", 1.5, 0.25, 1e10);
    (void)strtod("1,5e3", nullptr);
    struct tm t = { 5, 4, 3, 2, 1, 99, 3, 40, 0 };
    strftime(out, sizeof out, "%a %A %b %B %c %x %X %p %Z %j %U", &t);
    for (int c = -1; c < 256; ++c) { (void)toupper(c); (void)tolower(c); (void)isalpha(c); }
    char s1[16], s2[16];
    for (int i = 0; i < 15; ++i) { s1[i] = (char)(1 + r.Below(255)); s2[i] = (char)(1 + r.Below(255)); }
    s1[15] = s2[15] = 0;
    (void)strcoll(s1, s2);
    (void)strxfrm(out, s1, sizeof out);
    (void)mblen(s1, 2);
    (void)localeconv();
    setlocale(LC_ALL, "C");
}

void Messages(fuzz::Rng &r) {
    EXPECT_TRUE(Prepare() && g_messages_size > 16);
    if (g_messages_size <= 16) return;
    memcpy(g_bad, g_messages, g_messages_size);
    Save("HXR4.MSG", g_bad, Damage(r, g_bad, g_messages_size));
    static int null_handle = -1;
    if (null_handle < 0) {
        null_handle = _open("/dev/null", O_WRONLY);
        freopen("/dev/null", "w", stderr);       // perror's texts
    }
    const int saved = _set_crt_msg_handle(null_handle);
    for (int k = 0; k < 4; ++k) {
        const int e = (int)r.Below(80);
        const char *text = strerror(e);
        EXPECT_TRUE(text != nullptr);
        if (text) EXPECT_TRUE(strlen(text) <= 140);
        errno = e;
        _doserrno = (int)r.Below(400);
        perror(r.Chance(50) ? "fz" : nullptr);
    }
    _set_crt_msg_handle(saved);
}

TEST(damaged_locale_files) { fuzz::Run(50, 3000, Locales); }
TEST(damaged_message_files) { fuzz::Run(60, 1500, Messages); }

} // namespace
