#!/usr/bin/env python3
"""A transcription of the chaos bot: its SplitMix64 stream, the action
weights and bursts, the pickers of tiles, ids, keys, directions, prices and
hours, and the command each action makes, in the order of their draws.
Run over the cases of chaos_cases.py (fit bitmaps as the placement answers,
rotation 0 only), it writes one line per call of the bot: the seed, the
tick and the command texts joined by " | ".

Usage: chaos_bot.py <cases.json> <out.txt>
"""
import json
import struct
import sys

M64 = (1 << 64) - 1
M32 = (1 << 32) - 1
SEED_MIX = 0x6368616F73000000

ACTIONS = [("place-building", 16), ("place-scenery", 7), ("paint-surface", 7), ("dozer", 6), ("demolish", 6),
           ("hire-staff", 8), ("dismiss-staff", 4), ("staff-wage", 5), ("staff-shift", 4), ("send-staff", 5),
           ("building-open", 5), ("call-service", 5), ("price", 6), ("beer-or-show", 4), ("object-control", 7),
           ("pause", 2), ("speed", 3), ("break-object", 2)]
ODD_IDS = [0, -1, 2147483647, 123456]
ODD_INTS = [0, -10, 1000, 100000, 2147483647, -2147483648]
ODD_FLOATS = [0.0, -1.0, 0.01, 100.0, 10000.0, 10000000.0]
ODD_DIRECTIONS = [4, 5, 6, 7, -1, 100]
BAD_HOURS = [-1, 24, 99]
EDGE_OFFSETS = [0, 1, -1, -2]
PROFESSIONS = ["Cleaner", "Builder", "Mechanic", "Rep", "Lifeguard", "SecurityGuard"]
CONTROLS = [("set-repair-interval", "i"), ("set-beer-strength", "f"), ("set-beer-price", "f"),
            ("set-building-open-policy", "i"), ("set-beach-open-policy", "i"), ("set-cleaner-toilets", "i"),
            ("set-cleaner-bins", "i"), ("set-cleaner-litter", "i"), ("set-mechanic-repair", "i"),
            ("set-mechanic-vandals", "i"), ("set-mechanic-water", "i"), ("set-rep-guest-time", "f"),
            ("set-security-harshness", "f")]


def s32(v):
    v &= M32
    return v - (1 << 32) if v & 0x80000000 else v


def f32(v):
    return struct.unpack("<f", struct.pack("<f", v))[0]


def fmt_float(v):
    """The shortest text that reads back as the same 32-bit float; fixed
    notation unless scientific is strictly shorter."""
    v = f32(v)
    if v == 0.0:
        return "-0" if struct.pack("<f", v)[3] & 0x80 else "0"
    for precision in range(1, 10):
        text = "%.*e" % (precision - 1, v)
        if f32(float(text)) == v:
            break
    mantissa, exponent = text.split("e")
    negative = mantissa.startswith("-")
    digits = mantissa.lstrip("-").replace(".", "")
    exponent = int(exponent)
    sci = ("-" if negative else "") + digits[0] + ("." + digits[1:] if len(digits) > 1 else "") + \
        "e%s%02d" % ("-" if exponent < 0 else "+", abs(exponent))
    point = exponent + 1
    if point <= 0:
        fixed = "0." + "0" * -point + digits
    elif point >= len(digits):
        fixed = digits + "0" * (point - len(digits))
    else:
        fixed = digits[:point] + "." + digits[point:]
    fixed = ("-" if negative else "") + fixed
    return sci if len(sci) < len(fixed) else fixed


def encode(text):
    out = ""
    for byte in text.encode("utf-8"):
        char = chr(byte)
        out += char if "!" <= char <= "~" and char not in "%=" else "%%%02X" % byte
    return out


def oid(v):
    return str(v & M32)


class Bot:
    def __init__(self, seed):
        self.state = (seed ^ SEED_MIX) & M64
        self.known = []
        self.burst_kind = 18
        self.burst_left = 0

    def next64(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & M64
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & M64
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & M64
        return z ^ (z >> 31)

    def below(self, n):
        return 0 if n == 0 else self.next64() % n

    def between(self, a, b):
        return s32(a + self.below((b - a + 1) & M32))

    def chance(self, p):
        return self.below(100) < p

    def entry(self, table):
        return table[self.below(len(table))]

    def kind(self):
        r = self.below(102)
        for i, (_, weight) in enumerate(ACTIONS):
            if weight > r:
                return i
            r -= weight
        return 17

    def tile(self, s, w, h):
        W, H = max(w, 1), max(h, 1)
        d = self.below(100)
        if d < 40 and s["buildings"]:
            b = self.entry(s["buildings"])
            x = b["column"] + self.between(-6, 6)
            return x, b["row"] + self.between(-6, 6)
        if d < 85:
            x = self.between(0, W - 1)
            return x, self.between(0, H - 1)
        if d < 95:
            e = self.entry(EDGE_OFFSETS)
            f = self.entry(EDGE_OFFSETS)
            x = e if e >= 0 else e + W + 1
            y = f if f >= 0 else f + H + 1
            if self.chance(50):
                x = self.between(0, W - 1)
            else:
                y = self.between(0, H - 1)
            return x, y
        x = self.between(-1000, 1000)
        return x, self.between(-1000, 1000)

    def known_id(self):
        return self.known[self.below(len(self.known))]

    def staff_id(self, s):
        pool = [i for l in s["staff"] for i in l]
        if not pool or self.chance(10):
            if self.known and self.chance(50):
                return self.known_id()
            return self.entry(ODD_IDS)
        return self.entry(pool)

    def any_id(self, s):
        a = self.below(100)
        if a < 45:
            return self.entry(s["buildings"])["id"] if s["buildings"] else self.staff_id(s)
        if a < 70:
            return self.staff_id(s)
        if a < 90 and self.known:
            return self.known_id()
        return self.entry(ODD_IDS) if self.chance(50) else self.below(5000)

    def building_id(self, s):
        if not s["buildings"] or self.chance(15):
            return self.any_id(s)
        return self.entry(s["buildings"])["id"]

    def direction(self):
        return self.between(0, 3) if self.chance(85) else self.entry(ODD_DIRECTIONS)

    def key(self, keys):
        return "NOSUCHKEY" if not keys or self.chance(5) else self.entry(keys)

    def price(self):
        return self.between(0, 40) * 0.5 if self.chance(70) else self.entry(ODD_FLOATS)

    def hour(self):
        return self.between(0, 23) if self.chance(90) else self.entry(BAD_HOURS)

    def command(self, kind, case, s):
        w, h = case["width"], case["height"]
        name = ACTIONS[kind][0] if kind < 18 else ""
        if name == "place-building":
            key = self.entry(s["types"]) if s["types"] and self.chance(90) else self.key(s["scenery"])
            if self.chance(40):
                for _ in range(16):
                    x, y = self.tile(s, w, h)
                    r = self.between(0, 3)
                    if fits(case, key, x, y, r):
                        return "place-building key=%s x=%d y=%d dir=%d" % (encode(key), x, y, r)
            x, y = self.tile(s, w, h)
            return "place-building key=%s x=%d y=%d dir=%d" % (encode(key), x, y, self.direction())
        if name == "place-scenery":
            x, y = self.tile(s, w, h)
            key = self.key(s["scenery"] if self.chance(88) else s["paths"])
            return "place-scenery key=%s x=%d y=%d dir=%d" % (encode(key), x, y, self.direction())
        if name == "paint-surface":
            key = self.key(s["paths"] if self.chance(90) else s["scenery"])
            x, y = self.tile(s, w, h)
            return "paint-surface key=%s x=%d y=%d" % (encode(key), x, y)
        if name == "dozer":
            return "dozer x=%d y=%d" % self.tile(s, w, h)
        if name == "demolish":
            return "demolish object=%s" % oid(self.building_id(s))
        if name == "hire-staff":
            return "hire-staff profession=%s" % (self.entry(PROFESSIONS) if self.chance(92) else "Janitor")
        if name == "dismiss-staff":
            return "dismiss-staff staff=%s" % oid(self.staff_id(s))
        if name == "staff-wage":
            staff = self.staff_id(s)
            wage = self.between(0, 60) if self.chance(65) else self.entry(ODD_INTS)
            kind_name = "set-staff-wage" if self.chance(70) else "copy-staff-wage"
            return "%s staff=%s wage=%d" % (kind_name, oid(staff), wage)
        if name == "staff-shift":
            staff = self.staff_id(s)
            first = self.between(0, 23) if self.chance(90) else self.entry(BAD_HOURS)
            return "set-staff-shift staff=%s start=%d end=%d" % (oid(staff), first, self.hour())
        if name == "send-staff":
            staff = self.staff_id(s)
            if self.chance(50):
                return "send-staff-to staff=%s target=%s" % (oid(staff), oid(self.any_id(s)))
            far = 64 * max(w, h)
            x = self.between(-200, far)
            y = self.between(-200, far)
            return "send-staff staff=%s x=%s y=%s z=0" % (oid(staff), fmt_float(x), fmt_float(y))
        if name == "building-open":
            b = self.building_id(s)
            return "set-building-open building=%s open=%d" % (oid(b), 1 if self.chance(50) else 0)
        if name == "call-service":
            kind_name = "call-repair" if self.chance(50) else "call-cleaner"
            return "%s building=%s" % (kind_name, oid(self.building_id(s)))
        if name == "price":
            b = self.building_id(s)
            slot = self.between(0, 3) if self.chance(85) else self.between(-2, 50)
            kind_name = "set-price" if self.chance(75) else "set-event-price"
            return "%s building=%s slot=%d price=%s" % (kind_name, oid(b), slot, fmt_float(self.price()))
        if name == "beer-or-show":
            b = self.building_id(s)
            if self.chance(50):
                return "set-beer building=%s key=%s" % (oid(b), encode(self.key(s["beers"])))
            slot = self.between(-1, 3)
            return "set-show building=%s slot=%d key=%s" % (oid(b), slot, encode(self.key(s["events"])))
        if name == "object-control":
            target = self.building_id(s) if self.chance(50) else self.staff_id(s)
            i = self.between(0, 3) if self.chance(70) else self.entry(ODD_INTS)
            f = self.between(0, 4) * 0.25 if self.chance(70) else self.entry(ODD_FLOATS)
            control, value_kind = CONTROLS[self.below(13)]
            return "%s object=%s value=%s" % (control, oid(target), str(i) if value_kind == "i" else fmt_float(f))
        if name == "pause":
            return "set-paused paused=%d" % (0 if s["paused"] else 1)
        if name == "speed":
            level = self.between(0, 2) if self.chance(90) else (3 if self.chance(50) else -1)
            return "set-game-speed level=%d" % level
        return "break-object object=%s" % oid(self.any_id(s))

    def act(self, case, s):
        for b in s["buildings"]:
            self.learn(b["id"])
        for l in s["staff"]:
            for i in l:
                self.learn(i)
        out = []
        if s["paused"] and self.chance(60):
            out.append("resume-game" if self.chance(30) else "set-paused paused=0")
        n = 1
        if self.chance(25):
            n = self.below(3) + 1
        for _ in range(n):
            if self.burst_left > 0:
                kind = self.burst_kind
                self.burst_left -= 1
            else:
                kind = self.kind()
                if self.chance(3):
                    self.burst_kind = kind
                    self.burst_left = self.between(3, 8)
            out.append(self.command(kind, case, s))
        return out

    def learn(self, i):
        if i not in self.known:
            self.known.append(i)
            self.known.sort()


def fits(case, key, x, y, rotation):
    w, h = case["width"], case["height"]
    bitmap = case["fits"].get(key)
    if bitmap is None or rotation != 0 or not (0 <= x < w and 0 <= y < h):
        return False
    return bitmap[y * w + x] == "1"


def run(cases):
    lines = []
    for case in cases:
        bot = Bot(case["seed"])
        for s in case["snapshots"]:
            lines.append("seed %d @%d %s" % (case["seed"], s["tick"], " | ".join(bot.act(case, s))))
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
