// Records from standard input, one per line ("name;count;amount"), split
// with getline and istrstream, checked, and printed as a fixed-point table
// with totals; the summary line is built with ostrstream.  Built against the
// system's C++ streams through std/, the output must be the same.
#include <iostream.h>
#include <iomanip.h>
#include <strstrea.h>
#include <string.h>

int main() {
    char line[256];
    int lines = 0, good = 0;
    long count_total = 0;
    double amount_total = 0;
    cout << setiosflags(ios::left) << setw(14) << "name" << resetiosflags(ios::left) << setw(7)
         << "count" << setw(12) << "amount" << setw(12) << "each" << '\n';
    while (cin.getline(line, sizeof line)) {
        ++lines;
        istrstream in(line, strlen(line));
        char name[32];
        long count;
        double amount;
        in.getline(name, sizeof name, ';');
        char sep = 0;
        if (!(in >> count >> sep) || sep != ';' || !(in >> amount)) {
            cout << "line " << lines << ": not a record\n";
            continue;
        }
        ++good;
        count_total += count;
        amount_total += amount;
        cout << setiosflags(ios::left) << setw(14) << name << resetiosflags(ios::left) << setw(7)
             << count << setiosflags(ios::fixed) << setprecision(2) << setw(12) << amount
             << setprecision(4) << setw(12) << (count ? amount / count : 0.0)
             << resetiosflags(ios::fixed) << setprecision(6) << '\n';
    }
    char summary[128];
    ostrstream s(summary, sizeof summary);
    s << good << " of " << lines << " lines; " << count_total << " items, "
      << setiosflags(ios::fixed) << setprecision(2) << amount_total << ends;
    cout << summary << '\n';
    cout << "hex total: " << hex << setiosflags(ios::uppercase) << count_total << dec << endl;
    return 0;
}
