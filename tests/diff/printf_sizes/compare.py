#!/usr/bin/env python3
"""Compares the length-modifier and %a table on vxrt with the system C
library's output, line by line.  A line that differs passes only when one of
the divergences below explains it.

    compare.py VXRT_OUTPUT SYSTEM_OUTPUT
"""
import re
import sys

DIVERGENCES = {
    "zero-precision-zero":
        "an explicit precision of 0 with the value 0 produces nothing at all: "
        "no sign, no prefix, no width padding (also %#.0o)",
}

LINE = re.compile(r"^(.*)\t(.*)\t\[(.*)\]\t(-?\d+)$")
DIRECTIVE = re.compile(r"^%([-+ #0]*)(\d*)(?:\.(\d*))?(hh|h|ll|l|j|z|t|L)?([diouxX])$")


def reason(fmt, key, vx, sy, vx_ret):
    m = DIRECTIVE.match(fmt)
    if m and m.group(3) == "0" and vx == "" and vx_ret == 0:
        size = m.group(4) or ""
        v = int(key.split(":")[1])
        bits = {"hh": 8, "h": 16, "ll": 64, "j": 64}.get(size, 32)
        if v & ((1 << bits) - 1) == 0:
            return "zero-precision-zero"
    return None


def main():
    with open(sys.argv[1], encoding="latin-1") as f:
        vx_lines = f.read().split("\n")
    with open(sys.argv[2], encoding="latin-1") as f:
        sy_lines = f.read().split("\n")
    failures, counts, agree = [], {}, 0
    if len(vx_lines) != len(sy_lines):
        failures.append("line counts differ: %d and %d" % (len(vx_lines), len(sy_lines)))
    for no, (a, b) in enumerate(zip(vx_lines, sy_lines), 1):
        if a == b:
            agree += 1
            continue
        ma, mb = LINE.match(a), LINE.match(b)
        if not ma or not mb or ma.group(1) != mb.group(1):
            failures.append("%d: lines do not pair: %r / %r" % (no, a[:80], b[:80]))
            continue
        why = reason(ma.group(1), ma.group(2), ma.group(3), mb.group(3), int(ma.group(4)))
        if why:
            counts[why] = counts.get(why, 0) + 1
        else:
            failures.append("%d: vxrt %r system %r" % (no, a[:140], b[:140]))
    print("%d lines agree" % agree)
    for r in DIVERGENCES:
        if r in counts:
            print("%7d differ: %s -- %s" % (counts[r], r, DIVERGENCES[r]))
    for line in failures[:40]:
        print("FAIL " + line)
    if failures:
        print("%d unexplained lines" % len(failures))
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
