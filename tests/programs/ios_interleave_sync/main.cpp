// After ios::sync_with_stdio, printf, cout, cerr and clog output appears in
// the order the program wrote it.
#include <iostream.h>
#include <stdio.h>

int main() {
    ios::sync_with_stdio();
    printf("printf 1\n");
    cout << "cout 1\n";
    cerr << "cerr 1\n";
    printf("printf 2\n");
    fputs("fputs 1\n", stdout);
    cout << "cout " << 2 << '\n';
    clog << "clog 1\n";
    putchar('p');
    cout << 'c' << "\n";
    return 0;
}
