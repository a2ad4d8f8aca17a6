/* scanf on the standard input as a program sees it: text-mode line ends,
   the stopping character left for the next call, the ieee form's words, and
   -1 at the end.  The exit code is a mask of the checks that failed. */
#include <stdio.h>
#include <string.h>

int main(void) {
    int fails = 0, a = 0, b = 0, n = 0;
    char word[16] = "";
    double d = 0;
    if (scanf("%d,%d%n", &a, &b, &n) != 2 || a != 12 || b != -7 || n != 5) fails |= 1;
    if (scanf("%15s", word) != 1 || strcmp(word, "hello") != 0) fails |= 2;
    if (_scanfieee("%lf", &d) != 1 || !(d < -1e308)) fails |= 4;
    if (scanf("%lf", &d) != 1 || d != 0.25) fails |= 8;
    if (scanf("%d", &a) != 0) fails |= 16;            /* x is not a number */
    if (scanf("x%c", word) != 1 || word[0] != '\n') fails |= 32;
    if (scanf("%d", &a) != -1) fails |= 64;
    return fails;
}
