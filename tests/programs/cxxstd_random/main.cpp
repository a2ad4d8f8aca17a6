// Random numbers: the engines and distributions give g++'s sequences for a
// fixed seed, and std::random_device reads its device for as long as asked
// (its data is binary: CR and Ctrl-Z bytes are data, not line ends).
#include <iostream>
#include <random>

int main() {
    std::mt19937 mt(42);
    std::cout << "mt19937:";
    for (int i = 0; i < 4; ++i) std::cout << ' ' << mt();
    std::cout << '\n';
    std::minstd_rand lcg(7);
    std::uniform_int_distribution<int> dice(1, 6);
    std::cout << "dice:";
    for (int i = 0; i < 10; ++i) std::cout << ' ' << dice(lcg);
    std::cout << '\n';
    const char *tokens[] = {"default", "/dev/urandom"};
    for (const char *t : tokens) {
        std::random_device dev(t);
        unsigned long long sum = 0;
        for (int i = 0; i < 20000; ++i) sum += dev();
        std::cout << t << ": 20000 values, mean in range " << (sum / 20000 > 0x40000000u && sum / 20000 < 0xC0000000u)
                  << '\n';
    }
    return 0;
}
