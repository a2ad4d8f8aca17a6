// Formatted output through std::cout, and std::cout interleaved with
// printf: both go through the C streams, in program order.
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <limits>

// Each statement sets format flags on the shared std::cout and prints values that show their
// effect. Except for the width, these settings persist, so most statements restore what they
// changed and the later ones rely on that. The C calls in between keep their place only while the
// default synchronisation with stdio is on.
int main() {
    std::cout << "int " << 42 << ' ' << -17 << ' ' << std::numeric_limits<int>::max() << ' '
              << std::numeric_limits<long long>::min() << '\n';
    printf("printf between\n");
    std::cout << "unsigned " << 4000000000u << ' ' << 18446744073709551615ull << '\n';
    std::cout << "double " << 0.1 << ' ' << 1.0 / 3 << ' ' << 1e21 << ' ' << 123456789.0 << ' ' << -0.0 << '\n';
    std::cout << std::setprecision(10) << "prec10 " << 3.14159265358979 << ' ' << 2.0 / 3 << '\n';
    // With fixed, the precision counts decimals instead of significant digits: 3.14 2.50
    // 1000000.00.
    std::cout << std::fixed << std::setprecision(2) << "fixed " << 3.14159 << ' ' << 2.5 << ' ' << 1e6 << '\n';
    std::cout << std::scientific << "sci " << 12345.6789 << ' ' << 0.000123 << '\n';
    // Clearing the field brings back the default notation, but the precision of 2 remains and is
    // reset separately.
    std::cout.unsetf(std::ios::floatfield);
    std::cout << std::setprecision(6);
    std::cout << "float " << 1.5f << ' ' << 3.4e38f << '\n';
    fputs("fputs between\n", stdout);
    std::cout << std::hex << "hex " << 255 << ' ' << std::showbase << 255 << ' ' << std::uppercase << 0xabc
              << std::nouppercase << std::noshowbase << std::dec << '\n';
    std::cout << std::oct << "oct " << 8 << std::dec << '\n';
    std::cout << std::boolalpha << "bool " << true << ' ' << false << std::noboolalpha << ' ' << true << '\n';
    // setw holds for the next item only, so it is repeated. internal puts the padding between sign
    // and digits.
    std::cout << '[' << std::setw(8) << "right" << "][" << std::left << std::setw(8) << "left" << "]["
              << std::internal << std::setw(8) << -42 << "]\n"
              << std::right;
    std::cout << std::setfill('.') << std::setw(10) << 7 << std::setfill(' ') << '\n';
    std::cout << std::showpos << "showpos " << 5 << ' ' << 0 << std::noshowpos << '\n';
    char c = 'x';
    // The cast selects the pointer overload, which prints an address value.
    std::cout << "char " << c << ' ' << static_cast<int>(c) << " ptr-null " << static_cast<const void *>(nullptr)
              << '\n';
    std::cout << "long double " << 1.25L << '\n';
    printf("printf %d\n", 3);
    std::cout << "cout after" << std::endl;
    std::cerr << "cerr line\n";
    // The count is explicit: seven letters and the newline.
    std::cout.write("written\n", 8);
    std::cout.put('!').put('\n');
    return 0;
}
