// Standard containers and algorithms: what they hold and in which order,
// after inserts, erases, sorts and searches.
#include <algorithm>
#include <deque>
#include <iostream>
#include <list>
#include <map>
#include <numeric>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

// Show writes a label and then each element in iteration order, so one output line exposes both
// contents and ordering. main first takes one vector through a chain in which each step works on
// the result of the one before, then moves on to the other containers. The only state is main's
// local variables. Output has to be reproducible, so the hash map's keys are sorted before they
// are shown.
template <class C> static void Show(const char *what, const C &c) {
    std::cout << what << ':';
    for (const auto &x : c) std::cout << ' ' << x;
    std::cout << '\n';
}

int main() {
    std::vector<int> v;
    // The values repeat after 11 steps, so 20 pushes give each of 0..10 at least once and nine of
    // them twice.
    for (int i = 0; i < 20; ++i) v.push_back((i * 7 + 3) % 11);
    Show("vector", v);
    std::sort(v.begin(), v.end());
    Show("sorted", v);
    // unique only collapses equal neighbours, hence the sort before it. It returns the new logical
    // end, and erase cuts off the leftovers, leaving 0..10.
    v.erase(std::unique(v.begin(), v.end()), v.end());
    Show("unique", v);
    auto lb = std::lower_bound(v.begin(), v.end(), 6);
    std::cout << "lower_bound(6) at " << (lb - v.begin()) << ", sum " << std::accumulate(v.begin(), v.end(), 0)
              << ", max " << *std::max_element(v.begin(), v.end()) << '\n';
    // transform writes through begin() and never grows its target, so the vector needs its full
    // size first.
    std::vector<int> squares(v.size());
    std::transform(v.begin(), v.end(), squares.begin(), [](int x) { return x * x; });
    Show("squares", squares);
    std::reverse(squares.begin(), squares.end());
    // The fourth element becomes the first: 100 81 64 49 ... 0 turns into 49 36 ... 0 100 81 64.
    std::rotate(squares.begin(), squares.begin() + 3, squares.end());
    Show("rotated", squares);
    std::cout << "count even " << std::count_if(v.begin(), v.end(), [](int x) { return x % 2 == 0; }) << '\n';

    std::vector<std::pair<std::string, int>> people = {{"ann", 31}, {"bob", 25}, {"cid", 31}, {"dee", 25}, {"eve", 40}};
    // Equal ages keep their input order: bob, dee, ann, cid, eve.
    std::stable_sort(people.begin(), people.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    for (const auto &p : people) std::cout << p.first << '(' << p.second << ") ";
    std::cout << '\n';

    std::deque<int> d;
    for (int i = 0; i < 5; ++i) {
        d.push_back(i);
        d.push_front(-i);
    }
    Show("deque", d);
    std::list<std::string> l = {"pear", "apple", "fig", "kiwi"};
    l.sort();
    l.push_front("zucchini");
    l.remove("fig");
    Show("list", l);
    std::set<std::string> s(l.begin(), l.end());
    s.insert("banana");
    Show("set", s);
    std::cout << "set has kiwi " << s.count("kiwi") << ", grape " << s.count("grape") << '\n';

    std::map<std::string, std::vector<int>> index;
    const char *words[] = {"to", "be", "or", "not", "to", "be", "that", "is", "the", "question"};
    for (int i = 0; i < 10; ++i) index[words[i]].push_back(i);
    for (const auto &e : index) {
        std::cout << e.first << ':';
        for (int i : e.second) std::cout << ' ' << i;
        std::cout << '\n';
    }
    auto it = index.find("not");
    // The size of 7 counts on erase running before size(), the left-to-right order C++17 gives
    // chained <<.
    std::cout << "find not: " << (it != index.end() ? it->second[0] : -1) << ", erase be: " << index.erase("be")
              << ", size " << index.size() << '\n';

    std::unordered_map<int, std::string> names;
    // 37 and 1001 share no factor, so the 1000 keys are all different; 37 maps to "1" and 74 to
    // "2".
    for (int i = 0; i < 1000; ++i) names[i * 37 % 1001] = std::to_string(i);
    std::cout << "unordered: " << names.size() << ' ' << names[37] << ' ' << names[74] << ' '
              << names.count(1000) << '\n';
    std::vector<int> keys;
    for (const auto &e : names)
        if (e.first < 10) keys.push_back(e.first);
    std::sort(keys.begin(), keys.end());
    Show("small keys", keys);

    std::vector<std::vector<int>> grid(3, std::vector<int>(4));
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) grid[r][c] = r * 4 + c;
    std::cout << "grid[2][3] " << grid[2][3] << ", capacity>=size " << (v.capacity() >= v.size()) << '\n';
    return 0;
}
