// cout and clog hold 1024 characters: of 1100 short-line characters only
// the first 1024 are written when the process ends without its shut-down.
// A large write goes out whole, after what was waiting, in order.
#include <iostream.h>
#include <stdlib.h>
#include <string.h>

static void Lines(ostream &o, char c) {
    for (int i = 0; i < 110; ++i) {
        for (int k = 0; k < 9; ++k) o << (char)(c + k);
        o << '\n';
    }
}

int main() {
    static char big[3000];
    for (int i = 0; i < 3000; ++i) big[i] = i % 60 == 59 ? '\n' : (char)('0' + i % 10);
    // clog first: it flushes cout, to which it is tied, before each output.
    clog << "log\n";
    clog.write(big, sizeof big);
    Lines(clog, 'A');
    cout << "head\n";
    cout.write(big, sizeof big);
    Lines(cout, 'a');
    _exit(0);
}
