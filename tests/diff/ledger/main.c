/* A ledger cruncher of the kind found in accounting and log tools: CSV
   records from standard input (date;account;amount;memo with ',' inside
   quoted memos not used: fields split by strsep so empty ones count, the
   memo's words by strtok_r), amounts kept as int64_t cents, accounts in a
   sorted table found with bsearch, reports formatted with snprintf into
   fixed buffers (truncation checked through the return value), and a
   CRC-32 over every accepted record with uint32_t arithmetic. */
#define _POSIX_C_SOURCE 200809L
#define _DEFAULT_SOURCE /* strsep */
#include <ctype.h>
#include <errno.h>
#include <inttypes.h>
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_ACCOUNTS 64

struct account {
    char name[16];
    int64_t balance;     /* cents */
    int64_t largest;     /* largest single movement, by magnitude */
    uint32_t entries;
    uint16_t days_seen;  /* wraps as uint16_t does */
    int8_t trend;        /* saturating +/- count of credits minus debits */
};

static struct account accounts[MAX_ACCOUNTS];
static size_t naccounts;

static uint32_t crc_table[256];

static void crc_init(void) {
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = c & 1 ? UINT32_C(0xEDB88320) ^ (c >> 1) : c >> 1;
        crc_table[i] = c;
    }
}

static uint32_t crc32_update(uint32_t crc, const char *s, size_t n) {
    crc = ~crc;
    while (n--) crc = crc_table[(crc ^ (uint8_t)*s++) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

static int by_name(const void *a, const void *b) {
    return strcmp(((const struct account *)a)->name, ((const struct account *)b)->name);
}

static int key_cmp(const void *key, const void *elem) {
    return strcmp((const char *)key, ((const struct account *)elem)->name);
}

static struct account *find_or_add(const char *name) {
    struct account *a = bsearch(name, accounts, naccounts, sizeof accounts[0], key_cmp);
    if (a || naccounts == MAX_ACCOUNTS || strlen(name) >= sizeof a->name) return a;
    a = &accounts[naccounts++];
    memset(a, 0, sizeof *a);
    strcpy(a->name, name);
    qsort(accounts, naccounts, sizeof accounts[0], by_name);
    return bsearch(name, accounts, naccounts, sizeof accounts[0], key_cmp);
}

/* "-12.5" -> -1250 cents; rejects more than two decimals and overflow. */
static bool parse_cents(const char *s, int64_t *out) {
    char *end;
    errno = 0;
    intmax_t whole = strtoimax(s, &end, 10);
    if (end == s || errno == ERANGE) return false;
    if (whole > INT64_MAX / 100 || whole < INT64_MIN / 100) return false;
    bool negative = s[strspn(s, " ")] == '-';
    int64_t cents = (int64_t)whole * 100, frac = 0;
    if (*end == '.') {
        const char *f = end + 1;
        int digits = 0;
        while (isdigit((unsigned char)*f) && digits < 3) frac = frac * 10 + (*f++ - '0'), ++digits;
        if (digits == 0 || digits > 2 || *f) return false;
        if (digits == 1) frac *= 10;
        end = (char *)f;
    }
    if (*end) return false;
    *out = negative ? cents - frac : cents + frac;
    return true;
}

/* Money with a thousands separator into a fixed buffer; returns the length
   snprintf reported so the caller can see a cut. */
static int money(char *buf, size_t size, int64_t cents) {
    uint64_t mag = cents < 0 ? -(uint64_t)cents : (uint64_t)cents;
    char digits[32];
    int n = snprintf(digits, sizeof digits, "%" PRIu64, mag / 100);
    char grouped[48];
    int g = 0;
    for (int i = 0; i < n; ++i) {
        if (i && (n - i) % 3 == 0) grouped[g++] = ',';
        grouped[g++] = digits[i];
    }
    grouped[g] = 0;
    return snprintf(buf, size, "%s%s.%02" PRIu64, cents < 0 ? "-" : "", grouped, mag % 100);
}

int main(void) {
    char line[256];
    uint32_t crc = 0;
    unsigned long lineno = 0, accepted = 0, rejected = 0;
    int64_t total = 0;
    long memo_words = 0;
    int32_t last_day = -1;
    crc_init();
    while (fgets(line, sizeof line, stdin)) {
        ++lineno;
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == '#' || line[0] == 0) continue;
        char *rest = line, *field[5];
        int nf = 0;
        char copy[256];
        snprintf(copy, sizeof copy, "%s", line);
        while (nf < 5 && (field[nf] = strsep(&rest, ";")) != NULL) ++nf;
        int64_t cents;
        unsigned y, m, d;
        if (nf != 4 || sscanf(field[0], "%4u-%2u-%2u", &y, &m, &d) != 3 || m < 1 || m > 12 ||
            d < 1 || d > 31 || !*field[1] || !parse_cents(field[2], &cents)) {
            printf("line %lu rejected: %s\n", lineno, copy);
            ++rejected;
            continue;
        }
        struct account *a = find_or_add(field[1]);
        if (!a) {
            printf("line %lu: no room for account \"%s\"\n", lineno, field[1]);
            ++rejected;
            continue;
        }
        int32_t day = (int32_t)(y * 372 + m * 31 + d);
        if (day != last_day) a->days_seen++;
        last_day = day;
        a->balance += cents;
        a->entries++;
        if (llabs(cents) > llabs(a->largest)) a->largest = cents;
        if (cents > 0 && a->trend < INT8_MAX) a->trend++;
        if (cents < 0 && a->trend > INT8_MIN) a->trend--;
        total += cents;
        ++accepted;
        crc = crc32_update(crc, copy, strlen(copy));
        char *save, *w;
        for (w = strtok_r(field[3], " ,.", &save); w; w = strtok_r(NULL, " ,.", &save)) ++memo_words;
    }
    printf("%lu lines, %lu accepted, %lu rejected, %ld memo words\n", lineno, accepted, rejected,
           memo_words);
    printf("crc32 %08" PRIx32 " (%" PRIu32 ")\n", crc, crc);

    char cell[24], big[40];
    printf("%-15s %20s %16s %7s %5s %5s\n", "account", "balance", "largest", "entries", "days",
           "trend");
    for (size_t i = 0; i < naccounts; ++i) {
        const struct account *a = &accounts[i];
        money(big, sizeof big, a->balance);
        int want = money(cell, sizeof cell, a->largest);
        printf("%-15s %20s %16s%s %7" PRIu32 " %5" PRIu16 " %+5" PRId8 "\n", a->name, big, cell,
               want >= (int)sizeof cell ? "~" : "", a->entries, a->days_seen, a->trend);
    }
    money(big, sizeof big, total);
    printf("total %s\n", big);

    /* Fixed buffers too small: what snprintf reports and keeps. */
    char tiny[8];
    int want = money(tiny, sizeof tiny, INT64_MIN + 1);
    printf("INT64_MIN+1 cents needs %d characters, kept \"%s\"\n", want, tiny);
    volatile size_t room = 1; /* a size the compiler cannot see */
    want = snprintf(tiny, room, "%" PRId64, INT64_MIN);
    printf("snprintf into 1: %d, \"%s\"\n", want, tiny);
    want = snprintf(NULL, 0, "%" PRIi64 "|%" PRIo64 "|%" PRIX64, INT64_MIN, UINT64_MAX, (uint64_t)INT64_MAX);
    printf("snprintf(NULL, 0) of three: %d\n", want);

    /* Lookups that fail and division of negative int64 values. */
    const char *probe[] = { "aardvark", "zzz", "" };
    for (size_t i = 0; i < 3; ++i)
        printf("bsearch \"%s\": %s\n", probe[i],
               bsearch(probe[i], accounts, naccounts, sizeof accounts[0], key_cmp) ? "found" : "absent");
    int64_t q[] = { -7, 7, INT64_MIN + 1, -1 };
    for (size_t i = 0; i < 4; ++i) {
        lldiv_t r = lldiv(q[i], 3);
        imaxdiv_t s = imaxdiv(q[i], -2);
        printf("%" PRId64 " / 3 = %lld r %lld; / -2 = %jd r %jd\n", q[i], r.quot, r.rem, s.quot, s.rem);
    }
    return 0;
}
