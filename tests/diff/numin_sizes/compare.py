#!/usr/bin/env python3
"""Compares the 64-bit, float and scanf-size table on vxrt with the system C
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
    "bad-base-end":
        "a base outside 2..36 stores the start of the text as the end position "
        "(as strtol does); the system library stores none",
    "atoll-wraps":
        "atoll folds the digits with 64-bit wrap-around, as atoi and atol fold "
        "them in 32 bits; the system library saturates",
    "all-zeros-positive":
        "strtof of a number written with only zeros is +0, as strtod gives it, "
        "whatever the sign",
    "no-hex-float":
        "strtof reads no hexadecimal form, as strtod: 0x1p3 stops after the 0",
    "hex-prefix-alone":
        "scanf: a 0x (or 0X) that no hexadecimal digit follows within the width "
        "is no number (a matching failure, 0 and x consumed); the system library "
        "reads the 0",
}


def atoll_wrap(text):
    p = text.lstrip(" \t\n\v\f\r")
    neg = p[:1] == "-"
    if p[:1] in "+-" and p:
        p = p[1:]
    v = 0
    for ch in p:
        if not ch.isdigit():
            break
        v = (v * 10 + int(ch)) % (1 << 64)
    if neg:
        v = (-v) % (1 << 64)
    return v - (1 << 64) if v >> 63 else v


def reason(a, b):
    fa, fb = a.split("\t"), b.split("\t")
    fn, text = fa[0], fa[1]
    if fn in ("strtoll", "strtoull") and fa[5] == "B" and fb[5] == "B" and fa[3] == fb[3] == "0" \
            and fa[4] == "0" and fb[4] == "none":
        return "bad-base-end"
    if fn == "atoll" and int(fa[3]) == atoll_wrap(text):
        return "atoll-wraps"
    if fn == "strtof" and fa[3] == "00000000" and fb[3] == "80000000" and fa[4] == fb[4]:
        return "all-zeros-positive"
    if fn == "strtof" and re.match(r"^\s*[-+]?0[xX]", text) and fa[4] == str(text.index("0") + 1):
        return "no-hex-float"
    if fn == "sscanf":
        m = re.match(r"^%(\d*)[hljztL]*([ixX])%n$", fa[2])
        body = text.lstrip()
        sign = body[:1] in "+-"
        digits = body[1:] if sign else body
        if m and re.match(r"^0[xX]", digits):
            width = int(m.group(1)) if m.group(1) else 1 << 30
            after = digits[2:3]
            room = width - sign - 2
            if (room <= 0 or not after or after not in "0123456789abcdefABCDEF") \
                    and fa[3] in ("0", "-1") and fa[4] == "ee" * 9:
                return "hex-prefix-alone"
    return None


def explain(a, b):
    """The divergence that explains a differing pair, or None."""
    fa, fb = a.split("\t"), b.split("\t")
    if len(fa) != len(fb) or len(fa) not in (6, 7) or fa[:3] != fb[:3]:
        return None
    return reason(a, b)


def main():
    failures, counts = [], {}
    compare_lines(read_lines(sys.argv[1]), read_lines(sys.argv[2]), explain, counts, failures)
    return verdict(counts, failures, DIVERGENCES)


if __name__ == "__main__":
    sys.exit(main())
