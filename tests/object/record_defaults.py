#!/usr/bin/env python3
"""Compares state records that were read from empty records and written
again with the defaults of the save schema's definitions.

Usage: record_defaults.py <schema directory> <cases file> <answers file>

Each case line is "<definition> <record as JSON>", the definition one of
tdm.save's "$defs" (moving_state, vehicle_state, ...). For every member of
the record that has a "default" in the definition, the member must equal the
default, completed by the defaults of the definitions it refers to (numbers
compare by value, booleans only with booleans). The answer of a line is "ok"
or the first member that differs. Every member with a default of every
definition named must be compared by some line; otherwise the uncompared
ones go to standard error and the exit status is 1.
"""

import json
import os
import sys

PREFIX = "#/$defs/"


def resolve(schema, defs):
    while isinstance(schema, dict) and schema.get("$ref", "").startswith(PREFIX):
        schema = defs[schema["$ref"][len(PREFIX):]]
    return schema


def complete(value, schema, defs):
    schema = resolve(schema, defs)
    if isinstance(value, dict) and isinstance(schema, dict):
        out = dict(value)
        for name, member in schema.get("properties", {}).items():
            if name not in out and isinstance(member, dict) and "default" in member:
                out[name] = member["default"]
            if name in out:
                out[name] = complete(out[name], member, defs)
        return out
    if isinstance(value, list) and isinstance(schema, dict) and "items" in schema:
        return [complete(v, schema["items"], defs) for v in value]
    return value


def same(a, b):
    if isinstance(a, bool) or isinstance(b, bool):
        return isinstance(a, bool) and isinstance(b, bool) and a == b
    if isinstance(a, (int, float)) and isinstance(b, (int, float)):
        return float(a) == float(b)
    if isinstance(a, dict) and isinstance(b, dict):
        return a.keys() == b.keys() and all(same(a[k], b[k]) for k in a)
    if isinstance(a, list) and isinstance(b, list):
        return len(a) == len(b) and all(same(x, y) for x, y in zip(a, b))
    return a == b


def main():
    if len(sys.argv) != 4:
        print(__doc__, file=sys.stderr)
        return 2
    with open(os.path.join(sys.argv[1], "tdm.save.schema.json"), encoding="utf-8") as f:
        defs = json.load(f)["$defs"]
    answers = []
    compared = {}
    with open(sys.argv[2], encoding="utf-8") as cases:
        for line in cases.read().splitlines():
            name, text = line.split(" ", 1)
            record = json.loads(text)
            properties = defs[name]["properties"]
            seen = compared.setdefault(name, set())
            answer = "ok"
            for member, value in record.items():
                schema = properties.get(member)
                if schema is None:
                    answer = "%s.%s: not in the schema" % (name, member)
                    break
                if "default" not in schema:
                    continue
                expected = complete(schema["default"], schema, defs)
                if not same(value, expected):
                    answer = "%s.%s: %s, not %s" % (name, member, json.dumps(value), json.dumps(expected))
                    break
                seen.add(member)
            answers.append(answer)
    with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(a + "\n" for a in answers))
    missing = ["%s.%s" % (name, m) for name, seen in compared.items()
               for m, schema in defs[name]["properties"].items() if "default" in schema and m not in seen]
    if missing:
        print("defaults never compared: " + ", ".join(missing), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
