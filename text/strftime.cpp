// strftime: the format's conversions expanded from struct tm and the LC_TIME
// names and formats; %c, %x and %X expand the locale's formats recursively.
#include <stdlib.h>
#include <string.h>
#include <time.h>
#include "text/locale.h"
#include "text/timeconv.h"

namespace {

// The formats being expanded: each of %c, %x, %X at most once at a time; a
// format that refers back to one of them gets the letter as plain text.
bool g_expanding[3];

// A locale name by index, or nothing for a field outside its range.
const char *Entry(int base, int i, int n) { return (i >= 0 && i < n) ? _LocaleTime[base + i] : ""; }

size_t Format(char *s, size_t max, const char *format, const struct tm *tm) {
    const unsigned char *p = (const unsigned char *)format;
    size_t n = 0;
    while (n < max) {
        unsigned c = *p;
        if (!c) {
            s[n] = 0;
            return n;
        }
        if (p[1] && mblen((const char *)p, 2) == 2) {
            // double-byte characters, each only with room for it and a NUL
            do {
                if (max - n < 3) return 0;
                s[n++] = (char)p[0];
                s[n++] = (char)p[1];
                p += 2;
            } while (p[0] && p[1] && mblen((const char *)p, 2) == 2);
            continue;
        }
        if (c != '%') {
            s[n++] = (char)c;
            ++p;
            continue;
        }
        char work[24];
        const char *text = work;
        char *end = work;
        int slot = -1;
        switch (p[1]) {
        case 'a': text = Entry(LT_ABDAY, tm->tm_wday, 7); break;
        case 'A': text = Entry(LT_DAY, tm->tm_wday, 7); break;
        case 'b': text = Entry(LT_ABMON, tm->tm_mon, 12); break;
        case 'B': text = Entry(LT_MON, tm->tm_mon, 12); break;
        case 'c': slot = 0; break;
        case 'x': slot = 1; break;
        case 'X': slot = 2; break;
        case 'd': end = _TimeDigits(work, tm->tm_mday, 2); break;
        case 'H': end = _TimeDigits(work, tm->tm_hour, 2); break;
        case 'I': end = _TimeDigits(work, tm->tm_hour % 12 ? tm->tm_hour % 12 : 12, 2); break;
        case 'j': end = _TimeDigits(work, tm->tm_yday + 1L, 3); break;
        case 'm': end = _TimeDigits(work, tm->tm_mon + 1L, 2); break;
        case 'M': end = _TimeDigits(work, tm->tm_min, 2); break;
        case 'p': text = _LocaleTime[tm->tm_hour < 12 ? LT_AM : LT_PM]; break;
        case 'S': end = _TimeDigits(work, tm->tm_sec, 2); break;
        case 'U': end = _TimeDigits(work, (tm->tm_yday + 7L - tm->tm_wday) / 7, 2); break;
        case 'w': end = _TimeDigits(work, tm->tm_wday, 1); break;
        case 'W': end = _TimeDigits(work, (tm->tm_yday + 7L - (tm->tm_wday + 6L) % 7) / 7, 2); break;
        case 'y': end = _TimeDigits(work, tm->tm_year % 100, 2); break;
        case 'Y': end = _TimeDigits(work, tm->tm_year + 1900L, 4); break;
        case 'Z':
            if (tm->tm_isdst > 0 && _LocaleTz->dst_name[0]) text = _LocaleTz->dst_name;
            else if (tm->tm_isdst == 0 && _LocaleTz->std_name[0]) text = _LocaleTz->std_name;
            else text = "";
            break;
        case '%': *end++ = '%'; break;
        default:
            // not a conversion: drop the %, the next character is plain text
            ++p;
            continue;
        }
        if (slot >= 0) {
            if (g_expanding[slot]) {
                ++p;
                continue;
            }
            static const int kFormat[3] = {LT_DATETIME_FMT, LT_DATE_FMT, LT_TIME_FMT};
            g_expanding[slot] = true;
            size_t r = Format(s + n, max - n, _LocaleTime[kFormat[slot]], tm);
            g_expanding[slot] = false;
            if (!r) return 0;
            n += r;
            p += 2;
            continue;
        }
        size_t len;
        if (text == work) {
            *end = 0;
            len = (size_t)(end - work);
        } else {
            len = strlen(text);
        }
        if (len + 1 > max - n) return 0;
        memcpy(s + n, text, len);
        n += len;
        p += 2;
    }
    return 0;
}

} // namespace

extern "C" size_t strftime(char *s, size_t max, const char *format, const struct tm *tm) {
    _LocaleInit();
    if (!s || !format || !tm) return 0;
    return Format(s, max, format, tm);
}
