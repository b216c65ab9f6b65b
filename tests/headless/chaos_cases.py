#!/usr/bin/env python3
"""Seeded snapshot sequences for the chaos bot, written as JSON: per case a
seed, a grid size (zero sizes included), a fit bitmap per building key (the
tiles where the building fits at rotation 0, what the fake queries answer)
and a sequence of snapshots: paused flag, building types, buildings with
their ids and tiles, the six staff id lists, scenery, path, beer and event
keys. The world moves between snapshots: buildings and staff come and go,
keys and the pause flag change, so ids seen once go stale. The C++ test
(ChaosBotTranscription) runs the real bot over them; chaos_bot.py runs the
transcription.

Usage: chaos_cases.py <out.json> <seeds> <snapshots per seed>
"""
import json
import random
import sys


def keys(rng, prefix, most):
    return ["%s_%d" % (prefix, i) for i in range(rng.randint(0, most))]


def fit_bitmap(rng, width, height):
    density = rng.choice([0.0, 0.05, 0.3, 1.0])
    return "".join("1" if rng.random() < density else "0" for _ in range(max(width, 0) * max(height, 0)))


def case(rng, seed, count):
    width = rng.choice([0, 1, 3, 8, 16, 128])
    height = width if rng.random() < 0.7 else rng.choice([0, 1, 5, 128])
    types = keys(rng, "type", 5)
    scenery, paths, beers, events = keys(rng, "scenery", 6), keys(rng, "path", 3), keys(rng, "beer", 3), \
        keys(rng, "event", 4)
    fits = {k: fit_bitmap(rng, width, height) for k in types}
    next_id = rng.choice([1, 17, 600])
    buildings = []
    staff = [[] for _ in range(6)]
    paused = False
    snapshots = []
    for tick in range(0, 10 * count, 10):
        if rng.random() < 0.3:
            buildings.append({"id": next_id, "column": rng.randint(-1, width), "row": rng.randint(-1, height)})
            next_id += 1
        if buildings and rng.random() < 0.1:
            buildings.pop(rng.randrange(len(buildings)))
        if rng.random() < 0.3:
            staff[rng.randrange(6)].append(next_id)
            next_id += 1
        lists = [l for l in staff if l]
        if lists and rng.random() < 0.1:
            l = rng.choice(lists)
            l.pop(rng.randrange(len(l)))
        if rng.random() < 0.15:
            paused = not paused
        if rng.random() < 0.05:
            scenery = keys(rng, "scenery", 6)
        snapshots.append({"tick": tick, "paused": paused, "types": list(types),
                          "buildings": [dict(b) for b in buildings], "staff": [list(l) for l in staff],
                          "scenery": list(scenery), "paths": list(paths), "beers": list(beers),
                          "events": list(events)})
    return {"seed": seed, "width": width, "height": height, "fits": fits, "snapshots": snapshots}


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    rng = random.Random(181)
    cases = [case(rng, seed, int(sys.argv[3])) for seed in range(1, int(sys.argv[2]) + 1)]
    with open(sys.argv[1], "w", newline="\n") as f:
        json.dump(cases, f, indent=None, separators=(",", ":"))
        f.write("\n")


if __name__ == "__main__":
    main()
