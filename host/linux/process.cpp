// The process as the host sees it: information blocks, system values, the
// date and time, and the end of the process.
#include "host/linux/hostimpl.h"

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
char *BuildBlock(char **strs, int n, bool double_nul_tail) {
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
    if (double_nul_tail) p[1] = 0;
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
    if (g_ending) return;
    g_ending = 1;
    while (g_end_count > 0) g_end_calls[--g_end_count]();
}

extern "C" {

void HostStartProcess(int argc, char **argv, char **envp) {
    hostimpl::StartFastPaths(envp);
    int n = 0;
    while (envp && envp[n]) ++n;
    g_proc.pid = (unsigned long)lx::getpid();
    g_proc.ppid = (unsigned long)lx::getppid();
    g_proc.env = BuildBlock(envp, n, false);
    g_proc.cmdline = BuildBlock(argv, argc, true);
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
