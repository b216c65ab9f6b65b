#!/usr/bin/env python3
"""A plain transcription of the grid's stepping queries, to check the engine's
against it.

Usage: grid_stepping.py <cases file> <answers file>

The cases file holds blocks of
  grid <width> <height> <cell size>
  <width * height flag words in hexadecimal, row by row>
  area <tile count> <column> <row> ...          (one line per area)
  tile <column> <row>                            (any number)
  point <x bits> <y bits> <z bits>               (any number; float bits in hexadecimal)
and the answers file gets one line per "tile" line:
  <column> <row>: the packed steps for directions -1 to 9, the x and y bits of
  anchors 0 to 5, the flag word and whether the tile and its diagonals are free
and one per "point" line: "none" or "sea <column> <row>".

Steps: by the parity of the starting column, even columns
(c+1, r-1) (c+2, r) (c+1, r) (c, r+1) (c-1, r) (c-2, r) (c-1, r-1) (c, r-1),
odd columns (c+1, r) (c+2, r) (c+1, r+1) (c, r+1) (c-1, r+1) (c-2, r) (c-1, r) (c, r-1),
the sums taken as unsigned 32-bit values, then reduced modulo the size; any
other direction gives the tile itself reduced. The top corner of a tile is
x = column * (cell / 2), y = row * cell, less cell / 2 on an even column (cell
/ 2 truncated toward zero); the other anchors add the unsigned half cell (or
cell - 1 for the bottom corner) in double precision and round to float.
"""

import math
import struct
import sys

U32 = 0xFFFFFFFF
BUILDING = 0x10
EVEN = [(1, -1), (2, 0), (1, 0), (0, 1), (-1, 0), (-2, 0), (-1, -1), (0, -1)]
ODD = [(1, 0), (2, 0), (1, 1), (0, 1), (-1, 1), (-2, 0), (-1, 0), (0, -1)]


def f32(value):
    return struct.unpack('<f', struct.pack('<f', value))[0]


def bits(value):
    return struct.unpack('<I', struct.pack('<f', value))[0]


def from_bits(word):
    return struct.unpack('<f', struct.pack('<I', word))[0]


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b >= 0) else -q


class Grid:
    def __init__(self, width, height, cell, flags):
        self.width, self.height, self.cell, self.flags = width, height, cell, flags
        self.sea = []

    def flag(self, column, row):
        return self.flags[(row % self.height) * self.width + column % self.width]

    def step(self, column, row, direction):
        if 0 <= direction <= 7:
            dc, dr = (ODD if column & 1 else EVEN)[direction]
            column, row = (column + dc) & U32, (row + dr) & U32
        return column % self.width, row % self.height

    def anchor(self, column, row, anchor):
        c = self.cell
        signed_half = trunc_div(c, 2)
        x0 = f32(float(signed_half * column))
        y0 = f32(float(c * row - (0 if column & 1 else signed_half)))
        half = float((c & U32) >> 1)
        if anchor == 1:
            return x0, f32(y0 + float(c) - 1.0)
        if anchor == 2:
            return f32(x0 - half), f32(y0 + half)
        if anchor == 3:
            return f32(x0 + half), f32(y0 + half)
        if anchor == 4:
            return x0, f32(y0 + half)
        return x0, y0

    def free(self, column, row):
        if self.flag(column, row) & BUILDING:
            return False
        for direction in (0, 2, 4, 6):
            c, r = self.step(column, row, direction)
            if self.flag(c, r) & BUILDING:
                return False
        return True

    def nearest_sea(self, x, y, z):
        best = None
        best_distance = 0.0
        for area in self.sea:
            for column, row in area:
                tx, ty = self.anchor(column, row, 0)
                distance = math.sqrt((x - tx) ** 2 + (y - ty) ** 2 + z ** 2)
                if best is not None and not distance < best_distance:
                    continue
                if self.free(column, row):
                    best, best_distance = (column, row), distance
        return best


def main():
    lines = open(sys.argv[1]).read().split('\n')
    out = []
    grid = None
    i = 0
    while i < len(lines):
        words = lines[i].split()
        i += 1
        if not words:
            continue
        if words[0] == 'grid':
            width, height, cell = int(words[1]), int(words[2]), int(words[3])
            flags = [int(w, 16) for w in lines[i].split()]
            i += 1
            grid = Grid(width, height, cell, flags)
        elif words[0] == 'area':
            count = int(words[1])
            grid.sea.append([(int(words[2 + 2 * k]), int(words[3 + 2 * k])) for k in range(count)])
        elif words[0] == 'tile':
            column, row = int(words[1]), int(words[2])
            fields = ['%d %d:' % (column, row)]
            for direction in range(-1, 10):
                c, r = grid.step(column, row, direction)
                fields.append('%x' % (r << 32 | c))
            for anchor in range(6):
                x, y = grid.anchor(column, row, anchor)
                fields.append('%x,%x' % (bits(x), bits(y)))
            fields.append('%x' % grid.flag(column, row))
            fields.append('1' if grid.free(column, row) else '0')
            out.append(' '.join(fields))
        elif words[0] == 'point':
            x, y, z = (from_bits(int(w, 16)) for w in words[1:4])
            best = grid.nearest_sea(x, y, z)
            out.append('none' if best is None else 'sea %d %d' % best)
    with open(sys.argv[2], 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
