// Locales: setlocale names and lists, loading shipped and damaged locale
// files, localeconv, the installed tables, strcoll and strxfrm.
#include "tests/harness/harness.h"
#include <errno.h>
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "host/host.h"
#include "text/ctype_table.h"
#include "text/locale.h"

namespace {

// The shipped locale files: the build's share directory, seen from the
// tests' working directory (or VXRT_SHARE).
const char *Share() {
    const char *s = getenv("VXRT_SHARE");
    return s ? s : "../share/vxrt";
}

// out must have room for both parts, the slash and the terminator; the callers pass 600 bytes.
void Join(char *out, const char *dir, const char *name) {
    strcpy(out, dir);
    strcat(out, "/");
    strcat(out, name);
}

unsigned long ReadFile(const char *path, unsigned char *buf, unsigned long cap) {
    HFILE h;
    unsigned long action, got = 0;
    // Opens existing files only and denies nothing to others. A failed open returns 0, which
    // callers catch by testing the size.
    if (HostOpen(path, &h, &action, 0, 0, HOST_OPEN_EXISTING_OPEN, HOST_ACCESS_READ | HOST_SHARE_DENYNONE,
                 nullptr))
        return 0;
    // One read of at most cap bytes, so a file longer than the buffer would come back cut.
    HostRead(h, buf, cap, &got);
    HostClose(h);
    return got;
}

void WriteFile(const char *path, const unsigned char *data, unsigned long n) {
    HFILE h;
    unsigned long action, put = 0;
    // Replaces an existing file or creates a new one. A failure is not reported here; it shows
    // when the test then tries to load the file.
    if (HostOpen(path, &h, &action, 0, 0, HOST_OPEN_EXISTING_REPLACE | HOST_OPEN_NEW_CREATE,
                 HOST_ACCESS_WRITE | HOST_SHARE_DENYNONE, nullptr))
        return;
    HostWrite(h, data, n, &put);
    HostClose(h);
}

// DPATH names the scratch directory, where the tests put their own files,
// then the share directory.
void UsePath(bool scratch = false) {
    static char env[1200];
    // Rewrites the whole variable on each call, so the scratch directory is dropped again when
    // scratch is false. Tests that load a locale without calling this work with the DPATH already
    // in place.
    strcpy(env, "DPATH=");
    if (scratch) {
        strcat(env, vxh::ScratchDir());
        strcat(env, ";");
    }
    strcat(env, Share());
    _putenv(env);
}

struct tm Jan5() {
    // Thursday, 5 January 1995, 10:07:03. Months, weekdays and days of the year count from 0,
    // years from 1900.
    struct tm t = {3, 7, 10, 5, 0, 95, 4, 4, 0};
    return t;
}

} // namespace

TEST(starts_in_c_and_refuses_what_it_cannot_load) {
    UsePath();
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
    EXPECT_STREQ(localeconv()->decimal_point, ".");
    EXPECT_STREQ(localeconv()->thousands_sep, "");
    // 255 marks a value the C locale does not define; the cast gives the same number whether plain
    // char is signed or not.
    EXPECT_EQ((unsigned char)localeconv()->frac_digits, 255u);
    // Single categories run from 0 to 5, so this is the first number past them.
    EXPECT_TRUE(setlocale(6, "C") == nullptr);
    EXPECT_TRUE(setlocale(-2, nullptr) == nullptr);
    errno = 0;
    // The failed load leaves its host error, 2 for file not found, in _doserrno, and the checks
    // after it show the old locale still in force.
    EXPECT_TRUE(setlocale(LC_NUMERIC, "NONE") == nullptr);
    EXPECT_EQ(errno, 60);
    EXPECT_EQ(_doserrno, 2);
    EXPECT_STREQ(localeconv()->decimal_point, ".");
    EXPECT_STREQ(_LocaleDecimalPoint(), ".");
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
    // a name may not reach another directory
    EXPECT_TRUE(setlocale(LC_ALL, "../D") == nullptr);
    EXPECT_TRUE(setlocale(LC_ALL, "a\\b") == nullptr);
}

TEST(german_locale_installs_every_category) {
    EXPECT_STREQ(setlocale(LC_ALL, "DE"), "DE");
    lconv *lc = localeconv();
    EXPECT_STREQ(lc->decimal_point, ",");
    EXPECT_STREQ(lc->thousands_sep, ".");
    EXPECT_STREQ(lc->grouping, "\x03");
    EXPECT_STREQ(lc->currency_symbol, "EUR");
    EXPECT_STREQ(lc->negative_sign, "-");
    EXPECT_EQ((int)lc->frac_digits, 2);
    EXPECT_EQ((int)lc->p_sep_by_space, 1);
    EXPECT_STREQ(_LocaleDecimalPoint(), ",");
    // One byte per character in DE, whereas the C locale reports 2, as double_byte_locale shows.
    EXPECT_EQ((unsigned)*_MbCurMax, 1u);
    EXPECT_TRUE(_ctype[0xE4] & CT_LOWER);
    EXPECT_TRUE(_ctype[0xC4] & CT_UPPER);
    // 0xE4 and 0xC4 are the small and capital a umlaut. The case maps lie in the same block as the
    // classes, at CT_UPPER_MAP and CT_LOWER_MAP.
    EXPECT_EQ((unsigned)_ctype[CT_UPPER_MAP + 0xE4], 0xC4u);
    EXPECT_EQ((unsigned)_ctype[CT_LOWER_MAP + 0xD6], 0xF6u);
    // The entry for EOF sits just before the table's start and must stay without a class in a
    // loaded table too.
    EXPECT_EQ((int)_ctype[-1], 0);
    EXPECT_TRUE(_ctype['a'] & CT_ALPHA);
    // the numeric conversions keep the built-in classes
    EXPECT_EQ((int)_NumCtype[0xE4], 0);
    EXPECT_STREQ(_tzname[0], "MEZ");
    EXPECT_STREQ(_tzname[1], "MES");
    // Seconds west of UTC: one hour east is -3600, and the C locale's EST is 5 * 3600 = 18000.
    EXPECT_EQ(_timezone, -3600L);
    EXPECT_EQ(_daylight, 1);
    char buf[80];
    struct tm t = Jan5();
    EXPECT_EQ(strftime(buf, sizeof buf, "%A %d. %B %Y", &t), strlen("Donnerstag 05. Januar 1995"));
    EXPECT_STREQ(buf, "Donnerstag 05. Januar 1995");
    // %c holds %X: expanded in turn
    EXPECT_NE(strftime(buf, sizeof buf, "%c", &t), 0u);
    EXPECT_STREQ(buf, "Do, 05. Januar 1995, 10:07:03");
    EXPECT_NE(strftime(buf, sizeof buf, "%x %p", &t), 0u);
    EXPECT_STREQ(buf, "05.01.1995 vorm.");
    EXPECT_STREQ(setlocale(LC_ALL, "C"), "C");
    EXPECT_STREQ(localeconv()->decimal_point, ".");
    EXPECT_STREQ(localeconv()->currency_symbol, "");
    EXPECT_FALSE(_ctype[0xE4] & CT_LOWER);
    EXPECT_STREQ(_tzname[0], "EST");
    EXPECT_EQ(_timezone, 18000L);
}

TEST(names_lists_and_the_all_query) {
    setlocale(LC_ALL, "C");
    EXPECT_STREQ(setlocale(LC_TIME, "DE"), "DE");
    // Entries stand in category order, LC_NUMERIC third and LC_TIME fifth. Setting a category by
    // itself turns the answer from one name into a list.
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C,C,C,C,DE,C");
    EXPECT_STREQ(setlocale(LC_TIME, nullptr), "DE");
    EXPECT_STREQ(setlocale(LC_NUMERIC, nullptr), "C");
    EXPECT_STREQ(localeconv()->decimal_point, ".");
    // an empty entry is the default name, C here
    EXPECT_STREQ(setlocale(LC_ALL, "DE,,DE,DE,DE,DE"), "DE,C,DE,DE,DE,DE");
    EXPECT_STREQ(setlocale(LC_ALL, ""), "C");
    // five entries and the end of the text: the sixth takes the default
    EXPECT_STREQ(setlocale(LC_ALL, "DE,DE,DE,DE,DE"), "DE,DE,DE,DE,DE,C");
    // a single category takes only its own entry of a six-entry list
    EXPECT_STREQ(setlocale(LC_NUMERIC, "JA,JA,C,JA,JA,JA"), "C");
    // Only the third entry has changed; the JA entries of the list were for other categories and
    // had no effect.
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "DE,DE,C,DE,DE,C");
    // Two, seven and four entries, then six commas, which make seven empty entries. LC_ALL takes
    // one name, five entries or six.
    static const char *const bad[] = {"C,C", "C,C,C,C,C,C,C", "DE,DE,DE,DE", ",,,,,,"};
    for (int i = 0; i < 4; ++i) {
        CASE(bad[i], i);
        EXPECT_TRUE(setlocale(LC_ALL, bad[i]) == nullptr);
        EXPECT_STREQ(setlocale(LC_ALL, nullptr), "DE,DE,C,DE,DE,C");
    }
    CASE("", -1);
    // the returned string itself may be passed back
    EXPECT_STREQ(setlocale(LC_ALL, setlocale(LC_ALL, nullptr)), "DE,DE,C,DE,DE,C");
    // Five entries will do for LC_ALL, but a single category wants the full six.
    EXPECT_TRUE(setlocale(LC_TIME, "C,C,C,C,C") == nullptr);
    // a failed load in a list leaves everything as it was
    EXPECT_TRUE(setlocale(LC_ALL, "C,C,C,C,C,NONE") == nullptr);
    // The first five entries could be loaded and the sixth could not, so nothing may be installed
    // until the whole list is at hand.
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "DE,DE,C,DE,DE,C");
    EXPECT_STREQ(_tzname[0], "EST");
    setlocale(LC_ALL, "C");
}

TEST(long_names_keep_four_characters) {
    char from[600], to[600];
    static unsigned char data[65536];
    Join(from, Share(), "ORVCDE.CLD");
    unsigned long n = ReadFile(from, data, sizeof data);
    EXPECT_TRUE(n > 72);
    // A locale's file is named ORVC, then the name, then .CLD. Cutting the name to four characters
    // keeps that to eight before the dot.
    Join(to, vxh::ScratchDir(), "ORVCLONG.CLD");
    WriteFile(to, data, n);
    UsePath(true);
    EXPECT_STREQ(setlocale(LC_ALL, "LONGNAME"), "LONG");
    EXPECT_STREQ(localeconv()->decimal_point, ",");
    // Also cut to LONG, so it finds the same file.
    EXPECT_STREQ(setlocale(LC_MONETARY, "LONGER"), "LONG");
    // A list although the six names are equal, because a category was set by itself after the last
    // LC_ALL change.
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "LONG,LONG,LONG,LONG,LONG,LONG");
    setlocale(LC_ALL, "C");
}

// After any sequence of changes the LC_ALL query, set again, gives back the
// same names and the same data.
TEST(all_query_round_trips) {
    struct Step { int cat; const char *name; };
    static const Step steps[] = {
        {LC_ALL, "DE"}, {LC_NUMERIC, "JA"}, {LC_TIME, "ES"}, {LC_ALL, "C"}, {LC_COLLATE, "ES"},
        {LC_TIMEZONE, "JA"}, {LC_CTYPE, "DE"}, {LC_ALL, "JA,DE,ES,C,DE,ES"}, {LC_MONETARY, "JA"},
        {LC_ALL, "ES"}, {LC_NUMERIC, "C"},
    };
    struct tm t = Jan5();
    for (unsigned i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        CASE(steps[i].name, (long)i);
        EXPECT_TRUE(setlocale(steps[i].cat, steps[i].name) != nullptr);
        char query[40], names[6][8], when[64], again[64];
        // Copied, because later setlocale calls may overwrite the returned string. Six names of up
        // to four characters with five commas and the NUL take 30 bytes.
        strcpy(query, setlocale(LC_ALL, nullptr));
        for (int c = 0; c < 6; ++c) strcpy(names[c], setlocale(c, nullptr));
        const char *point = localeconv()->decimal_point;
        char pt[8];
        strcpy(pt, point);
        strftime(when, sizeof when, "%c %Z", &t);
        long zone = _timezone;
        unsigned mb = *_MbCurMax;
        // A probe of the collation table: DE sorts 0xE4 as "ae", before "af", while byte order
        // puts it after. Only the sign is compared below.
        int coll = strcoll("\xE4", "af");

        // Going through C first makes sure that what is checked afterwards comes from the query
        // string and not from tables still installed.
        setlocale(LC_ALL, "C");
        EXPECT_STREQ(setlocale(LC_ALL, query), query);
        for (int c = 0; c < 6; ++c) EXPECT_STREQ(setlocale(c, nullptr), names[c]);
        EXPECT_STREQ(localeconv()->decimal_point, pt);
        strftime(again, sizeof again, "%c %Z", &t);
        EXPECT_STREQ(again, when);
        EXPECT_EQ(_timezone, zone);
        EXPECT_EQ((unsigned)*_MbCurMax, mb);
        EXPECT_EQ(strcoll("\xE4", "af") < 0, coll < 0);
    }
    setlocale(LC_ALL, "C");
}

TEST(timezone_category_replaces_tzset) {
    setlocale(LC_ALL, "C");
    _putenv((char *)"TZ=PST8PDT");
    _tzset();
    EXPECT_EQ(_timezone, 28800L);
    EXPECT_STREQ(setlocale(LC_TIMEZONE, "JA"), "JA");
    EXPECT_STREQ(_tzname[0], "JST");
    EXPECT_STREQ(_tzname[1], "");
    // _tzname points into the locale's own record and not at a copy, so whoever writes the names
    // changes that record.
    EXPECT_TRUE(_tzname[0] == _LocaleTz->std_name);
    EXPECT_EQ(_timezone, -32400L);
    EXPECT_EQ(_daylight, 0);
    // TZ is still set, so _tzset puts PST back over the installed zone; the category wins again
    // only when it is set anew.
    _tzset();
    EXPECT_STREQ(_tzname[0], "PST");
    // installing the category again undoes what _tzset wrote
    EXPECT_STREQ(setlocale(LC_TIMEZONE, "JA"), "JA");
    EXPECT_STREQ(_tzname[0], "JST");
    // Overwrites the zone once more, so that the switch to C has to undo it as well.
    _tzset();
    EXPECT_STREQ(setlocale(LC_ALL, "C"), "C");
    EXPECT_STREQ(_tzname[0], "EST");
    EXPECT_EQ(_timezone, 18000L);
    _putenv((char *)"TZ=");
}

TEST(c_collation_is_byte_order) {
    setlocale(LC_ALL, "C");
    EXPECT_EQ(strcoll("abc", "abc"), 0);
    EXPECT_TRUE(strcoll("abc", "abd") < 0);
    EXPECT_TRUE(strcoll("ab", "abc") < 0);
    EXPECT_TRUE(strcoll("\xE4", "z") > 0);        // unsigned bytes
    // the result is the difference of the first differing weights
    struct { const char *a, *b; int want; } rows[] = {
        {"a", "c", -2}, {"ab", "a", 'b'}, {"", "\xFF", -255}, {"x\xFF", "x\x01", 254},
    };
    // A string that has ended counts as weight 0: "ab" against "a" gives 'b' - 0, and "" against
    // 0xFF gives 0 - 255.
    for (unsigned i = 0; i < sizeof rows / sizeof rows[0]; ++i) {
        CASE(rows[i].a, (long)i);
        EXPECT_EQ(strcoll(rows[i].a, rows[i].b), rows[i].want);
    }
    CASE("", -1);
    char buf[16];
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(strxfrm(buf, "hello", sizeof buf), 5u);
    EXPECT_STREQ(buf, "hello");
    memset(buf, 'x', sizeof buf);
    // The result is the full length, 5, even though three bytes fit. No NUL is stored then, and
    // buf[3] keeps its 'x'; a result not below the size means the text is incomplete.
    EXPECT_EQ(strxfrm(buf, "hello", 3), 5u);
    EXPECT_MEMEQ(buf, "helx", 4);
    EXPECT_EQ(strxfrm(nullptr, "hello", 0), 5u);
}

TEST(expansions_and_ignored_bytes) {
    EXPECT_STREQ(setlocale(LC_COLLATE, "DE"), "DE");
    EXPECT_EQ(strcoll("M\xFCller", "Mueller"), 0);
    EXPECT_EQ(strcoll("\xC4rger", "Aerger"), 0);
    EXPECT_EQ(strcoll("\xE4", "af"), 'e' - 'f');   // sorts as "ae"
    // The literal is split because "\xADb" would be read as a single hex escape.
    EXPECT_EQ(strcoll("a\xAD" "b", "ac"), 'b' - 'c');
    EXPECT_TRUE(strcoll("\xE4", "ad") > 0);
    EXPECT_EQ(strcoll("Bus\xADhalt", "Bushalt"), 0);   // soft hyphen ignored
    char buf[32];
    // Six bytes become seven, since 0xDF is replaced by "ss".
    EXPECT_EQ(strxfrm(buf, "Stra\xDF" "e", sizeof buf), 7u);
    EXPECT_STREQ(buf, "Strasse");
    EXPECT_EQ(strxfrm(buf, "\xAD\xAD", sizeof buf), 0u);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(strxfrm(buf, "\xDF\xDF", 3), 4u);
    EXPECT_MEMEQ(buf, "sss", 3);
    // matches longer than a byte, several lists per byte
    EXPECT_STREQ(setlocale(LC_COLLATE, "ES"), "ES");
    // In ES "ch" sorts as a letter of its own between c and d, so "chico" comes after "cuna" and
    // before "dado". "ll" and 0xF1 follow l and n in the same way.
    EXPECT_TRUE(strcoll("chico", "cuna") > 0);
    EXPECT_TRUE(strcoll("chico", "dado") < 0);
    EXPECT_TRUE(strcoll("Chile", "Cuba") > 0);
    EXPECT_TRUE(strcoll("CHILE", "CUBA") > 0);
    EXPECT_TRUE(strcoll("llama", "luz") > 0);
    EXPECT_TRUE(strcoll("ca", "cb") < 0);
    EXPECT_TRUE(strcoll("c", "ch") < 0);
    EXPECT_TRUE(strcoll("a\xF1o", "anzuelo") > 0);
    // The pair becomes the weight of c followed by 0xFF, which places it after c with any ordinary
    // letter behind it.
    EXPECT_EQ(strxfrm(buf, "ch", sizeof buf), 2u);
    EXPECT_STREQ(buf, "c\xFF");
    setlocale(LC_ALL, "C");
}

TEST(double_byte_locale) {
    EXPECT_STREQ(setlocale(LC_CTYPE, "JA"), "JA");
    EXPECT_EQ((unsigned)*_MbCurMax, 2u);
    // A letter without case: alphabetic, but not upper case.
    EXPECT_TRUE(_ctype[0xB1] & CT_ALPHA);
    EXPECT_FALSE(_ctype[0xB1] & CT_UPPER);
    EXPECT_STREQ(setlocale(LC_CTYPE, "DE"), "DE");
    EXPECT_EQ((unsigned)*_MbCurMax, 1u);
    setlocale(LC_ALL, "C");
    EXPECT_EQ((unsigned)*_MbCurMax, 2u);
}

// A locale file that another handle reads (another program loading the same
// locale) still loads; one that is open for writing does not.
TEST(locale_file_shared_with_readers) {
    static unsigned char data[65536];
    char from[600], to[600];
    Join(from, Share(), "ORVCDE.CLD");
    unsigned long n = ReadFile(from, data, sizeof data);
    EXPECT_TRUE(n > 72);
    Join(to, vxh::ScratchDir(), "ORVCSHR.CLD");
    WriteFile(to, data, n);
    UsePath(true);
    HFILE h;
    unsigned long action;
    // The handle stays open across the setlocale call, so the loader has to accept another reader.
    EXPECT_EQ(HostOpen(to, &h, &action, 0, 0, HOST_OPEN_EXISTING_OPEN, HOST_ACCESS_READ | HOST_SHARE_DENYNONE,
                       nullptr), 0ul);
    EXPECT_STREQ(setlocale(LC_ALL, "SHR"), "SHR");
    setlocale(LC_ALL, "C");
    HostClose(h);
    // This handle denies nothing to others, so the refusal has to come from the loader, which does
    // not put up with a writer.
    EXPECT_EQ(HostOpen(to, &h, &action, 0, 0, HOST_OPEN_EXISTING_OPEN, HOST_ACCESS_WRITE | HOST_SHARE_DENYNONE,
                       nullptr), 0ul);
    EXPECT_TRUE(setlocale(LC_ALL, "SHR") == nullptr);
    HostClose(h);
    EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C");
}

// Damaged copies of a good file are refused with errno 50 and change nothing.
TEST(damaged_files_are_refused) {
    static unsigned char good[65536], bad[65536];
    char path[600];
    Join(path, Share(), "ORVCDE.CLD");
    unsigned long n = ReadFile(path, good, sizeof good);
    EXPECT_TRUE(n > 72);
    // The offsets used below are read from the header, whose last word is at 68, so a shorter file
    // would give nothing to work with.
    if (n <= 72) return;
    UsePath(true);
    Join(path, vxh::ScratchDir(), "ORVCBAD.CLD");
    // Reads a 32-bit word of the intact file; offsets count from the file's start. set patches the
    // copy, so good stays whole for the next case.
    auto word = [&](unsigned long off) {
        unsigned long v;
        memcpy(&v, good + off, 4);
        return v;
    };
    auto set = [&](unsigned long off, unsigned long v) { memcpy(bad + off, &v, 4); };
    // The header holds the size at 0, then offsets: 4 for the multibyte maximum, 8 for the
    // character classes, 12 for collation, from 16 on the lconv strings, 64 for the time record
    // and 68 for the time zone.
    unsigned long coll = word(12), trec = word(64), tz = word(68);
    // the collation offset of the first expansion list: the first byte with
    // a weight of 256 or more is 0xC4
    short w;
    memcpy(&w, good + coll + 2 * 0xC4, 2);
    // Collation begins with 256 two-byte weights. A value of 256 + i stands for expansion list i,
    // and the offsets of the lists follow at coll + 512.
    EXPECT_EQ((int)w, 256);

    enum { kSizeUp, kSizeDown, kSizeTiny, kTruncated, kLconvOut, kTimeOut, kTimeEntryOut, kTzOut,
           kCtypeCrossesEnd, kMissingList, kListOut, kNoNul, kMbMax, kTzMonth,
           // data on bytes that relocation or _tzset overwrite
           kStringOnTimeSlots, kStringOnListSlots, kStringInTz, kTimeOnHeader,
           // an empty decimal point; the NUL with the space or digit class
           kEmptyPoint, kNulSpace, kNulDigit, kCount };
    for (int k = 0; k < kCount; ++k) {
        // Each case starts from a fresh copy, so the damages do not add up.
        memcpy(bad, good, n);
        unsigned long len = n;
        switch (k) {
        // The size field counts the bytes after itself, so the right value is n - 4.
        case kSizeUp: set(0, n - 4 + 1); break;
        case kSizeDown: set(0, n - 4 - 1); break;
        case kSizeTiny: set(0, 2); break;
        case kTruncated: len = n - 20; break;
        // Large enough that adding it to a load address could wrap around, so a check made after
        // the addition might pass.
        case kLconvOut: set(16, 0xFFFFFF00); break;
        // The start lies inside the file, but a record of 43 four-byte entries needs 172 bytes
        // from there.
        case kTimeOut: set(64, n - 8); break;
        case kTimeEntryOut: set(trec + 4 * 7, n + 100); break;
        case kTzOut: set(68, n - 20); break;
        case kCtypeCrossesEnd: set(8, n - 100); break;
        // Sends 'q' to list 40, which this locale does not have.
        case kMissingList: { short big = 256 + 40; memcpy(bad + coll + 2 * 'q', &big, 2); break; }
        case kListOut: set(coll + 512, n); break;
        // Two bytes are overwritten so that the last string has no terminator before the end of
        // the data.
        case kNoNul: bad[n - 1] = 'x'; bad[n - 2] = 'x'; break;
        case kMbMax: bad[word(4)] = 3; break;
        case kTzMonth: set(tz + 8, 13); break;
        case kStringOnTimeSlots: set(16, trec + 4); break;
        case kStringOnListSlots: set(16 + 4 * 9, coll + 512); break;
        // The AM text would lie in the time zone record, where _tzset writes.
        case kStringInTz: set(trec + 4 * LT_AM, tz + 4); break;
        case kEmptyPoint: bad[word(16)] = 0; break;
        // The class table's offset points at the entry for NUL. If NUL counted as a space, a loop
        // that skips blanks would run past the end of a string; the digit case is the same.
        case kNulSpace: bad[word(8)] |= CT_SPACE; break;
        case kNulDigit: bad[word(8)] |= CT_DIGIT; break;
        case kTimeOnHeader:
            // a time record that starts inside the header, its entries all
            // strings: the header's offsets would be relocated twice
            set(64, 60);
            // With the record at 60, entries 1 and 2 are the header words at 64 and 68. Entries 3
            // to 42 go to 72 and up, and entry 0 is set at 60, so no entry is bad by itself and
            // the overlap has to be noticed.
            memcpy(bad + 72, good + trec + 12, 43 * 4 - 12);
            set(60, word(trec));
            break;
        }
        CASE("damage", k);
        WriteFile(path, bad, len);
        setlocale(LC_ALL, "C");
        // One category differs from C, so the checks can tell a state left alone from one reset to
        // the default.
        setlocale(LC_TIME, "DE");
        errno = 0;
        EXPECT_TRUE(setlocale(LC_ALL, "BAD") == nullptr);
        EXPECT_EQ(errno, 50);
        EXPECT_STREQ(setlocale(LC_ALL, nullptr), "C,C,C,C,DE,C");
        EXPECT_STREQ(localeconv()->decimal_point, ".");
        // Day names start with Sunday, so 4 is Thursday. The DE table must still be the one
        // installed, with its strings intact.
        EXPECT_STREQ(_LocaleTime[LT_DAY + 4], "Donnerstag");
    }
    CASE("intact", -1);
    // bytes after the size field's count are not part of the locale
    memcpy(bad, good, n);
    // The size field still says n - 4, so the loader must accept a longer file and ignore the
    // tail.
    memset(bad + n, 0x1A, 128);
    WriteFile(path, bad, n + 128);
    EXPECT_STREQ(setlocale(LC_ALL, "BAD"), "BAD");
    EXPECT_STREQ(localeconv()->decimal_point, ",");
    setlocale(LC_ALL, "C");
    // The plain copy loads under the same name, which ties the refusals above to the damage and
    // not to the name or the directory.
    WriteFile(path, good, n);
    EXPECT_STREQ(setlocale(LC_ALL, "BAD"), "BAD");
    EXPECT_STREQ(localeconv()->decimal_point, ",");
    setlocale(LC_ALL, "C");
}
