#!/usr/bin/env python3
"""Compares math errors as a C program sees them on this library (first
file) and on the system C library and libm (second file).

Intended differences: this library's math errors give its documented
default results and errno values where the system follows C99's Annex F.
Each line below is what this library must print; the system's line for the
same case may be anything:
  default-result -- sqrt, asin, atan2, fmod and pow domain errors give +0.0
                    (the system: a NaN, or for atan2(0,0) no error at all);
                    pow(0,0) and pow(0,-1) are domain errors; log10 of a
                    negative number is a NaN with the sign bit set.
  total-loss     -- sin of 1e300 is a NaN with ERANGE: the unit cannot
                    reduce arguments of 2^63 or more (the system reduces
                    them exactly).
  bessel-domain  -- y0(0) is a domain error (the system: ERANGE).
  hook           -- the program's matherr accepts log(-1) with 42 and errno
                    stays 0 (the system never calls matherr).
Every other line must be the same on both."""
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict  # noqa: E402

EXPECTED = {
    "sqrt(-4) = 0 errno=EDOM": "default-result",
    "(sqrt)(-4) = 0 errno=EDOM": "default-result",
    "log10(-1) = -nan errno=EDOM": "default-result",
    "pow(-8,1/3) = 0 errno=EDOM": "default-result",
    "pow(0,0) = 0 errno=EDOM": "default-result",
    "pow(0,-1) = 0 errno=EDOM": "default-result",
    "asin(2) = 0 errno=EDOM": "default-result",
    "atan2(0,0) = 0 errno=EDOM": "default-result",
    "fmod(1,0) = 0 errno=EDOM": "default-result",
    "sin(1e300) = nan errno=ERANGE": "total-loss",
    "y0(0) = -inf errno=EDOM": "bessel-domain",
    "log(-1) = 42 errno=0": "hook",
}
REASONS = {
    "default-result": "the library's default result and errno for a domain error",
    "total-loss": "an argument the unit cannot reduce",
    "bessel-domain": "y0 of 0 is a domain error",
    "hook": "the program's matherr supplied the result",
}


def explain(vx, sy):
    reason = EXPECTED.get(vx)
    if reason and vx.split(" = ")[0] == sy.split(" = ")[0]:
        return reason
    return None


def main():
    counts, failures = {}, []
    vx, sy = read_lines(sys.argv[1]), read_lines(sys.argv[2])
    compare_lines(vx, sy, explain, counts, failures)
    # every documented line must be there, also where the system agrees
    for line, reason in EXPECTED.items():
        if line not in vx:
            failures.append("missing: " + line)
    return verdict(counts, failures, REASONS)


sys.exit(main())
