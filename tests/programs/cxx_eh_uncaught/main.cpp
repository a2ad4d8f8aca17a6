// An exception that leaves main: nothing catches it, so the program ends
// through terminate, abnormally.  The search for a handler finds none before
// anything is unwound, so no destructor runs; the runtime names the type and
// the what() text of an exception derived from std::exception on stderr.
#include <exception>
#include <stdio.h>

struct Oops : std::exception {
    const char *what() const noexcept override { return "oops happened"; }
};
struct Local { ~Local() { fputs("wrong: destructor ran\n", stderr); } };

static void Deep() { Local l; throw Oops(); }

int main() {
    fputs("before the throw\n", stderr);
    Local l;
    Deep();
    fputs("wrong: after the throw\n", stderr);
    return 0;
}
