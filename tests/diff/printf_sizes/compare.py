#!/usr/bin/env python3
"""Compares the length-modifier and %a table on vxrt with the system C
library's output, line by line.  A line that differs passes only when one of
the divergences below explains it.

    compare.py VXRT_OUTPUT SYSTEM_OUTPUT
"""
import os
import re
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict  # noqa: E402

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


def explain(a, b):
    """The divergence that explains a differing pair, or None."""
    ma, mb = LINE.match(a), LINE.match(b)
    if not ma or not mb or ma.group(1) != mb.group(1):
        return None
    return reason(ma.group(1), ma.group(2), ma.group(3), mb.group(3), int(ma.group(4)))


def main():
    failures, counts = [], {}
    compare_lines(read_lines(sys.argv[1]), read_lines(sys.argv[2]), explain, counts, failures)
    return verdict(counts, failures, DIVERGENCES)


if __name__ == "__main__":
    sys.exit(main())
