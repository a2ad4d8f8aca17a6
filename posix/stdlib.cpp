// <stdlib.h> additions: the environment by name and value, unique files
// and directories, canonical names, and the POSIX random-number families.
#include "posix/posix.h"
#include "startup/startup.h"
#include <stdlib.h>
#include <string.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <limits.h>

namespace {

bool NameOk(const char *name) {
    if (!name || !*name || strchr(name, '=')) { errno = EINVAL; return false; }
    return true;
}

} // namespace

// The entry is built as one block, "name=value" plus its NUL: "A" and "xy" take 1 + 2 + 2 = 5
// bytes. With overwrite zero, an existing variable keeps its value and the call still succeeds.
VX_POSIX int setenv(const char *name, const char *value, int overwrite) {
    if (!NameOk(name)) return -1;
    if (!value) value = "";
    if (!overwrite && getenv(name)) return 0;
    size_t n = strlen(name), v = strlen(value);
    char *s = (char *)malloc(n + v + 2);
    if (!s) { errno = ENOMEM; return -1; }
    memcpy(s, name, n);
    s[n] = '=';
    memcpy(s + n + 1, value, v + 1);
    // _putenv puts the pointer itself into the vector, so s must stay allocated after success and
    // is freed only when the call fails.
    if (_putenv(s)) { free(s); errno = ENOMEM; return -1; }
    return 0;
}

// Removes every entry of the name from the environment vector.
VX_POSIX int unsetenv(const char *name) {
    if (!NameOk(name)) return -1;
    _GlobalArea *g = _PGLOBAL_PTR;
    if (!g->env_vector) return 0;
    size_t n = strlen(name);
    unsigned long out = 0;
    // Compacts the vector in place: kept entries slide down to out, and the loop runs on after a
    // match so that duplicates go too.
    for (unsigned long i = 0; i < g->env_count; ++i) {
        char *e = g->env_vector[i];
        // The test on e[n] stops "PATH" from matching "PATHX=1"; a bare name without "=" also
        // counts, since _putenv can store one.
        if (strncmp(e, name, n) == 0 && (e[n] == '=' || e[n] == 0)) {
            g->env_bytes -= strlen(e) + 1;
            continue;
        }
        g->env_vector[out++] = e;
    }
    g->env_count = out;
    // getenv and _BuildEnvBlock walk to the null pointer and not to env_count, so both must be
    // updated together.
    g->env_vector[out] = nullptr;
    return 0;
}

// The vector itself is kept. With the count at 0, a multiple of 16, the next _putenv reallocates
// it to 17 slots.
VX_POSIX int clearenv(void) {
    _GlobalArea *g = _PGLOBAL_PTR;
    if (g->env_vector) g->env_vector[0] = nullptr;
    g->env_count = 0;
    g->env_bytes = 0;
    return 0;
}

namespace {

// Fills the trailing "XXXXXX" of t with letters and digits; false (EINVAL)
// when the template does not end so.
unsigned long g_seed;
bool Fill(char *t, size_t suffix) {
    size_t n = strlen(t);
    if (n < 6 + suffix) { errno = EINVAL; return false; }
    // For "abXXXXXX.c" with suffix 2, n is 10 and x points at t + 2; the ".c" stays as it is.
    char *x = t + n - suffix - 6;
    for (int i = 0; i < 6; ++i)
        if (x[i] != 'X') { errno = EINVAL; return false; }
    // Zero marks the generator as unseeded, so the clock, process id and template address are
    // mixed in on first use.
    if (!g_seed) {
        long s; unsigned long ms;
        HostGetUtcTime(&s, &ms);
        HostProcessInfo *pi = nullptr;
        HostGetInfoBlocks(nullptr, &pi);
        g_seed = (unsigned long)s ^ (ms << 20) ^ (pi ? pi->pid << 8 : 0) ^ (unsigned long)t;
    }
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int i = 0; i < 6; ++i) {
        g_seed = g_seed * 1103515245u + 12345u;
        // The low bits of a generator modulo a power of two repeat quickly, so the character is
        // chosen from bit 16 upwards; 62 is 26 + 26 + 10.
        x[i] = kChars[(g_seed >> 16) % 62];
    }
    return true;
}

const int kTries = 1000;

} // namespace

VX_POSIX int mkstemps(char *t, int suffix) {
    if (!t || suffix < 0) { errno = EINVAL; return -1; }
    for (int i = 0; i < kTries; ++i) {
        if (!Fill(t, (size_t)suffix)) return -1;
        // O_EXCL makes the open fail if the name exists, so a returned handle belongs to a file
        // this call created.
        int h = _open(t, O_RDWR | O_CREAT | O_EXCL | O_BINARY, S_IREAD | S_IWRITE);
        if (h >= 0) return h;
        if (errno != EEXIST) return -1;
    }
    errno = EEXIST;
    return -1;
}

VX_POSIX int mkstemp(char *t) { return mkstemps(t, 0); }

VX_POSIX char *mkdtemp(char *t) {
    if (!t) { errno = EINVAL; return nullptr; }
    for (int i = 0; i < kTries; ++i) {
        if (!Fill(t, 0)) return nullptr;
        APIRET rc = HostCreateDir(t, nullptr);
        if (!rc) return t;
        HostNodeStatus st;
        if (HostQueryNodeStatus(t, HOST_NODE_NOFOLLOW, &st) != 0) { _PosixFail(rc); return nullptr; }
    }
    errno = EEXIST;
    return nullptr;
}

// The absolute Linux name, links resolved: what a POSIX program compares and
// hands to other programs (never the runtime's "C:\..." form).
VX_POSIX char *realpath(const char *path, char *resolved) {
    if (!_PosixPathOk(path)) return nullptr;
    char buf[PATH_MAX];
    APIRET rc = HostQueryNativeName(path, buf, sizeof buf);
    if (rc == HOSTERR_BUFFER_OVERFLOW) { errno = ENAMETOOLONG; return nullptr; }
    if (rc) { _PosixFail(rc); return nullptr; }
    size_t n = strlen(buf) + 1;
    if (!resolved) {
        resolved = (char *)malloc(n);
        if (!resolved) { errno = ENOMEM; return nullptr; }
    }
    // No size is known for a caller's buffer, so it must have room for PATH_MAX bytes. With a null
    // argument the result is malloc'd and the caller frees it.
    memcpy(resolved, buf, n);
    return resolved;
}

// ---- random / srandom / initstate / setstate ---------------------------
// An additive feedback generator r[i] = r[i - deg] + r[i - deg + sep] over a
// table of deg words (deg 31 by default), or for a state of fewer than 32
// bytes a linear congruential one.  A state buffer holds a header word (the
// kind and the two positions) and then the table, so setstate can resume it.
namespace {

// bytes is the smallest buffer that selects the kind: the header word plus deg words of four
// bytes, so 31 + 1 words make 128. Kind 0 has one word and no feedback.
struct Kind { unsigned long bytes; int deg, sep; };
const Kind kKinds[] = { { 8, 0, 0 }, { 32, 7, 3 }, { 64, 15, 1 }, { 128, 31, 3 }, { 256, 63, 1 } };

unsigned long g_default_state[32] = { 3 };   // kind 3: the 31-word table
unsigned long *g_state = g_default_state;
bool g_seeded;

// The header packs the kind in bits 0-7, the front position in 8-15 and the rear in 16-23; kind 3
// with front 3 and rear 0 is 0x303.
int KindOf(const unsigned long *st) { return (int)(st[0] & 0xFF); }
int Front(const unsigned long *st) { return (int)(st[0] >> 8 & 0xFF); }
int Rear(const unsigned long *st) { return (int)(st[0] >> 16 & 0xFF); }
void SetPos(unsigned long *st, int front, int rear) {
    st[0] = (st[0] & 0xFF) | (unsigned long)front << 8 | (unsigned long)rear << 16;
}

long Next(unsigned long *st) {
    unsigned long *r = st + 1;
    const Kind &k = kKinds[KindOf(st)];
    if (k.deg == 0) {
        r[0] = (r[0] * 1103515245u + 12345u) & 0x7FFFFFFF;
        return (long)r[0];
    }
    int f = Front(st), b = Rear(st);
    // The rear word is added into the front word in place, and both positions then advance,
    // wrapping at deg, so their distance stays sep modulo deg. The result drops the lowest bit,
    // the least random one, and has 31 bits.
    r[f] += r[b];
    long out = (long)((r[f] >> 1) & 0x7FFFFFFF);
    if (++f >= k.deg) f = 0;
    if (++b >= k.deg) b = 0;
    SetPos(st, f, b);
    return out;
}

void Seed(unsigned long *st, unsigned long seed) {
    unsigned long *r = st + 1;
    const Kind &k = kKinds[KindOf(st)];
    // A zero would make every following table word zero, so 1 replaces it; the linear congruential
    // kind keeps a zero seed because its addend moves it on.
    r[0] = seed ? seed : 1;
    if (k.deg == 0) { r[0] = seed; return; }
    for (int i = 1; i < k.deg; ++i) {
        // 16807 * x mod (2^31 - 1), by Schrage's method
        long hi = (long)r[i - 1] / 127773, lo = (long)r[i - 1] % 127773;
        // The split keeps the products within 32 signed bits. For x = 127773, hi is 1 and lo is 0,
        // so w is -2836 and the stored word is 2147480811.
        long w = 16807 * lo - 2836 * hi;
        r[i] = (unsigned long)(w < 0 ? w + 2147483647 : w);
    }
    SetPos(st, k.sep, 0);
    // The first 10 * deg results, 310 for the default table, are thrown away so that the seed's
    // effect spreads through the table.
    for (int i = 0; i < 10 * k.deg; ++i) Next(st);
}

// Without srandom the sequence is that of seed 1. Seeding the default table is enough, because
// initstate and setstate call this before they switch g_state.
void EnsureSeeded() {
    if (!g_seeded) { g_seeded = true; Seed(g_default_state, 1); }
}

} // namespace

VX_POSIX void srandom(unsigned int seed) {
    g_seeded = true;
    Seed(g_state, seed);
}

VX_POSIX long random(void) {
    EnsureSeeded();
    return Next(g_state);
}

// Takes the largest kind that fits: 100 bytes give kind 2, which uses 64. The buffer becomes the
// live state, so it must outlive its use by random.
VX_POSIX char *initstate(unsigned int seed, char *state, size_t size) {
    if (!state || size < 8) { errno = EINVAL; return nullptr; }
    EnsureSeeded();
    int kind = 0;
    while (kind + 1 < 5 && size >= kKinds[kind + 1].bytes) ++kind;
    char *old = (char *)g_state;
    unsigned long *st = (unsigned long *)state;
    // The kind must be in the header before Seed runs, since Seed reads the table size from there.
    st[0] = (unsigned long)kind;
    g_state = st;
    Seed(st, seed);
    return old;
}

// Nothing is reseeded: the positions in the buffer's header let the sequence go on where it
// stopped. The kind is checked because it indexes kKinds.
VX_POSIX char *setstate(char *state) {
    if (!state || KindOf((unsigned long *)state) > 4) { errno = EINVAL; return nullptr; }
    EnsureSeeded();
    char *old = (char *)g_state;
    g_state = (unsigned long *)state;
    return old;
}

// ---- the 48-bit linear congruential family -------------------------------
namespace {

unsigned short g_x[3] = { 0, 0, 0 };   // unseeded: the sequence starts at 0
unsigned short g_a[3] = { 0xE66D, 0xDEEC, 0x0005 };
unsigned short g_c = 0x000B;

unsigned long long Get(const unsigned short *v) {
    return (unsigned long long)v[0] | (unsigned long long)v[1] << 16 | (unsigned long long)v[2] << 32;
}
void Put(unsigned short *v, unsigned long long x) {
    v[0] = (unsigned short)x;
    v[1] = (unsigned short)(x >> 16);
    v[2] = (unsigned short)(x >> 32);
}
// The next value of the sequence in xsubi.
unsigned long long Step(unsigned short *xsubi) {
    // The product may wrap at 64 bits, but its low 48 bits remain exact. From the unseeded state 0
    // the first value is 11, the addend.
    unsigned long long x = (Get(xsubi) * Get(g_a) + g_c) & 0xFFFFFFFFFFFFull;
    Put(xsubi, x);
    return x;
}
// The divisor is 2^48, so the result is at least 0 and below 1.
double ToDouble(unsigned long long x) { return (double)x / 281474976710656.0; }

} // namespace

VX_POSIX double erand48(unsigned short xsubi[3]) { return ToDouble(Step(xsubi)); }
VX_POSIX double drand48(void) { return erand48(g_x); }
// Shifting 48 bits by 17 leaves 31, so the result is never negative; jrand48 keeps 32 bits and
// reads them as signed.
VX_POSIX long nrand48(unsigned short xsubi[3]) { return (long)(Step(xsubi) >> 17); }
VX_POSIX long lrand48(void) { return nrand48(g_x); }
VX_POSIX long jrand48(unsigned short xsubi[3]) { return (long)(int)(unsigned int)(Step(xsubi) >> 16); }
VX_POSIX long mrand48(void) { return jrand48(g_x); }

// The seed fills the upper 32 bits above a fixed low word: seed 1 gives 0x1330E. The multiplier
// and addend are reset because lcong48 may have changed them.
VX_POSIX void srand48(long seed) {
    g_x[0] = 0x330E;
    g_x[1] = (unsigned short)seed;
    g_x[2] = (unsigned short)((unsigned long)seed >> 16);
    g_a[0] = 0xE66D; g_a[1] = 0xDEEC; g_a[2] = 0x0005;
    g_c = 0x000B;
}

// The old state is returned in a static array that the next call overwrites, so a caller that
// needs it later must copy it.
VX_POSIX unsigned short *seed48(unsigned short seed[3]) {
    static unsigned short old[3];
    old[0] = g_x[0]; old[1] = g_x[1]; old[2] = g_x[2];
    g_x[0] = seed[0]; g_x[1] = seed[1]; g_x[2] = seed[2];
    g_a[0] = 0xE66D; g_a[1] = 0xDEEC; g_a[2] = 0x0005;
    g_c = 0x000B;
    return old;
}

// The words are the state, the multiplier (both low word first) and the addend. The last two also
// govern erand48, nrand48 and jrand48 on callers' own states, until srand48 or seed48 resets them.
VX_POSIX void lcong48(unsigned short p[7]) {
    g_x[0] = p[0]; g_x[1] = p[1]; g_x[2] = p[2];
    g_a[0] = p[3]; g_a[1] = p[4]; g_a[2] = p[5];
    g_c = p[6];
}
