// vxfilt: turns encoded names back into readable declarations, from the
// command line or in running text (nm output, linker messages, map files).
// It runs on vxrt and uses the library's own demangler.
#include <demangle.h>
#include <io.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>

namespace {

const char kUsage[] =
    "usage: vxfilt [options] [name ...]\n"
    "\n"
    "With names, prints the readable form of each, one a line; a name that does\n"
    "not demangle is printed as it stands and the exit status is 1.  Without\n"
    "names, copies standard input to standard output, replacing every encoded\n"
    "name in it by its readable form; everything else passes byte for byte.\n"
    "\n"
    "options (without -f, -c or -s: -f -s):\n"
    "  -f, --functions  function and variable names, members or not\n"
    "  -c, --classes    bare class names (3Foo, Q2_5Outer5Inner)\n"
    "  -s, --specials   special names (virtual tables, static initialisation, ...)\n"
    "  -a, --all        all three\n"
    "  -k, --kind       follow each readable name by its kind in brackets\n"
    "  -h, --help       this text\n"
    "  --               the arguments that follow are names\n"
    "\n"
    "examples:\n"
    "  $ vxfilt __ct__7istreamFP9streambuf getline__7istreamFPUcic\n"
    "  istream::istream(streambuf*)\n"
    "  istream::getline(unsigned char*,int,char)\n"
    "  $ vxfilt -k x__3FooS\n"
    "  static Foo::x [member variable]\n"
    "  $ nm prog | vxfilt\n";

// ---- output through handle 1, buffered ----------------------------------------

char g_out[65536];
// Bytes waiting in g_out. Put adds to them and Flush empties them, so a path that has called Put
// must call Flush before it returns from main.
unsigned long g_out_len;
// Set by the first failed write and never cleared. Later output is then dropped, and Filter and
// main turn the flag into exit status 2.
bool g_out_failed;

// Loops because _write may take fewer bytes than it is given. A result of 0 counts as failure too,
// or the loop could spin for ever. The length is reset even after a failure, so that Put always
// finds room again.
void Flush() {
    unsigned long done = 0;
    while (done < g_out_len && !g_out_failed) {
        int n = _write(1, g_out + done, (unsigned)(g_out_len - done));
        if (n <= 0) g_out_failed = true;
        else done += (unsigned long)n;
    }
    g_out_len = 0;
}

// Copies in pieces, so the text may be longer than the buffer. With 65530 bytes waiting and 10 to
// add, 6 fill the buffer, Flush empties it and the other 4 start the next one.
void Put(const char *s, unsigned long n) {
    while (n) {
        if (g_out_len == sizeof g_out) Flush();
        unsigned long k = sizeof g_out - g_out_len;
        if (k > n) k = n;
        memcpy(g_out + g_out_len, s, k);
        g_out_len += k;
        s += k;
        n -= k;
    }
}

void Put(const char *s) { Put(s, strlen(s)); }

// Goes straight to handle 2, unbuffered, so a message can appear before output still waiting in
// g_out.
void Err(const char *s) { _write(2, s, (unsigned)strlen(s)); }

// ---- demangling one name -----------------------------------------------------------

unsigned long g_options;
bool g_kinds;

// Long has no case here because PutDemangled handles it before calling this.
const char *KindWord(NameKind k) {
    switch (k) {
    case MemberVar: return "member variable";
    case Function: return "function";
    case MemberFunction: return "member function";
    case Class: return "class";
    case Special: return "special name";
    default: return "name";
    }
}

// A scratch copy of the name: a long name's suffix is cut off the string.
char *g_scratch;
// Starts at 0 with a null g_scratch, so the first realloc allocates. The buffer is then reused for
// each name until the process ends.
unsigned long g_scratch_cap;

// Writes the readable form of the n characters at s and returns true, or
// writes nothing and returns false when they are not one encoded name.
bool PutDemangled(const char *s, unsigned long n) {
    // The extra byte is for the terminator. Capacity at least doubles: a 10-character name
    // allocates 11 bytes, and a 15-character one then needs 16 and gets 22. If realloc fails, the
    // old buffer and capacity stay valid.
    if (n + 1 > g_scratch_cap) {
        unsigned long cap = n + 1 > 2 * g_scratch_cap ? n + 1 : 2 * g_scratch_cap;
        char *p = (char *)realloc(g_scratch, cap);
        if (!p) return false;
        g_scratch = p;
        g_scratch_cap = cap;
    }
    memcpy(g_scratch, s, n);
    g_scratch[n] = 0;
    char *rest;
    Name *name = Demangle(g_scratch, rest, g_options);
    // The demangler must have stopped exactly at the end of the copy; a valid name followed by
    // leftover characters is refused.
    bool whole = name && rest == g_scratch + n && name->Text();
    if (whole) {
        Put(name->Text());
        if (g_kinds) {
            NameKind k = name->Kind();
            Put(" [");
            if (k == Long) {
                Put("long name");
                NameKind real = static_cast<LongName *>(name)->RealKind();
                // A real kind of zero adds nothing, leaving just "[long name]".
                if (real) {
                    Put(", ");
                    Put(KindWord(real));
                }
            } else {
                Put(KindWord(k));
            }
            Put("]");
        }
    }
    // Must come after the last use of name; Put has already copied the text into g_out. Failed
    // attempts pass through here too.
    erase(name);
    return whole;
}

// ---- running text ------------------------------------------------------------------

inline bool Word(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Only words that contain a pair of underscores can be functions, variables,
// special or long names; a class name starts with a digit, Q or L.
bool Candidate(const char *s, unsigned long n) {
    // Reads s[0] unchecked, so the word must not be empty; Filter passes words of at least one
    // character.
    if ((g_options & DEMANGLE_CLASSES) && ((s[0] >= '0' && s[0] <= '9') || s[0] == 'Q' || s[0] == 'L'))
        return true;
    // Starts at 1 because each step looks back one character.
    for (unsigned long i = 1; i < n; ++i)
        if (s[i] == '_' && s[i - 1] == '_') return true;
    return false;
}

void PutWord(const char *s, unsigned long n) {
    // The fallback can't duplicate text, since a failed PutDemangled has written nothing.
    if (!Candidate(s, n) || !PutDemangled(s, n)) Put(s, n);
}

// Copies standard input, words demangled.  A word cut by the end of a read
// is kept for the next one; the buffer grows for a word longer than itself.
int Filter() {
    // At the top of each pass, the first have bytes of buf are a word held back from the last
    // read.
    unsigned long cap = 65536, have = 0;
    char *buf = (char *)malloc(cap);
    if (!buf) {
        Err("vxfilt: out of memory\n");
        return 2;
    }
    bool eof = false;
    while (!eof) {
        // The buffer is full only when one unfinished word fills it. Without growing, the read
        // would ask for 0 bytes, and its result of 0 would pass for end of input.
        if (have == cap) {
            char *p = (char *)realloc(buf, cap * 2);
            if (!p) {
                Err("vxfilt: out of memory\n");
                return 2;
            }
            buf = p;
            cap *= 2;
        }
        int n = _read(0, buf + have, (unsigned)(cap - have));
        if (n < 0) {
            Err("vxfilt: cannot read standard input\n");
            Flush();
            return 2;
        }
        if (n == 0) eof = true;
        have += (unsigned long)n;
        // everything up to the last word that may go on in the next read
        unsigned long end = have;
        // If the buffer holds "ab foo__", end becomes 3: "ab " is written now and "foo__" waits
        // for its remaining letters. At end of input nothing is held back, so a final word without
        // a newline still goes out.
        if (!eof)
            while (end > 0 && Word((unsigned char)buf[end - 1])) --end;
        unsigned long i = 0;
        while (i < end) {
            unsigned long j = i;
            // Takes alternate runs of word and other characters. The byte at i always passes its
            // own run's test, so j moves on by at least one and the loop ends.
            if (Word((unsigned char)buf[i])) {
                while (j < end && Word((unsigned char)buf[j])) ++j;
                PutWord(buf + i, j - i);
            } else {
                while (j < end && !Word((unsigned char)buf[j])) ++j;
                Put(buf + i, j - i);
            }
            i = j;
        }
        // The ranges may overlap, hence memmove. The held word moves to the front and the next
        // read lands right behind it.
        memmove(buf, buf + end, have - end);
        have -= end;
        if (g_out_failed) break;
    }
    Flush();
    free(buf);
    if (g_out_failed) {
        Err("vxfilt: cannot write standard output\n");
        return 2;
    }
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // Text mode could translate line ends; binary mode keeps the bytes as they are.
    _setmode(0, O_BINARY);
    _setmode(1, O_BINARY);
    // Stays at argc when no name is found, which later selects Filter.
    int first = argc;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        // The first argument that isn't an option ends the options, so a later "-k" is taken as a
        // name. A lone "-" is a name as well.
        if (a[0] != '-' || !a[1]) {
            first = i;
            break;
        }
        if (!strcmp(a, "--")) {
            // If "--" comes last, first equals argc and standard input is filtered.
            first = i + 1;
            break;
        }
        if (!strcmp(a, "--functions")) g_options |= DEMANGLE_FUNCTIONS;
        else if (!strcmp(a, "--classes")) g_options |= DEMANGLE_CLASSES;
        else if (!strcmp(a, "--specials")) g_options |= DEMANGLE_SPECIALS;
        else if (!strcmp(a, "--all")) g_options |= DEMANGLE_FUNCTIONS | DEMANGLE_CLASSES | DEMANGLE_SPECIALS;
        else if (!strcmp(a, "--kind")) g_kinds = true;
        else if (!strcmp(a, "--help")) {
            Put(kUsage);
            Flush();
            return 0;
        } else if (a[1] != '-') {
            // Letters may be combined: "-ck" selects class names and turns on kinds.
            for (const char *f = a + 1; *f; ++f) {
                switch (*f) {
                case 'f': g_options |= DEMANGLE_FUNCTIONS; break;
                case 'c': g_options |= DEMANGLE_CLASSES; break;
                case 's': g_options |= DEMANGLE_SPECIALS; break;
                case 'a': g_options |= DEMANGLE_FUNCTIONS | DEMANGLE_CLASSES | DEMANGLE_SPECIALS; break;
                case 'k': g_kinds = true; break;
                case 'h':
                    Put(kUsage);
                    Flush();
                    return 0;
                default: {
                    char m[] = "vxfilt: unknown option -?\n";
                    // Counting back from the end of the array, the terminator is at 1, the newline
                    // at 2 and the question mark at 3.
                    m[sizeof m - 3] = *f;
                    Err(m);
                    Err("usage: vxfilt [-fcsak] [name ...]; vxfilt --help for more\n");
                    return 2;
                }
                }
            }
        } else {
            Err("vxfilt: unknown option ");
            Err(a);
            Err("\nusage: vxfilt [-fcsak] [name ...]; vxfilt --help for more\n");
            return 2;
        }
    }
    // Applies only when no name type was chosen, so "-k" alone keeps this default.
    if (!g_options) g_options = DEMANGLE_FUNCTIONS | DEMANGLE_SPECIALS;
    if (first >= argc) return Filter();

    int status = 0;
    for (int i = first; i < argc; ++i) {
        unsigned long n = strlen(argv[i]);
        // Arguments skip the Candidate test, so each one is tried whole. One that fails is printed
        // unchanged, and the rest are still processed.
        if (!PutDemangled(argv[i], n)) {
            Put(argv[i], n);
            status = 1;
        }
        Put("\n");
    }
    Flush();
    // A failed write overrides the 0 or 1 gathered above.
    if (g_out_failed) {
        Err("vxfilt: cannot write standard output\n");
        return 2;
    }
    return status;
}
