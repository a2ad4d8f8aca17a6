// The standard C++ library: vxc++ with its libstdc++ build over vxrt, against
// g++ with the system's libstdc++ over glibc; the same source on both sides.
// vector: 2,000,000 push_back of generated ints, std::sort, a scan.
// map: 200,000 inserts into std::map<int, int>, 400,000 finds, half misses.
// string: 500,000 short strings built with += (past the in-object buffer),
//   each appended to one long string.
// sstream: 300,000 lines formatted with a fresh std::ostringstream
//   (int, double, text) and taken out with str().
// cout: 2,000,000 ints written with std::cout << i << '\n', standard output
//   reopened onto a file, which is read back for the checksum.
// The exit status is a checksum both sides agree on.
// BENCH_PHASES: vector map string sstream cout
#if defined __has_include && !__has_include(<vector>)
#error "the standard C++ library is not built (see cxxstd/)"
#endif
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

static unsigned long rng = 2463534242ul;
static unsigned Next() { rng = rng * 1664525ul + 1013904223ul; return (unsigned)(rng >> 1); }

static const char *kFile = "stdcxx-bench.txt";

static unsigned long Vector() {
    std::vector<int> v;
    for (int i = 0; i < 2000000; ++i) v.push_back((int)(Next() % 10000000u));
    std::sort(v.begin(), v.end());
    unsigned long sum = 0;
    for (size_t i = 1; i < v.size(); ++i) {
        if (v[i - 1] > v[i]) return 1;
        if (i % 1009 == 0) sum += (unsigned long)v[i];
    }
    return sum;
}

static unsigned long Map() {
    std::map<int, int> m;
    for (int i = 0; i < 200000; ++i) m[(int)(Next() % 1000000u) * 2] = i;
    unsigned long sum = m.size();
    for (int i = 0; i < 400000; ++i) {
        // Even keys may be present; odd keys never are.
        int key = (int)(Next() % 1000000u) * 2 + (i & 1);
        std::map<int, int>::const_iterator it = m.find(key);
        if (it != m.end()) sum += (unsigned long)it->second;
    }
    return sum;
}

static unsigned long String() {
    std::string all;
    unsigned long sum = 0;
    for (int i = 0; i < 500000; ++i) {
        std::string s("item ");
        s += (char)('a' + i % 26);
        s += ": ";
        s += "the quick brown fox";
        s.append(i % 7, '.');
        s += " jumps";
        sum += s.size();
        all += s;
        all += '\n';
    }
    return sum + all.size() + (unsigned char)all[all.size() / 2];
}

static unsigned long Sstream() {
    unsigned long sum = 0;
    for (int i = 0; i < 300000; ++i) {
        std::ostringstream o;
        // Doubles of at most six digits, which every conversion writes alike.
        o << "item " << i << ": " << (i % 40000) * 0.25 - 5000 << " units";
        std::string s = o.str();
        sum += s.size() + (unsigned char)s[s.size() - 7];
    }
    return sum;
}

static unsigned long Cout() {
    if (!std::freopen(kFile, "w", stdout)) return 1;
    for (int i = 0; i < 2000000; ++i) std::cout << i << '\n';
    std::cout.flush();
    // Closed before it is read back: vxrt denies a second open of a file
    // that a handle holds open for writing (docs/host.md, "Sharing").
    std::fclose(stdout);
    // The checksum is what the file holds, line ends aside (text mode may
    // write CR LF): the sum of the numbers and the count of lines.
    std::FILE *f = std::fopen(kFile, "rb");
    if (!f) return 1;
    unsigned long sum = 0, value = 0, lines = 0;
    static char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
        for (size_t i = 0; i < n; ++i) {
            char c = buf[i];
            if (c >= '0' && c <= '9') value = value * 10 + (unsigned long)(c - '0');
            else if (c == '\n') { sum += value; value = 0; ++lines; }
        }
    }
    std::fclose(f);
    std::remove(kFile);
    return sum + lines;
}

int main(int argc, char **argv) {
    const char *phase = argc > 1 ? argv[1] : "vector";
    unsigned long check = 0;
    if (!std::strcmp(phase, "vector")) check = Vector();
    else if (!std::strcmp(phase, "map")) check = Map();
    else if (!std::strcmp(phase, "string")) check = String();
    else if (!std::strcmp(phase, "sstream")) check = Sstream();
    else if (!std::strcmp(phase, "cout")) check = Cout();
    return (int)(check % 251);
}
