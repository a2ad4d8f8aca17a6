/*
 * Prints a constructor-set static and an incremented thread-local: 3 and 42.
 */
#include <stdio.h>
struct Counter { int n; Counter() : n(3) {} };
static Counter c;
static thread_local int tl = 41;
int main() { ++tl; printf("cxx %d %d\n", c.n, tl); return 0; }
