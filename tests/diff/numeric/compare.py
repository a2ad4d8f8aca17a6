#!/usr/bin/env python3
"""Compares the numeric kernels built against this library (first file) with
the same program built against the system C library and libm (second file).

Intended differences, each in the last digits (the text around the numbers
is the same; the numbers agree to a relative 1e-13, or 1e-11 for a kernel):
  special-function -- erf, erfc, log-gamma and the Bessel functions come
                     from this library's own polynomial and Chebyshev fits
                     and recurrences; values in the 15th digit may differ
                     (either side can be the closer one: erfc(5) is this
                     library's, j0(1) the system's).
  accumulated      -- the projectile, option and binomial results carry the
                     last-bit differences of the functions above (and of the
                     thousands of sqrt, sin, cos and exp calls of a
                     simulation) into their last digits; the binomial
                     probabilities difference log-gammas near 5900, whose
                     half-ulp errors exp turns into a relative 5e-13.
Any other difference fails: the elementary functions' tables must match."""
import os
import re
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict  # noqa: E402

NUMBER = re.compile(r"[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?")
SPECIAL = ("erf(", "erfc(", "lgamma(", "j0(", "j1(", "y0(", "y1(")
ACCUMULATED = ("projectile ", "option ", "binomial ")
REASONS = {
    "special-function": "own fits of erf, erfc, log-gamma and Bessel functions: 15th digit",
    "accumulated": "a kernel carrying last-bit differences of many calls: last digits",
}


def close(vx, sy, tolerance):
    if NUMBER.sub("#", vx) != NUMBER.sub("#", sy):
        return False
    for a, b in zip(NUMBER.findall(vx), NUMBER.findall(sy)):
        x, y = float(a), float(b)
        if x != y and abs(x - y) > tolerance * max(abs(x), abs(y)):
            return False
    return True


def explain(vx, sy):
    reason = None
    if vx.startswith(SPECIAL) and close(vx, sy, 1e-13):
        reason = "special-function"
    elif vx.startswith(ACCUMULATED) and close(vx, sy, 1e-11):
        reason = "accumulated"
    if reason:
        print("differs: vxrt [%s] system [%s]" % (vx, sy))
    return reason


def main():
    counts, failures = {}, []
    compare_lines(read_lines(sys.argv[1]), read_lines(sys.argv[2]), explain, counts, failures)
    return verdict(counts, failures, REASONS)


sys.exit(main())
