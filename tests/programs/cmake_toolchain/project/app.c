/*
 * Sums tally over the arguments, skipping argv[0], and prints the total.
 */
#include <stdio.h>
#include "tally.h"
int main(int argc, char **argv) {
    int i, n = 0;
    for (i = 1; i < argc; ++i) n += tally(argv[i]);
    printf("%d words\n", n);
    return 0;
}
