/* A command-line tool in the usual shape: getopt_long over short and long
   options (required and optional arguments, flags set through the option
   table, abbreviations), numbers read with strtol/strtoll/strtoull/strtod
   and checked the careful way (errno cleared first, end pointer, ERANGE),
   then a small job done with the settings: a table of values printed with
   the 64-bit formats.  The real command line comes from the fixture; more
   command lines are parsed from a table afterwards (optind reset), each
   with its own outcome, as a test driver of such a tool would.  The option
   string starts with '+': options end at the first operand. */
#include <errno.h>
#include <getopt.h>
#include <inttypes.h>
#include <limits.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Each command line is turned into one of these: the caller fills in defaults, parse overwrites
   fields as options arrive, and run reads the result only if parse returned 0. The number helpers
   share one contract: 0 or an errno code comes back, and *out is written only on success. parse
   and run also share getopt's global optind, so run must follow its own parse before another scan
   starts. */
struct settings {
    long long start;
    unsigned long long step;
    long count;
    double scale;
    int verbose;
    int hex;
    /* Points into the argument text, not at a copy, so that text must outlive the settings. NULL
       means the option was not given. */
    const char *label;
    const char *format;
};

static int parse_ll(const char *s, long long *out) {
    char *end;
    errno = 0;
    /* Base 0 lets the prefix choose the base: 0777 is read as 511 and 0x10 as 16. */
    long long v = strtoll(s, &end, 0);
    /* end == s catches text without digits, and a nonzero *end catches trailing characters such as
       the "abc" in "12abc". */
    if (end == s || *end != '\0') return EINVAL;
    if (errno == ERANGE) return ERANGE;
    *out = v;
    return 0;
}

static int parse_ull(const char *s, unsigned long long *out) {
    char *end;
    errno = 0;
    if (strchr(s, '-')) return EINVAL; /* strtoull takes "-1" as a huge value */
    unsigned long long v = strtoull(s, &end, 0);
    if (end == s || *end != '\0') return EINVAL;
    if (errno == ERANGE) return ERANGE;
    *out = v;
    return 0;
}

/* Both bounds are inclusive: with 0 and 50, as parse passes them, 50 is accepted and 51 gives
   ERANGE. Base 10 means a leading zero does not select octal here. */
static int parse_long(const char *s, long *out, long lo, long hi) {
    char *end;
    errno = 0;
    long v = strtol(s, &end, 10);
    if (end == s || *end != '\0') return EINVAL;
    if (errno == ERANGE || v < lo || v > hi) return ERANGE;
    *out = v;
    return 0;
}

static int parse_double(const char *s, double *out) {
    char *end;
    errno = 0;
    double v = strtod(s, &end);
    if (end == s || *end != '\0') return EINVAL;
    if (errno == ERANGE) return ERANGE;
    *out = v;
    return 0;
}

/* Call only with a nonzero code: everything except ERANGE, even 0, comes out as "not a number". */
static const char *why(int e) {
    return e == ERANGE ? "out of range" : "not a number";
}

/* Returns 0 when the settings are usable, 2 on a usage error. */
static int parse(int argc, char **argv, struct settings *s) {
    static int hex_flag;
    const struct option longopts[] = {
        { "start", required_argument, NULL, 's' },
        { "step", required_argument, NULL, 'i' },
        { "count", required_argument, NULL, 'n' },
        { "scale", required_argument, NULL, 'x' },
        { "label", optional_argument, NULL, 'l' },
        { "verbose", no_argument, NULL, 'v' },
        { "hex", no_argument, &hex_flag, 1 },
        { "format", required_argument, NULL, 'f' },
        { "help", no_argument, NULL, 'h' },
        { NULL, 0, NULL, 0 },
    };
    int c, idx, e;
    /* The flag is static, so a --hex from an earlier command line would still be set without this. */
    hex_flag = 0;
    opterr = 0; /* report in our own words */
    /* The ':' after '+' makes a missing argument return ':' instead of '?'. The double colon after
       l takes only an attached value: -lshort sets it, while in "--label -n 1" optarg is NULL and
       -n is parsed as the next option. */
    while ((c = getopt_long(argc, argv, "+:s:i:n:x:l::vf:h", longopts, &idx)) != -1) {
        switch (c) {
        /* Returned for a table entry with a flag pointer, here only --hex; getopt_long has already
           stored the 1. */
        case 0:
            printf("  long flag --%s\n", longopts[idx].name);
            break;
        case 's':
            if ((e = parse_ll(optarg, &s->start))) {
                printf("  --start %s: %s\n", optarg, why(e));
                return 2;
            }
            break;
        case 'i':
            if ((e = parse_ull(optarg, &s->step))) {
                printf("  --step %s: %s\n", optarg, why(e));
                return 2;
            }
            break;
        case 'n':
            if ((e = parse_long(optarg, &s->count, 0, 50))) {
                printf("  --count %s: %s\n", optarg, why(e));
                return 2;
            }
            break;
        case 'x':
            if ((e = parse_double(optarg, &s->scale))) {
                printf("  --scale %s: %s\n", optarg, why(e));
                return 2;
            }
            break;
        case 'l':
            s->label = optarg ? optarg : "(default label)";
            break;
        case 'v':
            s->verbose++;
            break;
        case 'f':
            s->format = optarg;
            break;
        case 'h':
            printf("  usage: %s [--start N] [--step N] [--count N] [--scale X] ...\n", argv[0]);
            /* Help shares the usage-error code, so the caller skips run. */
            return 2;
        case ':':
            printf("  option -%c needs an argument\n", optopt ? optopt : '?');
            return 2;
        /* Also reached when a flag gets a value it does not take, as in --verbose=yes. */
        case '?':
            if (optopt)
                printf("  unknown option -%c\n", optopt);
            else
                printf("  unknown option %s\n", argv[optind - 1]);
            return 2;
        default:
            printf("  getopt_long returned %d\n", c);
            return 2;
        }
    }
    s->hex = hex_flag;
    return 0;
}

static void run(const struct settings *s, int argc, char **argv) {
    printf("  start %lld step %llu count %ld scale %.6f verbose %d hex %d\n", s->start,
           s->step, s->count, s->scale, s->verbose, s->hex);
    printf("  label \"%s\" format \"%s\"\n", s->label ? s->label : "", s->format);
    /* optind now indexes the first operand. In "tool -n 2 -- -s 5" the operands are "-s" and "5",
       numbered 1 and 2. */
    for (int i = optind; i < argc; ++i) printf("  operand %d: %s\n", i - optind + 1, argv[i]);
    int64_t v = s->start;
    /* Unsigned, so the total wraps modulo 2^64: the rows -9223372036854775808 and
       -9223372036854775807 add up to 1. */
    uint64_t sum = 0;
    for (long i = 0; i < s->count; ++i) {
        char cell[32];
        if (s->hex)
            snprintf(cell, sizeof cell, "%#" PRIx64, (uint64_t)v);
        else
            snprintf(cell, sizeof cell, "%" PRId64, v);
        /* Without verbose, a count of 12 prints rows 0, 1, 2 and 11; the sum still covers all
           twelve. */
        if (s->verbose || i < 3 || i == s->count - 1)
            printf("  %2ld  %-22s %12.3f\n", i, cell, (double)v * s->scale);
        sum += (uint64_t)v;
        /* A step of 18446744073709551615 therefore counts down by one. */
        v = (int64_t)((uint64_t)v + s->step); /* wraps as unsigned does */
    }
    printf("  sum %" PRIu64 " (%s)\n", sum, s->format);
}

/* Cuts line up in place and leaves argv pointing into it, so the buffer must be writable. */
static int run_line(char *line) {
    char *argv[16];
    int argc = 0;
    char *save, *tok;
    /* Stopping at 15 words keeps the last slot free for the terminating NULL; further words are
       dropped. */
    for (tok = strtok_r(line, " ", &save); tok && argc < 15; tok = strtok_r(NULL, " ", &save))
        argv[argc++] = tok;
    argv[argc] = NULL;
    struct settings s = { .start = 0, .step = 1, .count = 4, .scale = 1.0, .format = "plain" };
#ifdef __GLIBC__
    optind = 0; /* glibc's full reset */
#else
    optind = 1;
#endif
    int rc = parse(argc, argv, &s);
    if (rc == 0) run(&s, argc, argv);
    return rc;
}

int main(int argc, char **argv) {
    struct settings s = { .start = 0, .step = 1, .count = 4, .scale = 1.0, .format = "plain" };
    printf("command line:\n");
    int rc = parse(argc, argv, &s);
    if (rc == 0) run(&s, argc, argv);
    printf("  -> %d\n", rc);

    static const char *const lines[] = {
        "tool -s 10 -i 5 -n 3",
        "tool --start=-9223372036854775808 --step 1 --count=2",
        "tool --start 9223372036854775807 --step=18446744073709551615 -n 3 --hex",
        "tool --start 9223372036854775808",
        "tool --step -1",
        "tool --step 18446744073709551616",
        "tool --start 0x7fffffffffffffff -n1 --hex",
        "tool --start 0777 --count 2",
        "tool --count 51",
        "tool --count 12abc",
        "tool --scale 1e-3 -n 2 --start 1000",
        "tool --scale 1e999",
        "tool --scale nothing",
        "tool --sta 5 --cou 2",
        "tool --label -n 1",
        "tool --label=name -n 1",
        "tool -lshort -n 1",
        "tool -v -v -n 5 -f csv",
        "tool -n",
        "tool --count",
        "tool -q",
        "tool --bogus",
        "tool --verbose=yes",
        "tool -n 2 -- -s 5",
        "tool -n 1 operand1 operand2",
        "tool alpha -n 2",
        "tool -n1 - -v",
        "tool --help",
    };
    for (size_t i = 0; i < sizeof lines / sizeof lines[0]; ++i) {
        char buf[128];
        /* A writable copy, since strtok_r must not modify a string literal. */
        snprintf(buf, sizeof buf, "%s", lines[i]);
        printf("%s:\n", lines[i]);
        /* run_line is evaluated before this printf writes, so the code follows that line's own
           output. */
        printf("  -> %d\n", run_line(buf));
    }
    return 0;
}
