// File streams: writing a text file, reading it back line by line and word
// by word, appending, binary blocks and positioning.
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

// Files written in the early steps are the input of later ones, so the blocks must run in this
// order. Writers sit in their own scopes because the destructor flushes and closes the file before
// a reader opens it. The last steps use one stream for both directions and then try a file that is
// not expected to exist.
int main() {
    {
        std::ofstream out("lines.txt");
        out << "first line\n"
            << "second " << 2 << '\n'
            << "third: " << 3.5 << '\n';
        // getline still delivers this unterminated line; the following call finds nothing and sets
        // failbit, which ends the loop.
        out << "no newline at the end";
    }
    std::ifstream in("lines.txt");
    std::string line;
    int n = 0;
    while (std::getline(in, line)) std::cout << ++n << ": [" << line << "] " << line.size() << '\n';
    std::cout << "eof " << in.eof() << ", fail " << in.fail() << '\n';
    in.close();

    {
        std::ofstream app("lines.txt", std::ios::app);
        // The leading newline finishes the open last line, so "end" and "appended" stay separate
        // words, 12 in all.
        app << "\nappended\n";
    }
    std::ifstream words("lines.txt");
    std::vector<std::string> all;
    std::string w;
    while (words >> w) all.push_back(w);
    std::cout << all.size() << " words, last " << all.back() << '\n';

    {
        std::ofstream bin("data.bin", std::ios::binary);
        // Without binary mode, a platform that translates line ends could change byte 10 and shift
        // the offsets used below.
        for (int i = 0; i < 256; ++i) bin.put(static_cast<char>(i));
        int values[3] = {1, -2, 300000};
        bin.write(reinterpret_cast<const char *>(values), sizeof values);
    }
    std::ifstream rb("data.bin", std::ios::binary);
    rb.seekg(0, std::ios::end);
    std::cout << "binary size " << rb.tellg() << '\n';
    rb.seekg(10);
    std::cout << "byte 10 " << rb.get() << ", then " << rb.get() << '\n';
    rb.seekg(256);
    int back[3];
    rb.read(reinterpret_cast<char *>(back), sizeof back);
    std::cout << "ints " << back[0] << ' ' << back[1] << ' ' << back[2] << ", gcount " << rb.gcount() << '\n';

    // trunc also creates the file; in and out alone would fail if it were absent.
    std::fstream rw("rw.txt", std::ios::in | std::ios::out | std::ios::trunc);
    rw << "0123456789";
    rw.seekp(4);
    rw << "xy";
    // A file stream needs a seek between writing and reading. The text is now 0123xy6789.
    rw.seekg(0);
    std::string all_rw;
    rw >> all_rw;
    std::cout << "rw " << all_rw << '\n';

    std::ifstream none("does-not-exist.txt");
    std::cout << "missing file opens " << none.is_open() << ", good " << none.good() << '\n';
    return 0;
}
