#!/usr/bin/env python3
"""An independent transcription of the in-game state's ambience: the waves
loop follows the water in view, the crowd loop the guests drawn, the cricket
loop the night, and a bird calls now and then over land by day, all in single
precision as the game computes them.

Usage: ambience_day.py CASES ANSWERS

CASES holds, per case, the line "case NAME SEED X Y Z RANGE MAX_VOLUME
MAX_NUMBER FADE_TIME" (the game random numbers' seed, the sound system's 3D
listener and range, the crowd settings), then one line "frame WATER HOUR
GUESTS" per frame, then "end". The three loops play on channels 3 (waves),
4 (crowd) and 5 (crickets); the crowd level starts at 0.

ANSWERS receives, per case, the line "case NAME" followed by the front end's
calls as the recording front end writes them (FadeChannelTo, QueuePositional).
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import GameRand, f32  # noqa: E402

WAVES, CROWD, CRICKETS = 3, 4, 5
BIRDS = ("bird01", "bird02", "bird03")


def g(value):
    return "%.9g" % value


def run_case(head, frames, out):
    name, seed = head[0], int(head[1])
    lx, ly, lz, rng, max_volume, max_number, fade = (f32(float(v)) for v in head[2:9])
    rand = GameRand(seed)
    crowd = 0.0
    out.append("case " + name)
    for water, hour, guests in frames:
        waves = f32(water * f32(0.95))
        if waves > f32(0.8):
            waves = f32(0.8)
        if waves < f32(0.05):
            waves = f32(0.05)
        out.append("FadeChannelTo %d %s %s" % (WAVES, g(waves), g(f32(0.3))))
        level = f32(f32(float(guests) / max_number) * max_volume)
        if level > max_volume:
            level = max_volume
        if abs(f32(level - crowd)) >= 2.0 ** -23:
            out.append("FadeChannelTo %d %s %s" % (CROWD, g(level), g(fade)))
            crowd = level
            night = hour > 21.0 or hour < 5.0
            crickets = f32(f32(0.4) - level) if night and waves < f32(0.1) else 0.0
            out.append("FadeChannelTo %d %s %s" % (CRICKETS, g(crickets), g(fade)))
        land = f32(1.0 - water)
        if not (5.0 < hour < 21.0 and land > f32(0.9)):
            continue
        if rand() % 2000 <= 1985:
            continue
        spread = math.trunc(2.0 * rng)
        if not spread >= 1:
            continue
        r2, r3 = rand(), rand()
        x = f32(f32(lx + rng) - float(r2 % spread))
        y = f32(f32(ly + rng) - float(r3 % spread))
        r4 = rand()
        volume = f32(f32(0.75) - crowd)
        if not volume >= 0.0:
            continue
        out.append("QueuePositional %s %s %s %s %s 1 -1" % (BIRDS[r4 % 3], g(x), g(y), g(lz), g(volume)))


def main(argv):
    cases, answers = argv
    out = []
    head, frames = None, []
    with open(cases) as handle:
        for line in handle:
            words = line.split()
            if not words:
                continue
            if words[0] == "case":
                head, frames = words[1:], []
            elif words[0] == "frame":
                frames.append((f32(float(words[1])), f32(float(words[2])), int(words[3])))
            elif words[0] == "end":
                run_case(head, frames, out)
    with open(answers, "w") as handle:
        handle.write("".join(line + "\n" for line in out))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
