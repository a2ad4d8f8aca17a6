// _exit ends the process at once: no static destructor runs.
#include <stdlib.h>
struct Guard { ~Guard() { _exit(42); } };
Guard guard;
int main() { _exit(7); }
