// A stream failure the library throws is caught as std::ios_base::failure
// in both of its forms: the C++11 one (the default) and the one of the
// older library ABI (check.sh builds this again with
// -D_GLIBCXX_USE_CXX11_ABI=0), which the library's thrown object carries
// inside it and the catch matching hands to the handler.
#include <fstream>
#include <iostream>

int main() {
    std::ifstream f;
    f.exceptions(std::ios::failbit);
    try {
        f.open("does-not-exist.txt");
        std::cout << "opened\n";
    } catch (const std::ios_base::failure &e) {
        std::cout << "ios_base::failure: " << e.what() << '\n';
    } catch (...) {
        std::cout << "another exception\n";
    }
    try {
        std::cin.exceptions(std::ios::eofbit);
        int n;
        std::cin >> n;
        std::cout << "read " << n << '\n';
    } catch (const std::exception &e) {
        std::cout << "at end of input: " << e.what() << '\n';
    }
    return 0;
}
