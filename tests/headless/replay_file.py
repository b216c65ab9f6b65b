#!/usr/bin/env python3
"""A transcription of the replay file reader and writer, the percent coding
of start names and the scenario designator, and the writer of the cases the
C++ test compares with it (tests/headless/ReplayTranscriptionTest.cpp).

Usage: replay_file.py <cases file> <random replays>

Each line of the cases file is one case, fields separated by tabs, texts as
hex: "R <text> ok <written text>" or "R <text> error <message>" (the reader,
then the writer on what it read), "S <text> <sandbox> <number>" or
"S <text> none", "E <bytes> <encoded>", "D <text> <bytes>" or "D <text> none".
Command texts are carried as they are: the cases use only commands in their
written form (COMMANDS). Standard library only; deterministic.
"""
import os
import random
import re
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import world_hash  # noqa: E402

COMMANDS = ["dozer x=1 y=2", "resume-game", "set-paused paused=1", "set-game-speed level=2",
            "place-building key=hotel x=12 y=9 dir=3", "hire-staff profession=builder",
            "demolish object=4294967295", "set-price building=7 slot=1 price=2.5"]
# Fixed steps and their written form (the shortest text that reads back).
STEPS = {"0.05": "0.05", "5e-2": "0.05", "0.02": "0.02", "1": "1", "0.25": "0.25", "0.125": "0.125",
         "0.5": "0.5", "0.1": "0.1", "2": "2"}
FLOAT = re.compile(r"-?(?:[0-9]+\.?[0-9]*|\.[0-9]+)(?:[eE][-+]?[0-9]+)?$")


def plain(byte):
    return 0x21 <= byte <= 0x7E and byte not in (0x25, 0x3D)


def percent_encode(data):
    return "".join(chr(b) if plain(b) else "%%%02X" % b for b in data)


def percent_decode(text):
    out = bytearray()
    i = 0
    raw = text.encode("latin-1")
    while i < len(raw):
        b = raw[i]
        if b == 0x25:
            digits = raw[i + 1:i + 3].decode("latin-1")
            if len(digits) != 2 or not all(c in "0123456789abcdefABCDEF" for c in digits):
                return None
            out.append(int(digits, 16))
            i += 3
        elif plain(b):
            out.append(b)
            i += 1
        else:
            return None
    return bytes(out)


def whole_int(text, signed, bits=32):
    if signed:
        m = re.fullmatch(r"-?[0-9]+", text)
        low, high = -(1 << (bits - 1)), (1 << (bits - 1)) - 1
    else:
        m = re.fullmatch(r"[0-9]+", text)
        low, high = 0, (1 << bits) - 1
    if not m:
        return None
    value = int(text)
    return value if low <= value <= high else None


def float32(text):
    if not FLOAT.match(text):
        lower = text.lower().lstrip("-")
        if lower in ("inf", "infinity") or lower.startswith("nan"):
            return float("nan")  # never above 0 and finite
        return None
    return struct.unpack("<f", struct.pack("<f", float(text)))[0]


def split(line):
    i = line.find(" ")
    return (line, "") if i < 0 else (line[:i], line[i + 1:])


def trim(line):
    return line.rstrip("\t\r ").lstrip(" \t")


def parse_replay(data):
    """(replay dict, None) or (None, "line <n>: <message>")."""
    text = data.decode("latin-1")
    pieces = text.split("\n")
    state = 0
    r = {"commands": [], "checkpoints": []}
    last_cmd = last_cp = None
    for number, raw in enumerate(pieces, 1):
        line = trim(raw)
        if line == "" or line.startswith("#"):
            continue
        word, rest = split(line)
        fail = lambda m, n=number: (None, "line %d: %s" % (n, m))  # noqa: E731
        if state == 0:
            version = whole_int(rest, True) if word == "TDM-replay" else None
            if version is None:
                return fail("expected 'TDM-replay <version>'")
            if version != 1:
                return fail("unsupported replay format version " + rest)
        elif state == 1:
            if word != "start":
                return fail("expected 'start scenario|save <name>'")
            kind, name = split(rest)
            if kind not in ("scenario", "save"):
                return fail("no such start kind '%s'" % kind)
            decoded = percent_decode(name)
            if not decoded:
                return fail("bad start name")
            r["kind"], r["name"] = kind, decoded
        elif state == 2:
            seed = whole_int(rest, False) if word == "seed" else None
            if seed is None:
                return fail("expected 'seed <n>'")
            r["seed"] = seed
        elif state == 3:
            step = float32(rest) if word == "fixed-dt" else None
            if step is None or not (step > 0) or step == float("inf") or rest not in STEPS:
                if step is not None and step > 0 and step != float("inf") and rest not in STEPS:
                    raise ValueError("a step outside the table: " + rest)
                return fail("expected 'fixed-dt <seconds>' above 0")
            r["step"] = STEPS[rest]
        elif state == 4:
            schema = whole_int(rest, True) if word == "hash-schema" else None
            if schema is None:
                return fail("expected 'hash-schema <n>'")
            r["schema"] = schema
        elif state == 5:
            if word == "end":
                tick = whole_int(rest, False)
                if tick is None:
                    return fail("expected 'end <tick>'")
                if (last_cmd is not None and tick <= last_cmd) or (last_cp is not None and tick < last_cp):
                    return fail("end tick %d does not follow the last entry" % tick)
                r["end"] = tick
                state = 6
                continue
            tick = whole_int(word[1:], False) if len(word) >= 2 and word[0] == "@" else None
            if tick is None:
                return fail("expected '@<tick> ...' or 'end'")
            first, after = split(rest)
            if first == "hash":
                digits, sections_text = split(after)
                if len(digits) != 16 or not all(c in "0123456789abcdefABCDEF" for c in digits):
                    return fail("expected '@<tick> hash <16 hex digits> [<section>=<digest> ...]'")
                sections = None
                if sections_text:
                    sections, message = world_hash.parse_section_hashes(sections_text)
                    if sections is None:
                        return fail(message)
                if (last_cp is not None and tick <= last_cp) or (last_cmd is not None and tick <= last_cmd):
                    return fail("checkpoint at tick %d out of order" % tick)
                r["checkpoints"].append((tick, int(digits, 16), sections))
                last_cp = tick
            else:
                if rest not in COMMANDS:
                    raise ValueError("a command outside the table: " + rest)
                if (last_cmd is not None and tick < last_cmd) or (last_cp is not None and tick < last_cp):
                    return fail("command at tick %d out of order" % tick)
                r["commands"].append((tick, rest))
                last_cmd = tick
            continue
        else:
            return fail("text after 'end'")
        state += 1
    if state != 6:
        return None, "line %d: missing 'end' (truncated replay)" % len(pieces)
    return r, None


def write_replay(r):
    out = ["TDM-replay 1", "start %s %s" % (r["kind"], percent_encode(r["name"])), "seed %d" % r["seed"],
           "fixed-dt " + r["step"], "hash-schema %d" % r["schema"]]
    c = k = 0
    cmds, cps = r["commands"], r["checkpoints"]
    while c < len(cmds) or k < len(cps):
        if k < len(cps) and (c >= len(cmds) or cmds[c][0] >= cps[k][0]):
            tick, value, sections = cps[k]
            k += 1
            line = "@%d hash %016x" % (tick, value)
            if sections is not None and world_hash.format_section_hashes(sections):
                line += " " + world_hash.format_section_hashes(sections)
            out.append(line)
        else:
            out.append("@%d %s" % cmds[c])
            c += 1
    out.append("end %d" % r["end"])
    return ("\n".join(out) + "\n").encode("latin-1")


def parse_scenario_start(text):
    sandbox = False
    if text.startswith("sandbox"):
        sandbox, text = True, text[7:]
    elif text.startswith("s"):
        text = text[1:]
    if text == "" or text[0] == "0":
        return None
    value = whole_int(text, True)
    return (sandbox, value) if value is not None and value > 0 else None


HEAD = "TDM-replay 1\nstart scenario s6\nseed 7\nfixed-dt 0.05\nhash-schema 3\n"
H = "0123456789abcdef"
EDGE = [
    "", "# only\n\n # comments\n", "TDM-replay 2\n", "TDM-replay\n", "TDM-replay one\n", "TDM-replay 1\nstart scenario\n",
    "TDM-replay 1\nstart scenario s%4\n", "TDM-replay 1\nstart island s1\n", "TDM-replay 1\nstart save a%20b\nseed 1\n"
    "fixed-dt 5e-2\nhash-schema -3\nend 0\n", "TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt 0\n",
    "TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt -0.1\n", "TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt nan\n",
    "TDM-replay 1\nstart scenario s1\nseed 1\nfixed-dt inf\n", "TDM-replay 1\nstart scenario s1\nseed 4294967296\n",
    HEAD + "end 0\n", HEAD + "end  1\n", HEAD + "@5 dozer x=1 y=2\n@5 hash " + H + "\nend 9\n",
    HEAD + "@5 hash " + H + "\n@5 dozer x=1 y=2\n@5 resume-game\nend 9\n",
    HEAD + "@5 hash " + H + "\n@5 hash " + H + "\nend 9\n", HEAD + "@6 resume-game\n@5 resume-game\nend 9\n",
    HEAD + "@5 resume-game\nend 5\n", HEAD + "@5 hash " + H + "\nend 5\n", HEAD + "@5 hash " + H[:-1] + "\nend 9\n",
    HEAD + "@5 hash " + H + "0\nend 9\n", HEAD + "@5 hash " + H.upper() + "\nend 9\n",
    HEAD + "@5 hash " + H + " guests=811c9dc5/0\nend 9\n", HEAD + "@5 hash " + H + " Guests=811c9dc5/3\nend 9\n",
    HEAD + "@5 hash " + H + " rng=811C9DC5/3 rng=00000000/1\nend 9\n", HEAD + "@5 hash " + H + " map=1/2\nend 9\n",
    HEAD + "@ resume-game\nend 9\n", HEAD + "@x resume-game\nend 9\n", HEAD + "end 3\n@4 resume-game\n",
    HEAD + "end 3\n# a comment\n\n", HEAD + "\n# c\n\nend x\n",
    "TDM-replay 1\r\n  start scenario s1\t\r\nseed 1\nfixed-dt 1\nhash-schema 3\nend 0",
    HEAD + "@4294967295 resume-game\nend 4294967295\n", HEAD + "@4294967296 resume-game\nend 9\n",
]
STARTS = ["s3", "3", "sandbox2", "s0", "s03", "sandbox", "s", "s-3", "x3", "s2147483647", "s2147483648", "sandbox01",
          "", "-1", "sandbox-2", "s3 ", "ss3"]


def random_replay(rng):
    name = bytes(rng.randrange(256) for _ in range(rng.randint(1, 12)))
    r = {"kind": rng.choice(["scenario", "save"]), "name": name, "seed": rng.randrange(1 << 32),
         "step": rng.choice(sorted(set(STEPS.values()))), "schema": rng.randrange(-(1 << 31), 1 << 31),
         "commands": [], "checkpoints": []}
    tick, last_cmd, last_cp = 0, None, None
    for _ in range(rng.randrange(20)):
        tick += rng.randrange(3)
        if rng.randrange(3) == 0:
            if (last_cp is not None and tick <= last_cp) or (last_cmd is not None and tick <= last_cmd):
                continue
            sections = None
            if rng.randrange(2):
                sections = [(world_hash.FNV32_BASIS, 0)] * 18
                for _ in range(rng.randint(1, 4)):
                    sections[rng.randrange(18)] = (rng.randrange(1 << 32), rng.randint(1, 900))
            r["checkpoints"].append((tick, rng.randrange(1 << 64), sections))
            last_cp = tick
        else:
            r["commands"].append((tick, rng.choice(COMMANDS)))
            last_cmd = tick
    r["end"] = tick + 1 + rng.randrange(5)
    return r


def main():
    if len(sys.argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    rng = random.Random(20261217)
    lines = []
    texts = [t.encode("latin-1") for t in EDGE]
    texts += [write_replay(random_replay(rng)) for _ in range(int(sys.argv[2]))]
    for text in texts:
        replay, message = parse_replay(text)
        if replay is None:
            lines.append("R\t%s\terror\t%s" % (text.hex(), message.encode("latin-1").hex()))
        else:
            lines.append("R\t%s\tok\t%s" % (text.hex(), write_replay(replay).hex()))
    for start in STARTS:
        parsed = parse_scenario_start(start)
        lines.append("S\t%s\t%s" % (start.encode().hex(), "none" if parsed is None else "%d\t%d" % parsed))
    samples = [b"", b"a b", b"%=", bytes(range(256)), b"plain-text!~"]
    samples += [bytes(rng.randrange(256) for _ in range(rng.randint(0, 16))) for _ in range(100)]
    for data in samples:
        lines.append("E\t%s\t%s" % (data.hex(), percent_encode(data).encode().hex()))
    for text in ["%41%4a", "%4", "%zz", "a b", "a=b", "%25%3D", "\x7f", "x%", "ok"]:
        decoded = percent_decode(text)
        lines.append("D\t%s\t%s" % (text.encode("latin-1").hex(), "none" if decoded is None else decoded.hex()))
    with open(sys.argv[1], "w") as f:
        f.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
