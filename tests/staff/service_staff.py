#!/usr/bin/env python3
"""A plain reading of where service staff stand at their home and of the
DJ's dance.

Reads a file of cases and writes one answer line per case (floats as f32 bits):

  dj X Y R U         a DJ at a building at (X, Y) with rotation R and layout U
                     -> "place XBITS YBITS ZBITS FACING"
  chef X Y Z R       a cook at a building at (X, Y, Z) with rotation R
                     -> "place XBITS YBITS ZBITS FACING"
  dance STEPS NAME=LENGTH ...
                     STEPS dance steps from row 0, each animation lasting its
                     LENGTH (bits; 1.0 when not listed)
                     -> one "row INDEX MODE NAME DELAYBITS" line per step

The facing is at most 7 (eight directions).
usage: service_staff.py CASES ANSWERS
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import bits, f32, from_bits  # noqa: E402

DANCE = [(0, "Stand_dance1", True), (1, "Stand_to_dance1", False), (2, "Stand_to_mic", False),
         (2, "Stand_que_deck1", False), (2, "Stand_mix", False), (2, "Stand_flip_deck2", False),
         (2, "Stand_to_dance1", False), (0, "Stand_dance1", True), (1, "Stand_to_dance1", False),
         (2, "Stand_to_mic", False), (2, "Stand_que_deck2", False), (2, "Stand_mix", False),
         (2, "Stand_flip_deck1", False), (2, "Stand_to_dance1", False)]
DJ_25 = [(-108, -424), (-44, -268), (108, -332), (42, -486)]
DJ_OTHER = [(64, -324), (-50, -338), (-66, -224), (51, -208)]
COOK = [(11, -152), (-12, -148), (-12, -126), (12, -126)]
DIRECTIONS = 8




def from_hex(word):
    return from_bits(int(word, 16))


def place(x, y, z, offsets, r, facing):
    if 0 <= r <= 3:
        x, y = f32(x + offsets[r][0]), f32(y + offsets[r][1])
    return "place %s %s %s %d" % (bits(x), bits(y), bits(z), min(facing, DIRECTIONS - 1))


def main():
    out = []
    with open(sys.argv[1], encoding="ascii") as cases:
        for line in cases:
            fields = line.split()
            if not fields:
                continue
            if fields[0] == "dj":
                x, y = from_hex(fields[1]), from_hex(fields[2])
                r, u = int(fields[3]), int(fields[4])
                offsets = DJ_25 if u == 25 else DJ_OTHER
                facing = ((10 if u == 25 else 12) - 2 * r) % 8
                out.append(place(x, y, 0.0, offsets, r, facing))
            elif fields[0] == "chef":
                x, y, z = (from_hex(word) for word in fields[1:4])
                r = int(fields[4])
                out.append(place(x, y, z, COOK, r, (11 - 2 * r) % 8))
            elif fields[0] == "dance":
                lengths = {}
                for pair in fields[2:]:
                    name, word = pair.split("=")
                    lengths[name] = from_hex(word)
                for step in range(int(fields[1])):
                    row = step % len(DANCE)
                    mode, name, long_row = DANCE[row]
                    delay = lengths.get(name, 1.0)
                    if long_row:
                        delay = f32(delay * 20.0)
                    out.append("row %d %d %s %s" % (row, mode, name, bits(delay)))
            else:
                raise SystemExit("unknown case: " + line)
    with open(sys.argv[2], "w", encoding="ascii") as answers:
        answers.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
