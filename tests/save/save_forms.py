#!/usr/bin/env python3
"""An independent model of the two forms of a save document: packing a flat
document into the stored form, unpacking a stored one, completing it from a
schema's defaults, and the seventeen cell-state layers' run lists.

Usage: save_forms.py --schema <schema.json> <cases> <answers>

Each line of <cases> is one flat document as JSON. For each, three lines are
answered, each compact JSON:
  1. the document packed (members in insertion order);
  2. that packed document unpacked again (members sorted by key);
  3. the packed document completed from the schema's defaults, then
     unpacked (members sorted by key).
The schema is a "tdm.save" schema whose "$defs" hold the object definition.
Only the standard library is used.
"""

import copy
import json
import math
import sys

DESIRES = ["accommodation", "alcohol", "amusement", "first_aid", "headache", "meals", "party_fun", "shower",
           "snacks", "soft_drinks", "souvenirs", "sports_fun", "sunbathe", "swim_fun", "toilet", "water_sports_fun",
           "stroll", "leave", "vandalise", "fight", "flirt", "umbrellas", "suntan", "intimacy", "sleep", "scared"]
NAMED_VALUE_GROUPS = [
    ("objects[].guest", "person", ["alcohol", "amusement", "meals", "party_fun", "snacks", "soft_drinks",
                                   "souvenirs", "sports_fun", "sunbathe", "swimming", "water_fun", "stroll",
                                   "sleep"]),
    ("objects[].guest", "opinion", ["beauty", "crowding", "attractiveness", "price", "variety", "cleanliness",
                                    "safety"]),
    ("objects[].guest", "tolerance", ["beauty_low", "beauty_high", "crowding_low", "crowding_high",
                                      "attractiveness_low", "attractiveness_high", "price_low", "price_high",
                                      "variety_low", "variety_high", "cleanliness_low", "cleanliness_high",
                                      "safety_low", "safety_high"]),
    ("objects[].guest", "desires", DESIRES),
    ("managers.weather", "desire_modifiers", DESIRES),
    ("view", "position", ["x", "y"]),
    ("view", "velocity", ["x", "y"]),
]

ZERO, FLOAT_ZERO, MINUS_ONE, EMPTY_TEXT = 0, 1, 2, 3
GUEST_TYPES = [("guest_keywords", "keyword", EMPTY_TEXT), ("guest_counts", "count", ZERO),
               ("guest_random", "random", ZERO)]


def plain(member, fill):
    return [(member, None, fill)]


FIXED_ARRAYS = [
    ("objects[].building", "staff", 10, [("staff", "id", ZERO), ("staff_busy", "busy", ZERO)]),
    ("objects[].building", "vehicles", 6, [("vehicles", "id", ZERO), ("vehicle_in_use", "in_use", ZERO)]),
    ("objects[].building", "commodities", 5, [
        ("commodity_intensity_male", "intensity_male", FLOAT_ZERO),
        ("commodity_intensity_female", "intensity_female", FLOAT_ZERO),
        ("commodity_price", "price", FLOAT_ZERO), ("commodity_price_factor", "price_factor", FLOAT_ZERO),
        ("commodity_cost", "cost", FLOAT_ZERO)]),
    ("objects[].building", "non_serve_staff", 10, plain("non_serve_staff", ZERO)),
    ("objects[].building", "tables", 10, plain("tables", ZERO)),
    ("objects[].building", "loungers", 20, plain("loungers", ZERO)),
    ("objects[].building", "profit_history", 64, plain("profit_history", FLOAT_ZERO)),
    ("objects[].vehicle", "guests", 300, plain("guests", ZERO)),
    ("objects[].guest", "inventory", 5, plain("inventory", ZERO)),
    ("objects[].guest", "thoughts", 3, plain("thoughts", MINUS_ONE)),
    ("objects[].scenery", "attached_guests", 2, plain("attached_guests", MINUS_ONE)),
    ("objects[].staff", "thoughts", 3, plain("thoughts", EMPTY_TEXT)),
    ("managers.construction.jobs[]", "work_point_owners", 10, plain("work_point_owners", MINUS_ONE)),
    ("managers.ferry.boats[]", "guests_by_type", 20, GUEST_TYPES),
    ("managers.ferry.performances[]", "guests_by_type", 20, GUEST_TYPES),
    ("managers.ferry.departures", "average_happiness", 20, plain("average_happiness", FLOAT_ZERO)),
    ("managers.feedback", "suppressed", 100, plain("suppressed", ZERO)),
    ("managers.commodities", "complaints", 26, plain("complaints", ZERO)),
]

# (name, lowest bit, width) of the cell word's layers, lowest bits first.
LAYERS = [("terrain", 0, 4), ("building", 4, 1), ("border", 5, 1), ("border_blocked", 6, 1),
          ("around_building", 7, 1), ("beach", 8, 1), ("margin", 9, 1), ("unnamed", 10, 1), ("built", 11, 1),
          ("grass", 12, 3), ("blocked", 15, 1), ("neighbours", 16, 8), ("surface", 24, 4), ("path", 28, 1),
          ("free_deep", 29, 1), ("free_shallow", 30, 1), ("free_land", 31, 1)]

KIND_RECORDS = {"building": ["static", "building"], "scenery": ["static", "scenery"], "table": ["static", "table"],
                "animal": ["moving", "shark"], "guest": ["moving", "guest"], "vehicle": ["moving", "vehicle"],
                "performer": ["moving", "performer"]}


def is_int(value):
    return isinstance(value, int) and not isinstance(value, bool)


def nodes_at(node, path):
    """Every dict the path reaches ("name[]" fans out over a list)."""
    if not isinstance(node, dict):
        return []
    if path == "":
        return [node]
    dot, brackets = path.find("."), path.find("[]")
    ends = [i for i in (dot, brackets) if i >= 0]
    end = min(ends) if ends else len(path)
    name, rest = path[:end], path[end:]
    if name not in node:
        return []
    if rest.startswith("[]"):
        rest = rest[2:]
        if rest.startswith("."):
            rest = rest[1:]
        if not isinstance(node[name], list):
            return []
        found = []
        for element in node[name]:
            found.extend(nodes_at(element, rest))
        return found
    if rest.startswith("."):
        rest = rest[1:]
    return nodes_at(node[name], rest)


def fill_value(kind):
    return {ZERO: 0, FLOAT_ZERO: 0.0, MINUS_ONE: -1, EMPTY_TEXT: ""}[kind]


def is_fill(value, kind):
    if kind == ZERO:
        return is_int(value) and value == 0
    if kind == FLOAT_ZERO:
        return isinstance(value, float) and value == 0.0 and math.copysign(1.0, value) > 0
    if kind == MINUS_ONE:
        return is_int(value) and value == -1
    return isinstance(value, str) and value == ""


def word_of(value):
    if isinstance(value, bool):
        return int(value)
    if isinstance(value, float):
        return int(math.trunc(value)) & 0xFFFFFFFF if math.isfinite(value) else 0
    return value & 0xFFFFFFFF


def flags_to_cell_state(flags):
    words = [word_of(w) for w in flags]
    cell_state = {}
    for name, low, width in LAYERS:
        mask = (1 << width) - 1
        runs = []
        for word in words:
            value = (word >> low) & mask
            if runs and runs[-1][1] == value:
                runs[-1][0] += 1
            else:
                runs.append([1, value])
        cell_state[name] = runs
    return cell_state


def cell_state_to_flags(cell_state):
    words = []
    for name, low, width in LAYERS:
        if name not in cell_state:
            continue
        position = 0
        for count, value in cell_state[name]:
            count = int(math.trunc(count))
            bits = (word_of(value) & ((1 << width) - 1)) << low
            if position + count > len(words):
                words.extend([0] * (position + count - len(words)))
            for i in range(position, position + count):
                words[i] |= bits
            position += count
    return words


def pack(document):
    for path, member, names in NAMED_VALUE_GROUPS:
        for node in nodes_at(document, path):
            if isinstance(node.get(member), list):
                values = node[member]
                node[member] = {names[i]: values[i] for i in range(min(len(names), len(values)))}
    for path, member, length, columns in FIXED_ARRAYS:
        for node in nodes_at(document, path):
            lists, any_list = [], False
            for flat, _, _ in columns:
                value = node.pop(flat, None)
                if isinstance(value, list):
                    lists.append(value)
                    any_list = True
                else:
                    lists.append([])
            if not any_list:
                continue
            is_plain = columns[0][1] is None
            entries, kept = [], 0
            for k in range(length):
                entry = None if is_plain else {}
                all_fill = True
                for (flat, key, fill), values in zip(columns, lists):
                    if len(values) <= k:
                        continue
                    all_fill = all_fill and is_fill(values[k], fill)
                    if is_plain:
                        entry = values[k]
                    else:
                        entry[key] = values[k]
                entries.append(entry)
                if not all_fill:
                    kept = k + 1
            node.pop(member, None)
            node[member] = entries[:kept]
    the_map = document.get("map")
    if isinstance(the_map, dict) and isinstance(the_map.get("flags"), list):
        the_map["cell_state"] = flags_to_cell_state(the_map.pop("flags"))
    return document


def unpack(document):
    for path, member, names in NAMED_VALUE_GROUPS:
        for node in nodes_at(document, path):
            value = node.get(member, {})
            if isinstance(value, dict):
                node[member] = [value[name] if name in value else 0.0 for name in names]
    for path, member, length, columns in FIXED_ARRAYS:
        for node in nodes_at(document, path):
            taken = node.pop(member, [])
            entries = taken if isinstance(taken, list) else []
            for flat, key, fill in columns:
                values = []
                for i in range(length):
                    if i >= len(entries):
                        values.append(fill_value(fill))
                    elif key is None:
                        values.append(entries[i])
                    elif isinstance(entries[i], dict) and key in entries[i]:
                        values.append(entries[i][key])
                    else:
                        values.append(fill_value(fill))
                node[flat] = values
    the_map = document.get("map")
    if isinstance(the_map, dict) and isinstance(the_map.get("cell_state"), dict):
        the_map["flags"] = cell_state_to_flags(the_map.pop("cell_state"))
    return document


def records_of_kind(element):
    kind = element["kind"]
    if kind in KIND_RECORDS:
        return KIND_RECORDS[kind]
    records = ["moving", "staff"]
    klass = element.get("class", "")
    if klass == "waiter":
        records.append("service")
    elif klass:
        records.append(klass)
    return records


def resolve_local_ref(schema, root):
    prefix = "#/$defs/"
    if isinstance(schema, dict) and isinstance(schema.get("$ref"), str):
        ref = schema["$ref"]
        if ref.startswith(prefix) and len(ref) > len(prefix):
            return root.get("$defs", {}).get(ref[len(prefix):])
    return schema


def apply_property_defaults(obj, schema, root):
    if not isinstance(schema, dict) or not isinstance(schema.get("properties"), dict):
        return
    for name, prop in schema["properties"].items():
        if name in obj:
            apply_defaults(obj[name], prop, root)
        elif isinstance(prop, dict) and "default" in prop:
            obj[name] = copy.deepcopy(prop["default"])
            apply_defaults(obj[name], prop, root)


def apply_defaults(value, schema, root):
    resolved = resolve_local_ref(schema, root)
    if not isinstance(resolved, dict):
        return
    if isinstance(value, dict):
        apply_property_defaults(value, resolved, root)
    elif isinstance(value, list) and "items" in resolved:
        for element in value:
            apply_defaults(element, resolved["items"], root)


def apply_schema_defaults(document, schema):
    object_definition = schema.get("$defs", {}).get("object")
    for element in document.get("objects", []):
        if not isinstance(element, dict) or not isinstance(element.get("kind"), str):
            continue
        for record in records_of_kind(element):
            if record not in element:
                element[record] = {}
        apply_property_defaults(element, object_definition, schema)
        if "dir" not in element:
            sprite = element.setdefault("sprite", {})
            if sprite is None:
                sprite = element["sprite"] = {}
            if isinstance(sprite, dict) and "dir" not in sprite:
                sprite["dir"] = 0
        building = element.get("building")
        if element["kind"] == "building" and isinstance(building, dict):
            for part in ("queue", "events"):
                record = building.get(part)
                if isinstance(record, dict) and "owner" in record:
                    owner = record["owner"]
                    if (is_int(owner) or isinstance(owner, float)) and owner == -1:
                        record["owner"] = copy.deepcopy(element["id"])
    return document


def compact(value, sort):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False, sort_keys=sort, allow_nan=False)


def main(argv):
    schema_path, cases, answers = argv[2], argv[3], argv[4]
    with open(schema_path, encoding="utf-8") as handle:
        schema = json.load(handle)
    lines = []
    with open(cases, encoding="utf-8") as handle:
        for line in handle:
            if not line.strip():
                continue
            packed = compact(pack(json.loads(line)), False)
            lines.append(packed)
            lines.append(compact(unpack(json.loads(packed)), True))
            lines.append(compact(unpack(apply_schema_defaults(json.loads(packed), schema)), True))
    with open(answers, "w", encoding="utf-8") as handle:
        handle.write("".join(line + "\n" for line in lines))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
