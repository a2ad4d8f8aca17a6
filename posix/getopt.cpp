// Command-line options: getopt, getopt_long and getopt_long_only.
// Options are scanned in order and scanning stops at the first operand (as
// POSIX requires); "--" ends the options.  A leading ':' in the option
// string makes a missing argument return ':' and silences the messages.
// A leading '+' asks for that order explicitly (scanning already stops at
// the first operand); a leading '-' returns each operand as the option 1
// with the operand in optarg, so options and operands may be mixed.
#include "posix/posix.h"
#include <getopt.h>
#include <stdio.h>
#include <string.h>

extern "C" {
char *optarg;
int optind = 1, opterr = 1, optopt;
}

namespace {

int g_next;         // position inside a group of short options ("-abc")
int g_last_optind;  // optind when g_next was set (a reset by the program)

void Complain(const char *prog, const char *what, const char *opt, int c) {
    if (!opterr) return;
    if (opt) fprintf(stderr, "%s: %s -- '%s'\n", prog, what, opt);
    else fprintf(stderr, "%s: %s -- '%c'\n", prog, what, c);
}

int Short(int argc, char *const argv[], const char *opts) {
    bool colon = opts[0] == ':';
    if (colon) ++opts;
    const char *arg = argv[optind];
    int c = (unsigned char)arg[g_next++];
    const char *letter_at = c != ':' ? strchr(opts, c) : nullptr;
    bool last = arg[g_next] == 0;
    if (!letter_at) {
        optopt = c;
        if (last) { ++optind; g_next = 0; }
        if (!colon) Complain(argv[0], "invalid option", nullptr, c);
        return '?';
    }
    if (letter_at[1] == ':') {
        bool optional = letter_at[2] == ':';
        if (!last) {
            optarg = (char *)arg + g_next;
            ++optind;
        } else if (optional) {
            optarg = nullptr;
            ++optind;
        } else if (optind + 1 < argc) {
            optarg = argv[optind + 1];
            optind += 2;
        } else {
            optopt = c;
            ++optind;
            g_next = 0;
            if (colon) return ':';
            Complain(argv[0], "option requires an argument", nullptr, c);
            return '?';
        }
        g_next = 0;
        return c;
    }
    if (last) { ++optind; g_next = 0; }
    return c;
}

int Long(int argc, char *const argv[], const char *opts, const struct option *lo, int *index,
         const char *name) {
    bool colon = opts[0] == ':';
    const char *eq = strchr(name, '=');
    size_t n = eq ? (size_t)(eq - name) : strlen(name);
    int found = -1;
    bool ambiguous = false;
    for (int i = 0; lo[i].name; ++i) {
        if (strncmp(lo[i].name, name, n) != 0) continue;
        if (strlen(lo[i].name) == n) { found = i; ambiguous = false; break; }
        if (found < 0) found = i;
        else if (lo[found].has_arg != lo[i].has_arg || lo[found].flag != lo[i].flag ||
                 lo[found].val != lo[i].val)
            ambiguous = true;
    }
    ++optind;
    if (found < 0 || ambiguous) {
        optopt = 0;
        if (!colon) Complain(argv[0], ambiguous ? "ambiguous option" : "unrecognized option", name, 0);
        return '?';
    }
    const struct option *o = &lo[found];
    if (index) *index = found;
    optarg = nullptr;
    if (o->has_arg == no_argument && eq) {
        optopt = o->val;
        if (!colon) Complain(argv[0], "option doesn't allow an argument", o->name, 0);
        return '?';
    }
    if (eq) optarg = (char *)eq + 1;
    else if (o->has_arg == required_argument) {
        if (optind < argc) optarg = argv[optind++];
        else {
            optopt = o->val;
            if (colon) return ':';
            Complain(argv[0], "option requires an argument", o->name, 0);
            return '?';
        }
    }
    if (o->flag) { *o->flag = o->val; return 0; }
    return o->val;
}

int Scan(int argc, char *const argv[], const char *opts, const struct option *lo, int *index,
         bool long_only) {
    if (!argv || !opts) return -1;
    bool in_order = opts[0] == '-';
    if (opts[0] == '+' || in_order) ++opts;
    if (optind == 0) { optind = 1; g_next = 0; }   // a full reset
    if (g_next && g_last_optind != optind) g_next = 0;
    optarg = nullptr;
    if (!g_next) {
        if (optind >= argc || !argv[optind]) return -1;
        const char *a = argv[optind];
        if (a[0] != '-' || a[1] == 0) {
            if (!in_order) return -1;
            optarg = argv[optind++];
            return 1;
        }
        if (a[1] == '-' && a[2] == 0) { ++optind; return -1; }
        if (lo && a[1] == '-') return Long(argc, argv, opts, lo, index, a + 2);
        if (lo && long_only && a[2]) {
            // A single dash names a long option unless it is one short option.
            const char *eq = strchr(a + 1, '=');
            size_t n = eq ? (size_t)(eq - a - 1) : strlen(a + 1);
            for (int i = 0; lo[i].name; ++i)
                if (strncmp(lo[i].name, a + 1, n) == 0) return Long(argc, argv, opts, lo, index, a + 1);
        }
        g_next = 1;
    }
    int r = Short(argc, argv, opts);
    g_last_optind = optind;
    return r;
}

} // namespace

VX_POSIX int getopt(int argc, char *const argv[], const char *opts) {
    return Scan(argc, argv, opts, nullptr, nullptr, false);
}

VX_POSIX int getopt_long(int argc, char *const argv[], const char *opts, const struct option *lo,
                         int *index) {
    return Scan(argc, argv, opts, lo, index, false);
}

VX_POSIX int getopt_long_only(int argc, char *const argv[], const char *opts,
                              const struct option *lo, int *index) {
    return Scan(argc, argv, opts, lo, index, true);
}
