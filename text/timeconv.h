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

// Local broken-down time to calendar time under the current rule, as mktime
// (tm is normalised; tm_isdst 0 takes the repeated hour at the end of
// daylight saving as standard time, any other value as daylight time); -1
// when it has none.  And calendar time to local broken-down time, as
// localtime but into the caller's record; false when it has none.  The file
// stamps of the handle layer convert through these two.
long _LocalToTime(struct tm *tm);
bool _TimeToLocal(long t, struct tm *out);

// Writes v in decimal with at least min_digits digits ("%.Nd"); returns the
// end of the text (not terminated).
char *_TimeDigits(char *p, long v, int min_digits);

#endif
