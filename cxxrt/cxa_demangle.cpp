// abi::__cxa_demangle: the readable form of a name in g++'s encoding (the
// Itanium C++ ABI's).  It reads what programs print most: the names of
// types as typeid(...).name() gives them (fundamental types, classes and
// enums in namespaces and classes, template arguments that are types or
// integral values, pointers, references and cv-qualifiers, the standard
// abbreviations and back-references), and _Z names of functions, objects,
// constructors and destructors made of those (a function's parameter types
// follow its name; a function template's return type comes first).  The
// text is the one g++'s own gives ("std::vector<int, std::allocator<int> >",
// "char const*").  Function, array and member-pointer types, local names,
// operators and expressions are not read: status -2, as for a name that is
// not in the encoding at all.
#include <new>
#include <stdlib.h>
#include <string.h>

namespace {

// A growing text in a malloc block; a failed allocation marks it failed.
struct Text {
    char *p = nullptr;
    unsigned n = 0, cap = 0;
    bool nomem = false;
    void Add(const char *s, unsigned len) {
        if (nomem) return;
        if (n + len + 1 > cap) {
            unsigned c = cap ? cap * 2 : 64;
            while (c < n + len + 1) c *= 2;
            char *q = (char *)realloc(p, c);
            if (!q) {
                nomem = true;
                return;
            }
            p = q;
            cap = c;
        }
        memcpy(p + n, s, len);
        n += len;
        p[n] = 0;
    }
    void Add(const char *s) { Add(s, (unsigned)strlen(s)); }
    void Add(const Text &t) {
        if (t.nomem) nomem = true;
        else if (t.n) Add(t.p, t.n);
    }
    char Last() const { return n ? p[n - 1] : 0; }
    void Free() { free(p); *this = Text(); }
};

const unsigned kMaxSubs = 256;
const int kMaxDepth = 256;
const unsigned kMaxArgs = 32;

struct Parser {
    const char *s;
    bool bad = false;
    bool nomem = false;
    int depth = 0;
    const char *function_cv = "";
    Text subs[kMaxSubs];
    unsigned nsubs = 0;
    bool record_args = false;
    int targ_level = 0;
    Text targs[kMaxArgs];
    unsigned ntargs = 0;

    ~Parser() {
        for (unsigned i = 0; i < nsubs; ++i) subs[i].Free();
        for (unsigned i = 0; i < ntargs; ++i) targs[i].Free();
    }
    // T_, T0_, ...: the function template's arguments.
    bool TemplateParam(Text &out) {
        ++s;
        unsigned long id = 0;
        if (*s != '_') {
            if (!Number(&id)) return false;
            ++id;
        }
        if (*s++ != '_' || id >= ntargs) return Fail();
        out.Add(targs[id]);
        return true;
    }
    bool Fail() {
        bad = true;
        return false;
    }
    void Remember(const Text &t) {
        if (nsubs == kMaxSubs) {
            bad = true;
            return;
        }
        subs[nsubs].Add(t);
        if (subs[nsubs].nomem) nomem = true;
        ++nsubs;
    }
    bool Number(unsigned long *v) {
        if (*s < '0' || *s > '9') return Fail();
        unsigned long x = 0;
        while (*s >= '0' && *s <= '9') {
            x = x * 10 + (unsigned long)(*s++ - '0');
            if (x > 0x7FFFFFFF) return Fail();
        }
        *v = x;
        return true;
    }
    bool SourceName(Text &out) {
        unsigned long len;
        if (!Number(&len)) return false;
        if (strnlen(s, len) < len) return Fail();
        // The compiler's name of an anonymous namespace.
        if (len >= 10 && strncmp(s, "_GLOBAL__N", 10) == 0) out.Add("(anonymous namespace)");
        else out.Add(s, (unsigned)len);
        s += len;
        while (*s == 'B') {          // an ABI tag: name[abi:tag]
            ++s;
            out.Add("[abi:");
            if (!SourceName(out)) return false;
            out.Add("]");
        }
        return true;
    }
    // S_, S<base-36>_ and the standard abbreviations.
    bool Substitution(Text &out) {
        ++s;
        char c = *s;
        const char *abbrev = nullptr;
        switch (c) {
        case 't': abbrev = "std"; break;
        case 'a': abbrev = "std::allocator"; break;
        case 'b': abbrev = "std::basic_string"; break;
        case 's': abbrev = "std::string"; break;
        case 'i': abbrev = "std::istream"; break;
        case 'o': abbrev = "std::ostream"; break;
        case 'd': abbrev = "std::iostream"; break;
        }
        if (abbrev) {
            ++s;
            out.Add(abbrev);
            return true;
        }
        unsigned long id = 0;
        if (c != '_') {
            while ((*s >= '0' && *s <= '9') || (*s >= 'A' && *s <= 'Z')) {
                id = id * 36 + (unsigned long)(*s <= '9' ? *s - '0' : *s - 'A' + 10);
                if (id > kMaxSubs) return Fail();
                ++s;
            }
            ++id;
        }
        if (*s++ != '_' || id >= nsubs) return Fail();
        out.Add(subs[id]);
        return true;
    }
    bool TemplateArgs(Text &out) {
        ++s;   // I
        out.Add("<");
        bool first = true;
        // The arguments of the function template's own name are what its
        // template parameters (T_, T0_, ...) stand for in its signature.
        bool record = record_args && targ_level == 0;
        if (record) {
            for (unsigned i = 0; i < ntargs; ++i) targs[i].Free();
            ntargs = 0;
        }
        ++targ_level;
        while (*s != 'E') {
            if (!*s || bad) return Fail();
            if (!first) out.Add(", ");
            first = false;
            Text arg;
            bool ok;
            if (*s == 'L') ok = Literal(arg);
            else if (*s == 'X' || *s == 'J') ok = Fail();
            else ok = Type(arg);
            if (ok && record) {
                if (ntargs == kMaxArgs) ok = Fail();
                else targs[ntargs++].Add(arg);
            }
            out.Add(arg);
            arg.Free();
            if (!ok) return false;
        }
        --targ_level;
        ++s;
        if (out.Last() == '>') out.Add(" ");
        out.Add(">");
        return true;
    }
    bool Literal(Text &out) {
        ++s;   // L
        char t = *s++;
        const char *suffix = "";
        switch (t) {
        case 'i': break;
        case 'j': suffix = "u"; break;
        case 'l': suffix = "l"; break;
        case 'm': suffix = "ul"; break;
        case 'x': suffix = "ll"; break;
        case 'y': suffix = "ull"; break;
        case 'b':
            if ((s[0] == '0' || s[0] == '1') && s[1] == 'E') {
                out.Add(s[0] == '1' ? "true" : "false");
                s += 2;
                return true;
            }
            return Fail();
        case 'c': out.Add("(char)"); break;
        case 'a': out.Add("(signed char)"); break;
        case 'h': out.Add("(unsigned char)"); break;
        case 's': out.Add("(short)"); break;
        case 't': out.Add("(unsigned short)"); break;
        default: return Fail();
        }
        if (*s == 'n') {
            out.Add("-");
            ++s;
        }
        const char *digits = s;
        while (*s >= '0' && *s <= '9') ++s;
        if (s == digits || *s != 'E') return Fail();
        out.Add(digits, (unsigned)(s - digits));
        out.Add(suffix);
        ++s;
        return true;
    }
    // <name>: nested, or unscoped with optional template arguments.
    // *templated: it ended in template arguments (a function template's
    // return type comes first in its encoding).
    bool Name(Text &out, bool *templated) {
        *templated = false;
        if (*s == 'N') return Nested(out, templated);
        Text n;
        bool ok;
        if (*s == 'S' && s[1] == 't') {
            s += 2;
            n.Add("std::");
            ok = SourceName(n);
        } else if (*s == 'S') {
            ok = Substitution(n);
            if (ok && *s == 'I') {   // a back-referenced template: not remembered again
                ok = TemplateArgs(n);
                *templated = true;
            }
            out.Add(n);
            n.Free();
            return ok;
        } else {
            ok = SourceName(n);
        }
        if (ok && *s == 'I') {
            Remember(n);             // the template's name
            ok = TemplateArgs(n);
            *templated = true;
        }
        out.Add(n);
        n.Free();
        return ok;
    }
    bool Nested(Text &out, bool *templated) {
        ++s;   // N
        if (*s == 'K') {             // a const member function
            function_cv = " const";
            ++s;
        }
        Text prefix, last;   // last: the latest source name (a class's, for its constructors)
        bool ok = true;
        bool any = false;
        while (ok && *s != 'E') {
            if (!*s || bad) {
                ok = Fail();
                break;
            }
            *templated = false;
            if (*s == 'S') {
                if (any) prefix.Add("::");
                ok = Substitution(prefix);
                any = true;
                continue;   // a back-reference is not remembered again
            }
            if (*s == 'I') {
                if (!any) {
                    ok = Fail();
                    break;
                }
                ok = TemplateArgs(prefix);
                *templated = true;
            } else if (*s >= '0' && *s <= '9') {
                if (any) prefix.Add("::");
                unsigned start = prefix.n;
                ok = SourceName(prefix);
                last.Free();
                if (ok && !prefix.nomem) last.Add(prefix.p + start, prefix.n - start);
                any = true;
            } else if ((*s == 'C' && s[1] >= '1' && s[1] <= '5') || (*s == 'D' && s[1] >= '0' && s[1] <= '5')) {
                // A constructor or destructor: the class's own name.
                if (!last.n) {
                    ok = Fail();
                    break;
                }
                prefix.Add(*s == 'D' ? "::~" : "::");
                prefix.Add(last);
                s += 2;
            } else {
                ok = Fail();   // operators, constructors, local names
                break;
            }
            // Every prefix but the whole name is a candidate; the whole
            // name is remembered by whoever reads it as a type.
            if (ok && *s != 'E') Remember(prefix);
        }
        if (ok) ++s;
        out.Add(prefix);
        prefix.Free();
        last.Free();
        return ok;
    }
    const char *Builtin(char c) {
        switch (c) {
        case 'v': return "void";
        case 'w': return "wchar_t";
        case 'b': return "bool";
        case 'c': return "char";
        case 'a': return "signed char";
        case 'h': return "unsigned char";
        case 's': return "short";
        case 't': return "unsigned short";
        case 'i': return "int";
        case 'j': return "unsigned int";
        case 'l': return "long";
        case 'm': return "unsigned long";
        case 'x': return "long long";
        case 'y': return "unsigned long long";
        case 'n': return "__int128";
        case 'o': return "unsigned __int128";
        case 'f': return "float";
        case 'd': return "double";
        case 'e': return "long double";
        case 'g': return "__float128";
        case 'z': return "...";
        }
        return nullptr;
    }
    bool Type(Text &out) {
        if (++depth > kMaxDepth) return Fail();
        bool ok = TypeBody(out);
        --depth;
        return ok && !bad;
    }
    bool TypeBody(Text &out) {
        char c = *s;
        if (const char *b = Builtin(c)) {
            ++s;
            out.Add(b);
            return true;
        }
        if (c == 'D') {
            const char *b = nullptr;
            switch (s[1]) {
            case 'n': b = "decltype(nullptr)"; break;
            case 'i': b = "char32_t"; break;
            case 's': b = "char16_t"; break;
            case 'u': b = "char8_t"; break;
            case 'a': b = "auto"; break;
            case 'c': b = "decltype(auto)"; break;
            }
            if (!b) return Fail();
            s += 2;
            out.Add(b);
            return true;
        }
        Text t;
        bool ok = true;
        if (c == 'P' || c == 'R' || c == 'O' || c == 'K' || c == 'V' || c == 'r') {
            ++s;
            if (*s == 'F' || *s == 'A' || *s == 'M') {
                t.Free();
                return Fail();   // declarators this demangler does not write
            }
            ok = Type(t);
            const char *mark = c == 'P' ? "*" : c == 'R' ? "&" : c == 'O' ? "&&" : c == 'K' ? " const"
                             : c == 'V' ? " volatile" : " restrict";
            t.Add(mark);
        } else if (c == 'S' && s[1] != 't') {
            ok = Substitution(t);
            if (ok && *s == 'I') {   // a back-referenced template
                ok = TemplateArgs(t);
            } else {
                out.Add(t);
                t.Free();
                return ok;
            }
        } else if (c == 'T') {
            ok = TemplateParam(t);
        } else if (c == 'N' || c == 'S' || (c >= '0' && c <= '9')) {
            bool templated;
            ok = Name(t, &templated);
        } else {
            t.Free();
            return Fail();
        }
        if (ok) Remember(t);
        out.Add(t);
        t.Free();
        return ok;
    }
    // _Z <name> [<types>]: an object, or a function with its parameters.
    bool Encoding(Text &out) {
        s += 2;
        Text name;
        bool templated;
        record_args = true;
        bool ok = Name(name, &templated);
        record_args = false;
        if (ok && *s) {
            Text ret, params;
            if (templated) ok = Type(ret);
            bool first = true;
            params.Add("(");
            if (ok && s[0] == 'v' && !s[1]) {
                ++s;
            } else {
                while (ok && *s) {
                    if (*s == '.') break;   // a clone suffix: not read
                    if (!first) params.Add(", ");
                    first = false;
                    ok = Type(params);
                }
            }
            params.Add(")");
            if (ret.n) {
                out.Add(ret);
                out.Add(" ");
            }
            out.Add(name);
            out.Add(params);
            out.Add(function_cv);
            ret.Free();
            params.Free();
        } else {
            out.Add(name);
        }
        name.Free();
        return ok && !*s;
    }
};

} // namespace

namespace __cxxabiv1 {
extern "C" char *__cxa_demangle(const char *mangled, char *buffer, unsigned int *length, int *status);
}

extern "C" char *__cxxabiv1::__cxa_demangle(const char *mangled, char *buffer, unsigned int *length,
                                             int *status) {
    int dummy;
    if (!status) status = &dummy;
    if (!mangled || (buffer && !length)) {
        *status = -3;
        return nullptr;
    }
    Parser *p = (Parser *)malloc(sizeof(Parser));
    if (!p) {
        *status = -1;
        return nullptr;
    }
    new (p) Parser();
    p->s = mangled;
    Text out;
    bool ok = mangled[0] == '_' && mangled[1] == 'Z' ? p->Encoding(out) : p->Type(out) && !*p->s;
    bool nomem = out.nomem || p->nomem;
    p->~Parser();
    free(p);
    if (nomem || !ok || !out.n) {
        *status = nomem ? -1 : -2;
        out.Free();
        return nullptr;
    }
    if (buffer && *length >= out.n + 1) {
        memcpy(buffer, out.p, out.n + 1);
        out.Free();
        *status = 0;
        return buffer;
    }
    free(buffer);
    if (length) *length = out.n + 1;
    *status = 0;
    return out.p;
}
