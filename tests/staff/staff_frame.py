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
  keys KIND FEMALE SEED BITS
                           the feedback key of the bits (hex) for a member of the
                           kind (0 common only, 1-6 builder .. security guard)
                           after seeding -> "keys KEY DRAWS" (KEY "-" for none)
  frame WAGE RECOMMENDED GROWTH HAPPY EXPECT START END DAYLEN DT TICKS OPEN
                           three game days of one staff member (floats as bits,
                           OPEN the hours its home is open as a 24-bit mask):
                           at each hour the new day (from the second day on) and
                           the new hour, then TICKS updates of DT seconds
                           -> one "hour ..." line per game hour

Floats are f32 and the random numbers the game's generator (tests/fixtures/game_rand.py).
usage: staff_frame.py CASES ANSWERS
"""

import math
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import GameRand, bits, f32, from_bits, staggered_tile  # noqa: E402

SAND = 0x2
BUILDING = 0x10
AROUND_BUILDING = 0x80
BLOCKED = 0x8000
PATH = 0x10000000




def from_hex(word):
    return from_bits(int(word, 16))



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
        return staggered_tile(px, py, h, max(self.width, 1), max(self.height, 1))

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


def variants(stem):
    return ["%s_%02d" % (stem, n) for n in (1, 2, 3)]


def gendered(kind, what):
    return variants("FEEDBACK_%s_INNERTOUGHT_MALE_%s" % (kind, what)) + \
        variants("FEEDBACK_%s_INNERTOUGHT_FEMALE_%s" % (kind, what))


# (mask, mode, keys) in table order.
COMMON_TABLE = [
    (0x00400000, 0, ["FEEDBACK_STAFF_CANT_DO_JOB"]), (0x00200000, 0, ["FEEDBACK_STAFF_NEXT_JOB_I_DO"]),
    (0x00800000, 0, ["FEEDBACK_STAFFTHOUGHT_UNHAPPY"]), (0x01000000, 0, ["FEEDBACK_STAFFTHOUGHT_STARTWORK"]),
    (0x02000000, 0, ["FEEDBACK_STAFFTHOUGHT_ENDWORK"]), (0x04000000, 0, ["FEEDBACK_STAFFTHOUGHT_PAYRISE"]),
    (0x08000000, 0, ["FEEDBACK_STAFFTHOUGHT_PAYCUT"]), (0x10000000, 0, ["FEEDBACK_STAFF_SACKED"]),
    (0x40000000, 1, variants("FEEDBACK_STAFF_DIRECTED")),
    (0x80000000, 1, ["FEEDBACK_STAFF_OVERWORKED_%02d" % n for n in (0, 1, 2)]),
]
REP_TOPICS = ["BEAUTY", "CROWDED", "NO_TOTTY", "EXPENSIVE", "BORING", "DIRTY", "DANGER", "PEACEFUL", "NOT_CROWDED",
              "GOOD_TOTTY", "PRICE_RIGHT", "LOTS_TO_DO", "CLEAN", "SAFE", "LOW_SALES", "HIGH_SALES"]
GUARD_SINGLES = ["SUSPICIOUS", "FINE_LITTER", "FINE_VANDALISM", "FINE_FIGHTING", "DETAIN_LITTER", "DETAIN_VANDAL",
                 "DETAIN_FIGHTER"]
KIND_TABLES = {
    1: [(0x2, 0, ["FEEDBACK_BUILDER_WOKEN_UP"]), (0x100000, 0, ["FEEDBACK_BUILDER_UNHAPPY"]),
        (0x4, 0, ["FEEDBACK_BUILDER_FULL_QUOTA"]),
        (0x20000000, 1, variants("FEEDBACK_BUILDER_INNERTOUGHT_STANDIDLE")),
        (0x8, 1, variants("FEEDBACK_BUILDER_INNERTOUGHT_CONSTRUCT")),
        (0x10, 1, variants("FEEDBACK_BUILDER_INNERTOUGHT_DEMOLISH")),
        (0x20, 1, variants("FEEDBACK_BUILDER_INNERTOUGHT_WHISTLING"))],
    2: [(0x4, 0, ["FEEDBACK_CLEANER_NO_TOILETS"]), (0x2, 0, ["FEEDBACK_CLEANER_TOILETS_BUSY"]),
        (0x100000, 0, ["FEEDBACK_CLEANER_UNHAPPY"]),
        (0x8, 1, variants("FEEDBACK_CLEANER_INNERTOUGHT_EMPTYBIN")),
        (0x10, 1, variants("FEEDBACK_CLEANER_INNERTOUGHT_CLEANTOILET")),
        (0x40, 1, variants("FEEDBACK_CLEANER_INNERTOUGHT_CLEANLITTER")),
        (0x20, 1, variants("FEEDBACK_CLEANER_INNERTOUGHT_GOSTROLL")),
        (0x20000000, 1, variants("FEEDBACK_CLEANER_INNERTOUGHT_STANDIDLE"))],
    3: [(0x2, 0, ["FEEDBACK_LIFEGUARD_GUESTS_DROWNED"]), (0x4, 0, ["FEEDBACK_LIFEGUARD_SWIM_IN_TROUBLE"]),
        (0x8, 0, ["FEEDBACK_LIFEGUARD_CANT_SAVE"]), (0x10, 0, ["FEEDBACK_LIFEGUARD_ALREADY_SAVED"]),
        (0x20, 0, ["FEEDBACK_LIFEGUARD_IS_OK"]), (0x100000, 0, ["FEEDBACK_LIFEGUARD_UNHAPPY"]),
        (0x40, 0, ["FEEDBACK_LIFEGUARD_GUESTINTROUBLE"]), (0x80, 0, ["FEEDBACK_LIFEGUARD_GUESTRESCUED"]),
        (0x20000000, 2, gendered("LIFEGUARD", "STANDIDLE"))],
    4: [(0x2, 0, ["FEEDBACK_MECHANIC_TOO_BUSY"]), (0x100000, 0, ["FEEDBACK_MECHANIC_UNHAPPY"]),
        (0x4, 0, ["FEEDBACK_MECHANIC_INNERTOUGHT_INSPECTIONMADE"]),
        (0x8, 0, ["FEEDBACK_MECHANIC_BUILDING_INNERTOUGHT_REPAIRMADE"]),
        (0x10, 0, ["FEEDBACK_MECHANIC_SCENERY_INNERTOUGHT_REPAIRMADE"]),
        (0x20, 0, ["FEEDBACK_MECHANIC_SCENERY_INNERTOUGHT_WATERED"]),
        (0x20000000, 1, variants("FEEDBACK_MECHANIC_INNERTOUGHT_STANDIDLE"))],
    5: [(0x2 << i, 0, ["FEEDBACK_REP_" + topic]) for i, topic in enumerate(REP_TOPICS)] +
       [(0x100000, 0, ["FEEDBACK_REP_UNHAPPY"]), (0x20000000, 2, gendered("REP", "STANDIDLE")),
        (0x20000, 2, gendered("REP", "PATROLLING"))],
    6: [(0x2, 0, ["FEEDBACK_SECURITYGUARD_NO_BINS"]), (0x4, 0, ["FEEDBACK_SECURITYGUARD_VANDALS"]),
        (0x8, 0, ["FEEDBACK_SECURITYGUARD_FIGHTS"]), (0x10, 0, ["FEEDBACK_SECURITYGUARD_JAILFULL"]),
        (0x100000, 0, ["FEEDBACK_SECURITY_UNHAPPY"])] +
       [(0x20 << i, 0, ["FEEDBACK_SECURITY_" + name]) for i, name in enumerate(GUARD_SINGLES)] +
       [(0x20000000, 1, variants("FEEDBACK_SECURITY_INNERTOUGHT_STANDIDLE"))],
}


def find_key(table, bits, female, rand):
    for mask, mode, keys in table:
        if not mask & bits:
            continue
        if mode == 0:
            return keys[0]
        pick = rand.next() % 3
        return keys[3 + pick if mode == 2 and female else pick]
    return None


def feedback_key(kind, female, bits, rand):
    common = find_key(COMMON_TABLE, bits, female, rand)
    own = find_key(KIND_TABLES.get(kind, []), bits, female, rand)
    return own if own is not None else common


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
    growth, happy, expect = (from_hex(word) for word in fields[2:5])
    start, end, day_length = (int(word) for word in fields[5:8])
    dt = from_hex(fields[8])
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
                x, y = wander(grid, rand, from_hex(fields[2]), from_hex(fields[3]))
                out.append("wander %s %s %d" % (bits(x), bits(y), rand.calls))
            elif kind == "near":
                found = near(grid, from_hex(fields[1]), from_hex(fields[2]), int(fields[3]), int(fields[4]))
                out.append("near 0" if found is None else "near 1 %s %s" % (bits(found[0]), bits(found[1])))
            elif kind == "keys":
                rand = GameRand(int(fields[3]))
                key = feedback_key(int(fields[1]), fields[2] == "1", int(fields[4], 16), rand)
                out.append("keys %s %d" % (key or "-", rand.calls))
            elif kind == "frame":
                frame(fields[1:], out)
            else:
                raise SystemExit("unknown case: " + line)
    with open(answers_path, "w", encoding="ascii") as answers:
        answers.write("".join(line + "\n" for line in out))


if __name__ == "__main__":
    main()
