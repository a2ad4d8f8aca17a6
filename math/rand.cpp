// rand and srand: a linear congruential generator over one process-wide
// seed (no lock, like the rest of the library's process-wide state).
#include <stdlib.h>

namespace { unsigned long g_seed = 1; }

extern "C" int rand(void) {
    g_seed = g_seed * 1103515245ul + 12345ul;
    return (int)((g_seed >> 16) & 0x7FFF);
}

extern "C" void srand(unsigned int seed) { g_seed = seed; }
