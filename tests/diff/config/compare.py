#!/usr/bin/env python3
"""Compares the configuration reader built against this library (first
file) with its output built against the system C library (second file).

Intended difference:
  text-mode-write -- a text stream writes each LF as CR LF, so a file
                     position taken with ftell while writing, and the file's
                     size in bytes, are larger by the number of lines written
                     before that point.  The settings read back agree.
  text-relative-seek -- on a text stream fseek with a nonzero offset from
                     the end (or from the current position) is refused
                     (errno 22): only positions from ftell, or 0 from the
                     end, are meaningful once line ends are translated.
  rename-existing -- rename onto an existing file is refused (errno 24)
                     rather than replacing it; the program then removes the
                     old file and renames again, which must succeed.
Any other difference fails."""
import re
import sys
import os
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict  # noqa: E402

RULES = [
    # (pattern, the group holding the position, how many lines come before it)
    (re.compile(r"^wrote (\d+) setting\(s\), position (\d+)$"), 2, lambda m: int(m.group(1))),
    (re.compile(r"^patched line (\d+) at (\d+)$"), 2, lambda m: int(m.group(1)) - 1),
    (re.compile(r"^app\.out: (\d+) line\(s\), (\d+) bytes$"), 2, lambda m: int(m.group(1))),
]


def explain(vx, sy):
    if vx == "rename over the old file: refused" and sy == "rename over the old file: done":
        return "rename-existing"
    if vx == "  text fseek -15 from the end: refused" and sy.startswith("  text fseek -15 from the end: "):
        return "text-relative-seek"
    for pattern, group, lines_before in RULES:
        a, b = pattern.match(vx), pattern.match(sy)
        if not a or not b:
            continue
        same = all(a.group(i) == b.group(i) for i in range(1, pattern.groups + 1) if i != group)
        if same and int(a.group(group)) == int(b.group(group)) + lines_before(b):
            return "text-mode-write"
    return None


def main():
    vx_lines = read_lines(sys.argv[1])
    sy_lines = read_lines(sys.argv[2])
    failures, counts = [], {}
    # The retry after a refused rename is vxrt's alone; it must have worked.
    if "rename over the old file: refused" in vx_lines:
        at = vx_lines.index("rename over the old file: refused") + 1
        if at < len(vx_lines) and vx_lines[at] == "remove then rename: 0 0":
            del vx_lines[at]
    compare_lines(vx_lines, sy_lines, explain, counts, failures)
    return verdict(counts, failures)

if __name__ == "__main__":
    sys.exit(main())
