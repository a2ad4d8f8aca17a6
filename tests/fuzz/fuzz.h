// Seeded fuzz drivers: a generator, the case loop and the seed report.
//
// Under CTest a driver runs a fixed number of cases from a fixed seed.  With
// FUZZ_SECONDS=n in the environment it runs for n seconds from FUZZ_SEED (or
// a seed from the clock) instead; `make fuzz SECONDS=600` does that for every
// driver.  Each case has its own seed, which labels every failed check and is
// printed when a case faults, so that FUZZ_SEED=<seed> FUZZ_CASES=1 replays it.
#ifndef VXRT_TEST_FUZZ_H
#define VXRT_TEST_FUZZ_H

#include "tests/harness/harness.h"
#include "tests/harness/guard.h"
#include <signal.h>
#include <stdlib.h>
#include <time.h>

namespace fuzz {

struct Rng {
    unsigned long long s;
    explicit Rng(unsigned long long seed) : s(seed * 0x9E3779B97F4A7C15ull + 1) {}
    unsigned Next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return (unsigned)(s >> 16);
    }
    unsigned Below(unsigned n) { return n ? Next() % n : 0; }
    bool Chance(unsigned percent) { return Below(100) < percent; }
    // One character of the alphabet (a NUL-terminated list of choices).
    char Pick(const char *alphabet) {
        unsigned n = 0;
        while (alphabet[n]) ++n;
        return alphabet[Below(n)];
    }
    // One of the n strings.
    const char *Pick(const char *const *list, unsigned n) { return list[Below(n)]; }
};

inline unsigned g_case_seed;

// With FUZZ_VERBOSE set, a driver shows each case's input (for replays).
inline void Show(const char *what, const char *text) {
    static int verbose = -1;
    if (verbose < 0) verbose = getenv("FUZZ_VERBOSE") != nullptr;
    if (!verbose) return;
    vxh::Out(what);
    vxh::Out(": ");
    vxh::OutStr(text);
    vxh::Out("\n");
}

inline void ReportFault(int) {
    vxh::Out("fuzz: fault in the case with seed ");
    vxh::OutUInt(g_case_seed);
    vxh::Out(" (replay: FUZZ_SEED=");
    vxh::OutUInt(g_case_seed);
    vxh::Out(" FUZZ_CASES=1)\n0 passed, 1 failed\n");
    _exit(3);
}

inline unsigned long EnvNumber(const char *name, unsigned long dflt) {
    const char *v = getenv(name);
    if (!v || !*v) return dflt;
    return strtoul(v, nullptr, 0);
}

// Runs body over cases, each with its own seed and a fresh generator.
inline void Run(unsigned long fixed_seed, unsigned long fixed_cases, void (*body)(Rng &)) {
    const unsigned long seconds = EnvNumber("FUZZ_SECONDS", 0);
    unsigned long seed = EnvNumber("FUZZ_SEED", seconds ? (unsigned long)time(nullptr) : fixed_seed);
    const unsigned long cases = EnvNumber("FUZZ_CASES", seconds ? 0xFFFFFFFFul : fixed_cases);
    if (seconds || getenv("FUZZ_SEED")) {
        vxh::Out("fuzz: seed ");
        vxh::OutUInt(seed);
        vxh::Out("\n");
    }
    signal(SIGSEGV, ReportFault);
    signal(SIGILL, ReportFault);
    signal(SIGFPE, ReportFault);
    const time_t stop = seconds ? time(nullptr) + (time_t)seconds : 0;
    for (unsigned long i = 0; i < cases; ++i) {
        g_case_seed = (unsigned)(seed + i);
        CASE("seed", (long)g_case_seed);
        Rng rng(g_case_seed);
        body(rng);
        if (stop && (i & 63) == 63 && time(nullptr) >= stop) break;
    }
    CASE(nullptr, -1);
}

} // namespace fuzz

#endif
