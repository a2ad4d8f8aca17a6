// A classic stream program: a formatting table, a report from standard
// input, a file written and read back and formatting into arrays.  The same
// source is built against the system's C++ library through headers that map
// the classic names onto the standard streams (std/).
#include <iostream.h>
#include <iomanip.h>
#include <fstream.h>
#include <strstrea.h>
#include <string.h>

// Adjustment and sign settings as manipulators of the program's own.
static ios &Left(ios &s) { s.setf(ios::left, ios::adjustfield); return s; }
// Passing the mask clears the other adjustment bits first, so exactly one of left, right and
// internal is set afterwards.
static ios &Right(ios &s) { s.setf(ios::right, ios::adjustfield); return s; }
// Padding goes between the sign and the digits: -7 in width 12 with fill '0' prints as
// -00000000007.
static ios &Internal(ios &s) { s.setf(ios::internal, ios::adjustfield); return s; }

static void Integers() {
    // The smallest 32-bit value is written as a subtraction because 2147483648 does not fit a
    // 32-bit long before the minus is applied.
    const long values[] = {0, 7, -7, 100, 255, -255, 65536, 2147483647L, -2147483647L - 1};
    for (unsigned i = 0; i < sizeof values / sizeof values[0]; ++i) {
        long v = values[i];
        // The width falls back to 0 after each inserted value, so setw is repeated. Fill, base,
        // adjustment and flags persist, so each is put back within the statement. Hex and octal
        // show a negative value as its unsigned bit pattern.
        cout << "int " << v << ": [" << setw(12) << v << "] [" << setw(12) << Left << v << Right
             << "] [" << setfill('0') << setw(12) << Internal << v << setfill(' ') << Right
             << "] [" << hex << v << "] [" << oct << v << "] [" << setiosflags(ios::uppercase) << hex << v
             << resetiosflags(ios::uppercase) << dec << "] [" << setiosflags(ios::showpos) << v << resetiosflags(ios::showpos) << "]\n";
        if (v != 0) {
            cout << "int-base " << v << ": [" << setiosflags(ios::showbase) << hex << v << "] [" << oct << v << dec
                 << resetiosflags(ios::showbase) << "]\n";
        }
    }
    // Zero is kept out of the loop's base test because the standard streams give it no 0x prefix,
    // even with showbase.
    cout << "zero-base: [" << setiosflags(ios::showbase) << hex << 0L << "] [" << oct << 0L << dec << resetiosflags(ios::showbase) << "]\n";
    unsigned long u = 4294967295ul;
    cout << "unsigned: " << u << ' ' << hex << u << dec << '\n';
    short s = -12;
    unsigned short us = 65535;
    cout << "short: " << s << ' ' << us << '\n';
}

static void Floats() {
    const double values[] = {0.0, 1.0, -2.5, 3.14159265358979, 1234567.891, 0.000123456, 1e100, -6.02e23};
    const int precs[] = {1, 3, 6, 10};
    for (unsigned i = 0; i < sizeof values / sizeof values[0]; ++i) {
        double v = values[i];
        for (unsigned p = 0; p < sizeof precs / sizeof precs[0]; ++p) {
            cout << setprecision(precs[p]);
            // With neither fixed nor scientific set, the precision counts significant digits; with
            // fixed it counts digits after the point. At precision 3, 3.14159265358979 gives 3.14,
            // then 3.142. Fixed is cleared before scientific is set, since both together select
            // another format.
            cout << "float " << i << '/' << precs[p] << ": [" << v << "] [" << setw(16) << v << "] ["
                 << setiosflags(ios::fixed) << v << "] [" << resetiosflags(ios::fixed)
                 << setiosflags(ios::scientific) << v << "] [" << setiosflags(ios::uppercase) << v
                 << resetiosflags(ios::scientific | ios::uppercase) << "] [" << setiosflags(ios::showpoint)
                 << v << resetiosflags(ios::showpoint) << "] [" << setw(14) << Internal << setiosflags(ios::showpos) << v
                 << resetiosflags(ios::showpos) << Right << "]\n";
        }
    }
    cout << setprecision(0) << "float-prec0: [" << 2.0 / 3 << "] [" << 1234567.0 << "]\n";
    // Puts back the default precision of 6, which the later sections rely on.
    cout << setprecision(6) << "float-default: [" << 2.0 / 3 << "]\n";
}

static void Strings() {
    // A width is only a minimum, so "abcdef" in width 2 is printed whole.
    cout << "str: [" << setw(8) << "abc" << "] [" << setw(8) << Left << "abc" << Right << "] ["
         << setfill('*') << setw(8) << "abc" << setfill(' ') << "] [" << setw(2) << "abcdef" << "]\n";
    cout << "char-width: [" << setw(4) << 'x' << "]\n";
    cout << "chars: [" << 'a' << (char)66 << "]\n";
}

// Numbers, words and lines from standard input.
static void Input() {
    int n = 0;
    long sum = 0;
    int count = 0;
    // The terminating 0 is consumed but neither summed nor counted.
    while (cin >> n && n != 0) {
        sum += n;
        ++count;
    }
    cout << "input: " << count << " numbers, sum " << sum << '\n';
    long h = 0;
    // The base also persists for input; without dec the later int would be read as hexadecimal.
    cin >> hex >> h >> dec;
    cout << "input-hex: " << h << '\n';
    double d = 0;
    cin >> d;
    cout << "input-double: " << d << '\n';
    char word[32];
    // Width 6 takes at most five characters plus the NUL and leaves the rest for the next read:
    // "abcdefgh" gives "abcde", then "fgh".
    cin >> setw(6) >> word;
    cout << "input-word: " << word << '\n';
    cin >> word;
    cout << "input-rest: " << word << '\n';
    char line[80];
    // The first getline uses up what is left of the word's line, including its newline; the second
    // reads the next full line. gcount includes the extracted newline, so "hello" counts 6.
    cin.getline(line, sizeof line);
    cin.getline(line, sizeof line);
    cout << "input-line: [" << line << "] " << cin.gcount() << '\n';
    int big = 0;
    cin >> big;
    cout << "input-overflow: " << big << ' ' << (cin.fail() ? "fail" : "good") << '\n';
    // A number too large for int sets the fail state, and the ignore and getline below would do
    // nothing until it is cleared.
    cin.clear();
    cin.ignore(1000, '\n');
    cin.getline(line, sizeof line);
    cout << "input-last: [" << line << "] " << (cin.eof() ? "eof" : "more") << '\n';
}

static void Files() {
    {
        // The inner block ends the stream's life, which flushes and closes the file before it is
        // opened for reading.
        ofstream out("items.txt");
        out << "widget " << 4 << ' ' << 2.5 << '\n' << "gadget " << 10 << ' ' << 0.75 << '\n';
    }
    ifstream in("items.txt");
    char name[32];
    int qty;
    double price;
    double total = 0;
    // All three fields must be read for the body to run. The two records give 10.00 and 7.50, so
    // the total is 17.5.
    while (in >> name >> qty >> price) {
        cout << "file: " << setw(8) << Left << name << Right << setw(4) << qty << setw(8)
             << setprecision(2) << setiosflags(ios::fixed) << qty * price << resetiosflags(ios::fixed)
             << setprecision(6) << '\n';
        total += qty * price;
    }
    cout << "file-total: " << total << '\n';
    // Binary mode makes the end position a true byte count: 28 where a newline is one byte, 30
    // where it is written as two.
    ifstream again("items.txt", ios::in | ios::binary);
    again.seekg(0, ios::end);
    cout << "file-size: " << again.tellg() << '\n';
    ifstream missing("no-such-file.txt");
    cout << "file-missing: " << (missing ? "open" : "failed") << '\n';
}

static void Arrays() {
    char buf[64];
    ostrstream o(buf, sizeof buf);
    // ends stores the NUL that lets buf be printed as a string; the stream does not add one
    // itself.
    o << "total=" << setw(5) << 42 << ", ratio=" << 0.125 << ends;
    cout << "ostrstream: " << buf << '\n';
    ostrstream d;
    for (int i = 0; i < 100; ++i) d << i % 10;
    d << ends;
    // Without a caller's array the stream grows its own buffer. str() freezes it and hands it to
    // the caller, hence the delete[] below. Of the 100 digits, s + 90 shows the last ten.
    char *s = d.str();
    cout << "ostrstream-dynamic: " << strlen(s) << ' ' << s + 90 << '\n';
    delete[] s;
    istrstream in("17 abc 2.5");
    int i;
    char w[8];
    double x;
    in >> i >> w >> x;
    cout << "istrstream: " << i << ' ' << w << ' ' << x << '\n';
}

// The sections share cout and its lasting format settings, so each must restore what it changes
// before the next one runs.
int main() {
    Integers();
    Floats();
    Strings();
    Input();
    Files();
    Arrays();
    cout << "end" << endl;
    return 0;
}
