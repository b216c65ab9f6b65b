#!/usr/bin/env python3
"""Seeded cases of the wait and build-tree bots, written as JSON: each case
is a grid, a fit bitmap per building key (the cells where the building fits
at rotation 0, what the fake queries answer), and a sequence of snapshots
that a run of the bot would be given (tick, speed level, cash, the
available types with cost, allowed, locked and instance counts, and the
buildings with their tiles). The C++ test (BotTranscriptionTest) runs the
real bots over them; bots.py runs the transcription.

Usage: bot_cases.py <out.json> <count>
"""
import json
import random
import sys


def fit_bitmap(rng, width, height):
    density = rng.choice([0.0, 0.02, 0.1, 0.5, 1.0])
    return "".join("1" if rng.random() < density else "0" for _ in range(width * height))


def case(rng, index):
    width = rng.choice([1, 2, 5, 8, 13, 16])
    height = rng.choice([1, 3, 5, 8, 11, 16])
    keys = ["type_%d" % i for i in range(rng.randint(0, 6))]
    if keys and rng.random() < 0.3:
        keys.append(keys[0])  # a repeated type: the first one counts
    types = [{"key": k, "cost": rng.choice([0, 100, 500, 1000, 5000]), "allowed": rng.random() < 0.85,
              "locked": rng.random() < 0.2, "instances": 0} for k in keys]
    fits = {k: fit_bitmap(rng, width, height) for k in keys}
    buildings = []
    snapshots = []
    tick = 0
    speed = rng.choice([0, 1, 2, 2])
    cash = float(rng.choice([0, 100, 500, 1000, 3000, 100000]))
    period = 25
    for _ in range(rng.randint(1, 12)):
        # The world moves between calls: speed, cash, locks, instances and buildings.
        if rng.random() < 0.2:
            speed = rng.choice([0, 1, 2])
        if rng.random() < 0.3:
            cash = float(rng.choice([0, 100, 500, 1000, 3000, 100000]))
        for t in types:
            if rng.random() < 0.1:
                t["locked"] = not t["locked"]
            if rng.random() < 0.15:
                t["instances"] = rng.choice([0, 1, 2])
        if rng.random() < 0.3:
            buildings.append({"column": rng.randint(-2, width + 1), "row": rng.randint(-2, height + 1)})
        if buildings and rng.random() < 0.1:
            buildings.pop(rng.randrange(len(buildings)))
        snapshots.append({"tick": tick, "speed": speed, "cash": cash, "types": [dict(t) for t in types],
                          "buildings": [dict(b) for b in buildings]})
        tick += period * rng.choice([1, 1, 1, 2, 4])
    return {"name": "case_%d" % index, "width": width, "height": height, "fits": fits, "snapshots": snapshots}


def fixed_cases():
    """The edge cases by name: equal cash, the 100-tick retry, a type that fits nowhere."""
    return [
        {"name": "cash_equal_cost", "width": 4, "height": 4, "fits": {"hut": "1" * 16},
         "snapshots": [{"tick": 0, "speed": 2, "cash": 500.0,
                        "types": [{"key": "hut", "cost": 500, "allowed": True, "locked": False, "instances": 0}],
                        "buildings": []}]},
        {"name": "retry_after_100", "width": 4, "height": 4, "fits": {"a": "1" * 16, "b": "1" * 16},
         "snapshots": [{"tick": t, "speed": 2, "cash": 1000.0,
                        "types": [{"key": "a", "cost": 10, "allowed": True, "locked": False, "instances": 0},
                                  {"key": "b", "cost": 10, "allowed": True, "locked": False, "instances": 0}],
                        "buildings": []} for t in range(0, 150, 25)]},
        {"name": "no_tile_then_next", "width": 3, "height": 3, "fits": {"big": "0" * 9, "small": "000000001"},
         "snapshots": [{"tick": 0, "speed": 0, "cash": 1000.0,
                        "types": [{"key": "big", "cost": 10, "allowed": True, "locked": False, "instances": 0},
                                  {"key": "small", "cost": 10, "allowed": True, "locked": False, "instances": 0}],
                        "buildings": [{"column": 0, "row": 0}, {"column": 1, "row": 0}]}]},
    ]


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    rng = random.Random(104)
    cases = fixed_cases() + [case(rng, i) for i in range(int(sys.argv[2]))]
    with open(sys.argv[1], "w", newline="\n") as f:
        json.dump(cases, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
