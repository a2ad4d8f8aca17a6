// The thread pointer, the program's static thread-local storage and the
// destructors of its thread-local objects.
//
// Layout (the i386 TLS ABI, variant II, as the linker lays out a static
// program): the thread control block sits at the thread pointer (%gs:0) and
// the TLS block ends just below it, so a variable lives at a negative offset
// from the pointer.
//   tp - round(memsz, align) ... tp   the TLS block: .tdata image, then .tbss zeroed
//   tp + 0x00   the block's own address (what %gs:0 loads)
//   tp + 0x08   the same (the header's self word)
//   tp + 0x14   the stack-protector canary
//   tp + 0x18   the pointer guard
#include "startup/startup.h"
#include <stdlib.h>

namespace {

struct Elf32Phdr {
    unsigned long p_type, p_offset, p_vaddr, p_paddr, p_filesz, p_memsz, p_flags, p_align;
};
enum { PT_TLS = 7 };

struct Tcb {
    void         *tp;            // 0x00
    void         *dtv;           // 0x04
    void         *self;          // 0x08
    unsigned long multiple_threads;   // 0x0C
    unsigned long sysinfo;       // 0x10
    unsigned long stack_guard;   // 0x14
    unsigned long pointer_guard; // 0x18
    unsigned long reserved[9];
};
static_assert(__builtin_offsetof(Tcb, stack_guard) == 0x14, "canary at %gs:0x14");
static_assert(sizeof(Tcb) == 64, "control block size");

// Room for the control block and a small TLS block without asking the host
// for memory; larger blocks get pages of their own.
alignas(64) unsigned char g_static_area[2048];

unsigned long Round(unsigned long v, unsigned long a) { return (v + a - 1) & ~(a - 1); }

unsigned long Word(const unsigned char *p) {
    return (unsigned long)p[0] | (unsigned long)p[1] << 8 | (unsigned long)p[2] << 16 |
           (unsigned long)p[3] << 24;
}

// A fallback for the canary when the kernel gave no random bytes: something
// that differs between runs (clock, process id, stack address).
unsigned long WeakRandom() {
    long s = 0;
    unsigned long ms = 0;
    HostGetUtcTime(&s, &ms);
    HostProcessInfo *pi = nullptr;
    HostGetInfoBlocks(nullptr, &pi);
    unsigned long v = (unsigned long)s * 2654435761u ^ ms << 16 ^ (pi ? pi->pid : 0) * 40503u;
    return v ^ (unsigned long)__builtin_frame_address(0);
}

struct ThreadDtor { void (*fn)(void *); void *obj; ThreadDtor *next; };
ThreadDtor *g_thread_dtors;

} // namespace

// Builds the control block and the TLS block and makes them the thread's;
// false when the host refuses (the program cannot run then).
extern "C" bool _VxStartThreadPointer(void) {
    HostProgramImage img = {};
    HostQueryProgramImage(&img);
    const Elf32Phdr *tls = nullptr;
    if (img.phdr && img.phent == sizeof(Elf32Phdr))
        for (unsigned long i = 0; i < img.phnum; ++i)
            if (((const Elf32Phdr *)img.phdr)[i].p_type == PT_TLS) tls = (const Elf32Phdr *)img.phdr + i;

    unsigned long align = 64, block = 0;
    if (tls) {
        if (tls->p_align > align) align = tls->p_align;
        block = Round(tls->p_memsz, tls->p_align ? tls->p_align : 1);
    }
    unsigned long need = Round(block, align) + sizeof(Tcb);
    unsigned char *area = g_static_area;
    if (need + align > sizeof g_static_area) {
        void *p = nullptr;
        if (HostAllocMem(&p, need + align, HOST_PAG_DEFAULT)) return false;
        area = (unsigned char *)p;
    }
    unsigned char *tp = (unsigned char *)Round((unsigned long)area + block, align);
    if (tls) {
        unsigned char *start = tp - block;
        const unsigned char *image = (const unsigned char *)tls->p_vaddr;
        for (unsigned long i = 0; i < tls->p_filesz; ++i) start[i] = image[i];
        for (unsigned long i = tls->p_filesz; i < block; ++i) start[i] = 0;
    }
    Tcb *t = (Tcb *)tp;
    for (unsigned long i = 0; i < sizeof(Tcb); ++i) tp[i] = 0;
    t->tp = t->self = t;
    unsigned long guard = img.random ? Word(img.random) : WeakRandom();
    unsigned long pguard = img.random ? Word(img.random + 4) : WeakRandom() * 69069u;
    // A zero low byte stops a string overrun from copying the canary out
    // or writing it back whole.
    t->stack_guard = guard & ~0xFFul;
    t->pointer_guard = pguard;
    return HostSetThreadPointer(t) == 0;
}

// Registers the destructor of a thread-local object of the program's one
// thread; they run at exit, newest first, before the exit list and the
// static destructors.
extern "C" int __cxa_thread_atexit_impl(void (*fn)(void *), void *obj, void *) {
    ThreadDtor *d = (ThreadDtor *)malloc(sizeof(ThreadDtor));
    if (!d) return -1;
    d->fn = fn;
    d->obj = obj;
    d->next = g_thread_dtors;
    g_thread_dtors = d;
    return 0;
}

// Runs the thread-local destructors, each removed before its call so that
// one registered meanwhile runs in its turn.
extern "C" void _VxRunThreadDtors(void) {
    while (ThreadDtor *d = g_thread_dtors) {
        g_thread_dtors = d->next;
        void (*fn)(void *) = d->fn;
        void *obj = d->obj;
        free(d);
        fn(obj);
    }
}
