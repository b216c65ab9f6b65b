#!/usr/bin/env python3
"""A plain transcription of the vehicles' turns, heading frames, circuit
start, cell marks and water searches, to check the engine's against it.

Usage: vehicle_model.py <cases file> <answers file>

Case lines and the answer line each gives:
  turn <current> <target>        "none", or "<clockwise 0|1> <steps> <direction after each step>..."
  heading <vx> <vy> <tx> <ty>    float bits in hexadecimal: "<sector> <animation> <direction>"
  circuit <column> <row> <count> <column row>...   "<start> <stop>"
  mark <mooring|depart|return> <direction>          the neighbour indices it covers, ascending, or "none"
  grid                           followed by 128 lines of 128 cells: '~' water, '#' water under a
                                 building mark, '.' land
  roam <column> <row> <first>    "<direction> <steps> <column> <row>" of the pedalo's search
  fish <column> <row> <direction>  "<found 0|1> <steps> <column> <row>" of the fishing boat's search

A turn goes from c to t clockwise when c < t, |t - c| steps; more than four
steps turn the other way round (clockwise when c >= t) in 8 - |t - c| steps.
The heading is the velocity, or the way to the target when the velocity's
square-root length is below 0.0001, normalised; its sector is one of 16;
even sectors show the plain frame, odd ones the offset frame, the direction
is the sector halved. The circuit starts at the point whose tile centre is
strictly nearest the own tile's centre (from the island's diagonal), and
stops at the point before it. Searches walk grid neighbours (even and odd
columns step differently) over open water: column and row within 2-126,
water, no building mark.
"""

import os
import struct
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from deterministic_math import direction, f32, fast_sqrt, normalized  # noqa: E402

EVEN = [(1, -1), (2, 0), (1, 0), (0, 1), (-1, 0), (-2, 0), (-1, -1), (0, -1)]
ODD = [(1, 0), (2, 0), (1, 1), (0, 1), (-1, 1), (-2, 0), (-1, 0), (0, -1)]
SIDE = 128
CELL = 64
MARKS = {
    "mooring": {1: [0, 4], 3: [2, 6], 5: [0, 4], 7: [2, 6]},
    "depart": {1: [7, 6, 5, 4], 3: [0, 1, 7, 6], 5: [0, 1, 2, 3], 7: [2, 3, 4, 5]},
    "return": {1: [0, 7, 6, 5], 3: [2, 1, 0, 7], 5: [4, 3, 1, 2], 7: [3, 4, 5, 6]},
}


def from_bits(word):
    return struct.unpack("<f", struct.pack("<I", int(word, 16)))[0]


def turn(current, target):
    if current == target:
        return "none"
    clockwise = current < target
    steps = abs(target - current)
    if steps > 4:
        clockwise = current >= target
        steps = 8 - steps
    seen = []
    d = current
    for _ in range(steps):
        d = (d + 1) % 8 if clockwise else (7 if d == 0 else d - 1)
        seen.append(str(d))
    return "%d %d %s" % (clockwise, steps, " ".join(seen))


def heading(vx, vy, tx, ty):
    hx, hy = vx, vy
    if fast_sqrt(f32(f32(vx * vx) + f32(vy * vy))) < f32(0.0001):
        hx, hy = tx, ty
    ux, uy = normalized(hx, hy, 0.0, 0.0)
    h = direction(ux, uy, 16)
    return "%d %s %d" % (h, "plain" if h % 2 == 0 else "offset", h // 2)


def centre(column, row):
    half = CELL // 2
    top = CELL * row - (0 if column & 1 else half)
    return f32(half * column), f32(top + half)


def circuit(column, row, points):
    cx, cy = centre(column, row)
    best = fast_sqrt(f32(83886080.0))
    index = 0
    for i, (pc, pr) in enumerate(points):
        px, py = centre(pc, pr)
        dx = f32(px - cx)
        dy = f32(py - cy)
        d = fast_sqrt(f32(f32(dx * dx) + f32(dy * dy)))
        if d < best:
            best = d
            index = i
    return "%d %d" % (index, (index + len(points) - 1) % len(points))


def step(column, row, d):
    dc, dr = (ODD if column & 1 else EVEN)[d]
    return (column + dc) % SIDE, (row + dr) % SIDE


def free_water(grid, column, row):
    return grid[row][column] == "~"


def open_water(grid, column, row):
    return 2 <= column <= 126 and 2 <= row <= 126 and free_water(grid, column, row)


def roam(grid, column, row, first):
    best = (-1, 0, column, row)
    for i in range(8):
        d = (first + i) % 8
        c, r = column, row
        steps = 0
        while steps < 8:
            nc, nr = step(c, r, d)
            if not open_water(grid, nc, nr):
                break
            c, r = nc, nr
            steps += 1
        if steps > best[1]:
            best = (d, steps, c, r)
        if steps >= 6:
            break
    return "%d %d %d %d" % best


def fish(grid, column, row, d):
    c, r = column, row
    steps = 0
    while steps < 15:
        nc, nr = step(c, r, d)
        if not open_water(grid, nc, nr):
            break
        if steps + 1 >= 3 and not all(free_water(grid, *step(nc, nr, e)) for e in range(8)):
            break
        c, r = nc, nr
        steps += 1
    return "%d %d %d %d" % (steps > 4, steps, c, r)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1], encoding="ascii") as source:
        lines = source.read().split("\n")
    answers = []
    grid = None
    i = 0
    while i < len(lines):
        words = lines[i].split()
        i += 1
        if not words:
            continue
        kind = words[0]
        if kind == "turn":
            answers.append(turn(int(words[1]), int(words[2])))
        elif kind == "heading":
            answers.append(heading(*[from_bits(w) for w in words[1:5]]))
        elif kind == "circuit":
            values = [int(w) for w in words[1:]]
            points = list(zip(values[3::2], values[4::2]))
            answers.append(circuit(values[0], values[1], points))
        elif kind == "mark":
            cells = MARKS[words[1]].get(int(words[2]), [])
            answers.append(" ".join(str(c) for c in sorted(cells)) if cells else "none")
        elif kind == "grid":
            grid = lines[i:i + SIDE]
            i += SIDE
        elif kind == "roam":
            answers.append(roam(grid, int(words[1]), int(words[2]), int(words[3])))
        elif kind == "fish":
            answers.append(fish(grid, int(words[1]), int(words[2]), int(words[3])))
        else:
            sys.exit("unknown case: " + lines[i - 1])
    with open(sys.argv[2], "w", encoding="ascii") as out:
        out.write("".join(a + "\n" for a in answers))


if __name__ == "__main__":
    main()
