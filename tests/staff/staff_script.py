#!/usr/bin/env python3
"""A python3 reading of two waits the staff's script functions schedule.

Usage: staff_script.py cleaner-waits <n>   lines "<visits> <seconds>" for 0..n
       staff_script.py builder-breaks <n>  lines "<idle> <seconds>" for 0..n

cleaner-waits: a cleaner cleaning a toilet waits visits_since_cleaned / 2
(integer division) seconds, at least 2 and at most 15.
builder-breaks: a builder's break comes after M - r x M x k seconds, M the
day length of 600 seconds integer-divided by 24 less the idle time per hour
(at least 0), r the game's random number (seed 7, one draw per line in
turn) and k the single-precision number nearest to 1/32767, in double
precision and then rounded to single precision.
Python3 standard library only.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
from game_rand import GameRand, f32  # noqa: E402

K = 3.0518509447574615e-05
DAY_LENGTH = 600


def cleaner_wait(visits):
    return min(max(visits // 2, 2), 15)


def builder_breaks(count):
    rand = GameRand(7)
    for idle in range(count + 1):
        m = max(DAY_LENGTH // 24 - idle, 0)
        r = rand()
        yield idle, f32(m - r * m * K)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    what, count = sys.argv[1], int(sys.argv[2])
    if what == "cleaner-waits":
        for visits in range(count + 1):
            print("%d %.9g" % (visits, cleaner_wait(visits)))
    elif what == "builder-breaks":
        for idle, seconds in builder_breaks(count):
            print("%d %.9g" % (idle, seconds))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
