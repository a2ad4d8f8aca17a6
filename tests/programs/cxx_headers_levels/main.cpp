// The language-support headers at the driver's default level; check.sh
// compiles every public header at each language level from C++98 on.
#include <exception>
#include <new>
#include <typeinfo>
#include <cxxabi.h>
#include <new.h>
#include <stdio.h>

int main() {
    int *p = new (std::nothrow) int(7);
    printf("%s %d %d\n", typeid(*p).name(), *p, std::uncaught_exceptions());
    delete p;
    return 0;
}
