#!/usr/bin/env python3
"""Random canvas call lists with their call texts and comparisons.

An independent transcription of the call text, the text escape and the list
comparison of the GUI canvas calls. Writes, per list pair, the calls of both
lists (one field per tab) with each call's text, then the comparison text.
Usage: canvas_calls.py OUT [COUNT]
"""
import random
import struct
import sys

FIELDS = ["kind", "xywh", "fill_colour", "bank", "name", "animation", "frame", "direction", "x", "y",
          "depth", "time", "rect", "wrapped", "renderer", "text_box", "text_colour", "outlined", "alignment",
          "text"]
NAME_CHARS = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_. -"


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def escape(units):
    out = ""
    for u in units:
        out += chr(u) if 0x20 <= u <= 0x7E else "\\u%04x" % u
        if len(out) > 80:
            out += "..."
            break
    return out


def call_text(c):
    k = c["kind"]
    r = c["rect"]
    if k == 0:
        s = "create %s %s" % (c["name"], "bank" if c["bank"] == 1 else "sprite")
    elif k == 1:
        s = "clipped %s anim=%d frame=%d dir=%d at (%d,%d) depth=%u time=%g" % (
            c["name"], c["animation"], c["frame"], c["direction"], c["x"], c["y"], c["depth"], c["time"])
    elif k == 2:
        s = "draw %s anim=%d frame=%d dir=%d at (%d,%d) depth=%u rect (%d,%d,%d,%d)" % (
            c["name"], c["animation"], c["frame"], c["direction"], c["x"], c["y"], c["depth"], *r)
    elif k == 3:
        b = c["text_box"]
        s = "%s renderer=%d at (%d,%d) rect (%d,%d,%d,%d) color=%06x outlined=%d align=%d \"%s\"" % (
            "wrapped" if c["wrapped"] else "line", c["renderer"], c["x"], c["y"], *b, c["text_colour"],
            c["outlined"], c["alignment"], escape(c["text"]))
    else:
        s = "%s (%d,%d,%d,%d) color=%04x" % ("fill-xywh" if c["xywh"] else "fill", *r, c["fill_colour"])
    return s[:319]


def compare(expected, actual):
    for i in range(min(len(expected), len(actual))):
        if expected[i] != actual[i]:
            return "call %d differs: expected [%s] got [%s]" % (i, call_text(expected[i]), call_text(actual[i]))
    if len(expected) == len(actual):
        return ""
    extra = len(actual) > len(expected)
    first = actual[len(expected)] if extra else expected[len(actual)]
    return "expected %d calls, got %d; first %s%s]" % (len(expected), len(actual),
                                                       "unexpected [" if extra else "missing [", call_text(first))


def blank():
    return {"kind": 0, "xywh": 0, "fill_colour": 0, "bank": 0, "name": "", "animation": 0, "frame": 0,
            "direction": 0, "x": 0, "y": 0, "depth": 0, "time": 0.0, "rect": [0, 0, 0, 0], "wrapped": 0,
            "renderer": -1, "text_box": [0, 0, 0, 0], "text_colour": 0, "outlined": 0, "alignment": 0, "text": []}


def i32(rng):
    return rng.choice([rng.randint(-2**31, 2**31 - 1), rng.randint(-50, 900)])


def text_units(rng):
    n = rng.choice([0, rng.randint(1, 20), rng.randint(70, 100)])
    units = []
    for _ in range(n):
        units.append(rng.choice([rng.randint(0x20, 0x7E), rng.randint(0, 0x1F), rng.randint(0x7F, 0xFFFF), 0xE9]))
    return units


def random_call(rng):
    c = blank()
    k = rng.randint(0, 4)
    c["kind"] = k
    if k == 0:
        c["bank"] = rng.choice([0, 1, 7, -1])
    if k in (0, 1, 2):
        c["name"] = "".join(rng.choice(NAME_CHARS) for _ in range(rng.choice([rng.randint(1, 16), rng.randint(250, 320)])))
    if k in (1, 2):
        c["animation"], c["frame"], c["direction"] = i32(rng), i32(rng), i32(rng)
        c["depth"] = rng.choice([rng.randint(0, 2**32 - 1), rng.randint(0, 100)])
    if k in (1, 2, 3):
        c["x"], c["y"] = i32(rng), i32(rng)
    if k == 1:
        c["time"] = f32(rng.choice([rng.uniform(-1e6, 1e6), rng.uniform(0, 10), 0.0, -0.0, 1e-30, 3.0e38]))
    if k in (2, 4):
        c["rect"] = [i32(rng) for _ in range(4)]
    if k == 3:
        c["wrapped"] = rng.randint(0, 1)
        c["renderer"] = rng.choice([rng.randint(0, 9), 12, -1])
        c["text_box"] = [i32(rng) for _ in range(4)]
        c["text_colour"] = rng.choice([rng.randint(0, 0xFFFFFF), rng.randint(0, 2**32 - 1)])
        c["outlined"] = rng.randint(0, 255)
        c["alignment"] = i32(rng)
        c["text"] = text_units(rng)
    if k == 4:
        c["xywh"] = rng.randint(0, 1)
        c["fill_colour"] = rng.randint(0, 0xFFFF)
    return c


def mutate(rng, calls):
    out = [dict(c, rect=list(c["rect"]), text_box=list(c["text_box"]), text=list(c["text"])) for c in calls]
    choice = rng.randint(0, 3)
    if choice == 1 and out:
        c = out[rng.randrange(len(out))]
        field = rng.choice(["depth", "outlined", "text", "x", "rect", "fill_colour", "name", "renderer"])
        if field == "text":
            c["text"] = c["text"] + [0x41] if not c["text"] else [c["text"][0] ^ 1] + c["text"][1:]
        elif field == "rect":
            c["rect"][rng.randrange(4)] ^= 1
        elif field == "name":
            c["name"] += "x"
        elif field == "outlined":
            c["outlined"] ^= 1
        elif field == "fill_colour":
            c["fill_colour"] ^= 1
        elif field == "depth":
            c["depth"] ^= 1
        else:
            c[field] += 1 if c[field] < 2**31 - 1 else -1
    elif choice == 2:
        out.append(random_call(rng))
    elif choice == 3 and out:
        out.pop()
    return out


def serialise(c):
    time_bits = struct.unpack("<I", struct.pack("<f", c["time"]))[0]
    parts = [str(c["kind"]), str(c["xywh"]), str(c["fill_colour"]), str(c["bank"]), c["name"].encode().hex(),
             str(c["animation"]), str(c["frame"]), str(c["direction"]), str(c["x"]), str(c["y"]), str(c["depth"]),
             "%08x" % time_bits, " ".join(map(str, c["rect"])), str(c["wrapped"]), str(c["renderer"]),
             " ".join(map(str, c["text_box"])), str(c["text_colour"]), str(c["outlined"]), str(c["alignment"]),
             "".join("%04x" % u for u in c["text"])]
    return "\t".join(parts)


def main():
    out_path = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 500
    rng = random.Random(20182)
    lines = []
    for _ in range(count):
        a = [random_call(rng) for _ in range(rng.randint(0, 12))]
        b = mutate(rng, a)
        for label, calls in (("A", a), ("B", b)):
            lines.append("list %s %d" % (label, len(calls)))
            for c in calls:
                lines.append("call\t" + serialise(c))
                lines.append("text\t" + call_text(c))
        lines.append("compare\t" + compare(a, b))
    with open(out_path, "w", encoding="ascii", newline="\n") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
