// A static object's destructor can still write to cout; output left in
// cout's buffer by main's return is written at the end.
#include <iostream.h>
#include <iomanip.h>

struct Reporter {
    const char *name;
    Reporter(const char *n) : name(n) { cout << "construct " << name << endl; }
    ~Reporter() { cout << "destroy " << name << " " << setw(4) << hex << 255 << '\n'; }
};

Reporter first("first");
Reporter second("second");

int main() {
    cout << "main returns";
    return 0;
}
