#!/usr/bin/env python3
"""Compares the date and time report built against this library (first
file) with its output built against the system C library (second file),
block by block (a request line and its indented result lines).

Intended differences, each checked against the block's own fields:
  dst-status     -- localtime and mktime set tm_isdst 2 in daylight time
                    (1 only for the first hour after the change).
  am-pm          -- the built-in locale's am/pm strings are "am" and "pm".
  locale-c       -- %c is the built-in locale's "%y/%m/%d %I:%M:%S".
  locale-X       -- %X is the built-in locale's "%I:%M:%S".
  before-epoch   -- localtime gives no result for a time before 1970 after
                    the zone is applied (time 0 is 1969 in New York).
  year-range     -- mktime gives -1 for a year outside 1970-2037.
  dst-start-hour -- the library keeps its built-in rule (TZ's POSIX rule
                    part is not a form it reads), which starts daylight time at
                    01:00 standard time, so 01:00-01:59 on the first Sunday
                    of April is already 02:00-02:59 daylight time (status 1);
                    the system starts it at 02:00.  The whole block is taken
                    as explained when the UTC lines agree, the two local
                    readings are exactly that hour apart and mktime gives
                    the time back.
  isdst-ignored  -- mktime keeps a daylight-time reading of a summer time
                    when the caller says tm_isdst 0; the caller's 0 counts
                    only in the repeated hour at the end of daylight time.
Any other difference fails."""
import re
import sys
import os
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, verdict  # noqa: E402

FIELDS = re.compile(r"^  (\w+) +(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d) wday (\d) yday +(\d+) isdst (-?\d)$")
STRF = re.compile(r'^  strftime (.*?) +(\d+) "(.*)"$')
MK = re.compile(r"^mk (-?\d+) (-?\d+) (-?\d+) (-?\d+):(\d\d):(\d\d) isdst (-?\d+)$")
DAYS = "Sun Mon Tue Wed Thu Fri Sat".split()
MONTHS = "Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec".split()


def blocks(lines):
    out = []
    for l in lines:
        if l.startswith("  ") and out:
            out[-1].append(l)
        elif l:
            out.append([l])
    return out


def fields_of(block, label):
    for l in block:
        m = FIELDS.match(l)
        if m and m.group(1) == label:
            return [int(x) for x in m.groups()[1:]]
    return None


def hour12(h):
    return h % 12 or 12


def explain_line(vx, sy, vxb, syb):
    a, b = FIELDS.match(vx), FIELDS.match(sy)
    if a and b:
        if a.groups()[:-1] == b.groups()[:-1] and a.group(10) == "2" and b.group(10) == "1" and \
                4 <= int(a.group(3)) <= 10:
            return "dst-status"
        return None
    a, b = STRF.match(vx), STRF.match(sy)
    if not a or not b or a.group(1) != b.group(1) or int(a.group(2)) != len(a.group(3)):
        return None
    loc, sloc = fields_of(vxb, "local"), fields_of(syb, "local")
    if not loc or loc[:6] != sloc[:6]:
        return None
    y, mo, d, h, mi, s, wd = loc[:7]
    fmt = a.group(1)
    if fmt == "%I %p":
        want = "%02d %s" % (hour12(h), "am" if h < 12 else "pm")
        if a.group(3) == want and b.group(3) == want.upper():
            return "am-pm"
    elif fmt == "[%c]":
        want = "[%02d/%02d/%02d %02d:%02d:%02d]" % (y % 100, mo, d, hour12(h), mi, s)
        sys_want = "[%s %s %2d %02d:%02d:%02d %d]" % (DAYS[wd], MONTHS[mo - 1], d, h, mi, s, y)
        if a.group(3) == want and b.group(3) == sys_want:
            return "locale-c"
    elif fmt == "[%X]":
        if a.group(3) == "[%02d:%02d:%02d]" % (hour12(h), mi, s) and \
                b.group(3) == "[%02d:%02d:%02d]" % (h, mi, s):
            return "locale-X"
    return None


def explain_block(vxb, syb, counts, failures):
    head = vxb[0]
    if head != syb[0]:
        failures.append("blocks do not pair: [%s] / [%s]" % (head, syb[0]))
        return
    # Block-wide rules first.
    if head.startswith("t ") and "  localtime: none" in vxb:
        at = vxb.index("  localtime: none")
        sloc = fields_of(syb, "local")
        if vxb[:at] == syb[:at] and at == len(vxb) - 1 and sloc and sloc[0] < 1970:
            counts["before-epoch"] = counts.get("before-epoch", 0) + 1
            return
    loc, sloc = fields_of(vxb, "local"), fields_of(syb, "local")
    if head.startswith("t ") and loc and sloc and loc[1] == sloc[1] == 4 and loc[6] == sloc[6] == 0 and \
            loc[2] == sloc[2] <= 7 and sloc[3] == 1 and loc[3] == 2 and loc[4:6] == sloc[4:6] and \
            loc[-1] == 1 and sloc[-1] == 0 and vxb[:3] == syb[:3] and vxb[-1] == syb[-1] and \
            vxb[-1].endswith("(same)"):
        counts["dst-start-hour"] = counts.get("dst-start-hour", 0) + 1
        return
    m = MK.match(head)
    if m and vxb[1:] == ["  mktime -1"] and len(syb) > 1:
        norm = fields_of(syb, "norm")
        if norm and not 1970 <= norm[0] <= 2037:
            counts["year-range"] = counts.get("year-range", 0) + 1
            return
    if m and m.group(7) == "0" and len(vxb) == len(syb) == 4:
        t_vx, t_sy = int(vxb[1].split()[1]), int(syb[1].split()[1])
        norm = fields_of(vxb, "norm")
        given = [int(m.group(i)) for i in range(1, 7)]
        if t_vx == t_sy - 3600 and norm and norm[:6] == given and norm[-1] == 2:
            counts["isdst-ignored"] = counts.get("isdst-ignored", 0) + 1
            return
    if len(vxb) != len(syb):
        failures.append("[%s]: %d and %d lines" % (head, len(vxb), len(syb)))
        return
    for vx, sy in zip(vxb[1:], syb[1:]):
        if vx == sy:
            continue
        reason = explain_line(vx, sy, vxb, syb)
        if not reason and vx == "  mktime back -1 (DIFFERENT)" and sy.endswith("(same)"):
            loc = fields_of(vxb, "local")
            if loc and not 1970 <= loc[0] <= 2037:
                reason = "year-range"
        if reason:
            counts[reason] = counts.get(reason, 0) + 1
        else:
            failures.append("[%s]: vxrt [%s] system [%s]" % (head, vx, sy))


def main():
    vx = blocks(read_lines(sys.argv[1]))
    sy = blocks(read_lines(sys.argv[2]))
    failures, counts = [], {}
    if len(vx) != len(sy):
        failures.append("block counts differ: %d and %d" % (len(vx), len(sy)))
    same = 0
    for a, b in zip(vx, sy):
        if a == b:
            same += 1
        else:
            explain_block(a, b, counts, failures)
    print("%d blocks agree" % same)
    return verdict(counts, failures)

if __name__ == "__main__":
    sys.exit(main())
