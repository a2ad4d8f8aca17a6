// Wide characters through the streams with the double-byte code page 932:
// the double-byte space is skipped like white space and ends a word, a
// double-byte character is read as one wide character, and a lone lead byte
// at the end of input fails.
#include <iostream.h>
#include <strstrea.h>

static void Show(const char *label, istream &in, const wchar_t *w, int n) {
    cout << label << ':';
    for (int i = 0; i < n; ++i) cout << ' ' << hex << (unsigned)w[i] << dec;
    cout << " state " << in.rdstate() << '\n';
}

int main() {
    wchar_t wc = 0;
    istrstream a("\x81\x40\x41");
    a >> wc;
    Show("skip space", a, &wc, 1);

    istrstream b("\x88\x9F" "b");
    b.get(wc);
    Show("get pair", b, &wc, 1);
    b.get(wc);
    Show("get single", b, &wc, 1);

    wchar_t word[8] = {0};
    istrstream c("  x\x88\x9Fy\x81\x40z");
    c >> word;
    Show("word", c, word, 4);
    c >> wc;
    Show("after word", c, &wc, 1);

    istrstream d("\x88");
    wc = 0;
    d.get(wc);
    cout << "lone lead byte: state " << d.rdstate() << ", byte kept "
         << (d.rdbuf()->sgetc() == 0x88 ? "yes" : "no") << '\n';

    cout << (wchar_t)0x889F << (wchar_t)'!' << '\n';
    return 0;
}
