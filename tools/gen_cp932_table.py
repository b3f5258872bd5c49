#!/usr/bin/env python3
"""Writes encoding/cp932_table.inc, the code page 932 lookup tables, by asking glibc iconv.

Run by hand (python3 tools/gen_cp932_table.py [output]) on a glibc system; the build only
compiles the committed output. glibc's "CP932" converter follows Microsoft's mapping, including
which code Windows picks for a character that has several, so every code and every BMP character
is put to it one at a time. A few single bytes Windows passes through but glibc rejects are added
by hand below.
"""

import ctypes
import ctypes.util
import os
import sys

# Windows treats these bytes as lead bytes whether or not their rows hold any character.
LEAD_RANGES = ((0x81, 0x9F), (0xE0, 0xFC))
TRAIL_FIRST, TRAIL_LAST = 0x40, 0xFC
LEADS = [b for first, last in LEAD_RANGES for b in range(first, last + 1)]
TRAIL_COUNT = TRAIL_LAST - TRAIL_FIRST + 1

# Single bytes Windows maps one-to-one (to C1 control U+0080 and private-use U+F8F0-U+F8F3);
# glibc has no mapping for them in either direction.
EXTRA_SINGLE = {0x80: 0x0080, 0xA0: 0xF8F0, 0xFD: 0xF8F1, 0xFE: 0xF8F2, 0xFF: 0xF8F3}

QUESTION_MARK = 0x3F
PER_LINE = 16


class Iconv:
    """One glibc conversion descriptor, reset before each call so no state leaks between them."""

    def __init__(self, to_code, from_code):
        libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self._open = libc.iconv_open
        self._open.restype = ctypes.c_void_p
        self._open.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
        self._iconv = libc.iconv
        self._iconv.restype = ctypes.c_size_t
        self._iconv.argtypes = [ctypes.c_void_p] + [ctypes.c_void_p] * 4
        self._handle = self._open(to_code.encode(), from_code.encode())
        if self._handle in (None, ctypes.c_void_p(-1).value):
            sys.exit(f"glibc iconv cannot convert {from_code} to {to_code}")

    def convert(self, data):
        """The converted bytes, or None if iconv rejects or cannot finish the input."""
        self._iconv(self._handle, None, None, None, None)
        in_buf = ctypes.create_string_buffer(data, len(data))
        out_buf = ctypes.create_string_buffer(16)
        in_ptr = ctypes.c_char_p(ctypes.addressof(in_buf))
        out_ptr = ctypes.c_char_p(ctypes.addressof(out_buf))
        in_left = ctypes.c_size_t(len(data))
        out_left = ctypes.c_size_t(16)
        result = self._iconv(self._handle, ctypes.byref(in_ptr), ctypes.byref(in_left),
                             ctypes.byref(out_ptr), ctypes.byref(out_left))
        if result == ctypes.c_size_t(-1).value or in_left.value != 0:
            return None
        return out_buf.raw[:16 - out_left.value]


def decode_one(decoder, data):
    """The single UTF-16 unit `data` decodes to, or 0 when it is not one defined character."""
    out = decoder.convert(data)
    if out is None or len(out) != 2:
        return 0
    return int.from_bytes(out, "little")


def build_tables():
    decoder = Iconv("UTF-16LE", "CP932")
    encoder = Iconv("CP932", "UTF-16LE")

    single = [0] * 256
    for byte in range(256):
        if byte in LEADS:
            continue
        single[byte] = decode_one(decoder, bytes([byte]))
    for byte, ch in EXTRA_SINGLE.items():
        assert single[byte] == 0, f"glibc now maps byte {byte:#x}; review EXTRA_SINGLE"
        single[byte] = ch
    for byte in range(256):
        assert byte in LEADS or single[byte] or byte == 0, f"single byte {byte:#x} unmapped"

    double = []
    for lead in LEADS:
        for trail in range(TRAIL_FIRST, TRAIL_LAST + 1):
            double.append(0 if trail == 0x7F else decode_one(decoder, bytes([lead, trail])))

    encode = [QUESTION_MARK] * 0x10000
    for ch in range(0x10000):
        if 0xD800 <= ch <= 0xDFFF:
            continue  # A lone surrogate is no character.
        out = encoder.convert(ch.to_bytes(2, "little"))
        if out is None:
            continue
        assert len(out) in (1, 2), f"U+{ch:04X} encodes to {out!r}"
        encode[ch] = out[0] if len(out) == 1 else out[0] << 8 | out[1]
    for byte, ch in EXTRA_SINGLE.items():
        assert encode[ch] == QUESTION_MARK, f"glibc now encodes U+{ch:04X}; review EXTRA_SINGLE"
        encode[ch] = byte

    check_consistency(single, double, encode)
    return single, double, encode


def check_consistency(single, double, encode):
    """Every code's character must encode to a code that decodes back to that character."""
    def char_of(code):
        if code < 0x100:
            return single[code]
        lead, trail = code >> 8, code & 0xFF
        return double[LEADS.index(lead) * TRAIL_COUNT + trail - TRAIL_FIRST]

    for byte in range(256):
        if byte not in LEADS:
            assert char_of(encode[single[byte]]) == single[byte], f"byte {byte:#x}"
    for index, ch in enumerate(double):
        if ch:
            assert char_of(encode[ch]) == ch, f"pair #{index} U+{ch:04X}"


def format_rows(values, label):
    lines = []
    for start in range(0, len(values), PER_LINE):
        comment = label(start)
        if comment:
            lines.append(f"    // {comment}")
        lines.append("    " + ",".join(str(v) for v in values[start:start + PER_LINE]) + ",")
    return lines


def write_table(path, single, double, encode):
    lines = [
        "// Code page 932 lookup tables, generated by tools/gen_cp932_table.py from glibc iconv.",
        "// Do not edit by hand; rerun the generator instead. 0 in a decode table means no character.",
        "",
        "// The character of each single byte; lead bytes hold 0.",
        "constexpr char16_t kCp932SingleByte[256] = {",
        *format_rows(single, lambda i: None),
        "};",
        "",
        f"constexpr int kCp932TrailFirst = {TRAIL_FIRST:#04x};",
        f"constexpr int kCp932TrailCount = {TRAIL_COUNT};",
        "",
        "// The character of each double-byte code, one row of kCp932TrailCount per lead byte, lead",
        "// bytes 0x81-0x9F then 0xE0-0xFC, trail bytes from kCp932TrailFirst.",
        f"constexpr char16_t kCp932DoubleByte[{len(LEADS)} * kCp932TrailCount] = {{",
        *[line for row, lead in enumerate(LEADS)
          for line in format_rows(double[row * TRAIL_COUNT:(row + 1) * TRAIL_COUNT],
                                  lambda i, lead=lead: f"lead 0x{lead:02X}" if i == 0 else None)],
        "};",
        "",
        "// The code of each UTF-16 unit: byte, or lead << 8 | trail; 63 ('?') when not encodable.",
        "constexpr uint16_t kCp932Encode[0x10000] = {",
        *format_rows(encode, lambda i: f"U+{i:04X}" if i % 0x100 == 0 else None),
        "};",
        "",
    ]
    with open(path, "w", encoding="ascii", newline="\n") as out:
        out.write("\n".join(lines))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default = os.path.join(here, "..", "encoding", "cp932_table.inc")
    path = sys.argv[1] if len(sys.argv) > 1 else default
    write_table(path, *build_tables())


if __name__ == "__main__":
    main()
