#!/usr/bin/env python3
"""Compares the option-parsing tool built against this library (first file)
with its output built against the system C library (second file).

Intended difference:
  f-digits -- %f of a value with more than 16 significant digits (the
              table's scaled column at 2^63) shows the runtime's 16 digits
              and zeros after them, where glibc shows the exact value
              (docs/formatting.md).
Any other difference fails: options, numbers, errors and operands agree."""
import os
import re
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict, f_digits  # noqa: E402

REASONS = {"f-digits": "%f shows 16 significant digits, then zeros"}
ROW = re.compile(r"^(  +\d+  \S+ +)(-?\d+\.\d+)$")


def explain(vx, sy):
    a, b = ROW.match(vx), ROW.match(sy)
    if a and b and a.group(1) == b.group(1) and f_digits(a.group(2), b.group(2)):
        return "f-digits"
    return None


def main():
    counts, failures = {}, []
    compare_lines(read_lines(sys.argv[1]), read_lines(sys.argv[2]), explain, counts, failures)
    return verdict(counts, failures, REASONS)


if __name__ == "__main__":
    sys.exit(main())
