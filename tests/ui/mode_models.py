#!/usr/bin/env python3
"""Independent python3 copies of the placement modes' arithmetic, answering
cases the C++ tests write.

Usage: mode_models.py preview CASES ANSWERS

preview  each case: "W H column row w h direction current count cycle delta
         fits" for a W x H staggered grid, the tile under the pointer, a
         w x h footprint at `direction`, a preview at direction `current`
         whose current animation has `count` directions and whose rotation
         wraps at `cycle`, a wheel `delta` and whether the item's test
         passed (1) or not (0).
         Answer: "next|ox oy|tiles|colour": the direction after the
         rotation step, the footprint origin, the outlined tiles
         "x,y;x,y;..." walked from the origin, and the outline colour as
         the 16-bit pixel of green (0, 250, 0) or red (250, 0, 0).
"""

import sys

EVEN_STEPS = [(1, -1), (2, 0), (1, 0), (0, 1), (-1, 0), (-2, 0), (-1, -1), (0, -1)]
ODD_STEPS = [(1, 0), (2, 0), (1, 1), (0, 1), (-1, 1), (-2, 0), (-1, 0), (0, -1)]


def step(width, height, x, y, direction):
    # Offsets by the column's parity; both wrap as unsigned 32-bit values.
    dx, dy = (ODD_STEPS if x % 2 else EVEN_STEPS)[direction]
    width = max(width, 1)
    height = max(height, 1)
    return ((x + dx) & 0xFFFFFFFF) % width, ((y + dy) & 0xFFFFFFFF) % height


def rotate(current, count, cycle, delta):
    if cycle <= 0:
        return 0
    if delta >= 1:
        nxt = (current + 1) % cycle
    else:
        nxt = cycle - 1 if current == 0 else current - 1
    return min(nxt, max(count - 1, 0))


def origin(width, height, x, y, w, h, direction):
    odd = direction % 2 == 1
    n = w // 2 if odd else h // 2
    m = h // 2 if odd else w // 2
    for _ in range(n):
        x, y = step(width, height, x, y, 4)
    for _ in range(m):
        x, y = step(width, height, x, y, 2)
    return x, y


def outline(width, height, x, y, w, h, direction):
    odd = direction % 2 == 1
    lines, length = (h, w) if odd else (w, h)
    tiles = []
    sx, sy = x, y
    for _ in range(lines):
        tx, ty = sx, sy
        for _ in range(length):
            tiles.append("%d,%d" % (tx, ty))
            tx, ty = step(width, height, tx, ty, 0)
        sx, sy = step(width, height, sx, sy, 6)
    return tiles


def pack16(rgb555, r, g, b):
    if rgb555:
        return ((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3)
    return ((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3)


def answer_preview(line):
    W, H, column, row, w, h, direction, current, count, cycle, delta, fits, rgb555 = (int(v) for v in line.split())
    nxt = rotate(current, count, cycle, delta)
    ox, oy = origin(W, H, column, row, w, h, direction)
    tiles = outline(W, H, ox, oy, w, h, direction)
    colour = pack16(rgb555, 0, 250, 0) if fits else pack16(rgb555, 250, 0, 0)
    return "%d|%d %d|%s|%d" % (nxt, ox, oy, ";".join(tiles), colour)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    mode, cases, answers = sys.argv[1:]
    answer = {"preview": answer_preview}[mode]
    with open(cases, encoding="utf-8") as source, open(answers, "w", encoding="utf-8") as out:
        for line in source:
            out.write(answer(line.rstrip("\n")) + "\n")


if __name__ == "__main__":
    main()
