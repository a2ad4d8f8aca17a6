// Open modes, "dd:" names and file names, and the path functions, on random
// text that ends at the last byte before an inaccessible page.  Files are
// made only inside the scratch directory: names that could leave it are used
// with read modes alone.
#include "tests/fuzz/fuzz.h"
#include <direct.h>
#include <errno.h>
#include <stdio.h>
#include <string.h>

namespace {

// Fragments of valid modes mixed with stray punctuation; 99999999999 is there because it exceeds
// 32 bits.
const char *const kModeParts[] = {
    "r", "w", "a", "+", "b", "t", "rb", "w+", "a+b", ", ", ",", " ", "blksize=", "lrecl=", "recfm=",
    "type=", "memory", "f", "fb", "v", "vb", "512", "0", "99999999999", "=", "(", ")", "x", "\t",
};
const char *const kNameParts[] = {
    "dd:", "DD:", "FZ", "fz1", "\"", "'", "a", "b.txt", " ", "(", ")", "blksize(", "memory", "share(",
    "all", "read", "none", ",", "lrecl(", "80", "writethru", "*", "?", ".", "~", "\xe4",
};
const char kPathChars[] = "abC:\\/..*? ~x";

// Appends up to most random parts. One that doesn't fit is skipped whole, so a shorter one may
// still follow, and the result stays terminated within cap.
void Join(fuzz::Rng &r, char *out, unsigned cap, const char *const *parts, unsigned n, unsigned most) {
    out[0] = 0;
    for (unsigned k = r.Below(most + 1); k; --k) {
        const char *p = r.Pick(parts, n);
        if (strlen(out) + strlen(p) + 1 < cap) strcat(out, p);
    }
}

// No separator or colon, so the name stays in the current directory. This also rejects every "dd:"
// name, which therefore is opened only with modes that don't write.
bool Safe(const char *name) { return !strpbrk(name, "/\\:"); }

void Opens(fuzz::Rng &r) {
    static vxh::GuardPage gm, gn;
    static bool moved;
    if (!moved) moved = _chdir(vxh::ScratchDir()) == 0;
    EXPECT_TRUE(moved);
    char mode[64], name[64], value[96], env[128];
    Join(r, mode, sizeof mode, kModeParts, sizeof kModeParts / sizeof *kModeParts, 6);
    Join(r, name, sizeof name, kNameParts, sizeof kNameParts / sizeof *kNameParts, 5);
    Join(r, value, sizeof value, kNameParts, sizeof kNameParts / sizeof *kNameParts, 6);
    // the dd variables name files in the scratch directory only
    static char envs[2][128];
    // Alternating the buffers leaves the string of the previous _putenv intact until the new one
    // has replaced it.
    static int which;
    char *e = envs[which ^= 1];
    strcpy(env, Safe(value) ? value : "fz.dat");
    strcpy(e, "FZ=");
    strcat(e, env);
    _putenv(e);
    const bool writes = strpbrk(mode, "wa+") != nullptr;
    // This must come before both opens below, since either could create or truncate the file.
    if (writes && !Safe(name)) strcpy(name, "fz.out");
    const char *m = gm.PlaceString(mode), *n = gn.PlaceString(name);
    CASE(m, (long)fuzz::g_case_seed);
    fuzz::Show("mode", m);
    fuzz::Show("name", n);
    errno = 0;
    FILE *f = fopen(n, m);
    if (f) {
        fputs("fuzz\n", f);
        // C requires a reposition between writing and reading on an update stream. The results of
        // fputs and fgets are ignored because the mode may forbid either.
        rewind(f);
        char buf[16];
        (void)fgets(buf, sizeof buf, f);
        EXPECT_EQ(fclose(f), 0);
    } else {
        EXPECT_TRUE(errno != 0);
    }
    f = freopen(n, m, stdin);   // the other parser path; stdin may be lost
    if (f) fclose(f);
}

void Paths(fuzz::Rng &r) {
    static vxh::GuardPage g;
    char text[300];
    // Mostly under 40 characters; one case in ten may reach 298, which with the NUL still fits
    // text.
    unsigned len = r.Below(r.Chance(10) ? 299 : 40);
    for (unsigned i = 0; i < len; ++i) text[i] = r.Pick(kPathChars);
    text[len] = 0;
    const char *p = g.PlaceString(text);
    CASE(p, (long)fuzz::g_case_seed);
    fuzz::Show("path", p);
    char full[_MAX_PATH];
    // Never above the real size of full, and as small as 1, to exercise the limit check.
    const unsigned size = 1 + r.Below(_MAX_PATH);
    if (_fullpath(full, p, size)) EXPECT_TRUE(strlen(full) < size);
    static char drive[_MAX_DRIVE], dir[_MAX_DIR], fname[_MAX_FNAME], ext[_MAX_EXT];
    _splitpath(p, drive, dir, fname, ext);
    EXPECT_TRUE(strlen(drive) < _MAX_DRIVE && strlen(dir) < _MAX_DIR);
    EXPECT_TRUE(strlen(fname) < _MAX_FNAME && strlen(ext) < _MAX_EXT);
    // The extra four bytes leave room for separators that _makepath may add between the parts.
    static char made[_MAX_DRIVE + _MAX_DIR + _MAX_FNAME + _MAX_EXT + 4];
    _makepath(made, drive, dir, fname, ext);
    static char found[_MAX_PATH];
    static char var[340];
    strcpy(var, "FZPATH=");
    strncat(var, text, 300);
    _putenv(var);
    // The fixed name makes the search go through the random directory list even when the random
    // name would not.
    _searchenv(r.Chance(50) ? p : "nothing.here", "FZPATH", found);
    EXPECT_TRUE(strlen(found) < _MAX_PATH);
}

TEST(open_modes_and_file_names) { fuzz::Run(77, 6000, Opens); }
TEST(path_functions) { fuzz::Run(78, 6000, Paths); }

} // namespace
