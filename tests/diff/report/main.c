/* A sales report over comma-separated records read from standard input:
     region,item,quantity,unit price,discount,product code
   Fields are parsed with strtol (quantity, decimal; code, any base), strtod
   (price) and sscanf (discount), and each record is parsed a second time
   with one sscanf scan set format to check that both readings agree.
   Output: a table with printf widths and precisions, subtotals by region
   in order of first appearance, and totals.

   After the report comes an audit of every floating-point cell printed:
     line  format  d:bits  [text]  count
   (the table line it appears on, the directive, the double's bits in
   hexadecimal, the text produced and printf's count), so that a comparison
   can check each cell on its own. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <errno.h>

#define MAXREGIONS 16
#define MAXAUDIT 512

struct region {
    char name[32];
    long records, units;
    double gross, net;
};

static struct region regions[MAXREGIONS];
static int nregions;
static int out_line = 1;        /* the line of standard output being written */

struct audit {
    int line;
    const char *format;
    double value;
    char text[64];
    int count;
};
static struct audit audits[MAXAUDIT];
static int naudits;

/* Prints one floating cell and records it for the audit. */
static void cell(const char *format, double value) {
    char text[64];
    int n = sprintf(text, format, value);
    fputs(text, stdout);
    if (naudits < MAXAUDIT) {
        struct audit *a = &audits[naudits++];
        a->line = out_line;
        a->format = format;
        a->value = value;
        strcpy(a->text, text);
        a->count = n;
    }
}

static void text(const char *s) {
    const char *p;
    for (p = s; *p; ++p)
        if (*p == '\n') ++out_line;
    fputs(s, stdout);
}

static struct region *region_of(const char *name) {
    int i;
    for (i = 0; i < nregions; ++i)
        if (strcmp(regions[i].name, name) == 0) return &regions[i];
    if (nregions == MAXREGIONS) return NULL;
    strncpy(regions[nregions].name, name, sizeof regions[0].name - 1);
    return &regions[nregions++];
}

/* Splits s at commas in place (empty fields kept); returns the count. */
static int split(char *s, char **field, int max) {
    int n = 0;
    field[n++] = s;
    while ((s = strchr(s, ',')) != NULL && n < max) {
        *s++ = 0;
        field[n++] = s;
    }
    return n;
}

static void trim_newline(char *s) {
    size_t n = strlen(s);
    while (n && (s[n - 1] == '\n' || s[n - 1] == '\r')) s[--n] = 0;
}

int main(void) {
    char line[256], copy[256], msg[1024];
    char *f[8];
    int lineno = 0, bad = 0, i;
    long units = 0, code_sum = 0;
    double gross = 0, net = 0, max_net = 0;
    char max_item[32] = "";

    text("Sales report\n");
    sprintf(msg, "%-8s %-12s %5s %9s %6s %11s %11s %6s\n", "region", "item", "qty", "price", "disc",
            "gross", "net", "code");
    text(msg);
    while (fgets(line, sizeof line, stdin)) {
        long qty, code;
        double price, discount, amount;
        char *end, item[32], reg[32];
        int n, q2, code2;
        double p2, d2;
        struct region *r;
        ++lineno;
        trim_newline(line);
        if (line[0] == '#' || line[0] == 0) continue;
        strcpy(copy, line);
        if (split(line, f, 8) != 6) {
            sprintf(msg, "line %d: expected 6 fields\n", lineno);
            text(msg);
            ++bad;
            continue;
        }
        errno = 0;
        qty = strtol(f[2], &end, 10);
        if (end == f[2] || *end || errno) {
            sprintf(msg, "line %d: bad quantity '%s'\n", lineno, f[2]);
            text(msg);
            ++bad;
            continue;
        }
        price = strtod(f[3], &end);
        if (end == f[3] || *end) {
            sprintf(msg, "line %d: bad price '%s'\n", lineno, f[3]);
            text(msg);
            ++bad;
            continue;
        }
        if (sscanf(f[4], "%lf", &discount) != 1 || discount < 0 || discount >= 1) {
            sprintf(msg, "line %d: bad discount '%s'\n", lineno, f[4]);
            text(msg);
            ++bad;
            continue;
        }
        code = strtol(f[5], &end, 0);
        if (*end) {
            sprintf(msg, "line %d: bad code '%s'\n", lineno, f[5]);
            text(msg);
            ++bad;
            continue;
        }
        n = sscanf(copy, " %31[^,],%31[^,],%d,%lf,%lf,%i", reg, item, &q2, &p2, &d2, &code2);
        if (n != 6 || strcmp(reg, f[0]) || strcmp(item, f[1]) || q2 != qty || p2 != price ||
            d2 != discount || code2 != code) {
            sprintf(msg, "line %d: the two readings disagree (%d fields)\n", lineno, n);
            text(msg);
        }
        amount = qty * price;
        sprintf(msg, "%-8.8s %-12.12s %5ld ", f[0], f[1], qty);
        text(msg);
        cell("%9.3f", price);
        text(" ");
        cell("%5.1f", discount * 100);
        text("% ");
        cell("%11.2f", amount);
        text(" ");
        cell("%11.2f", amount * (1 - discount));
        sprintf(msg, " %#6lx\n", code);
        text(msg);
        r = region_of(f[0]);
        if (r) {
            ++r->records;
            r->units += qty;
            r->gross += amount;
            r->net += amount * (1 - discount);
        }
        units += qty;
        gross += amount;
        net += amount * (1 - discount);
        code_sum += code;
        if (amount * (1 - discount) > max_net) {
            max_net = amount * (1 - discount);
            strcpy(max_item, f[1]);
        }
    }

    text("\nBy region\n");
    for (i = 0; i < nregions; ++i) {
        struct region *r = &regions[i];
        sprintf(msg, "%-8s %3ld record(s) %6ld units ", r->name, r->records, r->units);
        text(msg);
        cell("%12.2f", r->gross);
        text(" ");
        cell("%12.2f", r->net);
        text(" avg ");
        cell("%.4g", r->net / r->units);
        text(" share ");
        cell("%6.2f", 100 * r->net / net);
        text("%\n");
    }
    sprintf(msg, "\n%d record(s) rejected; %ld units; code sum %ld (0%lo)\n", bad, units, code_sum,
            code_sum);
    text(msg);
    text("gross ");
    cell("%.2f", gross);
    text(" net ");
    cell("%.2f", net);
    text(" discount ");
    cell("%.3e", gross - net);
    text(" mean ");
    cell("%g", net / units);
    text("\n");
    sprintf(msg, "largest sale: %s at ", max_item);
    text(msg);
    cell("%+.1f", max_net);
    text("\n");

    printf("\naudit\n");
    for (i = 0; i < naudits; ++i) {
        unsigned long w[2];
        memcpy(w, &audits[i].value, sizeof w);
        printf("%d\t%s\td:%08lx%08lx\t[%s]\t%d\n", audits[i].line, audits[i].format, w[1], w[0],
               audits[i].text, audits[i].count);
    }
    return 0;
}
