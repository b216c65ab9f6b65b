#!/usr/bin/env python3
"""Independent python3 copies of the old-save label normalisation and of the
member-path writer, answering cases the C++ tests write.

Usage: member_paths.py labels|writes CASES ANSWERS

labels  each case: one record label (no line feed). Answer: the label with
        every "[" digits "]" written "[]", a tab, and the digits' values
        (modulo 2^32) joined by "," ("-" for none). A "[" that is not
        followed by digits and "]" stays with what follows.
writes  each case: a sequence of writes into one empty object, joined by
        "|"; a write is "path indexes value": the member path (list markers
        "[]"), the indexes joined by "," ("-" for none) and the value as
        compact JSON. Answer: the object as compact JSON (members in the
        order first written), a tab, and the result of every write joined by
        "|": "1" written, "0" refused (the place is taken, an index is
        missing, a list is not a list or the element comes out of order), or
        "E" and the JSON library's message for a path through a value that is
        neither null nor an object.
"""

import json
import sys


def normalise(label):
    out = []
    indexes = []
    i = 0
    n = len(label)
    while i < n:
        c = label[i]
        i += 1
        out.append(c)
        if c != "[":
            continue
        end = i
        while end < n and label[end] in "0123456789":
            end += 1
        if end > i and end < n and label[end] == "]":
            indexes.append(int(label[i:end]) % 2 ** 32)
            i = end
    return "".join(out), indexes


class TypeError305(Exception):
    pass


def type_name(value):
    if value is None:
        return "null"
    if isinstance(value, bool):
        return "boolean"
    if isinstance(value, dict):
        return "object"
    if isinstance(value, list):
        return "array"
    if isinstance(value, str):
        return "string"
    return "number"


def member(slot, name):
    """The JSON library's operator[] with a text: a null becomes an object, a
    missing member is appended as null, anything else that is not an object
    raises. Returns the member's slot (container, key)."""
    container, key = slot
    value = container[key]
    if value is None:
        value = {}
        container[key] = value
    elif not isinstance(value, dict):
        raise TypeError305("[json.exception.type_error.305] cannot use operator[] with a string argument with "
                           + type_name(value))
    if name not in value:
        value[name] = None
    return value, name


def write(slot, path, indexes, value):
    while True:
        dot = path.find(".")
        marker = path.find("[]")
        if dot >= 0 and (marker < 0 or dot < marker):
            slot = member(slot, path[:dot])
            path = path[dot + 1:]
            continue
        if marker < 0:
            current = slot[0][slot[1]]
            if isinstance(current, dict) and path in current:
                return False
            container, key = member(slot, path)
            container[key] = value
            return True
        rest = path[marker + 2:]
        if rest.startswith("."):
            rest = rest[1:]
        if not indexes:
            return False
        h = indexes[0]
        container, key = member(slot, path[:marker])
        items = container[key]
        if items is None and h == 0:
            items = []
            container[key] = items
        if not isinstance(items, list) or h > len(items):
            return False
        if not rest:
            if h < len(items):
                return False
            items.append(value)
            return True
        if h == len(items):
            items.append({})
        slot = (items, h)
        path = rest
        indexes = indexes[1:]


def answer_labels(lines):
    for line in lines:
        label, indexes = normalise(line)
        yield label + "\t" + (",".join(str(i) for i in indexes) if indexes else "-")


def answer_writes(lines):
    for line in lines:
        root = [{}]
        results = []
        for op in line.split("|"):
            path, indexes, value = op.split(" ", 2)
            numbers = [] if indexes == "-" else [int(i) for i in indexes.split(",")]
            try:
                results.append("1" if write((root, 0), path, numbers, json.loads(value)) else "0")
            except TypeError305 as error:
                results.append("E" + str(error))
        yield json.dumps(root[0], separators=(",", ":"), ensure_ascii=False) + "\t" + "|".join(results)


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in ("labels", "writes"):
        sys.exit(__doc__)
    with open(sys.argv[2], encoding="utf-8", newline="\n") as f:
        lines = f.read().split("\n")
    if lines and lines[-1] == "":
        lines.pop()
    answer = answer_labels if sys.argv[1] == "labels" else answer_writes
    with open(sys.argv[3], "w", encoding="utf-8", newline="\n") as f:
        for line in answer(lines):
            f.write(line + "\n")


if __name__ == "__main__":
    main()
