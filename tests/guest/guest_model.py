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
  step ...                      one desire-and-opinion step (see below)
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
            elif words[0] == "construct":
                for i in range(int(words[1])):
                    out.append("%d %s" % (i, construct(rand, types[i % len(types)], pools)))
            else:
                raise SystemExit("unknown case line: " + line)
    with open(answers_path, "w", encoding="utf-8") as answers:
        answers.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
