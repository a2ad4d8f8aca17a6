#!/usr/bin/env python3
"""Compares the classic stream program built against this library (first
file) with the same source built against the system's C++ library through
the std/ headers (second file).

Lines must be identical except where a named divergence explains them.
Lines tagged by what they show differ where the classic stream classes
define another result than the standard streams; in the floating-point
table, a differing cell must be one of the runtime's own printf divergences
(the inserters format through it)."""
import os
import re
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import compare_lines, read_lines, verdict  # noqa: E402

REASONS = {
    "classic-showbase-zero":
        "showbase prints the prefix for a zero too (0x0, and 00 in octal)",
    "classic-precision-zero":
        "precision 0 without fixed means printf's default of six significant digits",
    "classic-char-width":
        "a character is inserted without padding and leaves the width to the next inserter",
    "classic-no-overflow-check":
        "integer extraction accumulates in 32 bits without an overflow check",
    "text-mode-crlf":
        "text files keep CR LF line ends on disk (two lines, two bytes more)",
    "printf-significant-digits":
        "the runtime's printf generates 16 significant digits, then zeros",
    "printf-half-up":
        "the runtime's printf rounds a value exactly halfway away from zero",
    "printf-alt-g-zero":
        "the runtime's %#g of zero shows precision places after the point",
}

# Lines whose whole text differs for a classic rule: tag -> (vx, system, reason).
TAGGED = {
    "zero-base": ("zero-base: [0x0] [00]", "zero-base: [0] [0]", "classic-showbase-zero"),
    "float-prec0": ("float-prec0: [0.666667] [1.23457e+06]", "float-prec0: [0.7] [1e+06]",
                    "classic-precision-zero"),
    "char-width": ("char-width: [x  ]", "char-width: [   x]", "classic-char-width"),
    "input-overflow": ("input-overflow: 1215752191 good", "input-overflow: 2147483647 fail",
                       "classic-no-overflow-check"),
    "file-size": ("file-size: 30", "file-size: 28", "text-mode-crlf"),
}

NUM = re.compile(r"^\s*[-+]?\s*([0-9.]+)(e[-+]?[0-9]+)?\s*$", re.I)


def digits(cell):
    m = NUM.match(cell.replace(" ", ""))
    if not m:
        return None
    return m.group(1).replace(".", "").lstrip("0"), (m.group(2) or "").lower()


def explain_cell(vx, sy):
    a, b = digits(vx), digits(sy)
    if a is None or b is None:
        return None
    (da, ea), (db, eb) = a, b
    if ea == eb and da == "" and db == "" and len(vx) > len(sy):
        return "printf-alt-g-zero"
    if ea == eb and len(da) == len(db) and len(da) > 16 and set(da[16:]) <= {"0"}:
        rounded = str(int(db[:16]) + (1 if int(db[16]) >= 5 else 0))
        if rounded == da[:16]:
            return "printf-significant-digits"
    if ea == eb and len(da) == len(db) and da and da[:-1] == db[:-1] \
            and int(da[-1]) == int(db[-1]) + 1 and int(db[-1]) % 2 == 0:
        return "printf-half-up"
    return None


def explain(vx, sy):
    tag = vx.split(":", 1)[0]
    if tag in TAGGED:
        want_vx, want_sy, reason = TAGGED[tag]
        return reason if (vx, sy) == (want_vx, want_sy) else None
    if not tag.startswith("float ") or sy.split(":", 1)[0] != tag:
        return None
    vc = vx.split(": ", 1)[1].strip("[]").split("] [")
    sc = sy.split(": ", 1)[1].strip("[]").split("] [")
    if len(vc) != len(sc):
        return None
    reason = None
    for a, b in zip(vc, sc):
        if a == b:
            continue
        r = explain_cell(a, b)
        if r is None:
            return None
        reason = r
    return reason


def main():
    vx_lines = read_lines(sys.argv[1])
    sy_lines = read_lines(sys.argv[2])
    failures, counts = [], {}
    compare_lines(vx_lines, sy_lines, explain, counts, failures)
    for tag in TAGGED:
        if not any(l.startswith(tag + ":") for l in vx_lines):
            failures.append("line %s missing" % tag)
    return verdict(counts, failures, REASONS, "lines differ")


if __name__ == "__main__":
    sys.exit(main())
