#!/usr/bin/env python3
"""A transcription of the wait and build-tree bots (their speed request, the
search centre, the ring order, the eligibility tests, the 100-tick retry and
one placement a call), run over the cases of bot_cases.py with the fit
bitmaps as the placement answers. Writes, per case and bot, one line per
call: the case name, the bot, the tick and the command texts the bot
appended, joined by " | ".

Usage: bots.py <cases.json> <out.txt>
"""
import json
import sys

FASTEST = 2
RETRY_TICKS = 100


def percent_encode(text):
    out = ""
    for byte in text.encode("utf-8"):
        char = chr(byte)
        out += char if "!" <= char <= "~" and char not in "%=" else "%%%02X" % byte
    return out


def speed_command():
    return "set-game-speed level=%d" % FASTEST


def place_command(key, column, row):
    return "place-building key=%s x=%d y=%d dir=0" % (percent_encode(key), column, row)


def wait_act(snapshot):
    return [speed_command()] if snapshot["tick"] == 0 and snapshot["speed"] != FASTEST else []


def trunc_div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def centre(case, snapshot):
    buildings = snapshot["buildings"]
    if not buildings:
        return case["width"] // 2, case["height"] // 2
    n = len(buildings)
    return (trunc_div(sum(b["column"] for b in buildings), n), trunc_div(sum(b["row"] for b in buildings), n))


def ring_cells(cx, cy, ring):
    for row in range(cy - ring, cy + ring + 1):
        if row in (cy - ring, cy + ring):
            for column in range(cx - ring, cx + ring + 1):
                yield column, row
        else:
            yield cx - ring, row
            yield cx + ring, row


def fits(case, key, column, row):
    width, height = case["width"], case["height"]
    if not (0 <= column < width and 0 <= row < height):
        return False
    return case["fits"][key][row * width + column] == "1"


def find_tile(case, snapshot, key):
    cx, cy = centre(case, snapshot)
    for ring in range(max(case["width"], case["height"])):
        for column, row in ring_cells(cx, cy, ring):
            if fits(case, key, column, row):
                return column, row
    return None


class BuildTree:
    def __init__(self):
        self.speed_requested = False
        self.last_placed = {}

    def eligible(self, snapshot, t):
        if t["instances"] != 0 or not t["allowed"] or t["locked"]:
            return False
        last = self.last_placed.get(t["key"])
        if last is not None and (snapshot["tick"] - last) % 2 ** 32 < RETRY_TICKS:
            return False
        return float(t["cost"]) < snapshot["cash"]

    def act(self, case, snapshot):
        out = []
        if snapshot["speed"] != FASTEST and not self.speed_requested:
            out.append(speed_command())
            self.speed_requested = True
        for t in snapshot["types"]:
            if not self.eligible(snapshot, t):
                continue
            tile = find_tile(case, snapshot, t["key"])
            if tile is None:
                continue
            out.append(place_command(t["key"], *tile))
            self.last_placed[t["key"]] = snapshot["tick"]
            break
        return out


def run(cases):
    lines = []
    for case in cases:
        tree = BuildTree()
        for snapshot in case["snapshots"]:
            lines.append("%s wait @%d %s" % (case["name"], snapshot["tick"], " | ".join(wait_act(snapshot))))
            lines.append("%s build-tree @%d %s" % (case["name"], snapshot["tick"], " | ".join(tree.act(case, snapshot))))
    return lines


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        cases = json.load(f)
    with open(sys.argv[2], "w", newline="\n") as f:
        f.write("".join(line + "\n" for line in run(cases)))


if __name__ == "__main__":
    main()
