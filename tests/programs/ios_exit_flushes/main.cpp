// cout output still written when the program ends through exit, after the
// atexit functions, which may write to cout themselves.
#include <iostream.h>
#include <stdlib.h>

static void Bye() { cout << "atexit function" << '\n'; }

int main() {
    atexit(Bye);
    cout << "before exit, not flushed" << '\n';
    cout << 42;
    exit(3);
}
