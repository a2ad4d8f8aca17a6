/* Programs built with the drivers get the library's own results, not the
   compiler's replacements: comparison values, class bits, and printf's
   handling of a null string. */
#include <stdio.h>
#include <string.h>
#include <ctype.h>

int main(void) {
    char *volatile none = NULL;
    int r = printf("%s\n", none);
    printf("%d %d %d %d\n", strcmp("ab", "abc"), (isdigit)('7'), (isupper)('Q'), r);
    return 0;
}
