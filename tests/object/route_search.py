#!/usr/bin/env python3
"""A plain transcription of the route finder's search, to check the engine's
against it.

Usage: route_search.py <cases file> <answers file>

The cases file holds blocks of
  grid <width> <height> <cell size>
  <width * height flag words in hexadecimal, row by row>
  query <mode> <start column> <start row> <stop column> <stop row>   (any number)
and the answers file gets one line per query: "none", or "route <kind>"
followed by the route's steps as column,row pairs.

The search runs from the stop tile back to the start tile over the tiles that
pass the mode's test; a node's estimate is the squared distance from its
centre to the start tile's centre, edge neighbours cost 2048 and corner
neighbours 4096, and the open list is kept in insertion order: a new node goes
before the first node whose total is not smaller. Nodes already seen keep
their place when a cheaper parent is found.
"""

import sys

U32 = 0xFFFFFFFF

PATH, BLOCKED, BUILDING, SAND, AROUND = 0x10000000, 0x8000, 0x10, 0x2, 0x80
FREE_LAND, FREE_SHALLOW, FREE_DEEP, SHALLOW = 0x80000000, 0x40000000, 0x20000000, 0x4


def pavement(t):
    return ((t & PATH) and not t & BLOCKED) or (t & (BLOCKED | BUILDING | SAND)) == SAND or \
        ((t & AROUND) and not t & BLOCKED)


def land(t):
    return (t & (FREE_LAND | AROUND)) != 0 and not t & BLOCKED


def sea(t):
    return (t & (FREE_SHALLOW | FREE_DEEP | SHALLOW)) != 0 and not t & BUILDING


def land_or_blocked(t):
    return (t & (FREE_LAND | BLOCKED | AROUND)) != 0


# mode -> (tile test, route kind, whether the start and stop tiles stay in the route)
MODES = {0: (land, 1, False), 1: (land_or_blocked, 4, False), 2: (sea, 3, True), 3: (pavement, 0, False)}

EVEN = [(1, -1), (2, 0), (1, 0), (0, 1), (-1, 0), (-2, 0), (-1, -1), (0, -1)]
ODD = [(1, 0), (2, 0), (1, 1), (0, 1), (-1, 1), (-2, 0), (-1, 0), (0, -1)]
ORDER = [7, 0, 1, 2, 3, 4, 5, 6]


def step(width, height, column, row, direction):
    dc, dr = (ODD if column & 1 else EVEN)[direction]
    return ((column + dc) & U32) % width, ((row + dr) & U32) % height


def centre(cell, column, row):
    h = cell // 2
    return h * column, cell * row + (h if column & 1 else 0)


def search(width, height, cell, flags, mode, start, stop):
    test, kind, keeps_ends = MODES[mode]
    if not test(flags[start[1] * width + start[0]]) or not test(flags[stop[1] * width + stop[0]]):
        return None
    if start == stop:
        return None
    tx, ty = centre(cell, *start)
    h = cell // 2
    node = {stop: {"parent": None, "cost": 0, "estimate": 0, "total": 0}}
    open_list = [stop]
    found = False
    while open_list:
        current = open_list.pop(0)
        if current == start:
            found = True
            break
        for direction in ORDER:
            neighbour = step(width, height, current[0], current[1], direction)
            if not test(flags[neighbour[1] * width + neighbour[0]]):
                continue
            g = node[current]["cost"] + (4096 if direction & 1 else 2048)
            if neighbour not in node:
                dx = h * neighbour[0] - tx
                dy = centre(cell, *neighbour)[1] - ty
                estimate = dx * dx + dy * dy
                node[neighbour] = {"parent": current, "cost": g, "estimate": estimate, "total": estimate + g}
                total = estimate + g
                at = 0
                while at < len(open_list) and node[open_list[at]]["total"] < total:
                    at += 1
                open_list.insert(at, neighbour)
            elif g < node[neighbour]["cost"]:
                entry = node[neighbour]
                entry["parent"], entry["cost"], entry["total"] = current, g, entry["estimate"] + g
    if not found:
        return None
    chain = []
    tile = start
    while tile is not None:
        chain.append(tile)
        tile = node[tile]["parent"]
    if not keeps_ends:
        chain = chain[1:-1]
    if not chain:
        return None
    return kind, chain


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    answers = []
    with open(sys.argv[1]) as cases:
        lines = iter(cases.read().splitlines())
    for line in lines:
        words = line.split()
        if not words:
            continue
        if words[0] == "grid":
            width, height, cell = int(words[1]), int(words[2]), int(words[3])
            flags = [int(w, 16) for w in next(lines).split()]
            assert len(flags) == width * height
        elif words[0] == "query":
            mode, sc, sr, tc, tr = (int(w) for w in words[1:])
            result = search(width, height, cell, flags, mode, (sc, sr), (tc, tr))
            if result is None:
                answers.append("none")
            else:
                kind, chain = result
                answers.append("route %d %s" % (kind, " ".join("%d,%d" % tile for tile in chain)))
    with open(sys.argv[2], "w") as out:
        out.write("\n".join(answers) + "\n")


if __name__ == "__main__":
    main()
