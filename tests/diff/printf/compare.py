#!/usr/bin/env python3
"""Compares the printf table's output on vxrt with its output on the system C
library, line by line.

Every vxrt line is first checked against a model of vxrt's own rules (the
integer rules, and for floating values a bit-exact model of the digit
generator's 80-bit arithmetic followed by the layout).  A line where the two
libraries differ passes only when one of the intended divergences below
explains it; anything else fails the test.

    compare.py VXRT_OUTPUT SYSTEM_OUTPUT
"""
import functools
import re
import struct
import sys
from fractions import Fraction

# The intended divergences, each with its reason.
DIVERGENCES = {
    "zero-precision-zero":
        "an explicit precision of 0 with the value 0 produces nothing at all: "
        "no sign, no prefix and no width padding",
    "pointer-form":
        "%p prints upper-case hexadecimal without prefix (the X rules), and a "
        "null pointer as 0",
    "null-string":
        "a null %s argument prints as the empty string (padding applies) and "
        "the call returns -1",
    "unknown-letter":
        "a directive with an unknown conversion letter is dropped and the "
        "letter alone is printed",
    "plain-F":
        "the plain forms have no %F conversion: the letter is printed and no "
        "argument is taken",
    "ieee-words":
        "the ieee forms print infinities and NaNs as infinity/INFINITY and "
        "nan/NAN, with no sign for a NaN unless its sign bit is set, padded "
        "with spaces",
    "alt-g-zero":
        "%#g of zero shows precision places after the point (0.000000)",
    "significant-digits":
        "at most 16 significant digits (19 with L) are generated; later "
        "positions print as 0",
    "half-up":
        "a value exactly halfway between two results is rounded up (away from "
        "zero), not to even",
    "two-roundings":
        "%f rounds twice: to 16 (19) significant digits, then half-up at the "
        "last shown place",
    "system-alt-g-carry":
        "not ours: when %#g rounding carries into a new power of ten (99.995 "
        "at %#.2g), the system library prints 1.e+02, dropping the P-1 "
        "fraction digits that C requires (1.0e+02)",
    "extended-extraction":
        "digits are extracted by truncation in 80-bit arithmetic; near a "
        "rounding boundary its error decides, not the exact value",
}

LINE = re.compile(r"^(.*)\t(.*)\t\[(.*)\]\t(-?\d+)$")
DIRECTIVE = re.compile(r"^%([-+ #0]*)(\d*)(?:\.(\d*))?([hlL]?)(.)$")


# ---- 80-bit extended arithmetic ------------------------------------------

def ext(x):
    """x rounded to the nearest value with a 64-bit significand (ties to
    even), as the floating-point unit does at 64-bit precision."""
    if x == 0:
        return Fraction(0)
    neg = x < 0
    x = -x if neg else x
    n, d = x.numerator, x.denominator
    e = n.bit_length() - d.bit_length() - 64
    while True:
        num = n << -e if e < 0 else n
        den = d << e if e > 0 else d
        q, r = divmod(num, den)
        if q >> 64:
            e += 1
        elif not q >> 63:
            e -= 1
        else:
            break
    if 2 * r > den or (2 * r == den and q & 1):
        q += 1
    v = Fraction(q) * (Fraction(2) ** e)
    return -v if neg else v


def exact(x):
    return x


def floor_log2(x):
    n, d = x.numerator, x.denominator
    e = n.bit_length() - d.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    return e


SMALL = [ext(Fraction(10) ** k) for k in range(64)]
LARGE = [ext(Fraction(10) ** (64 * k)) for k in range(78)]
LOG10_2 = Fraction(0.3010299956639812)


@functools.lru_cache(maxsize=None)
def float_digits(v, count, fixed, extended, rnd):
    """The digit generator: (digits, dexp) for a finite v >= 0."""
    limit = 19 if extended else 16
    cap = 4969 if extended else 342
    zero = v == 0
    dexp = 0
    if not zero:
        biased = floor_log2(v) + 16383
        assert biased > 0, "extended denormals are not in the table"
        est = int(rnd(Fraction(biased - 16382) * LOG10_2))
        if rnd is exact:
            if est > 0:
                v = v / Fraction(10) ** est
            elif est < 0:
                v = v * Fraction(10) ** -est
        else:
            if est > 0:
                v = ext(v / ext(SMALL[est % 64] * LARGE[est // 64]))
            elif est < 0:
                v = ext(v * ext(SMALL[-est % 64] * LARGE[-est // 64]))
        dexp = est + 1
        while v < 1:
            v = rnd(v * 10)
            dexp -= 1
        while v >= 10:
            v = rnd(v / 10)
            dexp += 1
    n = count + dexp if fixed else count
    if fixed and n == 0:
        if not zero and v >= 5:
            return "1", dexp + 1
        return "", dexp
    if n <= 0:
        return "", dexp
    n = min(n, cap)
    gen = min(n, limit)
    if zero:
        return "0" * n, dexp
    out = []
    for _ in range(gen):
        d = int(v)
        out.append(d)
        v = rnd(rnd(v - d) * 10)
    out += [0] * (n - gen)
    if v >= 5:
        i = gen - 1
        while i >= 0 and out[i] == 9:
            out[i] = 0
            i -= 1
        if i >= 0:
            out[i] += 1
        else:
            out[0] = 1
            dexp += 1
            if fixed and n < cap:
                out.append(0)
    return "".join(str(d) for d in out), dexp


def exponent_text(letter, x):
    s = letter + ("-" if x < 0 else "+")
    x = abs(x)
    if x >= 1000:
        s += str(x // 1000 % 10)
    if x >= 100:
        s += str(x // 100 % 10)
    return s + str(x // 10 % 10) + str(x % 10)


def round_up_at(s, i):
    s = list(s)
    while i >= 0 and s[i] == "9":
        s[i] = "0"
        i -= 1
    if i < 0:
        return "".join(s), True
    s[i] = chr(ord(s[i]) + 1)
    return "".join(s), False


def format_float(flags, width, prec, extended, conv, value, rnd, ieee=False):
    """The e/E/f/F/g/G layout, value = (negative, magnitude or 'inf'/'nan')."""
    negative, mag = value
    sign = "-" if negative else "+" if "+" in flags else " " if " " in flags else ""
    if mag in ("inf", "nan"):
        assert ieee
        word = {"inf": "infinity", "nan": "nan"}[mag]
        if conv in "EFG":
            word = word.upper()
        pad = width - len(sign) - len(word)
        if pad > 0:
            return sign + word + " " * pad if "-" in flags else " " * pad + sign + word
        return sign + word
    limit = 19 if extended else 16
    alt = "#" in flags
    if prec < 0:
        prec = 6
    int_digits = int_zeros = point = frac_zeros = frac_digits = tail_zeros = 0
    exp = ""
    if conv in "eE":
        b = min(prec + 1, limit)
        s, dexp = float_digits(mag, b, False, extended, rnd)
        x = 0 if mag == 0 else dexp - 1
        int_digits = 1
        if prec > 0 or alt:
            point = 1
            if b > prec:
                frac_digits = prec
            else:
                frac_digits = b - 1
                tail_zeros = prec - b + 1
        exp = exponent_text(conv, x)
    elif conv in "fF":
        b = limit
        s, dexp = float_digits(mag, b, False, extended, rnd)
        if dexp <= 0:
            z = -dexp
            int_zeros = 1
            if z > prec:
                frac_zeros = prec
            else:
                frac_zeros = z
                k = prec - z
                if k < b:
                    frac_digits = k
                    if s[k] >= "5":
                        s, out = round_up_at(s, k - 1)
                        if out:
                            s = "1" + s
                            if frac_zeros > 0:
                                frac_digits += 1
                                frac_zeros -= 1
                            else:
                                int_digits = 1
                                int_zeros = 0
                else:
                    frac_digits = b
                    tail_zeros = prec - z - b
        elif dexp < b:
            int_digits = dexp
            r = b - dexp
            if r > prec:
                frac_digits = prec
                if s[dexp + prec] >= "5":
                    s, out = round_up_at(s, dexp + prec - 1)
                    if out:
                        s = "1" + s
                        int_digits += 1
            else:
                frac_digits = r
                tail_zeros = prec - r
        else:
            int_digits = b
            int_zeros = dexp - b
            tail_zeros = prec
        point = 1 if prec > 0 or alt else 0
    else:
        p = prec or 1
        b = min(p, limit)
        s, dexp = float_digits(mag, b, False, extended, rnd)
        exponential = dexp > p or dexp <= -4
        if exponential:
            int_digits, point, frac_digits, tail_zeros = 1, 1, b - 1, p - b
            exp = exponent_text("E" if conv == "G" else "e", dexp - 1)
        elif dexp <= 0:
            frac_zeros, int_zeros, point, frac_digits, tail_zeros = -dexp, 1, 1, b, p - b
        else:
            int_digits, point = dexp, 1
            if p == b:
                frac_digits = p - dexp
            elif b >= dexp:
                frac_digits, tail_zeros = b - dexp, p - b
            else:
                int_digits, int_zeros, tail_zeros = b, dexp - b, p - dexp
        if not alt:
            tail_zeros = 0
            while frac_digits > 0 and s[int_digits + frac_digits - 1] == "0":
                frac_digits -= 1
            if frac_digits == 0:
                point = 0
                if not exponential:
                    frac_zeros = 0
    body = (s[:int_digits] + "0" * int_zeros + "." * point + "0" * frac_zeros +
            s[int_digits:int_digits + frac_digits] + "0" * tail_zeros + exp)
    pad = width - len(sign) - len(body)
    if pad > 0:
        if "-" in flags:
            return sign + body + " " * pad
        if "0" in flags:
            return sign + "0" * pad + body
        return " " * pad + sign + body
    return sign + body


def decode_value(key):
    kind, bits = key.split(":", 1)
    if kind == "d":
        u = int(bits, 16)
        negative = bool(u >> 63)
        e = (u >> 52) & 0x7FF
        if e == 0x7FF:
            return negative, ("inf" if u & ((1 << 52) - 1) == 0 else "nan")
        return negative, Fraction(struct.unpack("<d", struct.pack("<Q", u & ~(1 << 63)))[0])
    if kind == "L":
        u = int(bits, 16)
        se, mant = u >> 64, u & ((1 << 64) - 1)
        negative = bool(se & 0x8000)
        e = se & 0x7FFF
        if e == 0x7FFF:
            return negative, ("inf" if mant == 1 << 63 else "nan")
        return negative, Fraction(mant) * Fraction(2) ** (max(e, 1) - 16383 - 63)
    raise ValueError(key)


# ---- integers ------------------------------------------------------------

def format_int(flags, width, prec, size, conv, raw):
    raw &= 0xFFFFFFFF
    value = raw - (1 << 32) if raw >> 31 else raw
    if size == "h" and conv != "p":
        value = (raw & 0xFFFF) - (0x10000 if raw & 0x8000 else 0)
    if prec < 0:
        prec = 1
    else:
        if prec == 0 and value == 0:
            return ""
        flags = flags.replace("0", "")
    if conv == "p":
        size, conv = "l", "X"
    base = 8 if conv == "o" else 16 if conv in "xX" else 10
    prefix = ""
    u = value & 0xFFFFFFFF
    if conv in "di":
        if value < 0:
            u, prefix = -value, "-"
        elif "+" in flags:
            prefix = "+"
        elif " " in flags:
            prefix = " "
    if size == "h":
        u &= 0xFFFF
    digits = ""
    table = "0123456789ABCDEF" if conv == "X" else "0123456789abcdef"
    while u:
        digits = table[u % base] + digits
        u //= base
    zeros = max(prec - len(digits), 0)
    if "#" in flags and digits:
        if conv == "o":
            zeros = max(zeros, 1)
        elif base == 16:
            prefix = "0" + conv
    pad = width - len(digits) - len(prefix) - zeros
    lead = trail = ""
    if pad > 0:
        if "-" in flags:
            trail = " " * pad
        elif "0" in flags:
            zeros += pad
        else:
            lead = " " * pad
    return lead + prefix + "0" * zeros + digits + trail


# ---- classification ------------------------------------------------------

def exact_decimal_round(mag, places):
    """mag rounded half-up at 10^-places (exact)."""
    scaled = mag * Fraction(10) ** places
    q = int(scaled)
    if scaled - q >= Fraction(1, 2):
        q += 1
    return q


@functools.lru_cache(maxsize=None)
def first_digit_position(mag):
    """dexp of the exact value: mag = 0.d1d2... x 10^dexp."""
    d = 0
    while mag >= 1:
        mag /= 10
        d += 1
    while mag < Fraction(1, 10):
        mag *= 10
        d -= 1
    return d


def shown_places(conv, prec, mag, alt):
    """Decimal places after the point of the last shown digit."""
    if prec < 0:
        prec = 6
    dexp = first_digit_position(mag)
    if conv in "fF":
        return prec
    if conv in "eE":
        return prec - (dexp - 1)
    p = prec or 1
    return p - dexp


def float_reason(flags, prec, extended, conv, negative, mag):
    limit = 19 if extended else 16
    if mag == 0:
        return "alt-g-zero" if conv in "gG" and "#" in flags else None
    if prec < 0:
        prec = 6
    wanted = {"e": prec + 1, "E": prec + 1, "g": prec or 1, "G": prec or 1}.get(conv)
    if wanted is None:
        wanted = first_digit_position(mag) + prec
    if wanted > limit:
        return "significant-digits"
    places = shown_places(conv, prec, mag, "#" in flags)
    scaled = mag * Fraction(10) ** places
    if scaled - int(scaled) == Fraction(1, 2):
        return "half-up"
    if conv in "fF":
        # First to the significant-digit limit, then to the shown place.
        dexp = first_digit_position(mag)
        once = exact_decimal_round(mag, limit - dexp)
        twice_value = Fraction(once, 10 ** (limit - dexp)) if limit - dexp >= 0 else \
            Fraction(once * 10 ** (dexp - limit))
        if exact_decimal_round(twice_value, places) != exact_decimal_round(mag, places):
            return "two-roundings"
    return None


def classify(fmt, key, vx, sy, vx_ret, sy_ret, ieee):
    """(reason or None when the lines agree, error text or None)."""
    m = DIRECTIVE.match(fmt)
    if not m:
        if fmt == "a%%b":
            return None, None if vx == sy and vx_ret == sy_ret else "differs"
        return None, "unparsed format"
    flags, width, prec, size, conv = m.groups()
    width = int(width) if width else 0
    prec = int(prec) if prec not in (None, "") else (0 if prec == "" else -1)
    if conv in "eEfgG" or (conv == "F" and ieee):
        negative, mag = decode_value(key)
        extended = size == "L"
        model = format_float(flags, width, prec, extended, conv, (negative, mag), ext, ieee)
        if vx != model:
            return None, "vxrt differs from its own rules: expected [%s]" % model
        if vx_ret != len(vx):
            return None, "wrong count"
        if vx == sy:
            return None, None
        if mag in ("inf", "nan"):
            return "ieee-words", None
        if format_float(flags, width, prec, extended, conv, (negative, mag), exact) != model:
            return "extended-extraction", None
        reason = float_reason(flags, prec, extended, conv, negative, mag)
        if reason:
            return reason, None
        if (conv in "gG" and "#" in flags and mag != 0 and ("e" in vx or "E" in vx) and
                re.sub(r"\.\d+([eE])", r".\1", vx).strip(" 0") == sy.strip(" 0") and
                first_digit_position(mag) < int(vx[vx.index(conv == "G" and "E" or "e") + 1:]) + 1):
            return "system-alt-g-carry", None
        return None, "unexplained difference"
    if conv == "F":
        ok = vx == "F" and vx_ret == 1
        return ("plain-F" if vx != sy else None), (None if ok else "expected [F]")
    if conv in "diouxXp":
        raw = int(key.split(":")[1]) if key.startswith("i:") or key.startswith("p:") else 0
        model = format_int(flags, width, prec, size, conv, raw)
        if vx != model or vx_ret != len(vx):
            return None, "vxrt differs from its own rules: expected [%s]" % model
        if vx == sy:
            return None, None
        if conv == "p":
            return "pointer-form", None
        if prec == 0 and vx == "":
            return "zero-precision-zero", None
        return None, "unexplained difference"
    if conv in "cs" and key == "s:(null)":
        if vx != " " * width or vx_ret != -1:
            return None, "expected %d spaces and -1" % width
        return ("null-string" if vx != sy else None), None
    if conv in "cs%":
        return None, (None if vx == sy and vx_ret == sy_ret else "unexplained difference")
    # Any other letter is no conversion.
    if vx != conv or vx_ret != 1:
        return None, "expected the letter alone"
    return ("unknown-letter" if vx != sy else None), None


def main():
    with open(sys.argv[1], encoding="latin-1", newline="") as f:
        vx_lines = f.read().replace("\r\n", "\n").split("\n")
    with open(sys.argv[2], encoding="latin-1", newline="") as f:
        sy_lines = f.read().split("\n")
    failures = []
    counts = {}
    agree = 0
    if len(vx_lines) != len(sy_lines):
        failures.append("line counts differ: %d and %d" % (len(vx_lines), len(sy_lines)))
    # Floating lines of the specials block run through the ieee form.
    for no, (a, b) in enumerate(zip(vx_lines, sy_lines), 1):
        if not a and not b:
            continue
        ma, mb = LINE.match(a), LINE.match(b)
        if not ma or not mb or ma.group(1) != mb.group(1) or ma.group(2) != mb.group(2):
            failures.append("%d: lines do not pair: %r / %r" % (no, a[:80], b[:80]))
            continue
        fmt, key, vx, vx_ret = ma.group(1), ma.group(2), ma.group(3), int(ma.group(4))
        sy, sy_ret = mb.group(3), int(mb.group(4))
        if key.startswith("w:"):
            # Width and precision came from the arguments: the directive
            # they make ('-' for a negative width, none for a negative
            # precision).
            w, p, key = key[2:].split(",", 2)
            w, p = int(w), int(p)
            fmt = fmt.replace("*.*", "%s%d%s" % ("-" if w < 0 else "", abs(w),
                                                  "." + str(p) if p >= 0 else ""))
        ieee = key.startswith("d:") and decode_value(key)[1] in ("inf", "nan")
        try:
            reason, error = classify(fmt, key, vx, sy, vx_ret, sy_ret, ieee)
        except Exception as e:  # a model fault is a failure, not a crash
            reason, error = None, "classifier: %r" % e
        if error:
            failures.append("%d: %s %s: vxrt [%s] system [%s]: %s" % (no, fmt, key, vx[:120], sy[:120], error))
        elif reason:
            counts[reason] = counts.get(reason, 0) + 1
        else:
            agree += 1
    print("%d lines agree" % agree)
    for reason in DIVERGENCES:
        if reason in counts:
            print("%7d differ: %s -- %s" % (counts[reason], reason, DIVERGENCES[reason]))
    for line in failures[:60]:
        print("FAIL " + line)
    if failures:
        print("%d unexplained or wrong lines" % len(failures))
        print("0 passed, 1 failed")
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
