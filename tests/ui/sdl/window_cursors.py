#!/usr/bin/env python3
"""Writes the game directory's cursor files for the cursor tests.

Usage: window_cursors.py <game directory>

remaster/cursor_<id>.cur for the ids 101, 102, 103, 106, 107, 108 and 111:
one 32 x 32 8-bit image each with its own pixels and the hotspot (id - 100,
id - 99); remaster/cursor_999.cur is truncated inside its image (not a
usable cursor). Built with tests/fixtures/icon_files.py.
"""
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "fixtures"))
from icon_files import icon_file, indexed  # noqa: E402

IDS = (101, 102, 103, 106, 107, 108, 111)


def main():
    folder = os.path.join(sys.argv[1], "remaster")
    os.makedirs(folder, exist_ok=True)
    for cursor_id in IDS:
        data = icon_file([indexed(32, 32, 8, cursor_id % 50, hotspot=(cursor_id - 100, cursor_id - 99))], cursor=True)
        with open(os.path.join(folder, "cursor_%d.cur" % cursor_id), "wb") as out:
            out.write(data)
    data = icon_file([indexed(32, 32, 8, 3, hotspot=(1, 1))], cursor=True)
    with open(os.path.join(folder, "cursor_999.cur"), "wb") as out:
        out.write(data[:len(data) // 2])


if __name__ == "__main__":
    main()
