// Locales: the built-in "C" record, setlocale with its name lists, loading,
// sharing and releasing locale files, installing each category, localeconv.
#include <locale.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "host/host.h"
#include "startup/errors.h"
#include "text/ctype_table.h"
#include "text/locale.h"
#include "text/locale_term.h"
#include <errno.h>

#ifndef VXRT_SHARE_DIR
#define VXRT_SHARE_DIR ""
#endif

namespace {

// The built-in record; loaded files share its layout from offset 16 on.
struct _LocaleRecord {
    unsigned char  *mb_max;
    unsigned short *ctype;          // class entry of character 0
    short          *collate;        // 256 weights
    char          **expand;         // expansion lists (built-in only)
    char           *lconv_str[10];  // lconv order
    char            fields[8];
    char          **time;           // LT_ENTRIES strings
    _TzRecord      *tz;
};
static_assert(sizeof(_LocaleRecord) == 72, "locale record");
static_assert(__builtin_offsetof(_LocaleRecord, lconv_str) == 16, "lconv strings");
static_assert(__builtin_offsetof(_LocaleRecord, fields) == 56, "lconv fields");
static_assert(__builtin_offsetof(_LocaleRecord, time) == 64, "time record");
static_assert(__builtin_offsetof(_LocaleRecord, tz) == 68, "time-zone record");
static_assert(sizeof(lconv) == 48, "lconv");

// File layout: offsets relative to the size field at 0.
enum {
    LF_MBMAX = 4, LF_CTYPE = 8, LF_COLLATE = 12, LF_LCONV = 16, LF_FIELDS = 56,
    LF_TIME = 64, LF_TZ = 68, LF_HEADER = 72,
    LF_MAX_SIZE = 1 << 20            // far more than any locale needs
};

const char *const kCTime[LT_ENTRIES] = {
    "Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat",
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
    "January", "February", "March", "April", "May", "June", "July", "August",
    "September", "October", "November", "December",
    "%m/%d/%y", "%I:%M:%S", "%y/%m/%d %I:%M:%S", "am", "pm"
};

// EST5EDT: first Sunday of April 1:00 to last Sunday of October 2:00.
const _TzRecord kCTz = {300, "EST", 4, 10, 1, -1, 0, 0, 3600, 7200, 3600, "EDT"};

char g_empty[1];
char g_point[] = ".";
unsigned char g_c_mbmax = 2;
_TzRecord g_c_tz = kCTz;

_LocaleRecord g_c = {
    &g_c_mbmax, nullptr, nullptr, nullptr,
    {g_point, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty},
    {(char)255, (char)255, (char)255, (char)255, (char)255, (char)255, (char)255, (char)255},
    const_cast<char **>(kCTime), &g_c_tz
};

// A loaded locale file: its block (the file without its size field) holds
// the relocated record; tz_orig keeps the time-zone record as loaded, so that
// installing the category again undoes what _tzset wrote into it.
struct Loaded {
    char name[5];
    unsigned char *block;
    _LocaleRecord rec;              // the block's pointers, built-in layout
    _TzRecord tz_orig;
};

enum { NCAT = 6 };
char g_names[NCAT][5] = {"C", "C", "C", "C", "C", "C"};
bool g_separate;                    // categories were last set separately
Loaded *g_loaded[NCAT];             // null: the built-in record
char g_default[5] = "C";
bool g_init;
char g_result[NCAT * 5];

lconv g_lconv = {g_point, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty,
                 g_empty, g_empty, (char)255, (char)255, (char)255, (char)255,
                 (char)255, (char)255, (char)255, (char)255};
const char *g_decimal = g_point;

bool NameIsC(const char *n) { return n[0] == 'C' && n[1] == 0; }

bool SameName(const char *a, const char *b) { return strcmp(a, b) == 0; }

// Copies at most 4 characters of [s, end) (end null: up to the NUL).
void TakeName(char *dst, const char *s, const char *end) {
    int i = 0;
    while (i < 4 && s[i] && (!end || s + i < end)) {
        dst[i] = s[i];
        ++i;
    }
    dst[i] = 0;
}

// A name becomes part of a file name: it may not leave the directory the
// search finds it in, nor hold the list separator.
bool NameUsable(const char *n) {
    for (; *n; ++n)
        if (*n == '/' || *n == '\\' || *n == ':' || *n == ',') return false;
    return true;
}

const _LocaleRecord *RecordOf(int cat) { return g_loaded[cat] ? &g_loaded[cat]->rec : &g_c; }

void Install(int cat) {
    const _LocaleRecord *r = RecordOf(cat);
    switch (cat) {
    case LC_COLLATE:
        _LocaleCollate = r->collate;
        _LocaleExpand = r->expand;
        break;
    case LC_CTYPE:
        _MbCurMax = r->mb_max;
        _ctype = r->ctype;
        break;
    case LC_NUMERIC:
        g_lconv.decimal_point = r->lconv_str[0];
        g_lconv.thousands_sep = r->lconv_str[1];
        g_lconv.grouping = r->lconv_str[2];
        g_decimal = r->lconv_str[0];
        break;
    case LC_MONETARY:
        g_lconv.int_curr_symbol = r->lconv_str[3];
        g_lconv.currency_symbol = r->lconv_str[4];
        g_lconv.mon_decimal_point = r->lconv_str[5];
        g_lconv.mon_thousands_sep = r->lconv_str[6];
        g_lconv.mon_grouping = r->lconv_str[7];
        g_lconv.positive_sign = r->lconv_str[8];
        g_lconv.negative_sign = r->lconv_str[9];
        memcpy(&g_lconv.int_frac_digits, r->fields, 8);
        break;
    case LC_TIME:
        _LocaleTime = r->time;
        break;
    case LC_TIMEZONE:
        *r->tz = g_loaded[cat] ? g_loaded[cat]->tz_orig : kCTz;
        _LocaleTz = r->tz;
        _TzPublish();
        break;
    }
}

// ---- loading and validating a locale file ----------------------------

unsigned long Word(const unsigned char *block, unsigned long file_off) {
    unsigned long v;
    memcpy(&v, block + file_off - 4, 4);
    return v;
}

// Checks a file's record against the block it arrived in: every offset
// inside the block, every string terminated inside it, the tables whole,
// every collation weight of 256 or more naming an expansion list that is
// there, and the time-zone rule usable.  Nothing outside the block is read.
// The offsets that relocation overwrites and the time-zone record (written
// by _tzset and by installing the category) must each have bytes of their
// own: overlapping anything else they would relocate an offset twice, or
// turn a string's NUL, a weight or a class entry into pointer bytes.
// Classes the terminating NUL may not have.
const unsigned short kNulRefused = CT_SPACE | CT_DIGIT | CT_XDIGIT | CT_ALPHA;

struct Checker {
    const unsigned char *b;
    unsigned long size;             // bytes of the block (file offsets 4..size+3)
    unsigned char *use;             // per block byte: 0 free, kShared, kOwn

    enum { kShared = 1, kOwn = 2 };

    bool Range(unsigned long off, unsigned long len, unsigned long align = 1) const {
        return off >= 4 && off - 4 <= size && len <= size - (off - 4) && off % align == 0;
    }
    // Claims [off, off + len) (checked in range): data that is only read may
    // share bytes with other such data, the rest may share with nothing.
    bool Claim(unsigned long off, unsigned long len, unsigned char kind) const {
        for (unsigned char *u = use + off - 4, *e = u + len; u < e; ++u) {
            if (*u == kOwn || (*u && kind == kOwn)) return false;
            *u = kind;
        }
        return true;
    }
    // The file offset just past the NUL of the string at off, or 0.
    unsigned long Str(unsigned long off) const {
        if (!Range(off, 1)) return 0;
        const void *nul = memchr(b + off - 4, 0, size - (off - 4));
        if (!nul) return 0;
        unsigned long end = (unsigned long)((const unsigned char *)nul - b) + 5;
        return Claim(off, end - off, kShared) ? end : 0;
    }
    static bool RuleOk(const _TzRecord &t) {
        auto day_ok = [](long week, long day) {
            return week == 0 ? day >= 1 && day <= 31 : day >= 0 && day <= 6;
        };
        auto time_ok = [](long s) { return s >= 0 && s <= 86400; };
        return t.start_month >= 1 && t.start_month <= 12 && t.end_month >= 1 && t.end_month <= 12 &&
               t.start_week >= -4 && t.start_week <= 4 && t.end_week >= -4 && t.end_week <= 4 &&
               day_ok(t.start_week, t.start_day) && day_ok(t.end_week, t.end_day) &&
               time_ok(t.start_time) && time_ok(t.end_time) && t.shift >= 0 && t.shift <= 86400 &&
               memchr(t.std_name, 0, 4) && memchr(t.dst_name, 0, 4);
    }
    bool Valid() const {
        if (!Claim(4, LF_HEADER - 4, kOwn)) return false;
        unsigned long mb = Word(b, LF_MBMAX);
        if (!Range(mb, 1) || (b[mb - 4] != 1 && b[mb - 4] != 2) || !Claim(mb, 1, kShared)) return false;
        unsigned long ct = Word(b, LF_CTYPE);          // the EOF entry precedes it
        if (ct < 6 || !Range(ct - 2, CT_BLOCK_ENTRIES * 2, 2) || !Claim(ct - 2, CT_BLOCK_ENTRIES * 2, kShared))
            return false;
        unsigned long co = Word(b, LF_COLLATE);
        if (!Range(co, 512, 4) || !Claim(co, 512, kShared)) return false;
        unsigned long lists = 0;
        for (int i = 0; i < 256; ++i) {
            short w;
            memcpy(&w, b + co - 4 + 2 * i, 2);
            if (w >= 256) ++lists;
        }
        if (!Range(co, 512 + 4 * lists) || !Claim(co + 512, 4 * lists, kOwn)) return false;
        for (int i = 0; i < 256; ++i) {
            short w;
            memcpy(&w, b + co - 4 + 2 * i, 2);
            if (w >= 256 && (unsigned long)(w - 256) >= lists) return false;
        }
        for (unsigned long k = 0; k < lists; ++k) {
            // pairs of strings, ended by an empty match
            unsigned long p = Word(b, co + 512 + 4 * k);
            for (;;) {
                unsigned long next = Str(p);
                if (!next) return false;
                if (next == p + 1) break;
                p = Str(next);
                if (!p) return false;
            }
        }
        for (int i = 0; i < 10; ++i)
            if (!Str(Word(b, LF_LCONV + 4 * i))) return false;
        // The number parsers stop at the terminating NUL only if it is neither
        // the decimal point nor a space, digit or letter.
        if (b[Word(b, LF_LCONV) - 4] == 0) return false;
        unsigned short nul_class;
        memcpy(&nul_class, b + ct - 4, 2);
        if (nul_class & kNulRefused) return false;
        unsigned long tr = Word(b, LF_TIME);
        if (!Range(tr, LT_ENTRIES * 4, 4) || !Claim(tr, LT_ENTRIES * 4, kOwn)) return false;
        for (int i = 0; i < LT_ENTRIES; ++i)
            if (!Str(Word(b, tr + 4 * i))) return false;
        unsigned long tz = Word(b, LF_TZ);
        if (!Range(tz, sizeof(_TzRecord), 4) || !Claim(tz, sizeof(_TzRecord), kOwn)) return false;
        _TzRecord t;
        memcpy(&t, b + tz - 4, sizeof t);
        return RuleOk(t);
    }
};

// Turns the checked offsets into pointers, in place, and fills the record.
void Relocate(Loaded *l) {
    unsigned char *b = l->block;
    auto ptr = [b](unsigned long file_off) { return b + file_off - 4; };
    auto reloc = [&](unsigned long file_off) {
        unsigned long v = Word(b, file_off);
        unsigned char *p = ptr(v);
        memcpy(ptr(file_off), &p, 4);
        return p;
    };
    _LocaleRecord &r = l->rec;
    r.mb_max = reloc(LF_MBMAX);
    r.ctype = (unsigned short *)reloc(LF_CTYPE);
    r.collate = (short *)reloc(LF_COLLATE);
    for (int i = 0; i < 10; ++i) r.lconv_str[i] = (char *)reloc(LF_LCONV + 4 * i);
    memcpy(r.fields, ptr(LF_FIELDS), 8);
    unsigned long tr = Word(b, LF_TIME);
    r.time = (char **)reloc(LF_TIME);
    for (int i = 0; i < LT_ENTRIES; ++i) reloc(tr + 4 * i);
    r.tz = (_TzRecord *)reloc(LF_TZ);
    unsigned long co = (unsigned long)((unsigned char *)r.collate - b) + 4;
    r.expand = (char **)(ptr(co + 512));
    unsigned long k = 0;
    for (int i = 0; i < 256; ++i)
        if (r.collate[i] >= 256) reloc(co + 512 + 4 * k++);
    l->tz_orig = *r.tz;
}

// Reads up to n bytes, as many as the file holds.
APIRET ReadFull(HFILE h, unsigned char *p, unsigned long n, unsigned long *got) {
    *got = 0;
    while (*got < n) {
        unsigned long a = 0;
        APIRET rc = HostRead(h, p + *got, n - *got, &a);
        if (rc) return rc;
        if (!a) break;
        *got += a;
    }
    return 0;
}

// Loads "ORVC" + name + ".CLD" from the current directory, the directories of
// DPATH, or the runtime's share directory.  Null with errno set on failure.
Loaded *Load(const char *name) {
    char file[16], path[261];
    memcpy(file, "ORVC", 4);
    unsigned long n = strlen(name);
    memcpy(file + 4, name, n);
    memcpy(file + 4 + n, ".CLD", 5);
    const char *dpath = getenv("DPATH");
    APIRET rc = HostSearchPath(HOST_SEARCH_CUR_DIRECTORY, dpath ? dpath : "", file, path, sizeof path);
    if ((rc == HOSTERR_FILE_NOT_FOUND || rc == HOSTERR_PATH_NOT_FOUND) && VXRT_SHARE_DIR[0])
        rc = HostSearchPath(HOST_SEARCH_PATH, VXRT_SHARE_DIR, file, path, sizeof path);
    if (rc) {
        _SetHostError(rc);
        return nullptr;
    }
    HFILE h;
    unsigned long action;
    // Others may read the file at the same time (two programs loading one
    // locale), but nobody may change it while it is read.
    rc = HostOpen(path, &h, &action, 0, HOST_ATTR_NORMAL, HOST_OPEN_EXISTING_OPEN | HOST_OPEN_NEW_FAIL,
                  HOST_ACCESS_READ | HOST_SHARE_DENYWRITE | HOST_OPEN_NOINHERIT, nullptr);
    if (rc) {
        _SetHostError(rc);
        return nullptr;
    }
    Loaded *l = nullptr;
    unsigned char *block = nullptr;
    unsigned long size = 0, got = 0;
    int err = 0;
    if ((rc = ReadFull(h, (unsigned char *)&size, 4, &got)) != 0) goto host_fail;
    if (got < 4 || size < LF_HEADER - 4 || size > LF_MAX_SIZE) { err = EBADLOCALE; goto fail; }
    block = (unsigned char *)malloc(size);
    l = (Loaded *)malloc(sizeof(Loaded));
    if (!block || !l) { err = ENOMEM; goto fail; }
    if ((rc = ReadFull(h, block, size, &got)) != 0) goto host_fail;
    if (got < size) { err = EBADLOCALE; goto fail; }
    {
        unsigned char *use = (unsigned char *)calloc(size, 1);
        if (!use) { err = ENOMEM; goto fail; }
        Checker c = {block, size, use};
        bool ok = c.Valid();
        free(use);
        if (!ok) { err = EBADLOCALE; goto fail; }
    }
    HostClose(h);
    TakeName(l->name, name, nullptr);
    l->block = block;
    Relocate(l);
    return l;

host_fail:
    HostClose(h);
    free(block);
    free(l);
    _SetHostError(rc);
    return nullptr;
fail:
    HostClose(h);
    free(block);
    free(l);
    errno = err;
    return nullptr;
}

void Release(Loaded *l) {
    free(l->block);
    free(l);
}

bool InUse(const Loaded *l) {
    for (int c = 0; c < NCAT; ++c)
        if (g_loaded[c] == l) return true;
    return false;
}

const char *ResultString(int cat) {
    if (cat != LC_ALL || !g_separate) {
        strcpy(g_result, g_names[cat == LC_ALL ? 0 : cat]);
        return g_result;
    }
    char *p = g_result;
    for (int c = 0; c < NCAT; ++c) {
        if (c) *p++ = ',';
        for (const char *s = g_names[c]; *s;) *p++ = *s++;
    }
    *p = 0;
    return g_result;
}

// Parses name for category cat into the six names it leaves; marks the
// categories it changes.  False for a malformed list.
bool ParseNames(int cat, const char *name, char names[NCAT][5], bool affected[NCAT], bool *separate) {
    memcpy(names, g_names, sizeof g_names);
    for (int c = 0; c < NCAT; ++c) affected[c] = (cat == LC_ALL || c == cat);
    const char *comma = strchr(name, ',');
    if (!comma) {
        char n[5];
        if (*name) TakeName(n, name, nullptr);
        else strcpy(n, g_default);
        if (!NameUsable(n)) return false;
        for (int c = 0; c < NCAT; ++c)
            if (affected[c]) strcpy(names[c], n);
        *separate = (cat != LC_ALL);
        return true;
    }
    // a list of six entries in category order; with LC_ALL a list that ends
    // after the fifth entry leaves the sixth to the default name
    const char *start[NCAT + 1], *end[NCAT + 1];
    int count = 0;
    for (const char *p = name;; ++p) {
        if (count == NCAT) return false;
        start[count] = p;
        while (*p && *p != ',') ++p;
        end[count++] = p;
        if (!*p) break;
    }
    if (count < NCAT && !(cat == LC_ALL && count == NCAT - 1)) return false;
    for (int c = 0; c < NCAT; ++c) {
        if (!affected[c]) continue;
        char n[5];
        if (c < count && start[c] != end[c]) TakeName(n, start[c], end[c]);
        else strcpy(n, g_default);
        if (!NameUsable(n)) return false;
        strcpy(names[c], n);
    }
    *separate = true;
    return true;
}

} // namespace

char **_LocaleTime = const_cast<char **>(kCTime);
_TzRecord *_LocaleTz = &g_c_tz;
const short *_LocaleCollate;
char **_LocaleExpand;

unsigned long _TzGeneration;

void _TzPublish() {
    ++_TzGeneration;
    _tzname[0] = _LocaleTz->std_name;
    _tzname[1] = _LocaleTz->dst_name;
    _timezone = _LocaleTz->offset * 60;
    _daylight = _LocaleTz->dst_name[0] != 0;
}

// The built-in locale: its collation table (every byte its own weight), the
// start-up character table, the default name from DEFAULT_LOCALE, and every
// category installed from it.
bool _LocaleInit() {
    if (g_init) return true;
    short *table = (short *)malloc(512);
    if (!table) {
        _PrintErrMsg(100, nullptr, 0);
        return false;
    }
    memset(table, 0, 512);
    g_c.collate = table;
    g_c.ctype = const_cast<unsigned short *>(_NumCtype);
    // an unusable value (empty, or one that could not come back through
    // setlocale) leaves the default at "C"
    const char *d = getenv("DEFAULT_LOCALE");
    if (d && *d) {
        char n[5];
        TakeName(n, d, nullptr);
        if (NameUsable(n)) strcpy(g_default, n);
    }
    for (int c = 0; c < NCAT; ++c) Install(c);
    g_init = true;
    return true;
}

const char *_LocaleDecimalPoint() {
    _LocaleInit();
    return g_decimal;
}

void _FreeLocaleCollation() {
    for (int c = 0; c < NCAT; ++c) {
        Loaded *l = g_loaded[c];
        if (!l) continue;
        for (int d = c; d < NCAT; ++d)
            if (g_loaded[d] == l) g_loaded[d] = nullptr;
        Release(l);
    }
    free(g_c.collate);
    g_c.collate = nullptr;
    _LocaleCollate = nullptr;
    _LocaleExpand = nullptr;
    _LocaleTime = const_cast<char **>(kCTime);
    _LocaleTz = &g_c_tz;
    _MbCurMax = &g_c_mbmax;
    g_lconv = lconv{g_point, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty, g_empty,
                    g_empty, g_empty, (char)255, (char)255, (char)255, (char)255,
                    (char)255, (char)255, (char)255, (char)255};
    g_decimal = g_point;
    for (int c = 0; c < NCAT; ++c) strcpy(g_names[c], "C");
    g_separate = false;
    g_init = false;
}

extern "C" {

char *setlocale(int category, const char *name) {
    if (!_LocaleInit()) return nullptr;
    if (category < LC_ALL || category > LC_TIMEZONE) return nullptr;
    if (!name) return const_cast<char *>(ResultString(category));

    char names[NCAT][5];
    bool affected[NCAT], separate;
    if (!ParseNames(category, name, names, affected, &separate)) return nullptr;

    // Find every file first: nothing is installed unless all of them load.
    Loaded *use[NCAT], *fresh[NCAT];
    int nfresh = 0;
    for (int c = 0; c < NCAT; ++c) {
        use[c] = g_loaded[c];
        if (!affected[c]) continue;
        use[c] = nullptr;
        if (NameIsC(names[c])) continue;
        if (g_loaded[c] && SameName(g_loaded[c]->name, names[c])) {
            use[c] = g_loaded[c];
            continue;
        }
        for (int d = 0; d < NCAT && !use[c]; ++d)
            if (g_loaded[d] && SameName(g_loaded[d]->name, names[c])) use[c] = g_loaded[d];
        for (int k = 0; k < nfresh && !use[c]; ++k)
            if (SameName(fresh[k]->name, names[c])) use[c] = fresh[k];
        if (use[c]) continue;
        Loaded *l = Load(names[c]);
        if (!l) {
            while (nfresh) Release(fresh[--nfresh]);
            return nullptr;
        }
        fresh[nfresh++] = use[c] = l;
    }

    Loaded *old[NCAT];
    memcpy(old, g_loaded, sizeof old);
    memcpy(g_names, names, sizeof g_names);
    memcpy(g_loaded, use, sizeof g_loaded);
    g_separate = separate;
    for (int c = 0; c < NCAT; ++c)
        if (affected[c]) Install(c);
    for (int c = 0; c < NCAT; ++c) {
        if (!old[c] || InUse(old[c])) continue;
        Loaded *l = old[c];
        for (int d = c; d < NCAT; ++d)
            if (old[d] == l) old[d] = nullptr;
        Release(l);
    }
    return const_cast<char *>(ResultString(category));
}

struct lconv *localeconv(void) {
    _LocaleInit();
    return &g_lconv;
}

} // extern "C"
