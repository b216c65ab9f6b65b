#!/usr/bin/env python3
"""An independent transcription of the world dump's record rules and hashes.

Records are (section, name, kind, bytearray). The functions follow the dump's
definition: the object manager's name filter, the normalisation for the
hash, the text form, the whole-dump and per-section hashes, the section-hash
text, its parser and comparison, and the first difference of two texts.
"""
import struct

HEADER = "TDM-world-v3\n"

OBJECT_FIELD_NAMES = frozenset(
    ["class", "active_objects", "active_buildings", "active_guests", "active_others", "object_ids", "next_id",
     "object.type", "object.name", "scenery.repair_state", "table.owner", "lifeguard.action_state",
     "lifeguard.influence_area", "rep.action_state", "builder.action_state", "builder.job_type",
     "cleaner.action_state", "security.action_state", "shark.owner"]
    + ["base." + n for n in ("waiting_for_death", "requires_attention", "name", "id", "type", "owner",
                             "position.x", "position.y", "position.z", "state")]
    + ["static." + n for n in ("grid_w", "grid_h", "cleaner_claimed", "mechanic_claimed", "called_cleaning",
                               "called_repairing", "urgent_cleaning", "urgent_repairing")]
    + ["moving." + n for n in ("moving", "mass", "position.x", "position.y", "velocity.x", "velocity.y",
                               "steer_force.x", "steer_force.y", "max_force", "max_velocity", "target.x",
                               "target.y", "destination.x", "destination.y", "destination.z",
                               "destination_object", "leaving_building", "behaviour", "path")]
    + ["moving.path." + n for n in ("time_stamp", "steps", "steps[].x", "steps[].y", "start.x", "start.y",
                                    "stop.x", "stop.y", "type", "valid", "reverse", "current_step")]
    + ["staff." + n for n in ("home", "wage", "happiness", "salary_expectation", "start_time", "end_time",
                              "hired_on", "sacked", "ended_shift")]
    + ["building." + n for n in (
        "staff", "male_staff", "female_staff", "non_serve_staff", "non_serve_staff_count", "staff_busy",
        "current_capacity", "open_status", "guests", "satisfaction", "beer_strength", "beer", "income_today",
        "cost_today", "profit_today", "average_profit", "age", "last_fault_day_time", "last_fault_day", "faults",
        "user_repair_interval", "repair_interval", "repair_state", "was_broken", "last_repair_call",
        "last_repair_day_time", "last_repair_day", "visits_today", "visits_since_cleaned", "last_fail_time",
        "power_consumption", "cleaned_today", "closed_for_power", "user_closed", "called_for_inspection",
        "called_for_repair", "built_by_user", "table_count", "queue", "queue.owner", "queue.max_length",
        "queue.guests", "queue.guests[]", "queue.commodities", "queue.commodities[]", "lounger_count",
        "influence_area")]
    + ["guest." + n for n in ("tolerance", "person", "desires", "opinion", "vehicle", "activity", "drunk",
                              "oxygen", "cash", "happiness", "action_state", "staying_at", "wake_time",
                              "bed_time", "nights_to_stay", "day_arrived", "time_arrived", "time_to_leave",
                              "sunburn", "food_ill", "ill")]
    + ["vehicle." + n for n in ("current_capacity", "owner", "way_point_count", "current_way_point",
                                "vehicle_type")])
assert len(OBJECT_FIELD_NAMES) == 150

SECTION_NAMES = ["world", "economy", "map", "objects", "scenery", "buildings", "guests", "staff", "vehicles",
                 "ferry", "repair", "feedback", "messages", "cleaning", "construction", "weather", "rng", "other"]
FNV32_BASIS = 0x811C9DC5
OM = "ObjectManager"
CM = "ConstructionManager"


class Collector:
    """The records as the collector keeps them: [section, name, kind, value, size]."""

    def __init__(self):
        self.section = ""
        self.records = []

    def begin(self, section):
        self.section = section
        self.records.append([section, "class", 0, bytearray(section.encode()), len(section)])

    def record(self, name, kind, value):
        if self.section == OM and name not in OBJECT_FIELD_NAMES:
            return
        self.records.append([self.section, name, kind, bytearray(value), len(value)])

    def record_name(self, name, raw):
        text = bytes(b + 32 if 65 <= b <= 90 else (95 if b == 32 else b) for b in raw)
        self.record(name, 1, text)


def i32(value):
    return struct.unpack("<i", bytes(value[:4]))[0]


def normalise(recs):
    n = len(recs)

    def group_end(i):
        j = i + 1
        while j < n and recs[j][0] == OM and recs[j][1] != "object.type":
            j += 1
        return j

    vehicles = set()
    for i, r in enumerate(recs):
        if r[0] == OM and r[1] == "object.type" and r[4] == 1 and r[3][0] == 4:
            for j in range(i + 1, group_end(i)):
                if recs[j][1] == "base.id" and recs[j][4] == 4:
                    vehicles.add(i32(recs[j][3]))
    i = 0
    while i < n:
        if not (recs[i][0] == OM and recs[i][1] == "object.type"):
            i += 1
            continue
        end = group_end(i)
        male = female = nonserve = 0
        for j in range(i, end):
            name, size = recs[j][1], recs[j][4]
            if size != 4:
                continue
            if name == "building.male_staff":
                male = i32(recs[j][3])
            elif name == "building.female_staff":
                female = i32(recs[j][3])
            elif name == "building.non_serve_staff_count":
                nonserve = i32(recs[j][3])
        staff = male + female
        if not -2**31 <= staff < 2**31:
            staff = -1

        def cut(count, width, size):
            if count < 0:
                return 0
            return count * width if count * width < size else size

        for j in range(i, end):
            r = recs[j]
            if r[1] == "building.staff":
                r[4] = cut(staff, 4, r[4])
            elif r[1] == "building.staff_busy":
                r[4] = cut(staff, 1, r[4])
            elif r[1] == "building.non_serve_staff":
                r[4] = cut(nonserve, 4, r[4])
            elif r[1] == "guest.vehicle" and r[4] == 4 and i32(r[3]) not in vehicles:
                r[3][0:4] = b"\xff\xff\xff\xff"
        i = end
    for i in range(1, n):
        r = recs[i]
        if r[0] == "FerryManager" and r[1] == "time_flags" and r[4] == 4 and r[3][0] & 1 and recs[i - 1][1] == "day":
            recs[i - 1][3][:] = bytes(len(recs[i - 1][3]))
    i = 0
    while i < n:
        if not (recs[i][0] == CM and recs[i][1] == "light_index"):
            i += 1
            continue
        end = i + 1
        while end < n and recs[end][0] == CM and recs[end][1] != "light_index":
            end += 1
        group = recs[i:end]

        def first_set(name):
            for r in group:
                if r[1] == name:
                    return any(r[3])
            return True

        lit, struck = first_set("light_flash"), first_set("strike_time")
        striking, scheduled = first_set("strikes"), first_set("next_event")
        for r in group:
            nm = r[1]
            if ((nm == "flash_time" and not lit) or (nm.startswith("strike_point.") and not struck)
                    or nm == "strike_point.z" or (nm.startswith("strike_area.") and not striking)
                    or (nm == "time" and not scheduled)):
                r[3][:] = bytes(len(r[3]))
        i = end
    for i in range(2, n):
        r = recs[i]
        if (r[0] == CM and r[1] == "work_points[].dir" and recs[i - 1][1] == "work_points[].y"
                and recs[i - 2][1] == "work_points[].x" and not any(r[3])):
            for j in (i - 1, i - 2):
                recs[j][3][:] = bytes(len(recs[j][3]))

    def excluded(r):
        s, f = r[0], r[1]
        return (s == "DUzodev" or (s == "World" and f in ("boat_list", "profit_history", "income_history",
                                                            "cost_history"))
                or (s == OM and f not in OBJECT_FIELD_NAMES) or (s == CM and f == "last_colour")
                or (s == "RepairManager" and f == "distance")
                or (s == "MessageHandler" and (f == "float_data" or (f == "extra" and r[2] == 4))))

    recs[:] = [r for r in recs if not excluded(r)]


def finish(collector, draws):
    normalise(collector.records)
    collector.begin("RNG")
    collector.record("rand-calls", 14, struct.pack("<Q", draws))


def write_text(recs):
    out = [HEADER]
    for s, f, k, value, size in recs:
        out.append("%s\t%s\t%d\t%s\n" % (s, f, k, bytes(value[:size]).hex()))
    return "".join(out)


def lines_with_lf(text):
    parts = text.split("\n")
    lines = [p + "\n" for p in parts[:-1]]
    if parts[-1]:
        lines.append(parts[-1])
    return lines


def hashed_part(line):
    first = line.find("\t")
    if first < 0 or first == len(line) - 1:
        return line
    second = line.find("\t", first + 1)
    return line if second < 0 else line[second + 1:]


def hash_dump_text(text):
    h = 0xCBF29CE484222325
    for index, line in enumerate(lines_with_lf(text)):
        for b in (line if index == 0 else hashed_part(line)).encode("latin-1"):
            h = ((h ^ b) * 0x100000001B3) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % h


def section_of_class(class_id):
    if class_id == 1:
        return 4
    if class_id in (2, 5):
        return 5
    if class_id == 3:
        return 6
    if class_id == 4:
        return 8
    if 6 <= class_id <= 12 or 14 <= class_id <= 20:
        return 7
    return 3


HEX = set("0123456789abcdefABCDEF")
FIXED_SECTIONS = {"Player": 1, "WorldMap": 2, "Path": 2, "FerryManager": 9, "RepairManager": 10,
                  "FeedbackManager": 11, "MessageHandler": 12, "CleaningManager": 13, "RNG": 16}


def classify(state, section, field, value):
    if field == "class" or section != state["last"]:
        state.update(last=section, objects=3, weather=False)
    if section == "World":
        return 1 if any(w in field for w in ("income", "cost", "profit", "fine")) else 0
    if section == OM:
        if field == "object.type":
            state["objects"] = section_of_class(int(value, 16)) if len(value) == 2 and set(value) <= HEX else 3
        return state["objects"]
    if section == CM:
        if field == "light_index":
            state["weather"] = True
        return 15 if state["weather"] else 14
    return FIXED_SECTIONS.get(section, 17)


def hash_by_section(text):
    sections = [[FNV32_BASIS, 0] for _ in range(18)]
    state = {"last": "", "objects": 3, "weather": False}
    lines = text.split("\n")
    body = lines[1:]
    if body and body[-1] == "":
        body = body[:-1]
    if "\n" not in text:
        body = []
    for line in body:
        parts = line.split("\t", 3)
        section = parts[0]
        field = parts[1] if len(parts) > 1 else ""
        value = parts[3] if len(parts) > 3 else ""
        index = classify(state, section, field, value)
        fed = "\t".join(parts[2:]) if len(parts) > 2 else line
        h = sections[index][0]
        for b in (fed + "\n").encode("latin-1"):
            h = ((h ^ b) * 16777619) & 0xFFFFFFFF
        sections[index] = [h, sections[index][1] + 1]
    return [tuple(s) for s in sections]


def format_section_hashes(sections):
    return " ".join("%s=%08x/%d" % (SECTION_NAMES[i], h, n) for i, (h, n) in enumerate(sections) if n != 0)


def parse_section_hashes(text):
    """(sections, None) or (None, message)."""
    sections = [(FNV32_BASIS, 0)] * 18
    seen = set()
    for piece in text.split(" "):
        if piece == "":
            continue
        eq, slash = piece.find("="), piece.find("/")
        if eq < 0 or slash < 0 or slash < eq:
            return None, "expected '<section>=<8 hex digits>/<fields>', got '%s'" % piece
        name = piece[:eq]
        if name not in SECTION_NAMES:
            return None, "unrecognized section '%s'" % name
        if name in seen:
            return None, "section '%s' repeated" % name
        digits, count = piece[eq + 1:slash], piece[slash + 1:]
        good = (len(digits) == 8 and set(digits) <= HEX and count != "" and all("0" <= c <= "9" for c in count)
                and 0 < int(count) <= 0xFFFFFFFF)
        if not good:
            return None, "expected '<section>=<8 hex digits>/<fields above 0>', got '%s'" % piece
        seen.add(name)
        sections[SECTION_NAMES.index(name)] = (int(digits, 16), int(count))
    return sections, None


def diff_section_names(a, b):
    names = [SECTION_NAMES[i] for i in range(18) if a[i] != b[i]]
    return ",".join(names) if names else "none"


def describe_first_difference(a, b, label_a, label_b):
    if a == b:
        return None
    at = 0
    while at < min(len(a), len(b)) and a[at] == b[at]:
        at += 1
    line = 1 + a[:at].count("\n")
    start = a.rfind("\n", 0, at) + 1

    def shown(text):
        if start >= len(text):
            return "<end>"
        end = text.find("\n", start)
        part = text[start:end if end >= 0 else len(text)][:160]
        return part if part else "<end>"

    return "line %d %s=[%s] %s=[%s]" % (line, label_a, shown(a), label_b, shown(b))
