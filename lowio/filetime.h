// File stamps and time_t.  The host stamps files with local date and time
// words; the library turns them into seconds since 1970 (UTC) under its
// time-zone rule.  The rule is reached only through the two conversions
// below, so the file-system operations follow whatever rule the time
// functions use.
#ifndef VXRT_LOWIO_FILETIME_H
#define VXRT_LOWIO_FILETIME_H

// A local calendar time: year (e.g. 1999), month 1-12, day 1-31, hour 0-23,
// minute 0-59, second 0-59.
struct _LocalTime { int year, month, day, hour, minute, second; };

// Local time to seconds since 1970 (as mktime with tm_isdst -1), and back
// (as localtime).
long _LocalTimeToTime(const _LocalTime *lt);
void _TimeToLocalTime(long t, _LocalTime *lt);

// A host date word (day bits 0-4, month 5-8, year - 1980 9-15) and time word
// (seconds / 2 bits 0-4, minutes 5-10, hours 11-15) to seconds since 1970;
// both 0 give fallback.
long _FileStampToTime(unsigned short date, unsigned short time, long fallback);
// Seconds since 1970 to the host's words; times outside 1980-2107 give 0, 0.
void _FileTimeToStamp(long t, unsigned short *date, unsigned short *time);

#endif
