// Conversions between calendar time and local time under the current
// time-zone rule, for the time functions, file stamps and the host clock.
#ifndef VXRT_TEXT_TIMECONV_H
#define VXRT_TEXT_TIMECONV_H

#include <time.h>

// Calendar time to broken-down time with zone offset z (seconds west).  With
// dst the daylight status of the locale's rule is applied: loc (localtime)
// moves every daylight time forward by the shift, otherwise (mktime) only the
// skipped interval moves and the repeated interval reports status 3.  False
// for -1 and for times before 1970 after the zone offset.
bool _TimeToTm(long t, long z, bool dst, bool loc, struct tm *out);

// The zone offset in seconds of the current time-zone record (the global
// area's default when the record's offset is beyond a day).
long _ZoneOffset();

// UTC seconds to local seconds under the current rule; the host's local date
// and time are computed with it (start-up registers it).
long _LocalTimeRule(long utc);

// File-system stamp words (date: day | month << 5 | (year - 1980) << 9;
// time: seconds / 2 | minutes << 5 | hours << 11), local time under the
// current rule.  _StampToTime gives -1 for a stamp mktime refuses; a time in
// the repeated hour at the end of daylight saving is taken as daylight time.
// _TimeToStamp gives false for a time that has no stamp (before 1980 or
// after 2107 local time) and then stores zero words.
time_t _StampToTime(unsigned short date, unsigned short time);
bool _TimeToStamp(time_t t, unsigned short *date, unsigned short *time);

// Writes v in decimal with at least min_digits digits ("%.Nd"); returns the
// end of the text (not terminated).
char *_TimeDigits(char *p, long v, int min_digits);

#endif
