// Shell pattern matching: "*", "?", bracket expressions with ranges,
// negation ("!" or "^") and the character classes, backslash escapes.
#include "posix/posix.h"
#include <fnmatch.h>
#include <ctype.h>
#include <string.h>

namespace {

// Matches a whole name against a shell pattern by walking both strings together. Match compares
// one pattern element at a time and calls itself only for "*", trying each possible tail of the
// name. Bracket decides a set and ClassMatch a named class inside it. The start of the full name
// travels through the recursion unchanged, because Leading needs it to recognise a first period.
int Fold(int c, int flags) { return (flags & FNM_CASEFOLD) ? tolower(c) : c; }

// The name is not NUL-terminated at n, hence the length test first. "blank" has no function and is
// tested by hand; an unknown class matches nothing.
bool ClassMatch(const char *name, size_t n, int c) {
    struct Cls { const char *name; int (*fn)(int); };
    static const Cls kClasses[] = {
        { "alnum", isalnum }, { "alpha", isalpha }, { "blank", nullptr }, { "cntrl", iscntrl },
        { "digit", isdigit }, { "graph", isgraph }, { "lower", islower }, { "print", isprint },
        { "punct", ispunct }, { "space", isspace }, { "upper", isupper }, { "xdigit", isxdigit },
    };
    for (const Cls &k : kClasses)
        if (strlen(k.name) == n && strncmp(k.name, name, n) == 0)
            return k.fn ? k.fn(c) != 0 : (c == ' ' || c == '\t');
    return false;
}

// A bracket expression at p (just after "["): 1 match, 0 no match, -1 not a
// valid expression (then "[" is an ordinary character).  *end: after "]".
int Bracket(const char *p, int c, int flags, const char **end) {
    bool negate = *p == '!' || *p == '^';
    if (negate) ++p;
    bool matched = false, first = true;
    int fc = Fold(c, flags);
    // A "]" in first place is a member, not the end, so "[]a]" matches "]" or "a".
    while (*p && (first || *p != ']')) {
        first = false;
        if (p[0] == '[' && p[1] == ':') {
            const char *q = strstr(p + 2, ":]");
            if (!q) return -1;
            if (ClassMatch(p + 2, (size_t)(q - p - 2), c)) matched = true;
            p = q + 2;
            continue;
        }
        int lo = (unsigned char)*p;
        if (lo == '\\' && !(flags & FNM_NOESCAPE) && p[1]) lo = (unsigned char)*++p;
        ++p;
        int hi = lo;
        // A "-" just before the closing "]" is not a range and is read as a member on the next
        // round.
        if (p[0] == '-' && p[1] && p[1] != ']') {
            hi = (unsigned char)p[1];
            p += 2;
            if (hi == '\\' && !(flags & FNM_NOESCAPE) && *p) hi = (unsigned char)*p++;
        }
        // With FNM_CASEFOLD, "[a-f]" accepts 'C': 67 lies outside 97-102, but its folded value 99
        // lies inside.
        if ((c >= lo && c <= hi) || (fc >= Fold(lo, flags) && fc <= Fold(hi, flags))) matched = true;
    }
    if (*p != ']') return -1;
    *end = p + 1;
    return matched != negate;
}

// name[-1] is read only when name is past start, so it stays inside the string.
bool Leading(const char *name, const char *start, int flags) {
    if (!(flags & FNM_PERIOD) || *name != '.') return false;
    return name == start || ((flags & FNM_PATHNAME) && name[-1] == '/');
}

bool Match(const char *p, const char *name, const char *start, int flags) {
    for (;;) {
        char pc = *p;
        if (!pc) return *name == 0;
        if (pc == '*') {
            while (*p == '*') ++p;
            // Even an empty match is refused here: under FNM_PERIOD "*.c" does not match ".c".
            if (Leading(name, start, flags)) return false;
            for (const char *s = name;; ++s) {
                if (Match(p, s, start, flags)) return true;
                if (!*s || ((flags & FNM_PATHNAME) && *s == '/')) return false;
            }
        }
        if (!*name) return false;
        if (pc == '?') {
            if ((flags & FNM_PATHNAME) && *name == '/') return false;
            if (Leading(name, start, flags)) return false;
            ++p; ++name;
            continue;
        }
        if (pc == '[') {
            if ((flags & FNM_PATHNAME) && *name == '/') return false;
            if (Leading(name, start, flags)) return false;
            const char *end;
            int r = Bracket(p + 1, (unsigned char)*name, flags, &end);
            if (r == 0) return false;
            // On -1 control falls through and "[" is compared as itself.
            if (r == 1) { p = end; ++name; continue; }
        }
        // A backslash that ends the pattern has nothing to escape and stands for itself.
        if (pc == '\\' && !(flags & FNM_NOESCAPE) && p[1]) pc = *++p;
        if (Fold((unsigned char)pc, flags) != Fold((unsigned char)*name, flags)) return false;
        ++p; ++name;
    }
}

} // namespace

VX_POSIX int fnmatch(const char *pattern, const char *name, int flags) {
    if (!pattern || !name) return FNM_NOMATCH;
    return Match(pattern, name, name, flags) ? 0 : FNM_NOMATCH;
}
