// The floating-point unit's control and status words.
#include <float.h>

namespace {
inline unsigned short GetCW() { unsigned short cw; __asm__ volatile("fnstcw %0" : "=m"(cw)); return cw; }
inline void SetCW(unsigned short cw) { __asm__ volatile("fldcw %0" : : "m"(cw)); }
inline unsigned short GetSW() { unsigned short sw; __asm__ volatile("fnstsw %0" : "=m"(sw)); return sw; }

// Reserved bit 6 of the control word reads back as 1 from the unit whatever
// was loaded, so the unit cannot say what the program last gave it: the
// library keeps that here.  _fpninit's word has it (0x037F), _fpreset's
// does not (0x0322), and _control87 reports and replaces it like any other.
unsigned short g_reserved_bit;
const unsigned short kReserved = 0x40;
}

extern "C" {

// Returns the previous control word; bits selected by mask take new's values.
unsigned int _control87(unsigned int new_cw, unsigned int mask) {
    unsigned short old = (unsigned short)((GetCW() & ~kReserved) | g_reserved_bit);
    if (mask) {
        unsigned short cw = (unsigned short)((old & ~mask) | (new_cw & mask));
        g_reserved_bit = cw & kReserved;
        // Unmasking an exception whose flag is already raised would trap at
        // the next instruction: only then are the flags cleared.
        if (GetSW() & ~cw & 0x3F) __asm__ volatile("fnclex");
        SetCW(cw);
    }
    return old;
}

unsigned int _clear87(void) {
    unsigned short sw = GetSW();
    __asm__ volatile("fnclex");
    return sw;
}

unsigned int _status87(void) { return GetSW(); }

// Re-initialises the unit and loads the library's default control word.
void _fpreset(void) {
    __asm__ volatile("fninit");
    SetCW(CW_DEFAULT);
    g_reserved_bit = CW_DEFAULT & kReserved;
}

// Re-initialises the unit only (control word 0x037F).
void _fpninit(void) {
    __asm__ volatile("fninit");
    g_reserved_bit = kReserved;
}

}
