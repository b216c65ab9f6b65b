#!/usr/bin/env python3
"""A plain transcription of the section writer's label resolution, to check
the engine's against it.

Usage: section_writer_labels.py <cases file> <answers file>

Each case line holds labels separated by blanks; label i of the line stores
the number i at the node it resolves to. The answer line is the record's
compact JSON (members in the order of their first creation).

Resolution: a label's use count n counts its earlier uses; dots before the
first "[]" descend (a null member becomes an object, a missing one is
appended as null); "x[]" appends a null element to the array x (a member
that is not an array becomes an empty one); "x[].rest" takes element n of x,
appending one empty object when n is not below the size (and nulls should it
still be past the end), and its member named by all of "rest".
"""

import json
import sys


def member(node, name):
    if name not in node:
        node[name] = None
    return node[name]


class Ref:
    """A settable place: a container and a key or index."""

    def __init__(self, container, key):
        self.container, self.key = container, key

    def get(self):
        return self.container[self.key]

    def set(self, value):
        self.container[self.key] = value


def as_object(ref):
    if ref.get() is None:
        ref.set({})
    return ref.get()


def child(root, uses, label):
    n = uses.get(label, 0)
    uses[label] = n + 1
    node_ref = Ref({"root": root}, "root")
    rest = label
    while True:
        dot = rest.find(".")
        mark = rest.find("[]")
        if dot < 0 or (mark >= 0 and mark < dot):
            break
        obj = as_object(node_ref)
        member(obj, rest[:dot])
        node_ref = Ref(obj, rest[:dot])
        rest = rest[dot + 1:]
    mark = rest.find("[]")
    obj = as_object(node_ref)
    if mark < 0:
        member(obj, rest)
        return Ref(obj, rest)
    name = rest[:mark]
    member(obj, name)
    if not isinstance(obj[name], list):
        obj[name] = []
    array = obj[name]
    if mark + 2 == len(rest):
        array.append(None)
        return Ref(array, len(array) - 1)
    if n >= len(array):
        array.append({})
    while len(array) <= n:
        array.append(None)
    field = rest[mark + 2:]
    if field.startswith("."):
        field = field[1:]
    element = as_object(Ref(array, n))
    member(element, field)
    return Ref(element, field)


def main():
    answers = []
    with open(sys.argv[1], encoding="utf-8") as cases:
        for line in cases.read().splitlines():
            root = {}
            uses = {}
            for i, label in enumerate(line.split(" ")):
                child(root, uses, label).set(i)
            answers.append(json.dumps(root, separators=(",", ":")))
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as out:
        out.write("".join(a + "\n" for a in answers))


if __name__ == "__main__":
    main()
