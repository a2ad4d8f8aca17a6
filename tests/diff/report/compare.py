#!/usr/bin/env python3
"""Compares the sales report built against this library (first file) with
its output built against the system C library (second file).

Each floating-point cell of the report is listed in the audit at the end
with its directive and the bits of its value.  Audit lines go through the
printf table's comparison (../printf/compare.py): the vxrt text must be what
the library's own rules give, and a difference from the system text must be
one of the intended divergences named there (typically half-up: a value
exactly halfway rounds away from zero, as 1.125 at %.2f gives 1.13; and
two-roundings: %f first rounds to 16 significant digits, so 59.985, stored
as 59.98499999999999943, gives 59.99).  A report line may differ only in
cells whose audit lines explain it: putting the system's texts in place of
vxrt's must give the system's line.  Anything else fails."""
import os
import sys
import types
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, verdict  # noqa: E402

# The printf table's comparison, loaded as a module.
model = types.ModuleType("printf_model")
_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "printf", "compare.py")
with open(_path) as _f:
    exec(compile(_f.read(), _path, "exec"), model.__dict__)


def split(lines):
    """(report lines, audit rows) where an audit row is
    (line, format, key, text, count)."""
    if "audit" not in lines:
        return lines, None
    at = lines.index("audit")
    rows = []
    for l in lines[at + 1:]:
        if not l:
            continue
        no, rest = l.split("\t", 1)
        m = model.LINE.match(rest)
        if not m:
            return lines, None
        rows.append((int(no), m.group(1), m.group(2), m.group(3), int(m.group(4))))
    return lines[:at], rows


def main():
    vx_lines = read_lines(sys.argv[1])
    sy_lines = read_lines(sys.argv[2])
    vx_report, vx_audit = split(vx_lines)
    sy_report, sy_audit = split(sy_lines)
    failures, counts = [], {}
    if vx_audit is None or sy_audit is None or len(vx_audit) != len(sy_audit):
        failures.append("the audits are missing or do not pair")
        vx_audit = sy_audit = []
    if len(vx_report) != len(sy_report):
        failures.append("report line counts differ: %d and %d" % (len(vx_report), len(sy_report)))
    agree = 0
    for a, b in zip(vx_audit, sy_audit):
        if a[:3] != b[:3]:
            failures.append("audit rows do not pair: %r / %r" % (a, b))
            continue
        reason, error = model.classify(a[1], a[2], a[3], b[3], a[4], b[4], False)
        if error:
            failures.append("cell %s %s on line %d: vxrt [%s] system [%s]: %s" % (a[1], a[2], a[0], a[3], b[3], error))
        elif reason:
            counts[reason] = counts.get(reason, 0) + 1
        else:
            agree += 1
    for no, (vx, sy) in enumerate(zip(vx_report, sy_report), 1):
        if vx == sy:
            continue
        # The cells of this line, in order: the system's texts in place of vxrt's.
        fixed, pos = "", 0
        for a, b in zip(vx_audit, sy_audit):
            if a[0] != no:
                continue
            at = vx.find(a[3], pos)
            if at < 0:
                break
            fixed += vx[pos:at] + b[3]
            pos = at + len(a[3])
        fixed += vx[pos:]
        if fixed != sy:
            failures.append("line %d: vxrt [%s] system [%s]" % (no, vx, sy))
    print("%d cells agree" % agree)
    return verdict(counts, failures, model.DIVERGENCES, "cells differ")

if __name__ == "__main__":
    sys.exit(main())
