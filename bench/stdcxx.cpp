// The standard C++ library (libstdc++ on vxrt against libstdc++ on glibc):
// vector: push_back of 4M ints and sort; map: 400k inserts and finds of
// int keys and 100k of string keys; string: appends of pieces and small
// strings built and compared; sstream: formatting ints and doubles into an
// ostringstream and reading them back; cout: std::cout << int to a file
// (standard output reopened on a scratch file).  The exit status is a
// checksum.
// BENCH_PHASES: vector map string sstream cout
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

static unsigned Vector() {
    unsigned sum = 0;
    for (int round = 0; round < 4; ++round) {
        std::vector<int> v;
        unsigned x = 12345u + round;
        for (int i = 0; i < 1000000; ++i) {
            x = x * 1103515245u + 12345u;
            v.push_back((int)(x >> 8));
        }
        std::sort(v.begin(), v.end());
        sum += (unsigned)v[v.size() / 2] + (unsigned)v.front();
    }
    return sum;
}

static unsigned Map() {
    unsigned sum = 0;
    std::map<int, int> m;
    unsigned x = 7u;
    for (int i = 0; i < 400000; ++i) {
        x = x * 1103515245u + 12345u;
        m[(int)(x >> 4)] = i;
    }
    x = 7u;
    for (int i = 0; i < 400000; ++i) {
        x = x * 1103515245u + 12345u;
        auto it = m.find((int)(x >> 4) + (i & 1));
        if (it != m.end()) sum += (unsigned)it->second;
    }
    std::map<std::string, int> names;
    char buf[32];
    for (int i = 0; i < 100000; ++i) {
        snprintf(buf, sizeof buf, "name%07d", (i * 7919) % 100000);
        names[buf] += i;
    }
    for (int i = 0; i < 100000; i += 3) {
        snprintf(buf, sizeof buf, "name%07d", i);
        sum += (unsigned)names[buf];
    }
    return sum + (unsigned)m.size() + (unsigned)names.size();
}

static unsigned String() {
    unsigned sum = 0;
    for (int round = 0; round < 20; ++round) {
        std::string s;
        for (int i = 0; i < 200000; ++i) {
            s += "piece";
            s += (char)('a' + i % 26);
        }
        sum += (unsigned)s.size() + (unsigned)s[s.size() / 3];
    }
    for (int i = 0; i < 1000000; ++i) {
        std::string a = "key-";
        a += (char)('a' + i % 26);
        a.append("suffix");
        std::string b(a);
        b[2] = 'x';
        sum += (unsigned)(a < b) + (unsigned)a.find('s');
    }
    return sum;
}

static unsigned Sstream() {
    unsigned sum = 0;
    for (int round = 0; round < 20; ++round) {
        std::ostringstream os;
        for (int i = 0; i < 20000; ++i) os << i << ' ' << (i * 0.25) << ' ' << -i << '\n';
        std::istringstream is(os.str());
        int a, c;
        double b;
        while (is >> a >> b >> c) sum += (unsigned)(a - c) + (unsigned)b;
    }
    return sum;
}

static unsigned Cout() {
    if (!freopen("stdcxx_bench.tmp", "w", stdout)) return 1;
    unsigned sum = 0;
    for (int i = 0; i < 2000000; ++i) {
        std::cout << i << '\n';
        sum += (unsigned)i;
    }
    std::cout.flush();
    fclose(stdout);
    remove("stdcxx_bench.tmp");
    return sum;
}

int main(int argc, char **argv) {
    const char *phase = argc > 1 ? argv[1] : "vector";
    unsigned sum = 0;
    if (strcmp(phase, "vector") == 0) sum = Vector();
    else if (strcmp(phase, "map") == 0) sum = Map();
    else if (strcmp(phase, "string") == 0) sum = String();
    else if (strcmp(phase, "sstream") == 0) sum = Sstream();
    else sum = Cout();
    return (int)(sum % 251);
}
