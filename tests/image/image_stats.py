#!/usr/bin/env python3
"""A transcription of the image difference statistics.

Usage: image_stats.py CASES ANSWERS

CASES holds one comparison a line: "<tolerance> <formatA> <formatB> <width>
<height>" followed by the width x height pixels of A, then of B, in
hexadecimal (formats: 0 x-5-5-5, 1 5-6-5, else 32-bit 0x00RRGGBB). ANSWERS
gets one line per case: "<max> <sum of channel differences> <differing>
<difference image digest>", the digest being the sum over entries of
entry x (index + 1), modulo 2^64.
"""

import sys


def rgb(p, fmt):
    if fmt == 0:
        r, g, b = (p >> 10) & 31, (p >> 5) & 31, p & 31
        return ((r << 3) | (r >> 2), (g << 3) | (g >> 2), (b << 3) | (b >> 2))
    if fmt == 1:
        r, g, b = (p >> 11) & 31, (p >> 5) & 63, p & 31
        return ((r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2))
    return ((p >> 16) & 255, (p >> 8) & 255, p & 255)


def main(argv):
    answers = []
    with open(argv[1]) as cases:
        for line in cases:
            fields = line.split()
            if not fields:
                continue
            tol, fa, fb, w, h = (int(v) for v in fields[:5])
            n = w * h
            a = [int(v, 16) for v in fields[5:5 + n]]
            b = [int(v, 16) for v in fields[5 + n:5 + 2 * n]]
            worst = total = differing = digest = 0
            for i in range(n):
                ra, ga, ba = rgb(a[i], fa)
                rb, gb, bb = rgb(b[i], fb)
                dr, dg, db = abs(ra - rb), abs(ga - gb), abs(ba - bb)
                e = max(dr, dg, db)
                total += dr + dg + db
                worst = max(worst, e)
                if e > tol:
                    differing += 1
                    entry = (e * 127 // 255 + 128) << 16
                else:
                    g = (gb * 150 + bb * 29 + rb * 77) >> 10
                    entry = g << 16 | g << 8 | g
                digest = (digest + entry * (i + 1)) % (1 << 64)
            answers.append("%d %d %d %d" % (worst, total, differing, digest))
    with open(argv[2], "w") as out:
        out.write("\n".join(answers) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
