#!/usr/bin/env python3
"""Renumbers the addresses of a GUI dump (gui-dump.json) so that dumps of
different runs compare byte for byte.

Usage: gui_dump_normalise.py <dump> [<output>]

Every widget's "addr" becomes its position in "widgets" plus 1, and every
field that names a widget ("children", "flat", "dialogs", "header",
"titleBar", "main", "open"'s "dialog") takes the same number; other
addresses ("provider", "modeObject" and the open entries' "provider") become
1 when they are set. 0 stays 0 (no pointer); an address that names no
written widget becomes -1. The result is written as the dump is, compact with
its keys in their order and one line feed, but as python3's ASCII JSON (so a
byte the dump wrote unchanged from 0x7F up is escaped). Without <output> it goes to standard
output. Only the standard library is used.
"""
import json
import sys


def normalise(document):
    numbers = {w["addr"]: i + 1 for i, w in enumerate(document["widgets"])}

    def widget(address):
        return 0 if address == 0 else numbers.get(address, -1)

    def other(address):
        return 0 if address == 0 else 1

    manager = document["manager"]
    manager["provider"] = other(manager["provider"])
    manager["main"] = widget(manager["main"])
    manager["modeObject"] = other(manager["modeObject"])
    document["flat"] = [widget(a) for a in document["flat"]]
    document["dialogs"] = [widget(a) for a in document["dialogs"]]
    for entry in document["open"]:
        entry["dialog"] = widget(entry["dialog"])
        entry["provider"] = other(entry["provider"])
    for w in document["widgets"]:
        w["addr"] = widget(w["addr"])
        w["children"] = [widget(a) for a in w["children"]]
        for key in ("header", "titleBar"):
            if key in w:
                w[key] = widget(w[key])
    return document


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__.strip().splitlines()[2])
    with open(sys.argv[1], "rb") as f:
        document = json.loads(f.read().decode("utf-8"))
    text = json.dumps(normalise(document), separators=(",", ":"), ensure_ascii=True) + "\n"
    if len(sys.argv) == 3:
        with open(sys.argv[2], "w", encoding="ascii", newline="\n") as out:
            out.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
