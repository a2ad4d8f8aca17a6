// std::locale names under the generic locale model: "C", "POSIX", the C
// locale with a character set ("C.UTF-8", what LANG holds in most Linux
// environments) and std::locale("") from it work; a locale the model does
// not have is refused with std::runtime_error.
#include <iostream>
#include <locale>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

static void Try(const char *name) {
    try {
        std::locale l(name);
        std::ostringstream os;
        os.imbue(l);
        os << 1234567.5 << ' ' << std::use_facet<std::ctype<char>>(l).toupper('q')
           << std::use_facet<std::numpunct<char>>(l).decimal_point();
        std::cout << '"' << name << "\" is " << l.name() << ": " << os.str() << '\n';
    } catch (const std::runtime_error &e) {
        std::cout << '"' << name << "\" refused: " << e.what() << '\n';
    }
}

int main() {
    static char lang[] = "LANG=C.UTF-8";
    static char all[] = "LC_ALL=";
    putenv(all);
    putenv(lang);
    Try("C");
    Try("POSIX");
    Try("C.UTF-8");
    Try("");
    std::locale::global(std::locale(""));
    std::cout << "global " << std::locale().name() << '\n';
    return 0;
}
