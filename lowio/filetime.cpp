// The time-zone rule of the file stamps: for now the fixed offset of the
// global area's fall-back zone (seconds west of UTC), without daylight
// saving.  _LocalTimeToTime and _TimeToLocalTime are the only places that
// know it.
#include "lowio/filetime.h"
#include "startup/startup.h"

namespace {

long DaysFromCivil(long y, long m, long d) {
    y -= m <= 2;
    long era = (y >= 0 ? y : y - 399) / 400;
    long yoe = y - era * 400;
    long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

void CivilFromDays(long z, int *y, int *m, int *d) {
    z += 719468;
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    *d = (int)(doy - (153 * mp + 2) / 5 + 1);
    *m = (int)(mp < 10 ? mp + 3 : mp - 9);
    *y = (int)(yoe + era * 400 + (*m <= 2));
}

} // namespace

long _LocalTimeToTime(const _LocalTime *lt) {
    long local = DaysFromCivil(lt->year, lt->month, lt->day) * 86400 + lt->hour * 3600L +
                 lt->minute * 60L + lt->second;
    return local + _PGLOBAL_PTR->tz_fallback;
}

void _TimeToLocalTime(long t, _LocalTime *lt) {
    long local = t - _PGLOBAL_PTR->tz_fallback;
    long days = local / 86400, rem = local % 86400;
    if (rem < 0) { rem += 86400; --days; }
    CivilFromDays(days, &lt->year, &lt->month, &lt->day);
    lt->hour = (int)(rem / 3600);
    lt->minute = (int)(rem / 60 % 60);
    lt->second = (int)(rem % 60);
}

long _StampToTime(unsigned short date, unsigned short time, long fallback) {
    if (date == 0 && time == 0) return fallback;
    _LocalTime lt = { 1980 + (date >> 9), (date >> 5) & 15, date & 31,
                      time >> 11, (time >> 5) & 63, (time & 31) * 2 };
    return _LocalTimeToTime(&lt);
}

void _TimeToStamp(long t, unsigned short *date, unsigned short *time) {
    _LocalTime lt;
    _TimeToLocalTime(t, &lt);
    if (lt.year < 1980 || lt.year > 2107) { *date = 0; *time = 0; return; }
    *date = (unsigned short)(lt.day | (lt.month << 5) | ((lt.year - 1980) << 9));
    *time = (unsigned short)((lt.second / 2) | (lt.minute << 5) | (lt.hour << 11));
}
