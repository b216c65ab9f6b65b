#!/usr/bin/env python3
"""Independent python3 copies of the tool modes' rules and the radar's
geometry, answering cases the C++ tests write.

Usage: tool_models.py MODE CASES ANSWERS

dozer      each case: "flags n0 ... n7 | objects" with the tile's flag word,
           its eight neighbours' flag words (hex) and the objects on the tile,
           each "class,user_remove,waiting,state" (blank-separated).
           Answer: "can" (0/1), and for a tile without objects "|flags
           income cash": the flag word after the removal (hex) and the
           income and cash gained.
sendstaff  each case: "name flags | pickable | visible | objects": the staff
           member's name, the tile's flags (hex), the first pickable and
           first visible object as "id,class,job,behaviour" (or "-"), and the
           tile's objects "id,class,clean,vandalised,repair,water".
           Answer: "canDirect targetFound target".
radar      each case: "iL iT iR iB sw sh mw mh panel cx cy x y level".
           Answer: "view|tracked|marker|zoomed" with rectangles "l t r b",
           the marker "x y" and "none" for a level without a rectangle.
"""

import struct
import sys

GRASS = 0x7000
PAVEMENT = (0x1, 0x80000000, 0x10000000)
BLOCKING = 0x10


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def trunc(value):
    return int(value)


def is_pavement(flags):
    return all(flags & bit for bit in PAVEMENT)


def answer_dozer(line):
    tiles, objects = line.split("|")
    words = tiles.split()
    flags = int(words[0], 16)
    neighbours = [int(w, 16) for w in words[1:9]]
    items = [tuple(int(v) for v in o.split(",")) for o in objects.split()]
    free = not any(n & BLOCKING for n in neighbours)
    if items:
        can = any(c == 1 and remove and not waiting and state != 4 for c, remove, waiting, state in items)
        return "%d" % can
    if flags & GRASS:
        can = True
    else:
        can = is_pavement(flags) and free
    if is_pavement(flags) and free:
        after, gain = flags & ~(0x10000000 | 0x80), 5
    elif flags & GRASS:
        after, gain = flags & ~GRASS, 5
    else:
        after, gain = flags, 0
    return "%d|%08x %d %d" % (can, after, gain, gain)


def parse_object(text):
    return None if text == "-" else tuple(int(v) for v in text.split(","))


def answer_sendstaff(line):
    head, pickable, visible, objects = line.split("|")
    name, flags = head.split()
    flags = int(flags, 16)
    pickable = parse_object(pickable.strip())
    visible = parse_object(visible.strip())
    items = [tuple(int(v) for v in o.split(",")) for o in objects.split()]
    can = bool(flags & 0x80000000) and not flags & BLOCKING
    found = False
    target = -1

    def take(object_id):
        nonlocal can, found, target
        can, found, target = True, True, object_id

    name = name.upper()
    if name == "BUILDER":
        if pickable and pickable[1] == 2 and pickable[2]:
            take(pickable[0])
    elif name == "CLEANER":
        if pickable and pickable[1] == 2 and not pickable[2] and pickable[3] == 18:
            take(pickable[0])
        for oid, cls, clean, vandalised, _repair, _water in items:
            if cls == 1 and clean and not vandalised:
                take(oid)
    elif name in ("SECURITYGUARD", "LIFEG_F", "LIFEG_M", "REP_M", "REP_F"):
        for oid, cls, *_ in items:
            if cls == 3:
                take(oid)
    elif name == "MECHANIC":
        if visible and visible[1] == 2 and not visible[2]:
            take(visible[0])
        for oid, cls, _clean, _vandalised, repair, water in items:
            if cls == 1 and (repair or water):
                take(oid)
    return "%d %d %d" % (can, found, target)


def rect_text(r):
    return "%d %d %d %d" % r


def answer_radar(line):
    iL, iT, iR, iB, sw, sh, mw, mh, panel = (int(v) for v in line.split()[:9])
    cx, cy, x, y = (float(v) for v in line.split()[9:13])
    level = int(line.split()[13])
    if mw <= 128 or mh <= 64:
        view = (iL, iT, iL, iT)
        tracked = view
    else:
        right = trunc(iL + sw / (mw - 128) * (iR - iL))
        bottom = trunc(iT + (sh - panel) / (mh - 64) * (iB - iT))
        view = (iL, iT, right, bottom)
        dx = trunc(f32(f32(f32(f32(cx) - 64.0) / f32(mw - 128)) * f32(iR - iL)))
        dy = trunc(f32(f32(f32(f32(cy) - 32.0) / f32(mh - 64)) * f32(iB - iT)))
        w, h = view[2] - view[0], view[3] - view[1]
        tracked = (iL + dx, iT + dy, iL + dx + w, iT + dy + h)
    if mw <= 0 or mh <= 0:
        marker = (iL, iT)
    else:
        px = f32(f32(f32(f32(x) / f32(mw)) * f32(iR - iL)) + f32(iL))
        py = f32(f32(f32(f32(f32(y) * 0.5) / f32(mh)) * f32(iB - iT)) + f32(iT))
        marker = (trunc(px), trunc(py))
    l, t, r, b = tracked
    if level == 1:
        zoomed = rect_text(tracked)
    elif level == 2:
        zoomed = rect_text((l, t, 2 * r - l, 2 * b - t))
    elif level == 0:
        # Integer halves towards zero, as C++ divides.
        zoomed = rect_text((l, t, r - int((r - l) / 2), b - int((b - t) / 2)))
    else:
        zoomed = "none"
    return "%s|%s|%d %d|%s" % (rect_text(view), rect_text(tracked), marker[0], marker[1], zoomed)


def main():
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    mode, cases, answers = sys.argv[1:]
    answer = {"dozer": answer_dozer, "sendstaff": answer_sendstaff, "radar": answer_radar}[mode]
    with open(cases, encoding="utf-8") as source, open(answers, "w", encoding="utf-8") as out:
        for line in source:
            out.write(answer(line.rstrip("\n")) + "\n")


if __name__ == "__main__":
    main()
