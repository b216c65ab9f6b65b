"""A plain reading of the guests' colour variants (RandomisePallete and
RandomiseAttachedPallete) over the game's random numbers, for the drawing
tests: prints "i body_palette carried_palette" (-1 without a carried sprite)
for cases 0 to count - 1 drawn from the seed, each case as the test builds
it. Usage: palette_model.py SPRITES_DIR SEED COUNT. Standard library only.
"""
import json
import os
import sys

BODIES = ["Pale_bloke", "Surf_bloke", "Beach_babe", "FAT_BLOKE", "fat_bloke"]
CARRIED = ["", "LUGGAGE", "Beach_ball", "Pale_bloke", "luggage"]
# Names without a document of their own, and the palettes the test gives them.
UNDOCUMENTED = {"fat_bloke": 40, "luggage": 9}


class GameRand:
    """The game's default generator: state = state x 214013 + 2531011 (mod
    2^32), the number bits 16-30 of the new state."""

    def __init__(self, seed):
        self.state = seed

    def __call__(self):
        self.state = (self.state * 214013 + 2531011) & 0xFFFFFFFF
        return (self.state >> 16) & 0x7FFF


def palette_counts(sprites):
    counts = dict(UNDOCUMENTED)
    for name in set(BODIES + CARRIED) - {""} - set(UNDOCUMENTED):
        with open(os.path.join(sprites, name + ".json"), encoding="utf-8") as source:
            counts[name] = max(1, json.load(source).get("palette_count", 1))
    return counts


def body_palette(rand, female, colour, name, count):
    fat = not female and name.lower() == "fat_bloke"
    groups = 4 if female else 3 if fat else 6
    group = rand() % groups
    shade = 1 if colour else 2 + rand() % 7
    return min(10 * group + shade, count - 1)


def carried_palette(rand, name, count, body, body_count):
    luggage = name.lower() == "luggage"
    if luggage and body == body_count - 1:
        return count - 1
    choices = count - 1 if luggage else count
    draw = rand()
    if choices <= 0:
        raise SystemExit("case leaves no palette to draw")
    return draw % choices


def main():
    sprites, seed, count = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    counts = palette_counts(sprites)
    rand = GameRand(seed)
    out = []
    for i in range(count):
        female, colour = i % 2 == 1, (i // 2) % 2
        body = BODIES[(i // 4) % 5]
        carried = CARRIED[(i // 20) % 5]
        palette = body_palette(rand, female, colour, body, counts[body])
        attached = carried_palette(rand, carried, counts[carried], palette, counts[body]) if carried else -1
        out.append("%d %d %d\n" % (i, palette, attached))
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main()
