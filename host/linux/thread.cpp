// The thread pointer and what the kernel tells the program about its image.
#include "host/linux/hostimpl.h"

namespace {

enum { AT_NULL = 0, AT_PHDR = 3, AT_PHENT = 4, AT_PHNUM = 5, AT_RANDOM = 25 };
enum : long { NR_set_thread_area = 243 };

HostProgramImage g_image;

// The kernel's segment descriptor request (struct user_desc).
struct UserDesc {
    unsigned long entry_number;
    unsigned long base_addr;
    unsigned long limit;
    unsigned long flags;   // seg_32bit 1, contents 2, read_exec_only 1, limit_in_pages 1,
                           // seg_not_present 1, useable 1
};
enum { kDesc32Bit = 0x01, kDescLimitInPages = 0x10, kDescUseable = 0x40 };

} // namespace

void hostimpl::RecordAuxv(char **envp) {
    if (!envp) return;
    char **e = envp;
    while (*e) ++e;
    for (const unsigned long *av = (const unsigned long *)(e + 1); av[0] != AT_NULL; av += 2) {
        switch (av[0]) {
        case AT_PHDR:   g_image.phdr = (const void *)av[1]; break;
        case AT_PHENT:  g_image.phent = av[1]; break;
        case AT_PHNUM:  g_image.phnum = av[1]; break;
        case AT_RANDOM: g_image.random = (const unsigned char *)av[1]; break;
        default: break;
        }
    }
}

extern "C" {

APIRET HostQueryProgramImage(HostProgramImage *image) {
    if (!image) return HOSTERR_INVALID_PARAMETER;
    *image = g_image;
    return 0;
}

// A flat 4 GB data segment based at the block in one of the thread's TLS
// descriptor slots (the kernel picks a free one), loaded into %gs.
APIRET HostSetThreadPointer(void *block) {
    if (!block) return HOSTERR_INVALID_PARAMETER;
    UserDesc d = { 0xFFFFFFFFul, (unsigned long)block, 0xFFFFFul,
                   kDesc32Bit | kDescLimitInPages | kDescUseable };
    long r = lx::sys1(NR_set_thread_area, (long)&d);
    if (lx::failed(r)) return hostimpl::MapKernelError(-r);
    unsigned long sel = (d.entry_number << 3) | 3;
    __asm__ volatile("movw %w0, %%gs" : : "q"(sel) : "memory");
    return 0;
}

} // extern "C"
