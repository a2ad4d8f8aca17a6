#!/usr/bin/env python3
"""Compares the wc program's output built against this library (first
file) with its output built against the system C library (second file).

Intended differences:
  text-mode  -- a text stream reads CR LF as LF (a lone CR stays): for a
                file with CR LF line ends this library counts k fewer
                characters and k fewer CRs, and a line's length lacks its
                CR; lines, words and the binary byte size agree.
  open-error -- opening a file that does not exist fails with errno 10,
                "The file cannot be opened." (the host's open failure);
                the system library reports ENOENT.
Any other difference fails."""
import sys
import os
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from verdict import read_lines, compare_lines, verdict  # noqa: E402

REASONS = {
    "text-mode": "CR LF read as LF through a text stream",
    "open-error": "fopen of a missing file reports errno 10, not ENOENT",
}


def explain(vx, sy):
    if vx.startswith("wc: ") and sy.startswith("wc: "):
        name_vx, _, msg_vx = vx[4:].partition(": ")
        name_sy, _, msg_sy = sy[4:].partition(": ")
        if name_vx == name_sy and msg_vx == "The file cannot be opened." and \
                msg_sy == "No such file or directory":
            return "open-error"
        return None
    a, b = vx.split(), sy.split()
    if len(a) != 7 or len(b) != 7 or a[6] != b[6]:
        return None
    try:
        lines, words, chars, crs, longest, size = (int(x) for x in a[:6])
        s_lines, s_words, s_chars, s_crs, s_longest, s_size = (int(x) for x in b[:6])
    except ValueError:
        return None
    k = s_crs - crs
    if (lines, words, size) == (s_lines, s_words, s_size) and 0 < k <= lines and \
            chars == s_chars - k and longest in (s_longest, s_longest - 1):
        return "text-mode"
    return None


def main():
    failures, counts = [], {}
    compare_lines(read_lines(sys.argv[1]), read_lines(sys.argv[2]), explain, counts, failures)
    return verdict(counts, failures, REASONS)

if __name__ == "__main__":
    sys.exit(main())
