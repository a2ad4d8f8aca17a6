#!/usr/bin/env python3
"""localec: compiles a locale source (see docs/locales.md) into a locale file.

usage: localec.py SOURCE OUTPUT

Everything the source does not set keeps the value of the built-in "C"
locale.  The output is the file layout the runtime loads: a size field, the
record of offsets, then the character table block, the collation table with
its expansion-list offsets, the time record, the time-zone record and the
strings.
"""
import struct
import sys

CLASS_BITS = {
    'xdigit': 0x001, 'digit': 0x002, 'blank': 0x004, 'space': 0x008,
    'punct': 0x010, 'cntrl': 0x020, 'lower': 0x040, 'upper': 0x080,
    'alpha': 0x100,
}
# Classes byte 0 may not have: the number parsers would read past a string's end.
NUL_REFUSED = 0x008 | 0x002 | 0x001 | 0x100

LCONV_STRINGS = ['decimal_point', 'thousands_sep', 'grouping', 'int_curr_symbol',
                 'currency_symbol', 'mon_decimal_point', 'mon_thousands_sep',
                 'mon_grouping', 'positive_sign', 'negative_sign']
LCONV_FIELDS = ['int_frac_digits', 'frac_digits', 'p_cs_precedes', 'p_sep_by_space',
                'n_cs_precedes', 'n_sep_by_space', 'p_sign_posn', 'n_sign_posn']
TIME_LISTS = {'abday': (0, 7), 'day': (7, 7), 'abmon': (14, 12), 'mon': (26, 12)}
TIME_SINGLE = {'d_fmt': 38, 't_fmt': 39, 'd_t_fmt': 40, 'am': 41, 'pm': 42}


class SourceError(Exception):
    pass


def c_classes():
    """Classes of the "C" locale for characters 0 to 255."""
    t = [0] * 256
    for c in range(128):
        ch = chr(c)
        if c < 32 or c == 127:
            t[c] = 0x20 | (0x08 if 9 <= c <= 13 else 0)
        elif c == 32:
            t[c] = 0x0C
        elif ch.isdigit():
            t[c] = 0x03
        elif ch.isupper():
            t[c] = 0x180 | (0x01 if ch <= 'F' else 0)
        elif ch.islower():
            t[c] = 0x140 | (0x01 if ch <= 'f' else 0)
        else:
            t[c] = 0x10
    return t


def c_time():
    days = ['Sunday', 'Monday', 'Tuesday', 'Wednesday', 'Thursday', 'Friday', 'Saturday']
    months = ['January', 'February', 'March', 'April', 'May', 'June', 'July',
              'August', 'September', 'October', 'November', 'December']
    t = [d[:3] for d in days] + days + [m[:3] for m in months] + months
    t += ['%m/%d/%y', '%I:%M:%S', '%y/%m/%d %I:%M:%S', 'am', 'pm']
    return [s.encode('latin-1') for s in t]


class Locale:
    def __init__(self):
        self.mb_max = 2
        self.classes = c_classes()
        self.upper = [c - 32 if ord('a') <= c <= ord('z') else c for c in range(256)]
        self.lower = [c + 32 if ord('A') <= c <= ord('Z') else c for c in range(256)]
        self.lconv = [b'.'] + [b''] * 9
        self.fields = [255] * 8
        self.time = c_time()
        # offset, std, start month, end month, start week, end week, start
        # day, end day, start time, end time, shift, dst
        self.tz_offset = 300
        self.tz_std = b'EST'
        self.tz_dst = b'EDT'
        self.tz_rule = [4, 1, 0, 3600, 10, -1, 0, 7200, 3600]
        self.weights = [0] * 256
        self.expand = {}      # byte -> [(match, replacement)]


def tokens(line, lineno):
    """Splits a line into words and quoted strings (bytes)."""
    out = []
    i, n = 0, len(line)
    while i < n:
        c = line[i]
        if c in ' \t':
            i += 1
        elif c == '#':
            break
        elif c == '"':
            i += 1
            s = bytearray()
            while True:
                if i >= n:
                    raise SourceError(f'line {lineno}: unterminated string')
                c = line[i]
                if c == '"':
                    i += 1
                    break
                if c == '\\':
                    i += 1
                    if i >= n:
                        raise SourceError(f'line {lineno}: unterminated string')
                    e = line[i]
                    if e == 'x':
                        h = line[i + 1:i + 3]
                        try:
                            s.append(int(h, 16))
                        except ValueError:
                            raise SourceError(f'line {lineno}: bad \\x escape')
                        i += 3
                        continue
                    simple = {'n': 10, 't': 9, '\\': 92, '"': 34}
                    if e not in simple:
                        raise SourceError(f'line {lineno}: unknown escape \\{e}')
                    s.append(simple[e])
                    i += 1
                    continue
                s.extend(c.encode('latin-1'))
                i += 1
            if 0 in s:
                raise SourceError(f'line {lineno}: a string may not hold NUL')
            out.append(bytes(s))
        else:
            j = i
            while j < n and line[j] not in ' \t#':
                j += 1
            out.append(line[i:j])
            i = j
    return out


def number(tok, lineno, lo=None, hi=None):
    if isinstance(tok, bytes):
        raise SourceError(f'line {lineno}: number expected')
    try:
        if len(tok) == 3 and tok[0] == "'" and tok[2] == "'":
            v = ord(tok[1])
        else:
            v = int(tok, 0)
    except ValueError:
        raise SourceError(f'line {lineno}: number expected, got {tok}')
    if (lo is not None and v < lo) or (hi is not None and v > hi):
        raise SourceError(f'line {lineno}: {tok} outside {lo}..{hi}')
    return v


def byte_range(tok, lineno):
    if isinstance(tok, str) and '-' in tok[1:] and not tok.startswith("'"):
        a, b = tok.split('-', 1)
        lo, hi = number(a, lineno, 0, 255), number(b, lineno, 0, 255)
        if lo > hi:
            raise SourceError(f'line {lineno}: empty range {tok}')
        return range(lo, hi + 1)
    v = number(tok, lineno, 0, 255)
    return range(v, v + 1)


def string(tok, lineno):
    if not isinstance(tok, bytes):
        raise SourceError(f'line {lineno}: quoted string expected')
    return tok


def parse(text):
    loc = Locale()
    for lineno, line in enumerate(text.splitlines(), 1):
        t = tokens(line, lineno)
        if not t:
            continue
        key, args = t[0], t[1:]

        def need(k):
            if len(args) != k:
                raise SourceError(f'line {lineno}: {key} takes {k} value(s)')

        if key == 'mb_cur_max':
            need(1)
            loc.mb_max = number(args[0], lineno, 1, 2)
        elif key == 'ctype':
            if len(args) < 2:
                raise SourceError(f'line {lineno}: ctype RANGE CLASS...')
            bits = 0
            for a in args[1:]:
                if a != 'none' and a not in CLASS_BITS:
                    raise SourceError(f'line {lineno}: unknown class {a}')
                bits |= CLASS_BITS.get(a, 0)
            rng = byte_range(args[0], lineno)
            if 0 in rng and bits & NUL_REFUSED:
                raise SourceError(f'line {lineno}: byte 0 ends every string: it cannot be '
                                  'a space, a digit or a letter')
            for c in rng:
                loc.classes[c] = bits
        elif key in ('toupper', 'tolower'):
            need(2)
            r = byte_range(args[0], lineno)
            to = number(args[1], lineno, 0, 255)
            if to + len(r) > 256:
                raise SourceError(f'line {lineno}: mapping runs past 255')
            table = loc.upper if key == 'toupper' else loc.lower
            for k, c in enumerate(r):
                table[c] = to + k
        elif key in LCONV_STRINGS:
            need(1)
            loc.lconv[LCONV_STRINGS.index(key)] = string(args[0], lineno)
            if key == 'decimal_point' and not loc.lconv[0]:
                raise SourceError(f'line {lineno}: the decimal point cannot be empty')
        elif key in LCONV_FIELDS:
            need(1)
            loc.fields[LCONV_FIELDS.index(key)] = number(args[0], lineno, 0, 255)
        elif key in TIME_LISTS:
            base, count = TIME_LISTS[key]
            need(count)
            for k in range(count):
                loc.time[base + k] = string(args[k], lineno)
        elif key in TIME_SINGLE:
            need(1)
            loc.time[TIME_SINGLE[key]] = string(args[0], lineno)
        elif key == 'tz_offset':
            need(1)
            loc.tz_offset = number(args[0], lineno, -1440, 1440)
        elif key in ('tz_std', 'tz_dst'):
            need(1)
            s = string(args[0], lineno)
            if len(s) > 3:
                raise SourceError(f'line {lineno}: a zone name has at most 3 characters')
            setattr(loc, key, s)
        elif key == 'tz_rule':
            need(9)
            r = [number(a, lineno) for a in args]
            for month, week, day, tm in (r[0:4], r[4:8]):
                if not 1 <= month <= 12 or not -4 <= week <= 4:
                    raise SourceError(f'line {lineno}: month 1..12, week -4..4')
                if not (1 <= day <= 31 if week == 0 else 0 <= day <= 6):
                    raise SourceError(f'line {lineno}: day 1..31 with week 0, else 0..6')
                if not 0 <= tm <= 86400:
                    raise SourceError(f'line {lineno}: time 0..86400')
            if not 0 <= r[8] <= 86400:
                raise SourceError(f'line {lineno}: shift 0..86400')
            loc.tz_rule = r
        elif key == 'weight':
            need(2)
            w = number(args[1], lineno, 0, 255)
            for c in byte_range(args[0], lineno):
                loc.weights[c] = w
        elif key == 'ignore':
            need(1)
            for c in byte_range(args[0], lineno):
                loc.weights[c] = -1
        elif key == 'expand':
            need(3)
            c = number(args[0], lineno, 1, 255)
            m, r = string(args[1], lineno), string(args[2], lineno)
            if not m:
                raise SourceError(f'line {lineno}: empty match string')
            loc.expand.setdefault(c, []).append((m, r))
        else:
            raise SourceError(f'line {lineno}: unknown keyword {key}')
    return loc


def build(loc):
    out = bytearray(72)

    def align(n):
        while len(out) % n:
            out.append(0)

    def put32(off, v):
        struct.pack_into('<i', out, off, v)

    strings = {}

    def place_string(s):
        if s not in strings:
            strings[s] = len(out)
            out.extend(s + b'\0')
        return strings[s]

    # character table block: EOF entry and 256 classes, then the two maps
    align(4)
    block = len(out)
    entries = [0] + loc.classes + [0xFFFF] + loc.upper + [0xFFFF] + loc.lower
    out.extend(struct.pack('<771H', *entries))
    put32(8, block + 2)

    # collation: weights of 256 and above name expansion lists, in byte order
    weights = list(loc.weights)
    order = sorted(loc.expand)
    for k, c in enumerate(order):
        weights[c] = 256 + k
    align(4)
    coll = len(out)
    out.extend(struct.pack('<256h', *weights))
    list_slots = len(out)
    out.extend(bytes(4 * len(order)))
    put32(12, coll)

    align(4)
    trec = len(out)
    out.extend(bytes(4 * 43))
    put32(64, trec)

    align(4)
    tz = len(out)
    r = loc.tz_rule
    # the record's order: start/end month, week, day, time, then the shift
    fields = [r[0], r[4], r[1], r[5], r[2], r[6], r[3], r[7], r[8]]
    out.extend(struct.pack('<i4s9i4s', loc.tz_offset, loc.tz_std, *fields, loc.tz_dst))
    put32(68, tz)

    mb = len(out)
    out.append(loc.mb_max)
    put32(4, mb)

    for k, s in enumerate(loc.lconv):
        put32(16 + 4 * k, place_string(s))
    out[56:64] = bytes(loc.fields)
    for k, s in enumerate(loc.time):
        put32(trec + 4 * k, place_string(s))
    for k, c in enumerate(order):
        put32(list_slots + 4 * k, len(out))
        for m, rep in loc.expand[c]:
            out.extend(m + b'\0' + rep + b'\0')
        out.append(0)

    put32(0, len(out) - 4)
    return bytes(out)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write('usage: localec.py SOURCE OUTPUT\n')
        return 2
    try:
        with open(argv[1], encoding='latin-1') as f:
            loc = parse(f.read())
    except (OSError, SourceError) as e:
        sys.stderr.write(f'{argv[1]}: {e}\n')
        return 1
    data = build(loc)
    with open(argv[2], 'wb') as f:
        f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
