#!/usr/bin/env python3
"""An independent model of the guests' construction and of their desire and
opinion steps, in single precision (every float result rounded through
struct), driven by the game's random generator.

Usage: guest_model.py <cases file> <answers file>

The cases file holds lines of whitespace-separated words; floats are the
eight hexadecimal digits of their bits.
  seed <n>                      sets the generator
  type <gender> <nights min> <nights max> <money> <sunburn> <26 preference
       floats low, high> <14 opinion start floats> <sleep low, high> <wake
       low, high>               defines the next guest type
  pool <m|f|s> <texts...>       a name pool (texts without spaces)
  construct <n>                 builds n guests, guest i of type i mod types,
                                and writes one line each
  guest <seed> <state> <gender> <attractive preference> <drunk> <food ill>
        <ill> <walk animation> <26 desires> <13 preferences> <7 opinions>
        <14 tolerances> <14 effects> <5 decays: drunk, flirt, fight,
        vandalise, ill> <6 census cells> <live guests> <happiness>
                                starts a guest (the generator seeded)
  env <dt> <scenic> <litter> <weather 0|1> [<26 modifiers>]
                                one step: the weather's modifiers when 1,
                                then UpdateDesires and UpdateOpinions
  end                           writes the guest's state
Only the standard library is used.
"""

import struct
import sys


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def hexf(x):
    return "%08x" % struct.unpack("<I", struct.pack("<f", x))[0]


def unhex(word):
    return struct.unpack("<f", struct.pack("<I", int(word, 16)))[0]


class Rand:
    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFF

    def next(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF

    def fraction(self):
        return f32(f32(self.next()) / f32(32767.0))


def in_range(rand, low, high):
    u = rand.fraction()
    return f32(low + f32(u * f32(high - low)))


def hour_in_range(rand, low, high):
    u = rand.fraction()
    if low <= high:
        return f32(low + f32(u * f32(high - low)))
    hour = f32(low + f32(u * f32(f32(high + f32(24.0)) - low)))
    if hour >= 24.0:
        hour = f32(hour - f32(24.0))
    return hour


OPINION_DRAW_ORDER = [5, 1, 2, 3, 4, 6, 0]
SEVENTH = 0.1428571492433548


def construct(rand, guest_type, pools):
    rand.next()  # the mover's own draw
    prefs = [in_range(rand, *guest_type["prefs"][i]) for i in range(13)]
    opinions = [0.0] * 7
    for k in OPINION_DRAW_ORDER:
        opinions[k] = in_range(rand, *guest_type["opinions"][k])
    happiness = f32(sum(opinions) * SEVENTH)
    r = rand.next()
    fewest, most = guest_type["nights"]
    nights = fewest if most < fewest else fewest + r % (most - fewest + 1)
    bed = hour_in_range(rand, *guest_type["sleep"])
    wake = hour_in_range(rand, *guest_type["wake"])
    r1, r2 = rand.next(), rand.next()
    first_pool = pools["f"] if guest_type["gender"] != 0 else pools["m"]
    first = first_pool[r1 % len(first_pool)] if first_pool else ""
    surname = pools["s"][r2 % len(pools["s"])] if pools["s"] else ""
    return " ".join([" ".join(hexf(p) for p in prefs), " ".join(hexf(o) for o in opinions), hexf(happiness),
                     str(nights), hexf(bed), hexf(wake), first + "|" + surname])


DESPERATE = "D_WALK_DESPERATE"
STYLES = {"sad": ("d_walk_sad", "d_stand_sad", 7, 3, 30), "drunk": ("d_walk_drunk", "d_stand_drunk", 7, 3, 30),
          "normal": ("d_walk_normal", "d_stand_normal", 15, 7, 60)}
GROWTH = [(1, 0), (2, 1), (5, 2), (6, 3), (8, 4), (9, 5), (10, 6), (11, 7), (12, 8), (13, 9), (15, 10), (16, 11)]
F099 = f32(0.99)
F05 = f32(0.5)
F04 = f32(0.4)


def band(value):
    if value < f32(0.26):
        return 0
    return 1 if value <= f32(0.74) else 2


class StepGuest:
    def __init__(self, words):
        self.rand = Rand(int(words[0]))
        self.state = int(words[1])
        self.gender = int(words[2])
        self.attractive_pref = unhex(words[3])
        self.drunk = unhex(words[4])
        self.food_ill = unhex(words[5])
        self.ill = words[6] == "1"
        self.walk = words[7]
        self.stand = "-"
        floats = [unhex(w) for w in words[8:8 + 26 + 13 + 7 + 14 + 14 + 5]]
        self.desires = floats[0:26]
        self.person = floats[26:39]
        self.opinion = floats[39:46]
        self.tolerance = floats[46:60]
        self.effects = floats[60:74]
        self.decay = floats[74:79]
        rest = words[8 + 79:]
        self.census = [int(w) for w in rest[0:6]]
        self.live = int(rest[6])
        self.happiness = unhex(rest[7])
        self.max_velocity = None
        self.max_force = None

    def update_desires(self, dt):
        def decay(value, rate):
            value = f32(value - rate * dt)
            return 0.0 if value < 0.0 else value
        self.drunk = decay(self.drunk, self.decay[0])
        self.desires[20] = decay(self.desires[20], self.decay[1])
        self.desires[19] = decay(self.desires[19], self.decay[2])
        self.desires[18] = decay(self.desires[18], self.decay[3])
        for desire, preference in GROWTH:
            self.desires[desire] = f32(self.desires[desire] + self.person[preference] * dt)
        self.desires = [1.0 if d > 1.0 else d for d in self.desires]
        if self.ill:
            return
        if self.food_ill > F099:
            self.ill = True
            self.food_ill = 1.0
        else:
            self.food_ill = decay(self.food_ill, self.decay[4])

    def lower(self, k, amount):
        self.opinion[k] = f32(max(0.0, self.opinion[k] - amount))

    def raise_(self, k, amount):
        self.opinion[k] = f32(min(1.0, self.opinion[k] + amount))

    def update_opinions(self, scenic, litter):
        if self.state in (37, 38, 40, 41):
            return
        e = self.effects
        t = self.tolerance
        if self.opinion[4] >= 0.000001:
            if scenic > t[1]:
                self.raise_(0, e[0])
            elif scenic < t[0]:
                self.lower(0, e[1])
            other = 0 if self.gender != 0 else 1
            cell = other * 3 + band(self.attractive_pref)
            share = self.census[cell] / self.live if self.live != 0 else 0.0
            if self.live == 0 or share < t[4]:
                self.lower(2, e[5])
            elif share > t[5]:
                self.raise_(2, e[4])
            if litter > t[11]:
                self.lower(5, e[11])
            elif litter < t[10]:
                self.raise_(5, e[10])
        else:
            self.lower(0, e[1] / 12.0)
            self.lower(2, e[5] / 12.0)
            self.lower(5, e[11] / 12.0)
            self.lower(1, e[3] * 0.04)
            self.lower(6, e[13] * 0.04)
            self.lower(3, e[7] * 0.04)
        self.happiness = f32(sum(self.opinion) * SEVENTH)
        if self.walk.upper() == DESPERATE:
            return
        style = STYLES["drunk"] if self.drunk >= F05 else STYLES["normal"] if self.happiness >= F04 else STYLES["sad"]
        if self.walk == style[0]:
            return
        self.walk, self.stand = style[0], style[1]
        speed = self.rand.next() % style[2] - style[3] + style[4]
        self.max_velocity = f32(float(speed))
        self.max_force = f32(speed / 3.0)

    def line(self):
        values = self.desires + self.opinion + [self.drunk, self.food_ill, self.happiness]
        speed = "-" if self.max_velocity is None else hexf(self.max_velocity) + " " + hexf(self.max_force)
        return " ".join(hexf(v) for v in values) + " %d %s %s %s" % (int(self.ill), self.walk, self.stand, speed)


def main():
    cases_path, answers_path = sys.argv[1], sys.argv[2]
    rand = Rand(1)
    types = []
    pools = {"m": [], "f": [], "s": []}
    out = []
    with open(cases_path, encoding="utf-8") as cases:
        for line in cases:
            words = line.split()
            if not words:
                continue
            if words[0] == "seed":
                rand = Rand(int(words[1]))
            elif words[0] == "type":
                floats = [unhex(w) for w in words[6:]]
                types.append({
                    "gender": int(words[1]),
                    "nights": (int(words[2]), int(words[3])),
                    "prefs": [(floats[2 * i], floats[2 * i + 1]) for i in range(13)],
                    "opinions": [(floats[26 + 2 * k], floats[27 + 2 * k]) for k in range(7)],
                    "sleep": (floats[40], floats[41]),
                    "wake": (floats[42], floats[43]),
                })
            elif words[0] == "pool":
                pools[words[1]] = words[2:]
            elif words[0] == "guest":
                guest = StepGuest(words[1:])
            elif words[0] == "env":
                dt, scenic = unhex(words[1]), unhex(words[2])
                litter = int(words[3])
                if words[4] == "1":
                    modifiers = [unhex(w) for w in words[5:31]]
                    guest.desires = [f32(d + m) for d, m in zip(guest.desires, modifiers)]
                guest.update_desires(dt)
                guest.update_opinions(scenic, litter)
            elif words[0] == "end":
                out.append(guest.line())
            elif words[0] == "construct":
                for i in range(int(words[1])):
                    out.append("%d %s" % (i, construct(rand, types[i % len(types)], pools)))
            else:
                raise SystemExit("unknown case line: " + line)
    with open(answers_path, "w", encoding="utf-8") as answers:
        answers.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
