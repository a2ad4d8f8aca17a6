// The process as the host sees it: information blocks, system values, the
// date and time, and the end of the process.
#include "host/linux/hostimpl.h"
#include "host/linux/exec.h"

using namespace hostimpl;

namespace {

HostProcessInfo g_proc;
HostThreadInfo  g_thread;
char            g_empty_block[2];

void (*g_end_calls[8])(void);
int   g_end_count;
int   g_ending;

long (*g_local_rule)(long);

// Lays the strings out one after another, ended by an empty string, in pages
// of their own.
char *BuildBlock(char **strs, int n) {
    unsigned long total = 2;
    for (int i = 0; i < n; ++i) total += Len(strs[i]) + 1;
    void *mem = nullptr;
    if (HostAllocMem(&mem, total, HOST_PAG_DEFAULT)) return g_empty_block;
    char *p = (char *)mem;
    for (int i = 0; i < n; ++i) {
        unsigned long l = Len(strs[i]);
        Copy(p, strs[i], l + 1);
        p += l + 1;
    }
    *p = 0;
    return (char *)mem;
}

// The command-line block: the program's name NUL, its arguments as one line
// NUL, then NUL.  A parent of the runtime hands the line over as it was
// written (in the environment string VXRT_CMDLINE) when the argument strings
// do not show it; it is taken when it splits into exactly these arguments.
// Otherwise the line is the arguments joined by single spaces, as the
// runtime's own argument blocks join them.
char *BuildCmdline(int argc, char **argv, const char *carried) {
    if (argc < 1) return g_empty_block;
    if (carried) {
        unsigned long cl = Len(carried);
        void *tmp = nullptr;
        bool same = false;
        if (!HostAllocMem(&tmp, (cl + 1) * 2 + (unsigned long)argc * sizeof(char *), HOST_PAG_DEFAULT)) {
            char **parts = (char **)tmp;
            char *out = (char *)(parts + argc);
            int n = SplitLine(carried, nullptr, nullptr);
            if (n == argc - 1) {
                SplitLine(carried, out, parts);
                same = true;
                for (int i = 0; i < n && same; ++i) {
                    const char *a = parts[i], *b = argv[i + 1];
                    while (*a && *a == *b) { ++a; ++b; }
                    same = *a == *b;
                }
            }
            HostFreeMem(tmp);
        }
        if (!same) carried = nullptr;
    }
    unsigned long total = Len(argv[0]) + 3;
    if (carried) total += Len(carried);
    else for (int i = 1; i < argc; ++i) total += Len(argv[i]) + 1;
    void *mem = nullptr;
    if (HostAllocMem(&mem, total, HOST_PAG_DEFAULT)) return g_empty_block;
    char *p = (char *)mem;
    unsigned long l0 = Len(argv[0]);
    Copy(p, argv[0], l0 + 1);
    p += l0 + 1;
    if (carried) {
        unsigned long cl = Len(carried);
        Copy(p, carried, cl);
        p += cl;
    } else {
        for (int i = 1; i < argc; ++i) {
            if (i > 1) *p++ = ' ';
            unsigned long l = Len(argv[i]);
            Copy(p, argv[i], l);
            p += l;
        }
    }
    p[0] = 0;
    p[1] = 0;
    return (char *)mem;
}

struct utsname_k { char f[6][65]; };

// "6.1.0-18-amd64" -> 6, 1
void KernelVersion(unsigned long *major, unsigned long *minor) {
    utsname_k u;
    *major = *minor = 0;
    if (lx::failed(lx::sys1(122, (long)&u))) return;
    const char *r = u.f[2];
    while (*r >= '0' && *r <= '9') *major = *major * 10 + (unsigned long)(*r++ - '0');
    if (*r == '.') ++r;
    while (*r >= '0' && *r <= '9') *minor = *minor * 10 + (unsigned long)(*r++ - '0');
}

} // namespace

namespace hostimpl {

long UtcToLocal(long utc) { return g_local_rule ? g_local_rule(utc) : utc; }

void Civil(long days, int *y, int *m, int *d) {
    // Days since 1970-01-01 to a Gregorian date.
    long z = days + 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    unsigned long doe = (unsigned long)(z - era * 146097);
    unsigned long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long yy = (long)yoe + era * 400;
    unsigned long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    unsigned long mp = (5 * doy + 2) / 153;
    *d = (int)(doy - (153 * mp + 2) / 5 + 1);
    *m = (int)(mp < 10 ? mp + 3 : mp - 9);
    *y = (int)(yy + (*m <= 2));
}

} // namespace hostimpl

void hostimpl::RunProcessEnd() {
    ConsoleSuspend();   // however the process ends, the terminal gets its settings back
    if (g_ending) return;
    g_ending = 1;
    while (g_end_count > 0) g_end_calls[--g_end_count]();
}

extern "C" {

void HostStartProcess(int argc, char **argv, char **envp) {
    hostimpl::RecordAuxv(envp);
    hostimpl::StartFastPaths(envp);
    // The carried command line is the runtime's own: it leaves the
    // environment here.
    int n = 0;
    const char *carried = nullptr;
    for (int i = 0; envp && envp[i]; ++i) {
        const char *e = envp[i];
        unsigned long k = 0;
        while (k < kCmdlineVarLen && e[k] == kCmdlineVar[k]) ++k;
        if (k == kCmdlineVarLen) { if (!carried) carried = e + k; continue; }
        envp[n++] = envp[i];
    }
    if (envp) envp[n] = nullptr;
    g_proc.pid = (unsigned long)lx::getpid();
    g_proc.ppid = (unsigned long)lx::getppid();
    g_proc.env = BuildBlock(envp, n);
    g_proc.cmdline = BuildCmdline(argc, argv, carried);
    g_proc.argc = argc;
    g_proc.argv = argv;
    g_thread.tid = (unsigned long)lx::sys0(lx::NR_gettid);
    hostimpl::InstallSignalHandlers();
}

APIRET HostGetInfoBlocks(HostThreadInfo **thread, HostProcessInfo **process) {
    if (!g_proc.env) {
        // Not started through the entry object: still give a usable block.
        g_proc.pid = (unsigned long)lx::getpid();
        g_proc.env = g_empty_block;
        g_proc.cmdline = g_empty_block;
    }
    if (thread) *thread = &g_thread;
    if (process) *process = &g_proc;
    return 0;
}

APIRET HostQuerySysInfo(unsigned long first, unsigned long last, void *buf, unsigned long len) {
    if (first < 1 || last < first || last > HOST_QSV_TIME_HIGH) return HOSTERR_INVALID_PARAMETER;
    if (len < (last - first + 1) * 4) return HOSTERR_BUFFER_OVERFLOW;
    unsigned long *out = (unsigned long *)buf;
    // The version costs a system call: only when asked for (clock() asks
    // for the millisecond count alone).
    unsigned long major = 0, minor = 0;
    if (first <= HOST_QSV_VERSION_MINOR && last >= HOST_QSV_VERSION_MAJOR) KernelVersion(&major, &minor);
    for (unsigned long i = first; i <= last; ++i) {
        unsigned long v = 0;
        switch (i) {
        case HOST_QSV_MAX_PATH_LENGTH: v = kMaxPath; break;
        case HOST_QSV_PAGE_SIZE: v = 4096; break;
        case HOST_QSV_VERSION_MAJOR: v = major; break;
        case HOST_QSV_VERSION_MINOR: v = minor; break;
        case HOST_QSV_VERSION_REVISION: v = 0; break;
        case HOST_QSV_MS_COUNT: {
            lx::timespec32 ts;
            lx::clock_gettime(lx::CLOCK_MONOTONIC, &ts);
            v = (unsigned long)ts.tv_sec * 1000u + (unsigned long)ts.tv_nsec / 1000000u;
            break;
        }
        case HOST_QSV_TIME_LOW: {
            long s; unsigned long ms;
            HostGetUtcTime(&s, &ms);
            v = (unsigned long)s;
            break;
        }
        default: v = 0; break;
        }
        *out++ = v;
    }
    return 0;
}

void HostGetUtcTime(long *seconds, unsigned long *millis) {
    lx::timespec32 ts;
    lx::clock_gettime(lx::CLOCK_REALTIME, &ts);
    if (seconds) *seconds = ts.tv_sec;
    if (millis) *millis = (unsigned long)ts.tv_nsec / 1000000u;
}

void HostSetLocalTimeRule(long (*utc_to_local)(long)) { g_local_rule = utc_to_local; }

APIRET HostGetDateTime(HostDateTime *dt) {
    if (!dt) return HOSTERR_INVALID_PARAMETER;
    long s; unsigned long ms;
    HostGetUtcTime(&s, &ms);
    long local = g_local_rule ? g_local_rule(s) : s;
    long days = local / 86400, rem = local % 86400;
    if (rem < 0) { rem += 86400; --days; }
    int y, m, d;
    Civil(days, &y, &m, &d);
    dt->hours = (unsigned char)(rem / 3600);
    dt->minutes = (unsigned char)(rem / 60 % 60);
    dt->seconds = (unsigned char)(rem % 60);
    dt->hundredths = (unsigned char)(ms / 10);
    dt->day = (unsigned char)d;
    dt->month = (unsigned char)m;
    dt->year = (unsigned short)y;
    dt->timezone = (short)((s - local) / 60);
    dt->weekday = (unsigned char)(((days % 7) + 11) % 7);   // 1970-01-01 was a Thursday
    return 0;
}

int HostAtProcessEnd(void (*fn)(void)) {
    if (g_end_count >= 8) return -1;
    g_end_calls[g_end_count++] = fn;
    return 0;
}

void HostExit(unsigned long action, unsigned long code) {
    (void)action;   // the library starts no threads: ending a thread ends the process
    hostimpl::RunProcessEnd();
    lx::exit_group((long)code);
}

APIRET HostQueryDbcsEnv(unsigned long len, const HostCountryCode *, char *buf) {
    // No double-byte ranges unless a code page is configured (VXRT_DBCS=932
    // selects the lead bytes 0x81-0x9F and 0xE0-0xFC).
    if (!buf || len < 2) return HOSTERR_BUFFER_OVERFLOW;
    for (unsigned long i = 0; i < len; ++i) buf[i] = 0;
    if (const char *v = Setting("VXRT_DBCS")) {
        if (v[0] == '9' && v[1] == '3' && v[2] == '2' && v[3] == 0) {
            static const unsigned char k932[] = { 0x81, 0x9F, 0xE0, 0xFC, 0, 0 };
            if (len < sizeof k932) return HOSTERR_BUFFER_OVERFLOW;
            Copy(buf, k932, sizeof k932);
        }
    }
    return 0;
}

} // extern "C"
