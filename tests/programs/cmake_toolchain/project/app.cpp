/*
 * Prints 3 only if c's constructor ran before main.
 */
#include <stdio.h>
struct Counter { int n; Counter() : n(3) {} };
static Counter c;
int main() { printf("cxx %d\n", c.n); return 0; }
