#!/usr/bin/env python3
"""An independent transcription of the in-game state's arrivals: the vehicle
of a due boat or coach, the guest types drawn for its guests, their opinions
from the resort rating, the delays of their first messages, the world's
counters and the player's message, in single precision where the game
computes in floats.

Usage: arrivals.py CASES ANSWERS

CASES holds the line "types KEY:GENDER ..." (the scenario's guest types in id
order, gender 1 female), the line "texts BUS_TEMPLATE|FERRY_TEMPLATE" (the
arrival texts, "%d" their one conversion), then one line per record:
"record N SEED RATED RATING TOTAL TYPES WHARVES BUSSTOPS C0 ... C19" (the
arrivals' own random numbers start from SEED; RATED the record's rating flag;
RATING the resort rating 0-100; TYPES how many guest types the draw may use;
WHARVES and BUSSTOPS the objects of those names on the island).

ANSWERS receives per record: "record N KIND subject SUBJECT text TEXT", then
per guest "guest I KEY" with "opinions ..." and "happiness H" when rated,
then the world's messages ("post RECEIVER CODE DATA", "delay RECEIVER CODE
SECONDS", RECEIVER "vehicle" or "guest I"), then "counts guests G arrivals M F
today M F". The subject is "wharf", "busstop" or -2.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import GameRand, f32  # noqa: E402

SEVENTH = 0.1428571492433548
MAX_GUESTS = 300


def g(value):
    return "%.9g" % value


def main(argv):
    cases, answers = argv
    types, texts, out = [], ("", ""), []
    guests = 0
    arrivals = [0, 0]
    today = [0, 0]
    with open(cases) as handle:
        lines = handle.read().splitlines()
    for line in lines:
        words = line.split(" ")
        if words[0] == "types":
            types = [(w.split(":")[0], int(w.split(":")[1])) for w in words[1:] if w]
        elif words[0] == "texts":
            bus, ferry = line[len("texts "):].split("|")
            texts = (bus, ferry)
        elif words[0] == "counts":
            guests, arrivals, today = int(words[1]), [int(words[2]), int(words[3])], [int(words[4]), int(words[5])]
        elif words[0] == "record":
            n, seed, rated, rating, total, type_count, wharves, stops = (int(w) for w in words[1:9])
            counts = [int(w) for w in words[9:29]]
            rand = GameRand(seed)
            kind = "BOAT" if wharves > 0 else "BUS"
            messages = ["post vehicle 3 1"]
            guest_lines = []
            value = max(f32(f32(float(rating)) * f32(0.01)), f32(0.22))
            made = 0
            for _ in range(total):
                if not any(counts[t] > 0 for t in range(type_count)):
                    break
                if made == MAX_GUESTS:
                    break
                while True:
                    t = rand() % type_count
                    if counts[t] > 0:
                        break
                counts[t] -= 1
                key, gender = types[t]
                female = 1 if gender == 1 else 0
                arrivals[female] += 1
                today[female] += 1
                guest_lines.append("guest %d %s" % (made, key))
                if rated:
                    opinions = [value] * 7
                    if value < 0.5:
                        opinions[4] = f32(0.5)
                    total_sum = 0.0
                    for o in opinions:
                        total_sum += o
                    guest_lines.append("opinions " + " ".join(g(o) for o in opinions))
                    guest_lines.append("happiness " + g(f32(total_sum * SEVENTH)))
                guests += 1
                messages.append("post guest %d 3 0" % made)
                delay = f32(float(rand()) / 32767.0 * 2.0)
                messages.append("delay guest %d 63 %s" % (made, g(delay)))
                made += 1
            messages.append("post vehicle 3 71")
            template = texts[0] if kind == "BUS" else texts[1]
            text = template.replace("%d", str(total), 1)[:143]
            if kind == "BUS":
                subject = "busstop" if stops == 1 else "-2"
            else:
                subject = "wharf" if wharves == 1 else "-2"
            out.append("record %d %s subject %s text %s" % (n, kind, subject, text))
            out += guest_lines
            out += messages
            out.append("counts guests %d arrivals %d %d today %d %d" % (guests, arrivals[0], arrivals[1],
                                                                         today[0], today[1]))
    with open(answers, "w", encoding="utf-8") as handle:
        handle.write("".join(line + "\n" for line in out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
