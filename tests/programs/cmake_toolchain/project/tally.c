/*
 * Counts a word at each change from whitespace to text, so runs of spaces add nothing.
 */
#include <ctype.h>
#include "tally.h"
/* Words in text. */
int tally(const char *text) {
    int n = 0, in = 0;
    for (; *text; ++text) {
        if (isspace((unsigned char)*text)) in = 0;
        else if (!in) { in = 1; ++n; }
    }
    return n;
}
