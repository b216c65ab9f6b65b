#!/usr/bin/env python3
"""Prints the play list that a settings file holds under [Sound].

Usage: read_play_list.py SETTINGS OUT

OUT gets "mode <PlayListMode>", then one line per entry n < PlayListCount:
"<PlayListTrack n>|<PlayListDirectory n>|<PlayListAttribute n>|<PlayListTime n>".
"""

import configparser
import sys


def main(argv):
    parser = configparser.RawConfigParser(strict=False, interpolation=None)
    parser.optionxform = str
    with open(argv[1], encoding="latin-1") as handle:
        parser.read_file(handle)
    sound = parser["Sound"]
    lines = ["mode %s" % sound["PlayListMode"]]
    for n in range(int(sound["PlayListCount"])):
        lines.append("|".join(sound["PlayList%s%d" % (key, n)] for key in ("Track", "Directory", "Attribute", "Time")))
    with open(argv[2], "w") as out:
        out.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
