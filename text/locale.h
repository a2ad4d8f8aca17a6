// The locale subsystem: the data each category installs and what the rest of
// the library reads from it.
#ifndef VXRT_TEXT_LOCALE_H
#define VXRT_TEXT_LOCALE_H

#include <locale.h>

// The time-zone record (48 bytes).  The rule fields are in this order; the
// times are seconds after midnight of standard time.
struct _TzRecord {
    long offset;            // minutes west of UTC
    char std_name[4];       // three letters and a NUL
    long start_month;       // 1-12
    long end_month;
    long start_week;        // -4..4: 0 day of month, n > 0 from the n-th Sunday,
    long end_week;          //        n < 0 from the n-th last Sunday
    long start_day;         // day of month (week 0), else days after that Sunday
    long end_day;
    long start_time;
    long end_time;
    long shift;             // seconds added in daylight time
    char dst_name[4];       // empty: no daylight saving
};
static_assert(sizeof(_TzRecord) == 48, "time-zone record");
static_assert(__builtin_offsetof(_TzRecord, start_month) == 8, "rule fields");
static_assert(__builtin_offsetof(_TzRecord, dst_name) == 44, "daylight name");

// Entries of the time record (43 strings).
enum {
    LT_ABDAY = 0, LT_DAY = 7, LT_ABMON = 14, LT_MON = 26,
    LT_DATE_FMT = 38, LT_TIME_FMT = 39, LT_DATETIME_FMT = 40, LT_AM = 41, LT_PM = 42,
    LT_ENTRIES = 43
};

// Sets up the built-in "C" locale once; every reader of locale data calls it
// first.  False when the built-in collation table could not be allocated.
bool _LocaleInit();

// The current locale data (valid after _LocaleInit).
extern char **_LocaleTime;              // the time record, LT_... entries
extern _TzRecord *_LocaleTz;            // the time-zone record
extern const short *_LocaleCollate;     // 256 weights
extern char **_LocaleExpand;            // expansion lists, entry w - 256

// The decimal point of the LC_NUMERIC data (initialises the locale).
const char *_LocaleDecimalPoint();

// Recomputes _timezone, _daylight and _tzname from the current time-zone
// record.
void _TzPublish();
// Counts the changes _TzPublish announced: a value computed under the zone
// rule stays valid while it is unchanged.
extern unsigned long _TzGeneration;

#endif
