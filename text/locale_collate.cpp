// Collation: strcoll and strxfrm over the weights of the LC_COLLATE table.
#include <string.h>
#include "text/locale.h"

namespace {

// Produces the collation weights of a string one at a time.  For a byte b
// with table weight w: 0 - b itself; 1..255 - w; negative - nothing; 256 and
// above - the first pair of w's expansion list whose match string starts the
// text here: the text moves past the match and the replacement's bytes are
// the weights; no pair matches - b itself, one byte on.
struct Weights {
    const unsigned char *s;
    const unsigned char *rep = nullptr;     // rest of a replacement

    explicit Weights(const char *text) : s((const unsigned char *)text) {}

    // The next weight (1..255), or 0 at the end of the text.
    unsigned Next() {
        for (;;) {
            if (rep && *rep) return *rep++;
            rep = nullptr;
            unsigned b = *s;
            if (!b) return 0;
            int w = _LocaleCollate ? _LocaleCollate[b] : 0;
            if (w == 0) { ++s; return b; }
            if (w < 0) { ++s; continue; }
            if (w < 256) { ++s; return (unsigned)w; }
            const char *p = _LocaleExpand ? _LocaleExpand[w - 256] : nullptr;
            bool matched = false;
            while (p && *p) {
                size_t n = strlen(p);
                const char *r = p + n + 1;
                if (strncmp(p, (const char *)s, n) == 0) {
                    s += n;
                    rep = (const unsigned char *)r;
                    matched = true;
                    break;
                }
                p = r + strlen(r) + 1;
            }
            if (!matched) { ++s; return b; }
        }
    }
};

} // namespace

extern "C" {

int strcoll(const char *a, const char *b) {
    _LocaleInit();
    Weights x(a), y(b);
    for (;;) {
        unsigned wa = x.Next(), wb = y.Next();
        if (wa != wb) return (int)wa - (int)wb;
        if (!wa) return 0;
    }
}

size_t strxfrm(char *dst, const char *src, size_t n) {
    _LocaleInit();
    Weights x(src);
    size_t count = 0;
    for (unsigned w; (w = x.Next()) != 0; ++count)
        if (count < n) dst[count] = (char)w;
    if (count < n) dst[count] = 0;
    return count;
}

} // extern "C"
