#!/usr/bin/env python3
"""An independent model of two guest decisions, in single precision, driven
by the game's random generator (tests/fixtures/game_rand.py).

Usage: choice_model.py <cases file> <answers file>

The cases file holds lines of whitespace-separated words; floats are the
eight hexadecimal digits of their bits.
  choose <26 desires>
      One desire choice in heavy rain at 3 o'clock, every provider busy, a
      souvenir shop allowed and a guest that likes to stroll: the desires
      asked of the providers in order, the states asked for, and the
      guest's desires after it. Answer: "asked <d...> | states <s...> |
      <26 desires>".
  bed <seed> <bed> <wake> <first game day> <hotel 0|1> <nights> <happiness>
      Four days of quarter hours from 0:00 of the first game day; at each
      the leaving check, and when it does not send the guest home the
      bed-time check. Answer, per quarter hour: "<q> <leave> <bed>
      <nights> <time to leave> <said go home> <souvenir> <leaving early>
      <array pos> <posts...>".
Only the standard library is used.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import GameRand, bits, f32, from_bits  # noqa: E402

PILLS, PARTYFUN, SOUVENIR, SUNBATHE, SWIMFUN, RELIEF, WATERFUN, STROLL = 4, 6, 10, 12, 13, 14, 15, 16
VANDAL, FIGHT, FLIRT, HARDSEX, SCARED = 18, 19, 20, 23, 25
RELIEF_THRESHOLD = f32(0.6)


def select(working):
    """The strongest desire, ties to the lower index; RELIEF only above 0.6."""
    chosen, best = -1, 0.0
    for i, strength in enumerate(working):
        if i == RELIEF and not strength > RELIEF_THRESHOLD:
            continue
        if strength > best:
            chosen, best = i, strength
    return chosen


def choose(desires):
    working = list(desires)
    guest = list(desires)
    asked, states = [], []
    weather, hour = 4, 3.0
    while True:
        d = select(working)
        if d < 0:
            states.append(57)
            break
        working[d] = 0.0
        if d in (STROLL, SWIMFUN) and weather >= 4:
            continue
        if d == SUNBATHE and not (9.0 < hour < 18.0 and weather <= 1):
            continue
        if d == FIGHT:
            states.append(31)
            break
        if d == VANDAL:
            states.append(51)
            break
        if d == FLIRT:
            states.append(34)
            break
        if d in (HARDSEX, SCARED):
            guest[d] = 0.0
            continue
        weathered = (d == WATERFUN and weather > 2) or (d == PARTYFUN and weather >= 4)
        if not weathered:
            asked.append(d)
        if d == RELIEF:
            states.append(13)
            break
        if d == SOUVENIR:
            states.append(41)
            break
        if d != PILLS:
            guest[d] = 0.0
    return "asked%s | states%s | %s" % ("".join(" %d" % d for d in asked), "".join(" %d" % s for s in states),
                                        " ".join(bits(v) for v in guest))


def is_bed_time(bed, wake, hour, first_day):
    if bed < wake:
        return bed < hour < wake and not first_day
    if bed > wake:
        return hour > bed or (hour < wake and not first_day)
    return False


def bed_run(seed, bed, wake, first_game_day, hotel, nights, happiness):
    rand = GameRand(seed)
    g = {"nights": nights, "leave_at": 0.0, "said": 0, "souvenir": 0.0, "early": 0, "pos": 0}
    out = []
    for q in range(4 * 96):
        day = first_game_day + q // 96
        hour = f32((q % 96) * 0.25)
        posts = []
        # The leaving check.
        leave = 0
        if happiness <= f32(0.25):
            posts.append("s41")
            rand()  # the thought
            g["early"] = 1
            leave = 1
        elif not g["said"]:
            if g["nights"] == 0 and g["leave_at"] < hour:
                g["said"] = 1
                g["souvenir"] = 1.0
        else:
            rand()
            posts.append("s41")
            leave = 1
        # The bed-time check.
        bedded = 0
        if not leave and is_bed_time(bed, wake, hour, day == 0) and g["nights"] != 0:
            g["nights"] -= 1
            if g["nights"] == 0:
                r = rand()
                g["leave_at"] = f32(wake + 1.0 + 2.0 * r / 32767.0)
            if not hotel:
                posts.append("s41")
                g["early"] = 1
                rand()
            else:
                g["pos"] = 1 - g["pos"]
                rand()
                posts.append("s13")
                posts.append("m9")
            bedded = 1
        out.append("%d %d %d %d %s %d %s %d %d%s" % (q, leave, bedded, g["nights"], bits(g["leave_at"]), g["said"],
                                                   bits(g["souvenir"]), g["early"], g["pos"],
                                                   "".join(" " + p for p in posts)))
    return out


def main():
    cases_path, answers_path = sys.argv[1], sys.argv[2]
    out = []
    with open(cases_path, encoding="utf-8") as cases:
        for line in cases:
            words = line.split()
            if not words:
                continue
            if words[0] == "choose":
                out.append(choose([from_bits(int(w, 16)) for w in words[1:27]]))
            elif words[0] == "bed":
                seed = int(words[1])
                bed, wake = from_bits(int(words[2], 16)), from_bits(int(words[3], 16))
                out.extend(bed_run(seed, bed, wake, int(words[4]), words[5] == "1", int(words[6]),
                                   from_bits(int(words[7], 16))))
            else:
                raise SystemExit("unknown case line: " + line)
    with open(answers_path, "w", encoding="utf-8") as answers:
        answers.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
