/* Standard input from a file: switching it to binary mode after a text read
   continues right after the bytes the program has seen. */
#include <stdio.h>

int main(void) {
    char buf[16];
    size_t n;
    if (getchar() != 'a') return 1;
    if (freopen("", "rb", stdin) != stdin) return 2;
    n = fread(buf, 1, sizeof buf, stdin);
    fwrite(buf, 1, n, stdout);
    return 0;
}
