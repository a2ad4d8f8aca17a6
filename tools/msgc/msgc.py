#!/usr/bin/env python3
"""msgc: compiles a message text source into the run-time library's binary
message file (the layout is described in docs/messages.md).

Usage: msgc.py [--max-length N] SOURCE... -o OUTPUT
"""
import os
import re
import struct
import sys

MAGIC = b"VXRTMSG\x1a"
VERSION = 1
HEADER_SIZE = 32
ENTRY_SIZE = 12
ANY_COUNT = 0xFFFF
HEADER = struct.Struct("<8sHHIIIII")
ENTRY = struct.Struct("<IHHI")
assert HEADER.size == HEADER_SIZE and ENTRY.size == ENTRY_SIZE

LINE = re.compile(r"^(\d+)(?:/(\d))?(?:\s+(.*))?$")


class SourceError(Exception):
    pass


def check_text(text, variant, where, max_length):
    """Inserts are %1..%9 and %% is a percent sign; anything else after a
    percent sign is a mistake."""
    i = 0
    while i < len(text):
        if text[i] == "%":
            nxt = text[i + 1] if i + 1 < len(text) else ""
            if nxt == "%":
                i += 2
                continue
            if not ("1" <= nxt <= "9"):
                raise SourceError(f"{where}: '%' must be followed by 1-9 or '%'")
            if variant is not None and int(nxt) > variant:
                raise SourceError(f"{where}: %{nxt} in a text for {variant} inserts")
            i += 2
            continue
        if ord(text[i]) < 32 or ord(text[i]) == 127:
            raise SourceError(f"{where}: control character in the text")
        i += 1
    data = text.encode("utf-8")
    if max_length and len(data) > max_length:
        raise SourceError(f"{where}: text is {len(data)} bytes, more than {max_length}")
    if len(data) > 0xFFFF:
        raise SourceError(f"{where}: text too long")
    return data


def parse(path, messages, max_length):
    """Adds the messages of one source file to messages[(number, variant)]."""
    current = None
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")

    def finish():
        if current is None:
            return
        key, text, where = current
        if not text:
            raise SourceError(f"{where}: empty text")
        variant = None if key[1] == ANY_COUNT else key[1]
        messages[key] = (check_text(text, variant, where, max_length), where)

    for n, raw in enumerate(lines, 1):
        line = raw.rstrip(" \t\r")
        where = f"{path}:{n}"
        if not line.strip() or line.startswith("#"):
            finish()
            current = None
            continue
        if line[0].isspace():
            if current is None:
                raise SourceError(f"{where}: continuation line without a message")
            key, text, w = current
            part = line.strip()
            current = (key, f"{text} {part}" if text else part, w)
            continue
        m = LINE.match(line)
        if not m:
            raise SourceError(f"{where}: expected 'NUMBER[/INSERTS] text'")
        finish()
        number = int(m.group(1))
        if number > 0xFFFFFFFF:
            raise SourceError(f"{where}: message number out of range")
        variant = int(m.group(2)) if m.group(2) is not None else ANY_COUNT
        key = (number, variant)
        if key in messages:
            raise SourceError(f"{where}: message {m.group(1)} given twice "
                              f"(first at {messages[key][1]})")
        messages[key] = (b"", where)     # reserve the number
        current = (key, m.group(3) or "", where)
    finish()


def build(messages):
    keys = sorted(messages)
    texts = bytearray()
    index = bytearray()
    offsets = {}
    for key in keys:
        data = messages[key][0]
        off = offsets.get(data)
        if off is None:            # identical texts are stored once
            off = len(texts)
            offsets[data] = off
            texts += data
        index += ENTRY.pack(key[0], key[1], len(data), off)
    text_at = HEADER_SIZE + len(index)
    size = text_at + len(texts)
    header = HEADER.pack(MAGIC, VERSION, HEADER_SIZE, len(keys), HEADER_SIZE,
                         text_at, len(texts), size)
    return header + bytes(index) + bytes(texts)


def main(argv):
    sources, output, max_length = [], None, 140
    args = iter(argv)
    for a in args:
        if a == "-o":
            output = next(args, None)
        elif a == "--max-length":
            max_length = int(next(args, "0"))
        elif a.startswith("-"):
            sys.stderr.write(f"msgc: unknown option {a}\n")
            return 2
        else:
            sources.append(a)
    if not sources or not output:
        sys.stderr.write(__doc__)
        return 2
    messages = {}
    try:
        for s in sources:
            parse(s, messages, max_length)
    except (SourceError, OSError, UnicodeDecodeError) as e:
        sys.stderr.write(f"msgc: {e}\n")
        return 1
    data = build(messages)
    tmp = output + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, output)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
