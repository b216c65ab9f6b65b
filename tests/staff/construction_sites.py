#!/usr/bin/env python3
"""A plain reading of a building site's work points, hoarding names and grid marks.

Reads a file of commands and writes one answer line per answering command.
The grid is 128 x 128 tiles of 64 units (the island's size); numbers are
decimal unless marked hex, floats are given and answered as f32 bits.

  flags COLUMN ROW HEX          one tile's flag word
  site W H ROT COLUMN ROW GW GH SX SY FOOT CAP
                                the building: size W x H, rotation, anchor tile,
                                static grid_w and grid_h, serve point, whether it
                                has a footprint (1/0) and max_builders (bits); a
                                new job (points zero, owners free, has_footprint
                                = FOOT) and empty layers
  layer L ROW COLUMN HEX        a footprint layer cell (0 placement, 1 work,
                                2 depth, 3 body)
  baseplates N...               the definition's base plates
  seed N                        the game's generator seeded
  litter ID COLUMN ROW NAME STATUS
                                an object in a tile, with its cleaning status
  layout                        -> "layout x,y,dir ..." (all ten slots), then
                                "dropped N" when N marked cells found no slot
  claim NUMBER                  -> "claim X Y"
  point NUMBER XBITS YBITS ZBITS -> "point XBITS YBITS ZBITS" (GetWorkPoint with
                                that fallback)
  facing NUMBER                 -> "facing D"
  owners                        -> "owners O0 ... O9"
  free SLOT                     the slot's owner back to -1
  pending DIR X Y               a pending hoarding piece appended to the job
  hoard TIMEBITS                the building's update at that game time (last
                                hoarding time 0 at first) -> "hoard -" (too
                                soon or none pending), "hoard dropped X Y"
                                (land or beach) or "hoard placed X Y NAME";
                                named by the building number of "ident N"
  ident N                       the building's object id
  name ID                       -> "name HOARDING_..."
  mark | stamp PHASE KIND | clear
                                the grid step; -> "grid DRAWS [COLUMN,ROW:HEX/HEIGHT ...]"
                                listing every tile whose word or height changed
                                (by row, then column), then "gone ID ..." for the
                                litter sent away, by id; mark also -> "top XBITS YBITS"

The redraw of a tile keeps the path shapes (neighbour bits 16-23): a path
tile sets its bit in its eight neighbours, a redraw with the neighbour update
takes it out again, and tiles outside columns 0-127 and rows 1-127 are not
redrawn. Python3 standard library only.
usage: construction_sites.py CASES ANSWERS
"""

import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import GameRand, bits, f32, from_bits, staggered_tile  # noqa: E402

W = H = 128
CELL = 64
HALF = CELL // 2

BUILDING = 0x10
AROUND = 0x80
BUILT = 0x800
SURFACE = 0x0F000000
PATH = 0x10000000
FREE_DEEP = 0x20000000
FREE_SHALLOW = 0x40000000
FREE_LAND = 0x80000000
MARGIN = 0x200

EVEN = [(1, -1), (2, 0), (1, 0), (0, 1), (-1, 0), (-2, 0), (-1, -1), (0, -1)]
ODD = [(1, 0), (2, 0), (1, 1), (0, 1), (-1, 1), (-2, 0), (-1, 0), (0, -1)]


def step(tile, direction):
    column, row = tile
    dc, dr = (ODD if column & 1 else EVEN)[direction]
    return ((column + dc) % W, (row + dr) % H)


def steps(tile, direction, count):
    for _ in range(count):
        tile = step(tile, direction)
    return tile


def top_of(column, row):
    return (float(HALF * column), float(CELL * row - (0 if column & 1 else HALF)))


def centre_of(column, row):
    x, y = top_of(column, row)
    return (f32(x), f32(y + HALF))


def trunc(value):
    return int(value)


def point_to_tile(x, y):
    px = trunc(x) & 0xFFFFFFFF
    py = trunc(y) & 0xFFFFFFFF
    return staggered_tile(px, py, HALF, W, H)


def span(size):
    return size - 1 if size > 0 else 0


def corner(anchor, a, b, rotation):
    tile = (anchor[0] % W, (anchor[1] + 1) % H)
    if rotation == 0:
        return steps(steps(tile, 0, span(a)), 6, span(b)), 2, 4
    if rotation == 1:
        return steps(tile, 6, span(b)), 2, 0
    if rotation == 2:
        return tile, 6, 0
    return steps(tile, 0, span(a)), 6, 4


def offset_point(anchor, a, b, oa, ob, rotation):
    tile = anchor
    if rotation == 1:
        tile = steps(tile, 0, span(a))
    elif rotation == 2:
        tile = steps(steps(tile, 0, span(b)), 6, span(a))
    elif rotation == 3:
        tile = steps(tile, 6, span(b))
    x, y = top_of(*tile)
    x, y = f32(x), f32(y)
    if rotation == 0:
        return (f32(x + oa), f32(f32(f32(y + CELL) - 1.0) + ob))
    if rotation == 1:
        return (f32(f32(x + HALF) + ob), f32(f32(y + HALF) - oa))
    if rotation == 2:
        return (f32(x - oa), f32(y - ob))
    return (f32(f32(x - HALF) - ob), f32(f32(y + HALF) + oa))


class World:
    def __init__(self):
        self.flags = {}
        self.height = {}
        self.objects = {}  # tile -> [(id, name, status)]
        self.rand = GameRand(0)
        self.site = None

    def word(self, tile):
        return self.flags.get(tile, 0)

    def set(self, tile, value):
        self.flags[tile] = value & 0xFFFFFFFF

    def redraw(self, tile, remove):
        column, row = tile
        if column > 127 or row < 1 or row > 127:
            return
        if self.word(tile) & PATH:
            self.masks(tile, True)
        if remove:
            self.masks(tile, False)

    def masks(self, tile, add):
        for d in range(8):
            other = step(tile, d)
            bit = 1 << (16 + (d + 4) % 8)
            self.set(other, self.word(other) | bit if add else self.word(other) & ~bit)


class Site:
    def __init__(self, fields):
        (self.w, self.h, self.rot, column, row, self.gw, self.gh, sx, sy, foot, cap) = fields
        self.anchor = (column, row)
        self.serve = (sx, sy)
        self.foot = foot == 1
        self.cap = from_bits(cap)
        self.layers = [dict() for _ in range(4)]
        self.baseplates = []
        self.points = [(0, 0, 0)] * 10
        self.owners = [-1] * 10
        self.pending = []
        self.last_hoarding = 0.0
        self.ident = 0

    def cell(self, layer, r, c):
        return self.layers[layer].get((r, c), 0)

    def walk(self, anchor):
        odd = self.rot & 1
        cols = (self.h if odd else self.w) + 2
        rows = (self.w if odd else self.h) + 2
        tile, along, across = corner(anchor, rows, cols, self.rot)
        row_start = tile
        for j in range(rows):
            if j:
                row_start = step(row_start, across)
            t = row_start
            for k in range(cols):
                if k:
                    t = step(t, along)
                r, c = (k, j) if odd else (j, k)
                if r < 25 and c < 25:
                    yield t, r, c


def marks_point(value):
    return (value & 0x7FFFFFFF) != 0 and not value & BUILT and not value & (1 << 30)


def hoarding_name(building):
    digits = "0123456789abcdefghij"
    value = building & 0xFFFFFFFF
    text = ""
    while True:
        text = digits[value % 20] + text
        value //= 20
        if not value:
            return "HOARDING_" + text


def layout(site):
    count = 0
    for tile, r, c in site.walk(site.anchor):
        v = site.cell(1, r, c)
        if marks_point(v):
            x, y = centre_of(*tile)
            if count < 10 and site.foot:
                site.points[count] = (trunc(x), trunc(y), v & 0x7FFFFFFF)
            count += 1
    return count


def claim(site, number):
    i = 0
    while i < 10 and not (float(i) >= site.cap):
        if site.owners[i] == number or site.owners[i] == -1:
            site.owners[i] = number
            return site.points[i][:2] if site.foot else (0, 0)
        i += 1
    return (0, 0)


def facing(site, number):
    if not site.foot:
        return 0
    slot = site.owners.index(number) if number in site.owners else 0
    d = site.points[slot][2] - 2 * site.rot
    return d + 8 if d < 0 else d


def remove_litter(world, tile, gone):
    for ident, name, status in world.objects.get(tile, []):
        if name.lower() == "litter" and status != 5 and ident not in gone:
            gone.append(ident)


def stamp(world, site, anchor, phase, kind, gone):
    baseplate = 0
    if site.baseplates:
        baseplate = site.baseplates[world.rand() % len(site.baseplates)]
    for tile, r, c in site.walk(anchor):
        p, w, d, b = (site.cell(n, r, c) for n in range(4))
        before = world.word(tile)
        if phase == 1 and kind == 2:
            world.set(tile, world.word(tile) | (w & BUILT))
            continue
        if phase == 1 and kind == 3:
            if b == 1:
                world.set(tile, world.word(tile) & ~BUILDING)
                if before & 3:
                    world.set(tile, world.word(tile) | FREE_LAND)
            continue
        if phase != 0 or kind != 2:
            continue
        if b & SURFACE:
            if before & PATH:
                world.set(tile, world.word(tile) & ~(PATH | AROUND))
                world.redraw(tile, True)
            world.set(tile, world.word(tile) & ~SURFACE)
            world.redraw(tile, False)
            remove_litter(world, tile, gone)
        if p != 0 and p != MARGIN:
            world.set(tile, world.word(tile) | BUILDING)
            if not p & (1 << 27):
                world.set(tile, world.word(tile) & ~(FREE_DEEP | FREE_SHALLOW | FREE_LAND))
        if d:
            world.height[tile] = d & 0xFFFF
        world.set(tile, world.word(tile) | (w & (FREE_SHALLOW | FREE_LAND)))
        if p & MARGIN and before & 1:
            world.set(tile, world.word(tile) | FREE_LAND | PATH | AROUND)
            world.redraw(tile, False)
        if w & FREE_LAND:
            if before & 1 and b != 1:
                world.set(tile, world.word(tile) | PATH | AROUND)
                world.redraw(tile, False)
            else:
                world.set(tile, world.word(tile) | AROUND)
        if b & SURFACE and not before & 2:
            world.set(tile, (world.word(tile) & ~SURFACE) | ((baseplate & 0xF) << 24))
            world.redraw(tile, False)
        if b == 1:
            world.set(tile, (world.word(tile) | BUILDING) & ~FREE_LAND)


def mark(world, site, gone):
    odd = site.rot & 1
    across = site.h if odd else site.w
    along = site.w if odd else site.h
    if site.foot:
        stamp(world, site, site.anchor, 0, 2, gone)
    else:
        row_start = site.anchor
        for i in range(across):
            if i:
                row_start = step(row_start, 6)
            t = row_start
            for k in range(along):
                if k:
                    t = step(t, 0)
                value = (world.word(t) | BUILDING) & ~FREE_LAND
                if value & 1:
                    value |= AROUND
                world.set(t, value)
    sx, sy = offset_point(site.anchor, site.w, site.h, float(site.serve[0]), float(site.serve[1]), site.rot)
    serve = point_to_tile(sx, sy)
    world.set(serve, world.word(serve) | FREE_LAND | AROUND)
    if not site.foot:
        t = step(step(site.anchor, 2), 4)
        for direction, length in ((6, across + 1), (0, along + 1), (2, across + 1), (4, along + 1)):
            for _ in range(length):
                t = step(t, direction)
                if world.word(t) & 1:
                    world.set(t, world.word(t) | PATH | AROUND)
                    world.redraw(t, False)
    top = steps(steps(site.anchor, 0, site.gh - 1), 6, site.gw - 1)
    return top_of(*top)


def clear(world, site):
    for tile, r, c in site.walk(site.anchor):
        if not site.cell(0, r, c) & ~MARGIN:
            continue
        before = world.word(tile)
        world.set(tile, before & ~(BUILDING | AROUND | BUILT | SURFACE | FREE_SHALLOW | FREE_LAND))
        world.height[tile] = 0
        world.redraw(tile, False)
        if before & 3:
            world.set(tile, world.word(tile) | FREE_LAND)
        elif before & 4:
            world.set(tile, world.word(tile) | FREE_SHALLOW)
        elif before & 8:
            world.set(tile, world.word(tile) | FREE_DEEP)


def grid_answer(world, before_flags, before_height, draws):
    changed = []
    for tile in set(world.flags) | set(before_flags) | set(world.height) | set(before_height):
        if world.flags.get(tile, 0) != before_flags.get(tile, 0) or world.height.get(tile, 0) != before_height.get(
            tile, 0
        ):
            changed.append(tile)
    changed.sort(key=lambda t: (t[1], t[0]))
    words = ["%d,%d:%08x/%d" % (t[0], t[1], world.word(t), world.height.get(t, 0)) for t in changed]
    return " ".join(["grid", str(draws)] + words)


def main():
    cases, answers_path = sys.argv[1], sys.argv[2]
    world = World()
    site = None
    out = []
    with open(cases) as f:
        for raw in f:
            words = raw.split()
            if not words:
                continue
            op, args = words[0], words[1:]
            if op == "flags":
                world.set((int(args[0]), int(args[1])), int(args[2], 16))
            elif op == "site":
                site = Site([int(a) for a in args[:10]] + [int(args[10], 16)])
            elif op == "layer":
                site.layers[int(args[0])][(int(args[1]), int(args[2]))] = int(args[3], 16)
            elif op == "baseplates":
                site.baseplates = [int(a) for a in args]
            elif op == "seed":
                world.rand = GameRand(int(args[0]))
            elif op == "litter":
                tile = (int(args[1]), int(args[2]))
                world.objects.setdefault(tile, []).append((int(args[0]), args[3], int(args[4])))
            elif op == "layout":
                count = layout(site)
                out.append("layout " + " ".join("%d,%d,%d" % p for p in site.points))
                if count > 10:
                    out.append("dropped %d" % (count - 10))
            elif op == "claim":
                x, y = claim(site, int(args[0]))
                out.append("claim %d %d" % (x, y))
            elif op == "point":
                fallback = tuple(from_bits(int(a, 16)) for a in args[1:4])
                if not any(site.layers):  # a definition without a footprint
                    x, y, z = fallback
                else:
                    cx, cy = claim(site, int(args[0]))
                    cx, cy = f32(float(cx)), f32(float(cy))
                    limit = 1.1920928955078125e-7
                    x, y, z = (cx, cy, 0.0) if abs(cx) > limit or abs(cy) > limit else fallback
                out.append("point %s %s %s" % (bits(x), bits(y), bits(z)))
            elif op == "facing":
                out.append("facing %d" % facing(site, int(args[0])))
            elif op == "owners":
                out.append("owners " + " ".join(str(o) for o in site.owners))
            elif op == "free":
                site.owners[int(args[0])] = -1
            elif op == "ident":
                site.ident = int(args[0])
            elif op == "pending":
                site.pending.append((int(args[0]), int(args[1]), int(args[2])))
            elif op == "hoard":
                now = from_bits(int(args[0], 16))
                if not site.pending or not (now - site.last_hoarding > f32(0.1)):
                    out.append("hoard -")
                else:
                    direction, x, y = site.pending.pop()
                    tile = (x % W, y % H)
                    if world.word(tile) & 3:
                        out.append("hoard dropped %d %d" % tile)
                    else:
                        site.last_hoarding = now
                        out.append("hoard placed %d %d %s" % (tile[0], tile[1], hoarding_name(site.ident)))
            elif op == "name":
                out.append("name " + hoarding_name(int(args[0])))
            elif op in ("mark", "stamp", "clear"):
                before_flags = dict(world.flags)
                before_height = dict(world.height)
                calls = world.rand.calls
                gone = []
                top = None
                if op == "mark":
                    top = mark(world, site, gone)
                elif op == "stamp":
                    stamp(world, site, site.anchor, int(args[0]), int(args[1]), gone)
                else:
                    clear(world, site)
                out.append(grid_answer(world, before_flags, before_height, world.rand.calls - calls))
                out.append("gone" + "".join(" %d" % g for g in sorted(gone)))
                for tile, things in world.objects.items():
                    world.objects[tile] = [t for t in things if t[0] not in gone]
                if top is not None:
                    out.append("top %s %s" % (bits(f32(top[0])), bits(f32(top[1]))))
            else:
                raise SystemExit("unknown command: " + op)
    with open(answers_path, "w") as f:
        f.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
