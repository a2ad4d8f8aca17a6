// The fast paths the kernel and the processor offer, decided once at start-up
// from the auxiliary vector (which follows the environment pointers on the
// initial stack) and CPUID:
// - system calls through the vDSO's entry (AT_SYSINFO), which uses the
//   processor's fast system-call instruction; int $0x80 where there is none;
// - clock_gettime read from the vDSO's data page (AT_SYSINFO_EHDR: the symbol
//   is found in the vDSO's own dynamic symbol table), else the system call;
// - SSE2, which the string and memory functions ask for.
// VXRT_FASTPATH=0 in the environment turns all of them off (every call traps,
// every clock is a system call, the string functions stay scalar), so that
// both paths can be tested.
#include "host/linux/hostimpl.h"

extern "C" void vx_sys_trap(void) __attribute__((visibility("hidden")));
__asm__(".text\n"
        ".globl vx_sys_trap\n"
        ".hidden vx_sys_trap\n"
        ".type vx_sys_trap,@function\n"
        "vx_sys_trap:\n"
        "  int $0x80\n"
        "  ret\n");

void *vx_sys_entry = (void *)vx_sys_trap;

namespace {

enum { AT_NULL = 0, AT_SYSINFO = 32, AT_SYSINFO_EHDR = 33 };

struct Timespec64 { long long tv_sec; long long tv_nsec; };
typedef int (*ClockGet64)(long, Timespec64 *);
typedef int (*ClockGet32)(long, lx::timespec32 *);

ClockGet64    g_clock64;
ClockGet32    g_clock32;
// The vDSO's seconds counter: the clock's seconds without reading the
// hardware counter (as the kernel stamps files: it may lag by a tick).
typedef long (*TimeGet)(long *);
TimeGet       g_time;
unsigned long g_fast;        // HOST_FAST_* found at start-up

// ---- the vDSO's symbol table (32-bit ELF) -----------------------------
struct Ehdr {
    unsigned char  ident[16];
    unsigned short type, machine;
    unsigned long  version, entry, phoff, shoff, flags;
    unsigned short ehsize, phentsize, phnum, shentsize, shnum, shstrndx;
};
struct Phdr { unsigned long type, offset, vaddr, paddr, filesz, memsz, flags, align; };
struct Dyn { long tag; unsigned long val; };
struct Sym {
    unsigned long  name, value, size;
    unsigned char  info, other;
    unsigned short shndx;
};
enum { PT_LOAD = 1, PT_DYNAMIC = 2, DT_NULL = 0, DT_HASH = 4, DT_STRTAB = 5, DT_SYMTAB = 6,
       DT_GNU_HASH = 0x6ffffef5, STT_FUNC = 2, STB_GLOBAL = 1, STB_WEAK = 2 };

bool SameName(const char *a, const char *b) {
    while (*a && *a == *b) ++a, ++b;
    return *a == *b;
}

// Symbols in a GNU hash table: one past the highest symbol any chain reaches.
unsigned long GnuHashCount(const unsigned long *h) {
    unsigned long nbuckets = h[0], symoffset = h[1], bloom = h[2];
    const unsigned long *buckets = h + 4 + bloom;
    const unsigned long *chains = buckets + nbuckets;
    unsigned long last = 0;
    for (unsigned long i = 0; i < nbuckets; ++i)
        if (buckets[i] > last) last = buckets[i];
    if (last < symoffset) return symoffset;
    while (!(chains[last - symoffset] & 1)) ++last;
    return last + 1;
}

// Finds the named functions of the vDSO mapped at base; null for those it
// does not export.
void FindVdsoSymbols(unsigned long base, const char *const *names, void **found, int count) {
    const Ehdr *eh = (const Ehdr *)base;
    if (eh->ident[0] != 0x7f || eh->ident[1] != 'E' || eh->ident[2] != 'L' || eh->ident[3] != 'F' ||
        eh->ident[4] != 1 || eh->phentsize != sizeof(Phdr))
        return;
    const Phdr *ph = (const Phdr *)(base + eh->phoff);
    unsigned long bias = 0;
    bool have_load = false;
    const Dyn *dyn = nullptr;
    for (unsigned i = 0; i < eh->phnum; ++i) {
        if (ph[i].type == PT_LOAD && !have_load) {
            bias = base + ph[i].offset - ph[i].vaddr;
            have_load = true;
        } else if (ph[i].type == PT_DYNAMIC) {
            dyn = (const Dyn *)(base + ph[i].offset);
        }
    }
    if (!have_load || !dyn) return;
    const Sym *syms = nullptr;
    const char *strs = nullptr;
    unsigned long nsyms = 0;
    for (; dyn->tag != DT_NULL; ++dyn) {
        switch (dyn->tag) {
        case DT_SYMTAB: syms = (const Sym *)(dyn->val + bias); break;
        case DT_STRTAB: strs = (const char *)(dyn->val + bias); break;
        case DT_HASH: nsyms = ((const unsigned long *)(dyn->val + bias))[1]; break;
        case DT_GNU_HASH:
            if (!nsyms) nsyms = GnuHashCount((const unsigned long *)(dyn->val + bias));
            break;
        }
    }
    if (!syms || !strs) return;
    for (unsigned long i = 1; i < nsyms; ++i) {
        const Sym &s = syms[i];
        unsigned bind = s.info >> 4;
        if ((s.info & 15) != STT_FUNC || s.shndx == 0 || (bind != STB_GLOBAL && bind != STB_WEAK)) continue;
        for (int k = 0; k < count; ++k)
            if (!found[k] && SameName(strs + s.name, names[k])) found[k] = (void *)(s.value + bias);
    }
}

bool HasSse2() {
    unsigned long a, b, c, d;
    __asm__("cpuid" : "=a"(a), "=b"(b), "=c"(c), "=d"(d) : "0"(1ul), "2"(0ul));
    (void)a; (void)b; (void)c;
    return (d >> 26) & 1;
}

// VXRT_FASTPATH=0 (or "off") in the initial environment.
bool FastPathsOff(char **envp) {
    static const char kName[] = "VXRT_FASTPATH=";
    for (char **e = envp; e && *e; ++e) {
        const char *p = *e;
        unsigned i = 0;
        while (kName[i] && p[i] == kName[i]) ++i;
        if (kName[i]) continue;
        p += i;
        return SameName(p, "0") || SameName(p, "off");
    }
    return false;
}

} // namespace

void hostimpl::StartFastPaths(char **envp) {
    if (!envp || FastPathsOff(envp)) return;
    char **e = envp;
    while (*e) ++e;
    unsigned long sysinfo = 0, ehdr = 0;
    for (const unsigned long *av = (const unsigned long *)(e + 1); av[0] != AT_NULL; av += 2) {
        if (av[0] == AT_SYSINFO) sysinfo = av[1];
        else if (av[0] == AT_SYSINFO_EHDR) ehdr = av[1];
    }
    if (sysinfo) {
        vx_sys_entry = (void *)sysinfo;
        g_fast |= HOST_FAST_SYSENTRY;
    }
    if (ehdr) {
        static const char *const kNames[3] = { "__vdso_clock_gettime64", "__vdso_clock_gettime", "__vdso_time" };
        void *found[3] = { nullptr, nullptr, nullptr };
        FindVdsoSymbols(ehdr, kNames, found, 3);
        g_clock64 = (ClockGet64)found[0];
        g_clock32 = (ClockGet32)found[1];
        g_time = (TimeGet)found[2];
        if (g_clock64 || g_clock32) g_fast |= HOST_FAST_VDSO_CLOCK;
    }
    if (HasSse2()) g_fast |= HOST_FAST_SSE2;
}

extern "C" long vx_clock_gettime(long clk, lx::timespec32 *ts) {
    if (g_clock64) {
        Timespec64 t;
        long r = g_clock64(clk, &t);
        if (r == 0) {
            ts->tv_sec = (long)t.tv_sec;
            ts->tv_nsec = (long)t.tv_nsec;
        }
        return r;
    }
    if (g_clock32) return g_clock32(clk, ts);
    return lx::sys2(lx::NR_clock_gettime, clk, (long)ts);
}

extern "C" long HostGetUtcSeconds(void) {
    if (g_time) return g_time(nullptr);
    lx::timespec32 ts;
    vx_clock_gettime(lx::CLOCK_REALTIME, &ts);
    return ts.tv_sec;
}

extern "C" unsigned long HostQueryFastPaths(void) { return g_fast; }
