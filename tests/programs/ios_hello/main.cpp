// The first program of every C++ textbook.
#include <iostream.h>

int main() {
    cout << "Hello, world!" << endl;
    return 0;
}
