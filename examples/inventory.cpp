// A classic C++ report: reads inventory.txt with ifstream, builds each line
// in a char array with ostrstream, and prints a table through cout with the
// manipulators of <iomanip.h>.
#include <iostream.h>
#include <iomanip.h>
#include <fstream.h>
#include <strstrea.h>

// Input lines become entries of a fixed 32-slot array, and a second pass over the filled slots
// prints the rows while summing pieces and value for the closing line.
struct Item {
    char name[16];
    long qty;
    double price;
};

int main() {
    ifstream in("inventory.txt");
    if (!in) {
        cerr << "inventory.txt: cannot open" << endl;
        return 1;
    }
    Item items[32];
    int n = 0;
    char line[128];
    while (n < 32 && in.getline(line, sizeof line)) {
        if (line[0] == '#' || line[0] == 0) continue;
        istrstream fields(line);
        Item &it = items[n];
        // The width of 16 stores at most 15 characters plus the NUL; the rest of a longer name is
        // then read as qty.
        fields >> setw(sizeof it.name) >> it.name >> it.qty >> it.price;
        // A line that fails to convert leaves n alone, so the next line reuses its slot.
        if (fields) ++n;
    }

    cout << setiosflags(ios::left) << setw(12) << "part" << resetiosflags(ios::left)
         << setw(8) << "qty" << setw(10) << "price" << setw(12) << "value" << endl;
    // Padding an empty string draws the rule: 12 + 8 + 10 + 12 = 42 columns.
    cout << setfill('-') << setw(42) << "" << setfill(' ') << endl;
    double total = 0;
    long pieces = 0;
    for (int i = 0; i < n; ++i) {
        const Item &it = items[i];
        double value = it.qty * it.price;
        total += value;
        pieces += it.qty;
        char note[32];
        ostrstream s(note, sizeof note);
        if (it.qty == 0) s << "  (reorder)";
        else if (it.qty >= 200) s << "  (" << it.qty / 50 << " boxes of 50)";
        // For quantities 1 to 199 this NUL is all that note receives, making it an empty string.
        s << ends;
        cout << setiosflags(ios::left) << setw(12) << it.name << resetiosflags(ios::left)
             << setw(8) << it.qty << setiosflags(ios::fixed) << setprecision(2)
             << setw(10) << it.price << setw(12) << value << resetiosflags(ios::fixed)
             << note << '\n';
    }
    cout << setfill('-') << setw(42) << "" << setfill(' ') << '\n';
    ostrstream summary;
    summary << n << " parts, " << pieces << " pieces, worth " << setiosflags(ios::fixed)
            << setprecision(2) << total << ends;
    // str() freezes the dynamic buffer and passes ownership to the caller, hence the delete[]
    // below.
    char *text = summary.str();
    cout << text << endl;
    delete[] text;
    return 0;
}
