// How the unwinder finds the unwind tables of a static program: the
// program's own headers (the linker places the ELF header at __ehdr_start)
// name the loaded segments and the sorted index of the frame descriptions
// (.eh_frame_hdr).  There is one object, the program; nothing is loaded later.
#include "cxxrt/itanium.h"

namespace {

struct Elf32Ehdr {
    unsigned char ident[16];
    unsigned short type, machine;
    unsigned int version, entry, phoff, shoff, flags;
    unsigned short ehsize, phentsize, phnum, shentsize, shnum, shstrndx;
};

struct Elf32Phdr {
    unsigned int type, offset, vaddr, paddr, filesz, memsz, flags, align;
};

const unsigned kPtLoad = 1;
const unsigned kPtGnuEhFrame = 0x6474e550;

} // namespace

extern "C" {

extern const Elf32Ehdr __ehdr_start __attribute__((weak, visibility("hidden")));

// What dl_iterate_phdr reports for each loaded object.
struct dl_phdr_info {
    unsigned int dlpi_addr;
    const char *dlpi_name;
    const Elf32Phdr *dlpi_phdr;
    unsigned short dlpi_phnum;
    unsigned long long dlpi_adds;
    unsigned long long dlpi_subs;
    unsigned int dlpi_tls_modid;
    void *dlpi_tls_data;
};

// What _dl_find_object reports for the object containing an address.
struct dl_find_object {
    unsigned long long dlfo_flags;
    void *dlfo_map_start;
    void *dlfo_map_end;
    void *dlfo_link_map;
    void *dlfo_eh_frame;
    void *dlfo_eh_dbase;
    unsigned long long dlfo_reserved[7];
};

// Calls fn once, for the program; stops at and returns fn's first non-zero
// result.
int dl_iterate_phdr(int (*fn)(dl_phdr_info *, unsigned int, void *), void *data) {
    if (!&__ehdr_start) return 0;
    dl_phdr_info info = {};
    info.dlpi_addr = 0;
    info.dlpi_name = "";
    info.dlpi_phdr = (const Elf32Phdr *)((const char *)&__ehdr_start + __ehdr_start.phoff);
    info.dlpi_phnum = __ehdr_start.phnum;
    info.dlpi_adds = 1;
    info.dlpi_subs = 0;
    return fn(&info, sizeof info, data);
}

// 0 and *result filled when pc lies in the program's loaded segments; -1
// otherwise.  The unwinder asks for every frame it passes, so the segments'
// range is read from the headers once.
int _dl_find_object(void *pc, dl_find_object *result) {
    static unsigned long lo, hi;
    static void *eh;
    if (!hi) {
        if (!&__ehdr_start) return -1;
        const Elf32Phdr *ph = (const Elf32Phdr *)((const char *)&__ehdr_start + __ehdr_start.phoff);
        unsigned long l = ~0ul, h = 0;
        for (unsigned i = 0; i < __ehdr_start.phnum; ++i) {
            if (ph[i].type == kPtLoad) {
                if (ph[i].vaddr < l) l = ph[i].vaddr;
                if (ph[i].vaddr + ph[i].memsz > h) h = ph[i].vaddr + ph[i].memsz;
            } else if (ph[i].type == kPtGnuEhFrame) {
                eh = (void *)(unsigned long)ph[i].vaddr;
            }
        }
        lo = l;
        hi = h;
    }
    unsigned long addr = (unsigned long)pc;
    if (addr < lo || addr >= hi) return -1;
    *result = dl_find_object{};
    result->dlfo_map_start = (void *)lo;
    result->dlfo_map_end = (void *)hi;
    result->dlfo_eh_frame = eh;
    return 0;
}

} // extern "C"
