#!/usr/bin/env python3
"""A plain reading of the staff's point searches and behaviour frame.

Reads a file of cases and writes one answer line per case:

  grid W H CELL            a grid of W x H tiles of cell size CELL, all flags 0
  clear                    every flag word back to 0
  flags COLUMN ROW WORD    one tile's flag word (hex)
  wander SEED X Y          the wander point from (X, Y) after seeding (float bits)
                           -> "wander XBITS YBITS DRAWS"
  near X Y DX DY           the walkable point beside (X, Y) (float bits)
                           -> "near 0" or "near 1 XBITS YBITS"
  frame WAGE RECOMMENDED GROWTH HAPPY EXPECT START END DAYLEN DT TICKS OPEN
                           three game days of one staff member (floats as bits,
                           OPEN the hours its home is open as a 24-bit mask):
                           at each hour the new day (from the second day on) and
                           the new hour, then TICKS updates of DT seconds
                           -> one "hour ..." line per game hour

Floats are f32 through struct; the random numbers are the game's generator.
usage: staff_frame.py CASES ANSWERS
"""

import math
import struct
import sys

SAND = 0x2
BUILDING = 0x10
AROUND_BUILDING = 0x80
BLOCKED = 0x8000
PATH = 0x10000000


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def bits(value):
    return "%08x" % struct.unpack("<I", struct.pack("<f", value))[0]


def from_bits(word):
    return struct.unpack("<f", struct.pack("<I", int(word, 16)))[0]


class GameRand:
    """The game's generator: a linear congruential step, bits 16-30."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF
        self.calls = 0

    def next(self):
        self.calls += 1
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def trunc64(value):
    """Truncation toward zero; 0 for NaN and outside the 64-bit range."""
    if value != value or value >= 9.2233720368547758e18 or value < -9.2233720368547758e18:
        return 0
    return int(value)


def low32(value):
    return trunc64(value) & 0xFFFFFFFF


class Grid:
    def __init__(self, width, height, cell):
        self.width = width
        self.height = height
        self.cell = cell
        self.words = {}

    def tile(self, x, y):
        if self.cell < 2:
            return 0, 0
        h = self.cell // 2
        px, py = low32(x), low32(y)
        cx, rx = px // h, px % h
        cy, ry = py // h, py % h
        if (cx & 1) == (cy & 1):
            if rx > h - ry:
                cx += 1
                if cy & 1:
                    cy += 1
        elif cy & 1:
            if rx <= ry:
                cy += 1
            else:
                cx += 1
        elif rx > ry:
            cx += 1
        return cx % max(self.width, 1), (cy // 2) % max(self.height, 1)

    def flags_at(self, x, y):
        return self.words.get(self.tile(x, y), 0)


RANDOM_SCALE = f32(1.0 / 32767.0)


def wander(grid, rand, x0, y0):
    x, y = x0, y0
    for _ in range(1001):
        x = f32(x0 + (math.floor(rand.next() * RANDOM_SCALE * 600.0) - 300.0))
        y = f32(y0 + (math.floor(rand.next() * RANDOM_SCALE * 600.0) - 300.0))
        if not (0.0 <= x < 4096.0):
            x = x0
        if not (0.0 <= y < 8192.0):
            y = y0
        word = grid.flags_at(x, y)
        if word & (PATH | SAND) and not word & BUILDING:
            break
    return x, y


def walkable(word):
    blocked = word & BLOCKED
    if word & PATH and not blocked:
        return True
    if not blocked and not word & BUILDING and word & SAND:
        return True
    return bool(word & AROUND_BUILDING) and not blocked


def near(grid, x, y, dx, dy):
    for cx, cy in ((x + dx, y - dy), (x - dx, y + dy), (x - dx, y - dy), (x + dx, y + dy)):
        cx, cy = f32(cx), f32(cy)
        if walkable(grid.flags_at(cx, cy)):
            return cx, cy
    return None


def clamp_unit(t):
    if t > 1.0:
        return 1.0
    if not t >= 0.0:
        return 0.0
    return t


class Member:
    def __init__(self, wage, happiness, expectation):
        self.wage = wage
        self.happiness = happiness
        self.expectation = expectation
        self.hours = 0
        self.target = 0.0
        self.rate = 0.0
        self.changing = 0
        self.idle = 0
        self.recalculate()

    def recalculate(self):
        wage = self.wage & 0xFFFFFFFF
        if self.expectation == 0.0:
            t = math.inf if wage > 0 else math.nan
        else:
            t = wage / self.expectation
        t = clamp_unit(t * 0.75)
        if self.hours > 10:
            t = t - (self.hours - 10) * f32(0.1)
        t = clamp_unit(t)
        self.target = f32(t)
        self.rate = f32((t - self.happiness) * 0.5)
        self.changing = 1


def frame(fields, out):
    wage, recommended = int(fields[0]), int(fields[1])
    growth, happy, expect = (from_bits(word) for word in fields[2:5])
    start, end, day_length = (int(word) for word in fields[5:8])
    dt = from_bits(fields[8])
    ticks, open_mask = int(fields[9]), int(fields[10], 16)
    member = Member(wage, happy, expect)
    cash = f32(25000.0)
    costs = 0.0
    hour_length = max(day_length // 24, 1)
    for day in range(3):
        for hour in range(24):
            if day > 0 and hour == 0:
                member.expectation = f32(member.expectation + recommended * growth - recommended)
                member.recalculate()
            s, e = start & 0xFFFFFFFF, end & 0xFFFFFFFF
            in_shift = (s <= hour < e) if s <= e else (hour >= s or hour < e)
            if in_shift and (open_mask >> hour) & 1:
                member.hours += 1
                cash = f32(cash - f32(wage))
                costs = f32(costs + f32(wage))
            elif member.hours > 0:
                member.hours -= 1
            member.recalculate()
            member.idle = trunc64(60.0 - 60.0 * member.happiness)
            for _ in range(ticks):
                if member.changing and trunc64(member.target * 1000.0) == trunc64(member.happiness * 1000.0):
                    member.rate = 0.0
                    member.changing = 0
                moved = member.happiness + dt / hour_length * (member.rate * 100.0) * f32(0.01)
                member.happiness = f32(clamp_unit(moved))
            out.append("hour %d %d %s %s %s %d %d %d %s %s %s" % (
                day, hour, bits(member.happiness), bits(member.target), bits(member.rate), member.changing,
                member.hours, member.idle, bits(cash), bits(costs), bits(member.expectation)))


def main():
    cases_path, answers_path = sys.argv[1], sys.argv[2]
    out = []
    grid = Grid(1, 1, 0)
    with open(cases_path, encoding="ascii") as cases:
        for line in cases:
            fields = line.split()
            if not fields:
                continue
            kind = fields[0]
            if kind == "grid":
                grid = Grid(int(fields[1]), int(fields[2]), int(fields[3]))
            elif kind == "clear":
                grid.words = {}
            elif kind == "flags":
                grid.words[(int(fields[1]), int(fields[2]))] = int(fields[3], 16)
            elif kind == "wander":
                rand = GameRand(int(fields[1]))
                x, y = wander(grid, rand, from_bits(fields[2]), from_bits(fields[3]))
                out.append("wander %s %s %d" % (bits(x), bits(y), rand.calls))
            elif kind == "near":
                found = near(grid, from_bits(fields[1]), from_bits(fields[2]), int(fields[3]), int(fields[4]))
                out.append("near 0" if found is None else "near 1 %s %s" % (bits(found[0]), bits(found[1])))
            elif kind == "frame":
                frame(fields[1:], out)
            else:
                raise SystemExit("unknown case: " + line)
    with open(answers_path, "w", encoding="ascii") as answers:
        answers.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
