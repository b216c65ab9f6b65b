#!/usr/bin/env python3
"""A plain reading of a staff member's happiness marker.

Reads a file of cases and writes one answer line per case:

  marker SCALE X Y HAPPY   the marker at the screen point (X, Y) for the
                           happiness HAPPY at the renderer scale SCALE (both
                           floats as bits) -> the sixteen bracket lines and the
                           smiley, in drawing order, joined by " | ":
                           "line X0 Y0 X1 Y1 COLOUR" (COLOUR as RGB 565 in hex)
                           and "smiley X Y DEPTH FRAME TIME"

Floats are f32; a float shown as an integer is truncated towards zero.
usage: staff_marker.py CASES ANSWERS
"""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import f32, from_bits  # noqa: E402


def rgb565(r, g, b):
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3)


BRIGHT = rgb565(255, 255, 0)
DARK = rgb565(201, 202, 0)


def marker(scale, px, py, happy):
    s = scale
    y = math.trunc(f32(py * s))
    g = math.trunc(f32(25.0 * s))
    o = math.trunc(f32(17.0 * s))
    t = math.trunc(2.5 * g + y)
    left = math.trunc(f32(px * s)) - g
    top = y - g
    right = left + 2 * g
    frame = math.trunc(f32(happy * 5.0))
    if frame == 5:
        frame = 4
    lines = [
        (left + 1, top, left + o, top, BRIGHT), (left, top, left, top + o, DARK),
        (left + 2, top + 1, left + o, top + 1, DARK), (left + 1, top, left + 1, top + o, BRIGHT),
        (left, t, left + o, t, DARK), (left, t, left, t - o, DARK),
        (left + 1, t - 1, left + o, t - 1, BRIGHT), (left + 1, t - 1, left + 1, t - o, BRIGHT),
        (right, top, right - o, top, BRIGHT), (right, top, right, top + o, BRIGHT),
        (right - 1, top + 1, right - o, top + 1, DARK), (right - 1, top + 1, right - 1, top + o, DARK),
        (right, t, right - o, t, DARK), (right, t - 1, right, t - o, BRIGHT),
        (right, t - 1, right - o, t - 1, BRIGHT), (right - 1, t - 2, right - 1, t - o, DARK),
    ]
    calls = ["line %d %d %d %d %04x" % line for line in lines]
    calls.insert(4, "smiley %d %d %d %d %d" % (left + 4, top + 4, 0xFFFF, frame, 999999))
    return " | ".join(calls)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    answers = []
    with open(sys.argv[1], encoding="ascii") as cases:
        for line in cases:
            words = line.split()
            if not words:
                continue
            if words[0] != "marker":
                sys.exit("unknown case: " + line)
            scale = from_bits(int(words[1], 16))
            happy = from_bits(int(words[4], 16))
            answers.append(marker(scale, int(words[2]), int(words[3]), happy))
    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write("".join(answer + "\n" for answer in answers))


if __name__ == "__main__":
    main()
