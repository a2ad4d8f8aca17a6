/* A binary record file: account records read from standard input are
   written with fwrite to accounts.dat, then read back and changed in place:
     - sequential fread of every record, with a checksum of the bytes;
     - random access by record number (fseek from the start, from the
       current position and from the end) to update balances ("r+b");
     - records appended in mode "ab" land at the end whatever the position;
     - fgetpos/fsetpos return to a remembered record;
     - a trailing partial record: fread returns the whole records only and
       sets the end-of-file indicator;
     - a summary written to a tmpfile with fprintf and read back with fscanf.
   The records hold bytes 0x0A, 0x0D and 0x1A that a binary stream must keep. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

struct account {
    long id;
    char name[20];
    double balance;     /* cents, kept whole */
    unsigned char tag[4];
};

static unsigned long checksum(const void *p, size_t n) {
    const unsigned char *b = p;
    unsigned long s = 0;
    while (n--) s = (s * 31 + *b++) & 0xFFFFFFFFUL;
    return s;
}

static void show(const char *what, long index, const struct account *a) {
    printf("%-8s #%ld id %5ld %-12s %12.2f tag %02x%02x%02x%02x\n", what, index, a->id, a->name,
           a->balance / 100, a->tag[0], a->tag[1], a->tag[2], a->tag[3]);
}

static long file_size(const char *name) {
    FILE *f = fopen(name, "rb");
    long n = -1;
    if (f) {
        if (fseek(f, 0L, SEEK_END) == 0) n = ftell(f);
        fclose(f);
    }
    return n;
}

int main(void) {
    struct account a, all[64];
    char name[64];
    long id, count = 0, i;
    double amount;
    unsigned long sum = 0;
    FILE *f;
    fpos_t pos;
    static char small[16];

    f = fopen("accounts.dat", "wb");
    if (!f) return 1;
    setvbuf(f, small, _IOFBF, sizeof small);   /* records straddle the buffer */
    while (count < 64 && scanf("%ld %19s %lf", &id, name, &amount) == 3) {
        memset(&a, 0, sizeof a);
        a.id = id;
        strcpy(a.name, name);
        a.balance = amount * 100;
        a.tag[0] = 0x0A;
        a.tag[1] = 0x0D;
        a.tag[2] = 0x1A;
        a.tag[3] = (unsigned char)(id & 0xFF);
        if (fwrite(&a, sizeof a, 1, f) != 1) break;
        all[count++] = a;
    }
    printf("wrote %ld record(s) of %lu bytes, position %ld\n", count, (unsigned long)sizeof a,
           ftell(f));
    fclose(f);
    printf("file size %ld\n", file_size("accounts.dat"));

    f = fopen("accounts.dat", "rb");
    if (!f) return 1;
    for (i = 0; fread(&a, sizeof a, 1, f) == 1; ++i) {
        if (memcmp(&a, &all[i], sizeof a) != 0) printf("record %ld differs\n", i);
        sum = (sum + checksum(&a, sizeof a)) & 0xFFFFFFFFUL;
        show("read", i, &a);
    }
    printf("read %ld, eof %d, error %d, checksum %08lx\n", i, feof(f) != 0, ferror(f) != 0, sum);
    fclose(f);

    f = fopen("accounts.dat", "r+b");
    if (!f) return 1;
    /* Pay 2.50 interest to every third account, in place. */
    for (i = 0; i < count; i += 3) {
        fseek(f, i * (long)sizeof a, SEEK_SET);
        fread(&a, sizeof a, 1, f);
        a.balance += 250;
        fseek(f, -(long)sizeof a, SEEK_CUR);
        fwrite(&a, sizeof a, 1, f);
        printf("updated #%ld, position %ld\n", i, ftell(f));
    }
    fseek(f, -2 * (long)sizeof a, SEEK_END);
    fgetpos(f, &pos);
    fread(&a, sizeof a, 1, f);
    show("2nd last", count - 2, &a);
    fseek(f, 0L, SEEK_SET);
    fread(&a, sizeof a, 1, f);
    show("first", 0, &a);
    fsetpos(f, &pos);
    fread(&a, sizeof a, 1, f);
    show("again", count - 2, &a);
    printf("position %ld\n", ftell(f));
    fclose(f);

    f = fopen("accounts.dat", "ab");
    if (!f) return 1;
    fseek(f, 0L, SEEK_SET);                   /* appending writes at the end regardless */
    memset(&a, 0, sizeof a);
    a.id = 99999;
    strcpy(a.name, "appended");
    a.balance = 123456;
    fwrite(&a, sizeof a, 1, f);
    printf("appended, position %ld\n", ftell(f));
    fwrite("\x0d\x0a\x1a", 1, 3, f);          /* a partial record */
    fclose(f);
    printf("file size %ld\n", file_size("accounts.dat"));

    f = fopen("accounts.dat", "rb");
    if (!f) return 1;
    fseek(f, -(long)sizeof a - 3, SEEK_END);
    {
        struct account two[2];
        size_t n = fread(two, sizeof a, 2, f);
        printf("last read: %lu whole record(s), eof %d\n", (unsigned long)n, feof(f) != 0);
        if (n) show("last", count, &two[0]);
        clearerr(f);
        fseek(f, -3L, SEEK_END);
        printf("tail bytes:");
        while ((i = getc(f)) != EOF) printf(" %02lx", i);
        printf(", eof %d\n", feof(f) != 0);
    }
    sum = 0;
    rewind(f);
    while ((i = (long)fread(name, 1, 7, f)) > 0) sum = (sum + checksum(name, (size_t)i)) & 0xFFFFFFFFUL;
    printf("7-byte reads checksum %08lx\n", sum);
    fclose(f);
    /* A report through a temporary file: fprintf out, rewind, fscanf back. */
    f = tmpfile();
    if (f) {
        long n = 0, got_id;
        char got_name[20];
        double got;
        for (i = 0; i < count; ++i)
            fprintf(f, "%ld %s %.2f\n", all[i].id, all[i].name, all[i].balance / 100);
        rewind(f);
        amount = 0;
        while (fscanf(f, "%ld %19s %lf", &got_id, got_name, &got) == 3) {
            ++n;
            amount += got;
        }
        printf("tmpfile: %ld line(s) back, total %.2f, eof %d\n", n, amount, feof(f) != 0);
        fclose(f);
    }
    printf("remove %d\n", remove("accounts.dat"));
    printf("size after remove %ld\n", file_size("accounts.dat"));
    return 0;
}
