/* A failed assertion prints message 101 with the expression, the file and
   the line on standard error and ends with 3; NDEBUG switches assert off on
   the next inclusion of <assert.h>. */
#include <assert.h>
#define NDEBUG
#include <assert.h>

static int off(int x) {
    assert(x == 12345);
    return x;
}

#undef NDEBUG
#include <assert.h>

int main(int argc, char **argv) {
    (void)argv;
    off(argc);
#line 40 "main.c"
    assert(argc > 5);
    return 0;
}
