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
    vx_lines = open(sys.argv[1], encoding="latin-1").read().split("\n")
    sy_lines = open(sys.argv[2], encoding="latin-1").read().split("\n")
    failures, counts = [], {}
    if len(vx_lines) != len(sy_lines):
        failures.append("line counts differ: %d and %d" % (len(vx_lines), len(sy_lines)))
    for no, (vx, sy) in enumerate(zip(vx_lines, sy_lines), 1):
        if vx == sy:
            continue
        reason = explain(vx, sy)
        if reason:
            counts[reason] = counts.get(reason, 0) + 1
        else:
            failures.append("%d: vxrt [%s] system [%s]" % (no, vx, sy))
    for reason, n in sorted(counts.items()):
        print("%5d differ: %s -- %s" % (n, reason, REASONS[reason]))
    for f in failures:
        print("FAIL " + f)
    if failures:
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
