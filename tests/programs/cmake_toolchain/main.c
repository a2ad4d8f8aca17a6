/* The runner's own build of this folder; check.sh builds project/ with the
   toolchain file and runs that. */
#include <stdio.h>

int main(void) { return puts("toolchain") < 0; }
