#!/usr/bin/env python3
"""A float32 transcription of the drawing helpers: the byte ratio, the bottom
cut of a blit's rows and the big-endian read.

Usage: drawing_helpers.py CASES ANSWERS

CASES holds one case a line:
  ratio NUMERATOR DIVISOR          (decimal integers)
  cut END FRACTION HEIGHT          (FRACTION as float32 bits in hexadecimal)
  be32 HEX8                        (four bytes as eight hexadecimal digits)
ANSWERS gets one line per case: the ratio's float32 bits ("nan" for any
NaN), the span's new end, or the number read.
"""

import math
import struct
import sys


def bits(x):
    return "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def f32_from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def ratio(numerator, divisor):
    d = divisor & 0xFF
    if d == 0:
        if numerator == 0:
            return "nan"
        return bits(math.inf if numerator > 0 else -math.inf)
    q = numerator / d
    try:
        return bits(q)
    except OverflowError:
        return bits(math.inf if q > 0 else -math.inf)


def to_int64_or_zero(x):
    if math.isnan(x) or not (-2.0**63 <= x < 2.0**63):
        return 0
    return int(x)  # truncation toward zero


def cut(end, fraction, height):
    kept = (1.0 - fraction) * float(height)
    c = to_int64_or_zero(kept) & 0xFFFFFFFF
    if c >= 2**31:
        c -= 2**32
    return end if end <= c else c


def main(argv):
    answers = []
    with open(argv[1]) as cases:
        for line in cases:
            f = line.split()
            if not f:
                continue
            if f[0] == "ratio":
                answers.append(ratio(int(f[1]), int(f[2])))
            elif f[0] == "cut":
                answers.append(str(cut(int(f[1]), f32_from_bits(f[2]), int(f[3]))))
            else:
                answers.append(str(int(f[1], 16)))
    with open(argv[2], "w") as out:
        out.write("\n".join(answers) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
