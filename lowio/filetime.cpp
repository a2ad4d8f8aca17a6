// File stamps under the library's current time-zone rule: the stamps are
// local date and time words, converted as mktime (daylight status -1) and
// localtime convert, so that they follow whatever rule the time functions
// and the host's clock use.
#include "lowio/filetime.h"
#include "text/timeconv.h"

long _LocalTimeToTime(const _LocalTime *lt) {
    struct tm tm = {};
    tm.tm_year = lt->year - 1900;
    tm.tm_mon = lt->month - 1;
    tm.tm_mday = lt->day;
    tm.tm_hour = lt->hour;
    tm.tm_min = lt->minute;
    tm.tm_sec = lt->second;
    tm.tm_isdst = -1;
    return _LocalToTime(&tm);
}

void _TimeToLocalTime(long t, _LocalTime *lt) {
    struct tm tm = {};
    if (!_TimeToLocal(t, &tm)) {
        *lt = _LocalTime{1970, 1, 1, 0, 0, 0};
        return;
    }
    lt->year = tm.tm_year + 1900;
    lt->month = tm.tm_mon + 1;
    lt->day = tm.tm_mday;
    lt->hour = tm.tm_hour;
    lt->minute = tm.tm_min;
    lt->second = tm.tm_sec;
}

long _FileStampToTime(unsigned short date, unsigned short time, long fallback) {
    if (date == 0 && time == 0) return fallback;
    _LocalTime lt = { 1980 + (date >> 9), (date >> 5) & 15, date & 31,
                      time >> 11, (time >> 5) & 63, (time & 31) * 2 };
    return _LocalTimeToTime(&lt);
}

void _FileTimeToStamp(long t, unsigned short *date, unsigned short *time) {
    _LocalTime lt;
    _TimeToLocalTime(t, &lt);
    if (lt.year < 1980 || lt.year > 2107) { *date = 0; *time = 0; return; }
    *date = (unsigned short)(lt.day | (lt.month << 5) | ((lt.year - 1980) << 9));
    *time = (unsigned short)((lt.second / 2) | (lt.minute << 5) | (lt.hour << 11));
}
