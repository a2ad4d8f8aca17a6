// _exit ends the process without the library's shut-down: what cout holds
// is lost; cerr's output (written before, so that its tie to cout does not
// flush the rest) is already out.
#include <iostream.h>
#include <stdlib.h>

int main() {
    cerr << "written at once" << '\n';
    cout << "never written";
    _exit(7);
}
