"""What the differential comparisons share: reading both outputs, pairing
lines, and the closing verdict with the count of each named divergence."""


def read_lines(path):
    return open(path, encoding="latin-1").read().split("\n")


def compare_lines(vx_lines, sy_lines, explain, counts, failures):
    """Pairs the lines; a differing line passes only when explain names why."""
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


def verdict(counts, failures, reasons=None, unit="differ"):
    """Prints each divergence's count (with its reason when given) and the
    failures, then the harness's closing line; returns the exit code."""
    for reason, n in sorted(counts.items()):
        if reasons:
            print("%5d %s: %s -- %s" % (n, unit, reason, reasons[reason]))
        else:
            print("%5d %s: %s" % (n, unit, reason))
    for f in failures:
        print("FAIL " + f)
    if failures:
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0


def f_digits(vx, sy, significant=16):
    """True when the %f text vx is the exact value sy cut to the runtime's
    significant digits (rounded half up, the places after them zeros) with
    the same number of decimals: docs/formatting.md, '%f rounds twice'."""
    from decimal import Decimal, ROUND_HALF_UP
    if vx.count(".") != sy.count(".") or \
            len(vx.partition(".")[2]) != len(sy.partition(".")[2]):
        return False
    try:
        x, y = Decimal(vx), Decimal(sy)
    except ArithmeticError:
        return False
    if y == 0:
        return x == 0
    shift = y.adjusted() - significant + 1
    cut = y.scaleb(-shift).quantize(Decimal(1), rounding=ROUND_HALF_UP).scaleb(shift)
    return x == cut and x != y
