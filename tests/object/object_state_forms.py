#!/usr/bin/env python3
"""A plain transcription of the object entry reader: label resolution, every
value read with its checks and first-error rule, the identity of an entry
and the objects list's slot table, to check the engine's against it.

Usage: object_state_forms.py <cases file> <answers file>

The cases are those of tests/fixtures/save_value_forms.py. Every operation
line gets one answer line, "<result>|<error text so far>":
  find          the compact JSON of the value, or "none"
  integer, intorstate, int, byte, catalog
                the number
  float         the float's bits, 8 lower-case hexadecimal digits
  fixedlist     "list" or "none"
  intarray, floatarray, bytearray, intvector
                the values joined by "," (floats as bits; the byte buffer
                starts as 7s)
  rect          left,top,right,bottom
  text          the engine bytes in hexadecimal
  widetext      the buffer's units (it starts as "x"s), 4 hexadecimal digits each
  identity      "<class id> <creation name bytes in hexadecimal>"
  list          "<total> <buildings> <guests> <others> <next id> <keyline> <first
                slot of each list>", or "fail"
A reader lives for one entry; the prefix is "object 7".
"""

import json
import math
import struct
import sys

PREFIX = "object 7"
STATES = {0: "STATE_IDLE", 1: "STATE_WALK", 7: "STATE_SIT"}
ENUMS = {
    "building.repair_state": ["sound", "worn", "very_worn", "broken"],
    "building.open_status": ["open", "closed"],
    "moving.path.type": ["pavement", "land", "shallow_or_land", "sea", "land_or_blocked"],
    "vehicle.vehicle_type": ["jetski", "speedboat", "ferry", "banana", "pedaloe", "coach", "fishing_boat"],
}
CATALOG = {"buildings": {"bar": 0, "cafe": 1}, "beers": {"lager": 0}, "events": {"show": 0}}
GUEST_TYPES = ("guest.best_type", "guest.worst_type", "guest.current_type")
KINDS = {"scenery": 1, "building": 2, "guest": 3, "vehicle": 4, "table": 5, "animal": 13}
CLASSES = {"service": 6, "waiter": 19, "lifeguard": 7, "mechanic": 8, "rep": 9, "builder": 10, "cleaner": 11,
           "security": 12, "cabaret": 14, "singer": 15, "weightlifter": 16, "catwalk": 17, "wettshirt": 18,
           "aerobic": 20}
MISSING = object()


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def f32_bits(x):
    try:
        return struct.unpack("<I", struct.pack("<f", x))[0]
    except OverflowError:
        return 0xFF800000 if x < 0 else 0x7F800000


def float_from_json(v):
    """The bits of a float, or None."""
    if isinstance(v, bool):
        return None
    if is_int(v) or isinstance(v, float):
        return f32_bits(float(v))
    if isinstance(v, str) and len(v) == 12 and v.startswith("f32:") and all(c in "0123456789abcdefABCDEF" for c in v[4:]):
        return int(v[4:], 16)
    return None


def dump(v):
    return json.dumps(v, separators=(",", ":"), ensure_ascii=False)


UNASSIGNED_1252 = (0x81, 0x8D, 0x8F, 0x90, 0x9D)


def to_engine(text):
    """Windows-1252 as the engine reads it: its five unassigned bytes stand
    for the C1 controls of the same number; None for any other character
    outside the page."""
    out = bytearray()
    for c in text:
        if ord(c) in UNASSIGNED_1252:
            out.append(ord(c))
            continue
        try:
            out += c.encode("cp1252")
        except UnicodeEncodeError:
            return None
    return bytes(out)


def split_label(label):
    if len(label) >= 2 and "[]" in label:
        mark = label.index("[]")
        tail = label[mark + 2:]
        if tail.startswith("."):
            tail = tail[1:]
        return label[:mark], True, tail
    return label, False, ""


def walk(node, path):
    if path == "":
        return node
    for segment in path.split("."):
        if not isinstance(node, dict) or segment not in node:
            return MISSING
        node = node[segment]
    return node


class Reader:
    def __init__(self, entry):
        self.entry = entry
        self.error = ""
        self.uses = {}

    def fail(self, label, message):
        if self.error == "":
            self.error = PREFIX + "." + label + ": " + message

    def find(self, label):
        head, is_list, tail = split_label(label)
        node = walk(self.entry, head)
        if not is_list:
            return node
        n = self.uses.get(label, 0)
        self.uses[label] = n + 1
        if not isinstance(node, list) or len(node) <= n:
            return MISSING
        return walk(node[n], tail)

    def integer(self, label, v):
        if v is MISSING or v is None:
            return 0
        if isinstance(v, bool):
            return 1 if v else 0
        if is_int(v):
            if v < -(2 ** 31) or v > 2 ** 32 - 1:
                self.fail(label, "not a 32-bit integer")
                return 0
            v &= 0xFFFFFFFF
            return v - 2 ** 32 if v >= 2 ** 31 else v
        self.fail(label, "not an integer")
        return 0

    def int_or_state(self, label, v):
        if isinstance(v, str):
            names = None
            if label == "base.state":
                number = min((k for k, name in STATES.items() if name == v), default=None)
                if number is not None:
                    return number
                names = []
            elif label in ENUMS:
                names = ENUMS[label]
                if v in names:
                    return names.index(v)
            if names is not None:
                self.fail(label, "no state " + v)
                return 0
        return self.integer(label, v)

    def catalog(self, label, v, kind):
        if v is MISSING or v is None:
            return -1
        if isinstance(v, str) and CATALOG[kind].get(v, -1) >= 0:
            return CATALOG[kind][v]
        self.fail(label, "no catalog " + kind + " entry " + dump(v))
        return -1

    def read_int(self, label):
        if label == "building.beer":
            return self.catalog(label, self.find(label), "beers")
        if label in GUEST_TYPES:
            return self.catalog(label, self.find(label), "buildings")
        return self.int_or_state(label, self.find(label))

    def byte(self, label, v):
        n = self.integer(label, v) & 0xFFFFFFFF
        if n > 255:
            self.fail(label, "not a byte")
        return n & 0xFF

    def float(self, label, v):
        if v is MISSING or v is None:
            return 0
        bits = float_from_json(v)
        if bits is None:
            self.fail(label, "not a float")
            return 0
        return bits

    def fixed_list(self, label, count):
        v = self.find(label)
        if v is MISSING or v is None:
            return None
        if not isinstance(v, list) or len(v) != count:
            self.fail(label, "not a list of " + str(count))
            return None
        return v

    def text(self, label, v, size):
        if v is MISSING:
            return b""
        converted = to_engine(v) if isinstance(v, str) else None
        if converted is None:
            self.fail(label, "text outside the pack's code page")
        elif len(converted) >= size:
            self.fail(label, "text of " + str(len(converted)) + " bytes")
        return converted if self.error == "" else b""

    def wide_text(self, label, buffer):
        v = self.find(label)
        if v is MISSING or v is None:
            return [0] * len(buffer)
        if not isinstance(v, str):
            self.fail(label, "not a text")
            return buffer
        units = v.encode("utf-16-le")
        units = [units[i] | units[i + 1] << 8 for i in range(0, len(units), 2)]
        if len(units) >= len(buffer):
            self.fail(label, "text of " + str(len(units)) + " units")
            return buffer
        return units + [0] * (len(buffer) - len(units))


def join(values):
    return ",".join(str(v) for v in values)


def hexbits(bits):
    return "%08x" % bits


def run(reader, op, label, arg):
    if op == "find":
        v = reader.find(label)
        return "none" if v is MISSING else dump(v)
    if op == "integer":
        return str(reader.integer(label, reader.find(label)))
    if op == "intorstate":
        return str(reader.int_or_state(label, reader.find(label)))
    if op == "int":
        return str(reader.read_int(label))
    if op == "byte":
        return str(reader.byte(label, reader.find(label)))
    if op == "float":
        return hexbits(reader.float(label, reader.find(label)))
    if op == "fixedlist":
        return "none" if reader.fixed_list(label, int(arg)) is None else "list"
    if op == "intarray":
        values = reader.fixed_list(label, int(arg))
        return join(reader.integer(label, e) for e in values) if values is not None else join([0] * int(arg))
    if op == "floatarray":
        values = reader.fixed_list(label, int(arg))
        return join(hexbits(reader.float(label, e)) for e in values) if values is not None else join(
            [hexbits(0)] * int(arg))
    if op == "bytearray":
        values = reader.fixed_list(label, int(arg))
        out = [7] * int(arg)
        if values is None:
            out = [0] * int(arg)
        else:
            for i, e in enumerate(values):
                n = reader.integer(label, e) & 0xFFFFFFFF
                if n > 255:
                    reader.fail(label, "not a byte")
                    break
                out[i] = n
        return join(out)
    if op == "intvector":
        v = reader.find(label)
        if v is MISSING or v is None:
            return ""
        if not isinstance(v, list):
            reader.fail(label, "not a list")
            return ""
        return join(reader.integer(label, e) for e in v)
    if op == "rect":
        v = reader.find(label)
        if v is MISSING or v is None:
            return "0,0,0,0"
        if not isinstance(v, dict):
            reader.fail(label, "not a rectangle")
            return "0,0,0,0"
        return join(reader.integer(label, v.get(m, MISSING)) for m in ("left", "top", "right", "bottom"))
    if op == "catalog":
        return str(reader.catalog(label, reader.find(label), arg))
    if op == "text":
        return reader.text(label, reader.find(label), int(arg)).hex()
    if op == "widetext":
        return "".join("%04x" % u for u in reader.wide_text(label, [0x78] * int(arg)))
    if op == "identity":
        return identity(reader)
    if op == "list":
        return object_list(reader)
    raise ValueError(op)


def text_member(entry, name):
    v = entry.get(name, "")
    return v if isinstance(v, str) else ""


def read_identity(entry):
    """(class id, name bytes, error)"""
    if not isinstance(entry, dict) or not is_int(entry.get("id")) or entry["id"] < 0:
        return 0, b"", "objects: an entry without an id"
    prefix = "object " + str(entry["id"])
    kind = text_member(entry, "kind")
    found = KINDS.get(kind, 0)
    if kind in ("staff", "performer"):
        found = CLASSES.get(text_member(entry, "class"), 0)
    if found == 0:
        return 0, b"", prefix + ": no object type for kind '" + kind + "'"
    name = text_member(entry, "created_as") if "created_as" in entry else text_member(entry, "type")
    converted = to_engine(name)
    if converted is None:
        return 0, b"", prefix + ".created_as: a character outside the code page"
    return found, converted, ""


def identity(reader):
    class_id, name, error = read_identity(reader.entry)
    reader.error = error
    return str(class_id) + " " + name.hex()


FIRST = [0, 500, 2000]
CAPACITY = [500, 1500, 16500]


def object_list(reader):
    doc = reader.entry
    manager, objects = doc["managers"], doc["objects"]
    slots = [-1] * 18500
    counts = [0, 0, 0]
    answer = lambda next_id, keyline: " ".join(
        str(v) for v in [sum(counts)] + counts + [next_id, keyline] + [slots[f] for f in FIRST])
    if not isinstance(manager, dict) or not isinstance(objects, list):
        reader.error = "managers.objects: not an object"
        return "fail"
    previous = 0
    past = 0
    for entry in objects:
        class_id, _, error = read_identity(entry)
        if error:
            reader.error = error
            return "fail"
        eid = entry["id"] & 0xFFFFFFFF
        which = 0 if class_id == 2 else 1 if class_id == 3 else 2
        if which < previous:
            reader.error = "object " + str(eid) + ": not in the order buildings, guests, others"
            return "fail"
        if counts[which] >= CAPACITY[which]:
            reader.error = "object " + str(eid) + ": its list is full"
            return "fail"
        slots[FIRST[which] + counts[which]] = eid - 2 ** 32 if eid >= 2 ** 31 else eid
        counts[which] += 1
        previous = which
        past = max(past, eid + 1)
    if "next_id" not in manager:
        if past > 0xFFFFFFFF:
            reader.error = "managers.objects.next_id: not a 32-bit unsigned number"
            return "fail"
        next_id = past
    elif is_int(manager["next_id"]) and 0 <= manager["next_id"] <= 0xFFFFFFFF:
        next_id = manager["next_id"]
    else:
        reader.error = "managers.objects.next_id: not a 32-bit unsigned number"
        return "fail"
    keyline = 0
    if "keyline" in manager:
        if not isinstance(manager["keyline"], bool):
            reader.error = "managers.objects.keyline: not a bool"
            return "fail"
        keyline = 1 if manager["keyline"] else 0
    return answer(next_id, keyline)


def main():
    reader = None
    answers = []
    with open(sys.argv[1], encoding="utf-8") as cases:
        for line in cases:
            fields = line.rstrip("\n").split("\t")
            if fields[0] == "entry":
                reader = Reader(json.loads(fields[1]))
                continue
            op, label = fields[0], fields[1]
            arg = fields[2] if len(fields) > 2 else None
            result = run(reader, op, label, arg)
            answers.append(result + "|" + reader.error)
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write("\n".join(answers) + ("\n" if answers else ""))


if __name__ == "__main__":
    main()
