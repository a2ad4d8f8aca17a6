// Exceptions the standard library throws, caught by the program: their
// types, what() texts and the state left behind.
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// Each block in main provokes one failure and catches it by reference, so a block that throws does
// not stop the next one. Tracker counts its living instances in a static member, which lets main
// see that unwinding destroyed all of them. Picky refuses the value 3, which makes a vector
// insertion fail halfway through a loop.
struct Tracker {
    static int live;
    Tracker() { ++live; }
    Tracker(const Tracker &) { ++live; }
    ~Tracker() { --live; }
};
int Tracker::live;

struct Picky {
    int n;
    explicit Picky(int i) : n(i) {
        if (i == 3) throw std::runtime_error("no threes");
    }
};

int main() {
    std::vector<int> v(4, 1);
    try {
        // Valid indexes are 0 to 3, so 4 is the first one at() rejects.
        v.at(4) = 2;
    } catch (const std::out_of_range &e) {
        std::cout << "out_of_range: " << e.what() << '\n';
    }
    std::string s = "abc";
    try {
        // A start equal to the size, 3 here, would give an empty string; only a start beyond it
        // throws.
        s.substr(5);
    } catch (const std::out_of_range &e) {
        std::cout << "substr: " << e.what() << '\n';
    }
    std::map<std::string, int> m;
    try {
        // Unlike operator[], at() does not insert the missing key.
        m.at("missing");
    } catch (const std::exception &e) {
        std::cout << "map::at: " << e.what() << '\n';
    }
    try {
        std::stoi("nothing");
    } catch (const std::invalid_argument &e) {
        std::cout << "invalid_argument: " << e.what() << '\n';
    }
    try {
        std::stoi("99999999999");
    } catch (const std::out_of_range &e) {
        std::cout << "stoi range: " << e.what() << '\n';
    }
    try {
        // This many ints take more bytes than size_t can count, so the length check fails before
        // any allocation.
        std::vector<int> huge(std::size_t(-1) / 2);
    } catch (const std::length_error &e) {
        std::cout << "length_error: " << e.what() << '\n';
    } catch (const std::bad_alloc &e) {
        std::cout << "bad_alloc: " << e.what() << '\n';
    }
    try {
        // Two of these do not fit in a 32-bit address space (reserved, not
        // touched).
        std::vector<char> a, b;
        a.reserve(0x7ff00000);
        b.reserve(0x7ff00000);
        std::cout << "both fit\n";
    } catch (const std::bad_alloc &e) {
        std::cout << "bad_alloc: " << e.what() << '\n';
    }
    try {
        std::function<void()> f;
        f();
    } catch (const std::bad_function_call &e) {
        std::cout << "bad_function_call: " << e.what() << '\n';
    }
    try {
        std::shared_ptr<int> sp;
        // A weak_ptr made from an empty shared_ptr owns nothing. Constructing a shared_ptr from it
        // throws, where lock() would return an empty one.
        std::weak_ptr<int> wp = sp;
        std::shared_ptr<int> again(wp);
    } catch (const std::bad_weak_ptr &e) {
        std::cout << "bad_weak_ptr: " << e.what() << '\n';
    }
    // A throwing constructor inside a container operation: the elements
    // built so far are destroyed and the vector keeps its old contents.
    std::vector<Picky> ps;
    ps.emplace_back(1);
    try {
        // The value 2 is added, 3 throws and ends the loop, so 4 and 5 are never tried and the
        // size stays 2.
        for (int i = 2; i < 6; ++i) ps.emplace_back(i);
    } catch (const std::runtime_error &e) {
        std::cout << "runtime_error: " << e.what() << ", kept " << ps.size() << '\n';
    }
    try {
        std::vector<Tracker> t(5);
        std::cout << "live " << Tracker::live << '\n';
        // The vector is destroyed during unwinding, before the handler runs, so live goes from 5
        // back to 0.
        throw std::logic_error("leaving");
    } catch (const std::logic_error &e) {
        std::cout << e.what() << ", live " << Tracker::live << '\n';
    }
    try {
        throw std::overflow_error("custom overflow");
    } catch (const std::runtime_error &e) {
        std::cout << "as runtime_error: " << e.what() << '\n';
    }
    return 0;
}
