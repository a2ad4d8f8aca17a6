// Operator new and delete under the names g++ emits (ILP32: size is unsigned int).
#include <stdlib.h>

void *operator new(unsigned int n) { return malloc(n ? n : 1); }
void *operator new[](unsigned int n) { return malloc(n ? n : 1); }
void operator delete(void *p) noexcept { free(p); }
void operator delete[](void *p) noexcept { free(p); }
void operator delete(void *p, unsigned int) noexcept { free(p); }
void operator delete[](void *p, unsigned int) noexcept { free(p); }
