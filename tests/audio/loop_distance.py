#!/usr/bin/env python3
"""A float32 transcription of the loop sounds' distance volume.

Usage: loop_distance.py CASES ANSWERS

CASES holds one case a line: the owner's x and y, the listener's x and y,
the loop's volume, the reference and the maximum distance, each as the
hexadecimal bits of a float32. ANSWERS gets one line per case: "start V"
when a loop that has not started starts at volume V, "none" when it does
not start, then " fade V" when a started loop fades to V, or " out" when it
fades out (V as float32 bits).
"""

import math
import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def bits(x):
    return "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def factor(d, r, m):
    if d < r:
        return 1.0
    return f32(1.0 - f32(f32(d - r) / f32(m - r)))


def main(argv):
    answers = []
    with open(argv[1]) as cases:
        for line in cases:
            if not line.strip():
                continue
            ox, oy, lx, ly, volume, r, m = (from_bits(v) for v in line.split())
            dx = f32(ox - lx)
            dy = f32(oy - ly)
            d = f32(math.sqrt(f32(f32(dx * dx) + f32(dy * dy))))
            level = f32(factor(d, r, m) * volume)
            start = "start " + bits(level) if d < m else "none"
            started = "out" if d > m else "fade " + bits(level)
            answers.append(start + " " + started)
    with open(argv[2], "w") as out:
        out.write("\n".join(answers) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
