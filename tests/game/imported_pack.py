#!/usr/bin/env python3
"""Writes the fixture installation (tests/fixtures/installation.py) and imports
it with the real tdm-convert into WORK/pack, once: a pack already imported
from the same generators is kept. The game core's tests share the pack.

The installation's soundtrack holds the twelve built-in tracks of the game's
default play list (music/day1..6.mp3 and night1..6.mp3), which a windowed
run requires.

Usage: imported_pack.py --importer EXE --fixtures DIR --work DIR
"""

import argparse
import hashlib
import os
import shutil
import subprocess
import sys



def stamp(fixtures, importer):
    """A digest of the generators, this script and the importer the pack was made with."""
    digest = hashlib.sha256()
    with open(os.path.abspath(__file__), "rb") as handle:
        digest.update(handle.read())
    for name in sorted(os.listdir(fixtures)):
        if name.endswith(".py"):
            with open(os.path.join(fixtures, name), "rb") as handle:
                digest.update(name.encode() + b"\0" + handle.read())
    with open(importer, "rb") as handle:
        digest.update(handle.read())
    return digest.hexdigest()


def main(argv):
    parser = argparse.ArgumentParser()
    for option in ("--importer", "--fixtures", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args(argv)
    pack = os.path.join(args.work, "pack")
    stamp_file = os.path.join(args.work, "stamp")
    wanted = stamp(args.fixtures, args.importer)
    if os.path.isfile(stamp_file) and open(stamp_file).read() == wanted and os.path.isdir(pack):
        return 0
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    sys.path.insert(0, args.fixtures)
    import installation  # noqa: E402  (the fixture generator, as a module)

    root = os.path.join(args.work, "installation")
    installation.write_installation(root)
    with open(os.path.join(root, "Lidoria.exe"), "rb") as handle:
        digest = hashlib.sha256(handle.read()).hexdigest()
    env = dict(os.environ, TDM_KNOWN_EXECUTABLES="%s=1" % digest)
    result = subprocess.run([args.importer, "import", root, pack], env=env,
                            capture_output=True, text=True, timeout=600)
    if result.returncode != 0:
        sys.stderr.write("tdm-convert import failed (%d): %s%s" % (result.returncode, result.stdout[-2000:],
                                                                   result.stderr[-2000:]))
        return 1
    with open(stamp_file, "w") as handle:
        handle.write(wanted)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
