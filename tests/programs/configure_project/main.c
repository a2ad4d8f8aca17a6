/* The runner's own build of this folder; check.sh configures and builds
   project/ with CC=vxcc and runs what it built. */
#include <stdio.h>

int main(void) { return puts("configure") < 0; }
