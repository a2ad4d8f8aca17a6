// _tzset: the time-zone record from the TZ environment variable.
//   TZ = std [ [sign] hours [ dst [ rule ] ] ]
//   rule = nine fields ", [blanks] [sign] digits": start month, week, day,
//          time, end month, week, day, time, shift
// e.g. EST5EDT,4,1,0,3600,10,-1,0,7200,3600 (the built-in rule).
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "text/ctype_table.h"
#include "text/locale.h"
#include "startup/legacy_alias.h"

namespace {

bool IsDigit(unsigned char c) { return _ParseHas(_ctype, c, CT_DIGIT); }

// [sign] digits; *present tells whether there were digits.  Saturates rather
// than overflowing.
long Number(const char **pp, bool *present) {
    const char *p = *pp;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    long v = 0;
    *present = false;
    while (IsDigit((unsigned char)*p)) {
        *present = true;
        if (v < 10000000) v = v * 10 + (*p - '0');
        ++p;
    }
    *pp = p;
    return neg ? -v : v;
}

// Copies up to three characters as a name.
const char *Name(char *dst, const char *p) {
    int i = 0;
    while (i < 3 && p[i]) {
        dst[i] = p[i];
        ++i;
    }
    dst[i] = 0;
    return p + i;
}

// The nine rule fields; stored only when every check passes.
void Rule(const char *p, _TzRecord *z) {
    long v[9];
    bool present[9];
    for (int i = 0; i < 9; ++i) {
        if (*p != ',') return;
        ++p;
        while (_ParseHas(_ctype, (unsigned char)*p, CT_SPACE)) ++p;
        v[i] = Number(&p, &present[i]);
    }
    if (*p) return;
    for (int e = 0; e < 2; ++e) {
        long month = v[4 * e], week = v[4 * e + 1], day = v[4 * e + 2];
        if (month < 1 || month > 12) return;
        if (!present[4 * e + 1] || week < -4 || week > 4) return;
        if (week == 0 ? (day < 1 || day > 31) : (day < 0 || day > 6)) return;
        if (!present[4 * e + 3]) return;
    }
    if (!present[8]) return;
    z->start_month = v[0];
    z->start_week = v[1];
    z->start_day = v[2];
    z->start_time = v[3];
    z->end_month = v[4];
    z->end_week = v[5];
    z->end_day = v[6];
    z->end_time = v[7];
    z->shift = v[8];
}

} // namespace

extern "C" void _tzset(void) {
    _LocaleInit();
    _TzRecord *z = _LocaleTz;
    const char *tz = getenv("TZ");
    if (!tz || !*tz) {
        memcpy(z->std_name, "EST", 4);
        memcpy(z->dst_name, "EDT", 4);
        z->offset = 300;
        _TzPublish();
        return;
    }
    if (strlen(tz) < 3) return;
    const char *p = Name(z->std_name, tz);
    z->offset = 0;
    z->dst_name[0] = 0;
    if (*p) {
        bool present;
        long hours = Number(&p, &present);
        if (hours > 99999) hours = 99999;
        if (hours < -99999) hours = -99999;
        z->offset = hours * 60;
        if (*p) {
            p = Name(z->dst_name, p);
            if (*p) Rule(p, z);
        }
    }
    _TzPublish();
}

VX_LEGACY_ALIAS(tzset, _tzset);
