// cin and cout on a terminal: the prompt goes out before cin waits for
// the line typed (cin is tied to cout), and the answer follows it.
#include <iostream.h>
#include <io.h>
int main() {
    int n = 0;
    cout << "tty " << _isatty(0) << _isatty(1) << " number? ";
    cin >> n;
    cout << "got " << n * 2 << endl;
    return 0;
}
