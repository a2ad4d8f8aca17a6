// Numbers read from a pipe with cin >> n until the input ends; the prompt
// goes out before each read because cin is tied to cout.
#include <iostream.h>

int main() {
    long sum = 0;
    int n, count = 0;
    cout << "numbers? ";
    while (cin >> n) {
        sum += n;
        ++count;
    }
    cout << count << " numbers, sum " << sum << endl;
    if (!cin.eof()) cout << "stopped at a non-number" << endl;
    char word[32];
    cin.clear();
    cin >> word;
    cout << "then: " << word << endl;
    return 0;
}
