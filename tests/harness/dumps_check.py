#!/usr/bin/env python3
"""Checks the harness's dumps of the fixture resort against a reading of its files.

Usage: dumps_check.py worldparams DUMP PACK GUEST_SET
       dumps_check.py scripts DUMP PACK SCENARIO

worldparams: DUMP parses with json; its top-level keys come in their order;
every table's ids equal their indexes; the keys of every table equal the
catalogue index's (the guests: the guest set's types); the buildings' prices
and footprints, the scenery's prices, the beers' and events' prices equal
the catalogue documents'; the three name lists equal the guest set's.
scripts: DUMP is one line of JSON; the world script's states and each
state's handler count equal a count of scenarios/SCENARIO/world.wsc, and
each object script's those of scripts/object/<name>.obs.
Prints every difference and exits 1 when there is one.
"""
import json
import os
import struct
import sys

FAILURES = []
TABLES = ["commodity_families", "commodities", "opening_hours", "buildings", "desires", "staff", "guests",
          "vehicles", "events", "beers", "fines", "tables", "scenery"]


def check(condition, what):
    if not condition:
        FAILURES.append(what)


def f32(value):
    return struct.unpack("<f", struct.pack("<f", value))[0]


def read(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def worldparams(dump_path, pack, guest_set):
    with open(dump_path, "rb") as f:
        raw = f.read()
    check(b"\n" not in raw, "the dump holds a line break")
    dump = json.loads(raw)
    check(list(dump) == TABLES + ["names"], "top-level keys %r" % list(dump))
    index = read(os.path.join(pack, "catalog", "index.json"))
    guests = read(os.path.join(pack, "guests", guest_set + ".json"))
    for table in TABLES:
        records = dump[table]
        check([r["id"] for r in records] == list(range(len(records))), table + ": ids are not their indexes")
        keys = [t["key"] for t in guests["types"]] if table == "guests" else index[table]
        check([r["key"] for r in records] == keys, "%s: keys %r, catalogue %r" % (table, [r["key"] for r in records], keys))

    def documents(kind):
        return [read(os.path.join(pack, "catalog", kind, key + ".json")) for key in index[kind]]

    for record, document in zip(dump["buildings"], documents("buildings")):
        check(record["COST2BUILD"] == document["cost"]["build"], record["key"] + ": COST2BUILD")
        check(record["REFUNDVALUE"] == document["cost"]["refund"], record["key"] + ": REFUNDVALUE")
        check(record["FOOTPRINT"] == (1 if "footprint" in document else 0), record["key"] + ": FOOTPRINT")
        check(record["GRIDWIDTH"] == document["size"][0] and record["GRIDHEIGHT"] == document["size"][1],
              record["key"] + ": size")
    for record, document in zip(dump["scenery"], documents("scenery")):
        check(record["COST2BUILD"] == document["cost"], record["key"] + ": COST2BUILD")
    for record, document in zip(dump["beers"], documents("beers")):
        check(record["PRICE"] == f32(document["price"]), record["key"] + ": PRICE")
        check(record["BRAND"] == document["brand"], record["key"] + ": BRAND")
    for record, document in zip(dump["events"], documents("events")):
        check(record["DEF_PRICE"] == f32(document["price"]), record["key"] + ": DEF_PRICE")
        check(record["COST"] == f32(document["cost"]), record["key"] + ": COST")
    names = guests["names"]
    for key, listed in (("MALENAME", "male"), ("FEMALENAME", "female"), ("SURNAME", "surnames")):
        check(dump["names"][key] == names.get(listed, []), key + ": %r" % dump["names"][key])


def script_counts(path):
    """[(handler count)] per state of a converted script: a handler line is
    "Message NAME" alone; a Message command ends with ";"."""
    states = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words or words[0].startswith("/") or words[0].startswith("#"):
                continue
            if words[0] == "State" and len(words) == 2:
                states.append(0)
            elif words[0] == "Message" and len(words) == 2:
                states[-1] += 1
    return states


def scripts(dump_path, pack, scenario):
    with open(dump_path, "rb") as f:
        raw = f.read()
    check(raw.endswith(b"\n") and raw.count(b"\n") == 1, "the dump is not one line")
    dump = json.loads(raw)
    world = script_counts(os.path.join(pack, "scenarios", scenario, "world.wsc"))
    check([s["state"]["numHandlers"] for s in dump["world"]["states"]] == world,
          "world script: %r, counted %r" % ([s["state"]["numHandlers"] for s in dump["world"]["states"]], world))
    check(len(dump["objects"]) > 0, "no object scripts")
    for entry in dump["objects"]:
        path = os.path.join(pack, "scripts", "object", entry["name"].lower() + ".obs")
        counted = script_counts(path) if os.path.exists(path) else []
        listed = [s["numHandlers"] for s in entry["states"]]
        check(listed == counted, "%s: %r, counted %r" % (entry["name"], listed, counted))
        for state in entry["states"]:
            check(len(state["handlers"]) == min(state["numHandlers"], 30), entry["name"] + ": handlers listed")


def main():
    if len(sys.argv) != 5 or sys.argv[1] not in ("worldparams", "scripts"):
        sys.exit(__doc__)
    (worldparams if sys.argv[1] == "worldparams" else scripts)(*sys.argv[2:])
    for failure in FAILURES:
        print("FAILED " + failure)
    sys.exit(1 if FAILURES else 0)


if __name__ == "__main__":
    main()
