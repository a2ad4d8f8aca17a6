// Strings and string streams: building, searching, splitting, converting
// numbers to text and back.
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// One greeting is built up and searched, and an edited copy leaves it intact for the reversal at
// the end. The middle part reads typed values and comma-separated fields out of string streams and
// formats numbers into another. Direct conversions between numbers and text follow, with wide
// strings after them.
int main() {
    std::string s = "Hello";
    s += ", ";
    s.append("world");
    s.push_back('!');
    std::cout << s << " (" << s.size() << ")\n";
    std::cout << "find world " << s.find("world") << ", rfind l " << s.rfind('l') << ", npos "
              << (s.find("xyz") == std::string::npos) << '\n';
    std::cout << "substr " << s.substr(7, 5) << ", compare " << (s.compare(0, 5, "Hello") == 0) << '\n';
    std::string t = s;
    t.replace(0, 5, "Goodbye");
    // Inserting at size() - 1 puts the text before the final '!', giving "Goodbye, world again!"
    // until the comma is erased.
    t.insert(t.size() - 1, " again");
    t.erase(t.find(','), 1);
    std::cout << t << '\n';
    std::string big;
    // The letters cycle every 26, so the tail from 995 starts at 995 % 26 = 7, which is "hijkl".
    for (int i = 0; i < 1000; ++i) big += char('a' + i % 26);
    std::cout << "big " << big.size() << ' ' << big.substr(995) << '\n';

    // >> skips any whitespace, so the newline separates beta and gamma just as a space would.
    std::istringstream in("alpha 12 3.5 beta\ngamma -7");
    std::string w1, w2, w3;
    int a, b;
    double x;
    in >> w1 >> a >> x >> w2 >> w3 >> b;
    std::cout << w1 << '|' << a << '|' << x << '|' << w2 << '|' << w3 << '|' << b << '\n';

    // The two adjacent commas yield an empty third part, so there are four parts.
    std::istringstream csv("one,two,,four");
    std::vector<std::string> parts;
    std::string part;
    while (std::getline(csv, part, ',')) parts.push_back(part);
    std::cout << "parts " << parts.size() << ':';
    for (const auto &p : parts) std::cout << " [" << p << ']';
    std::cout << '\n';

    std::ostringstream os;
    // Fill, alignment, base and precision persist from item to item, while each setw covers one.
    // The zero fill with right alignment goes before the sign: 000-42.
    os << std::setw(6) << 42 << '|' << std::left << std::setw(6) << 42 << '|' << std::setfill('0') << std::right
       << std::setw(6) << -42 << '|' << std::hex << 255 << '|' << std::showbase << 255 << '|' << std::dec
       << std::setprecision(3) << 3.14159 << '|' << std::fixed << 2.5 << '|' << std::scientific << 12345.678;
    std::cout << os.str() << '\n';

    std::cout << std::to_string(42) << ' ' << std::to_string(-7L) << ' ' << std::to_string(1234567890123LL) << ' '
              << std::to_string(3.5) << '\n';
    std::cout << std::stoi("123") + 1 << ' ' << std::stol("-99") << ' ' << std::stoul("ff", nullptr, 16) << ' '
              << std::stod("2.5e3") << ' ' << std::stoll("9000000000") << '\n';
    std::size_t used;
    // used counts the skipped spaces too: two spaces and two digits make 4, the index of 'a'.
    int v = std::stoi("  77abc", &used);
    std::cout << "stoi " << v << " used " << used << '\n';

    std::wstring ws = L"wide";
    ws += L" string";
    std::cout << "wstring " << ws.size() << ' ' << (ws.find(L"str") != std::wstring::npos) << ' '
              << sizeof(wchar_t) * 8 << "-bit units\n";
    // Parentheses mean five copies of '*'; braces would make a two-character string.
    std::string chars(5, '*');
    std::cout << chars << ' ' << std::string(s.rbegin(), s.rend()) << '\n';
    return 0;
}
