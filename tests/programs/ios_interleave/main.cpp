// printf, cout and cerr on one file without synchronisation: cerr is
// unit-buffered and flushes cout first; clog waits for the end of the
// program, and printf's stream comes last, after the stream classes.
#include <iostream.h>
#include <stdio.h>

int main() {
    printf("printf 1\n");
    cout << "cout 1\n";
    cerr << "cerr 1\n";
    printf("printf 2\n");
    cout << "cout 2\n";
    clog << "clog 1\n";
    cout << "cout 3" << endl;
    cerr << "cerr 2\n";
    return 0;
}
