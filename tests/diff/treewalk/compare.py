#!/usr/bin/env python3
"""Compares the directory walker built against this library (first file)
with its output built against the system C library (second file).

Intended differences:
  exec-bit  -- stat and lstat are the runtime's own: a regular file's
               execute bit (S_IXUSR, the runtime's S_IEXEC) comes from its
               name (.exe, .com, .bat, .cmd), not from the Linux mode, so
               the fixture's run.sh is no executable here and the total of
               executables is one less.
  not-dir   -- a path that goes through a regular file ("README.md/x")
               fails with ENOENT, not ENOTDIR: the host reports such a path
               as not found (lstat and realpath).
Any other difference fails: the tree, sizes, links, real paths and every
pattern agree."""
import os
import re
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict  # noqa: E402

REASONS = {
    "exec-bit": "the execute bit of stat comes from the file name",
    "not-dir": "a path through a file gives ENOENT, not ENOTDIR",
}
TOTALS = re.compile(r"^(top-level sources \d+, \*\.txt anywhere \d+, hidden \d+, executables )(\d+)$")


def explain(vx, sy):
    if sy.endswith(" [executable]") and vx == sy[:-len(" [executable]")] and \
            not re.search(r"\.(exe|com|bat|cmd) ", vx, re.I):
        return "exec-bit"
    a, b = TOTALS.match(vx), TOTALS.match(sy)
    if a and b and a.group(1) == b.group(1) and int(a.group(2)) == int(b.group(2)) - 1:
        return "exec-bit"
    if ("README.md/x" in vx or vx.startswith("lstat through a file:")) and vx.endswith(": ENOENT") and sy == vx[:-len("ENOENT")] + "ENOTDIR":
        return "not-dir"
    return None


def main():
    counts, failures = {}, []
    compare_lines(read_lines(sys.argv[1]), read_lines(sys.argv[2]), explain, counts, failures)
    return verdict(counts, failures, REASONS)


if __name__ == "__main__":
    sys.exit(main())
