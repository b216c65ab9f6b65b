#!/usr/bin/env python3
"""A float32 transcription of the positional channels' stereo gains.

Usage: spatial_gains.py CASES ANSWERS
CASES holds one case a line: the float32 bits (hexadecimal) of the source's
x, y, z, the listener's x, y, z, the reference and the maximum distance.
ANSWERS gets "left right distance" as float32 bits, "nan" for a NaN. Every
operation rounds to float32 as the C++ code does.
"""

import math
import struct
import sys


def f32(x):
    try:
        return struct.unpack("<f", struct.pack("<f", x))[0]
    except OverflowError:
        return math.copysign(math.inf, x)


def from_bits(text):
    return struct.unpack("<f", struct.pack("<I", int(text, 16)))[0]


def bits(x):
    return "nan" if math.isnan(x) else "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def fmax(a, b):
    if math.isnan(a):
        return b
    if math.isnan(b):
        return a
    return a if a >= b else b


def gains(sx, sy, sz, lx, ly, lz, reference, maximum):
    dx, dy, dz = f32(sx - lx), f32(sy - ly), f32(sz - lz)
    d = f32(math.sqrt(f32(f32(f32(dx * dx) + f32(dy * dy)) + f32(dz * dz))))
    if math.isinf(d) or math.isnan(d):
        return 0.0, 0.0, 0.0
    r = fmax(reference, 0.0)
    a = 1.0
    if d > r:
        m = fmax(maximum, r)
        if d >= m:
            a = 0.0
        else:
            top, bottom = f32(m - d), f32(m - r)
            a = math.nan if (math.isinf(top) and math.isinf(bottom)) else f32(top / bottom)
            if math.isnan(a):
                a = 0.0
    if d == 0.0:
        p = 0.0
    else:
        v = f32(dx / d)
        p = -1.0 if v < -1.0 else (1.0 if 1.0 < v else v)
    left = f32(f32(math.sqrt(f32(1.0 - (0.0 if p < 0.0 else p)))) * a)
    right = f32(f32(math.sqrt(f32(1.0 + (0.0 if 0.0 < p else p)))) * a)
    return left, right, d


def main(argv):
    with open(argv[1]) as cases, open(argv[2], "w") as answers:
        for line in cases:
            values = [from_bits(word) for word in line.split()]
            answers.write(" ".join(bits(x) for x in gains(*values)) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
