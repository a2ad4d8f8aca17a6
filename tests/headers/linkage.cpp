// Built with vxc++: each unprefixed name of the C headers is called (or, for
// the ones that would disturb the run, referenced) from C++, so a declaration
// without C linkage shows up as an undefined mangled reference at link time.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <time.h>
#include <sys/timeb.h>
#include <wchar.h>
#include <wctype.h>

static int failures;
static void check(bool ok, const char *what) {
    if (!ok) { ++failures; fprintf(stderr, "FAIL: %s\n", what); }
}

typedef void (*Fn)();
#define REF(f) reinterpret_cast<Fn>(&f)

int main() {
    char b[40];
    check(strcmp(itoa(42, b, 10), "42") == 0, "itoa");
    check(strcmp(ltoa(-7L, b, 10), "-7") == 0, "ltoa");
    check(strcmp(ultoa(255UL, b, 16), "ff") == 0, "ultoa");
    check(fileno(stdout) == 1, "fileno");
    check(stricmp("ABC", "abc") == 0 && strcmpi("a", "A") == 0, "stricmp");
    check(strnicmp("ABx", "aby", 2) == 0 && memicmp("A", "a", 1) == 0, "strnicmp");
    check(strcasecmp("Hello", "hELLO") == 0 && strncasecmp("ab", "AC", 1) == 0, "strcasecmp");
    strcpy(b, "abc");
    check(strcmp(strrev(strupr(b)), "CBA") == 0 && strcmp(strlwr(b), "cba") == 0, "strupr");
    check(strcmp(strset(b, 'x'), "xxx") == 0 && strcmp(strnset(b, 'y', 1), "yxx") == 0, "strset");
    char sw[4] = "ab";
    swab(sw, b, 2);
    check(b[0] == 'b' && b[1] == 'a', "swab");
    char *d = strdup("dup");
    check(d && strcmp(d, "dup") == 0, "strdup");
    free(d);
    check(memccpy(b, "xyz", 'y', 3) == b + 2, "memccpy");
    check(strnlen("abcdef", 3) == 3 && strcmp(stpcpy(b, "ab") - 2, "ab") == 0, "strnlen");
    int dec, sign;
    check(ecvt(1.5, 2, &dec, &sign) && fcvt(1.5, 1, &dec, &sign) && gcvt(1.5, 3, b), "ecvt");
    struct timeb tb;
    ftime(&tb);
    check(tb.millitm < 1000, "ftime");
    tzset();
    check(strdate(b) == b && strtime(b) == b, "strdate");
    check(timezone == _timezone && daylight == _daylight && tzname[0] == _tzname[0], "timezone");
    check(&timezone == &_timezone && tb.timezone == (short)(_timezone / 60), "timeb member");
    time_t t = 0;
    struct tm tm;
    check(gmtime_r(&t, &tm) == &tm && tm.tm_year == 70, "gmtime_r");
    check(wcslen(L"ab") == 2 && wcswcs(L"aab", L"ab") != 0, "wcslen");
    check(iswalpha(L'a') && !iswdigit(L'a'), "iswalpha");
    // referenced only: they would close streams, change the environment or
    // read the console
    Fn refs[] = { REF(flushall), REF(fcloseall), REF(fdopen), REF(fgetchar), REF(fputchar),
                  REF(tempnam), REF(rmtmp), REF(putenv), REF(onexit) };
    for (unsigned i = 0; i < sizeof refs / sizeof refs[0]; ++i) check(refs[i] != 0, "reference");
    printf("%d passed, %d failed\n", failures ? 0 : 1, failures);
    return failures != 0;
}
