#!/usr/bin/env python3
"""The pointer mapping of the game window, written out for random cases.

Usage: pointer_mapping_model.py <count> <seed>

Prints one case a line: window width, height, game width, height, window
point x, y, its game point x, y (-300 -300 off the picture), then a game
point x, y and the window pixel whose centre shows it. The picture is the
game size scaled uniformly by the smaller ratio into the window (sizes
rounded half away from zero, at least 1, centred with integer halving); a
point on the window's first column or row snaps onto the picture's first
one when the picture starts further in, and one on the last column or row at
or beyond the picture's end onto its last. Doubles throughout.
"""
import math
import random
import sys


def round_half_away(value):
    floor = math.floor(value)
    return int(floor + 1 if value - floor >= 0.5 else floor)


def halve(value):
    return int(value / 2) if value >= 0 else -int(-value / 2)


def picture(ww, wh, gw, gh):
    ow, oh = max(ww, 1), max(wh, 1)
    w, h = float(max(gw, 1)), float(max(gh, 1))
    scale = min(oh / h, ow / w)
    rw = max(1, round_half_away(w * scale))
    rh = max(1, round_half_away(h * scale))
    left, top = halve(ow - rw), halve(oh - rh)
    return left, top, left + rw, top + rh


def to_game(ww, wh, gw, gh, x, y):
    left, top, right, bottom = picture(ww, wh, gw, gh)
    if x == 0 and left >= 1:
        x = left
    if x == ww - 1 and x >= right:
        x = right - 1
    if y == 0 and top >= 1:
        y = top
    if y == wh - 1 and y >= bottom:
        y = bottom - 1
    if not (left <= x < right and top <= y < bottom):
        return -300, -300
    return (math.floor((x - left + 0.5) * gw / (right - left)),
            math.floor((y - top + 0.5) * gh / (bottom - top)))


def to_window(ww, wh, gw, gh, x, y):
    left, top, right, bottom = picture(ww, wh, gw, gh)
    return (left + math.floor((right - left) * (x + 0.5) / max(gw, 1)),
            top + math.floor((bottom - top) * (y + 0.5) / max(gh, 1)))


def main():
    count, seed = int(sys.argv[1]), int(sys.argv[2])
    rng = random.Random(seed)
    games = [(800, 600), (640, 480), (1024, 768), (1280, 1024)]
    for _ in range(count):
        ww, wh = rng.randint(1, 3000), rng.randint(1, 2000)
        gw, gh = games[rng.randrange(len(games))] if rng.random() < 0.8 else (rng.randint(1, 1600), rng.randint(1, 1200))
        left, top, right, bottom = picture(ww, wh, gw, gh)
        xs = [0, ww - 1, left - 1, left, right - 1, right, rng.randint(-5, ww + 5)]
        ys = [0, wh - 1, top - 1, top, bottom - 1, bottom, rng.randint(-5, wh + 5)]
        x, y = rng.choice(xs), rng.choice(ys)
        gx, gy = to_game(ww, wh, gw, gh, x, y)
        ax, ay = rng.randint(0, gw - 1), rng.randint(0, gh - 1)
        wx, wy = to_window(ww, wh, gw, gh, ax, ay)
        print(ww, wh, gw, gh, x, y, gx, gy, ax, ay, wx, wy)


if __name__ == "__main__":
    main()
