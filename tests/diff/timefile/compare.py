#!/usr/bin/env python3
"""Compares the time and scratch-file program built against this library
(first file) with its output built against the system C library (second).

Intended differences:
  strftime-c90 -- strftime knows the conversions of C90 only: a C99
                  conversion (%C %D %e %F %g %G %h %n %R %t %T %u %V) is
                  no conversion, so its '%' is dropped and the letter
                  stays ("%F" gives "F").
  am-pm        -- %p gives the locale's am/pm strings, "am" and "pm" in
                  the built-in locale, where glibc's C locale says AM/PM.
  mktime-2038  -- mktime refuses times in 2038 and later (32-bit time_t,
                  the runtime's rule), also the last second 2^31 - 1 that
                  gmtime still converts.
Any other difference fails: every C90 conversion, the clocks' checks, the
scratch file's positions, sizes and errors agree."""
import os
import re
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict  # noqa: E402

REASONS = {
    "strftime-c90": "a C99 strftime conversion prints its letter",
    "am-pm": "%p gives the built-in locale's lower-case am/pm",
    "mktime-2038": "mktime refuses 2038 and later",
}
GMT = re.compile(r"^(\S+ gmt   )(.*)$")
C99 = re.compile(r"^(\S+ c99   )(.*)$")


def explain(vx, sy):
    a, b = GMT.match(vx), GMT.match(sy)
    if a and b and a.group(1) == b.group(1):
        # "%Y-%m-%d %H:%M:%S | %a %A %b %B %h | %j %U %W %w | %p %I %y %C"
        va, sa = a.group(2).split(" | "), b.group(2).split(" | ")
        if len(va) != 4 or len(sa) != 4 or va[0] != sa[0] or va[2] != sa[2]:
            return None
        v1, s1, v3, s3 = va[1].split(), sa[1].split(), va[3].split(), sa[3].split()
        if v1[:4] == s1[:4] and v1[4:] == ["h"] and v3[1:3] == s3[1:3] and v3[3:] == ["C"] \
                and v3[0] == s3[0].lower() and v3[0] != s3[0]:
            return "strftime-c90"
        return None
    a, b = C99.match(vx), C99.match(sy)
    if a and b and a.group(1) == b.group(1):
        # "%D %e %F %R %T %u %V %G %g | %n|%t|%%": nothing but letters here
        return "strftime-c90" if a.group(2) == "D e F R T u V G g | n|t|%" else None
    if vx == "late mktime of the local fields: refused" and \
            sy == "late mktime of the local fields: same time":
        return "mktime-2038"
    return None


def main():
    counts, failures = {}, []
    compare_lines(read_lines(sys.argv[1]), read_lines(sys.argv[2]), explain, counts, failures)
    # the gmt lines carry both rules: count am/pm where it was seen
    n = sum(1 for v in read_lines(sys.argv[1]) if re.search(r" gmt .*\| (am|pm) ", v))
    if n and not failures:
        counts["am-pm"] = n
    return verdict(counts, failures, REASONS)


if __name__ == "__main__":
    sys.exit(main())
