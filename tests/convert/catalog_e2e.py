#!/usr/bin/env python3
"""The catalog and footprints commands of the real tdm-convert on the fixture
installation (tests/fixtures/installation.py):
- catalog writes 1 + entries + 26 files, each passing python3-jsonschema;
  jq lists the building keys lower-cased in list order; the game's catalogue
  reader and world block load the pack (beside a generated guest set) with ids equal to index positions and the generator's footprints; the
  CD root gives the same files;
- footprints prints the generator's listing, and a run of 47 grids, a key
  push 33 bytes before its call and one key for two grids fail with their
  messages.
"""

import json
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run, validate, pack_files)
from images_e2e import check, pack_files, prepare, run, validate  # noqa: E402


def check_catalog(args, installation, root, game):
    pack = os.path.join(game, "packs", "base")
    os.makedirs(pack)
    code, out, err = run(args, ["catalog", root, pack])
    total = 1 + installation.building_list_entries() + 26
    check((code, out, err) == (0, "%d catalog files written\n" % total, ""), "catalog: %d %r %r" % (code, out, err))
    files = pack_files(pack)
    check(len(files) == total and all(path.startswith("catalog/") for path in files),
          "catalog wrote %d files" % len(files))
    for path, data in sorted(files.items()):
        document = json.loads(data.decode("utf-8"))
        try:
            validate(args, document, document["format"])
        except Exception as failure:  # jsonschema's ValidationError, or a missing schema
            check(False, "%s: %s" % (path, str(failure).splitlines()[0]))
    index = os.path.join(pack, "catalog", "index.json")
    keys = subprocess.run(["jq", "-r", ".buildings[]", index], capture_output=True, text=True, check=True).stdout
    listed = ([key.lower() for key in installation.FOOTPRINT_KEYS] + [installation.BUILDING_WITHOUT_GRID.lower()]
              + [key.lower() for key, _ in installation.TRANSPORT_STOPS])
    check(keys.split() == listed, "jq .buildings[]: %r" % keys.split())
    palm = json.loads(files["catalog/scenery/palmtree.json"])
    check(palm["name"] == "Palm Tree" and palm["menu"] == "Plants \u20ac", "palmtree.json: %r" % palm)
    hotel = json.loads(files["catalog/buildings/hotel.json"])
    check(hotel["name"] == "H\xf4tel" and hotel["behavior"] == "hotel", "hotel.json: %r" % hotel)
    check("footprint" not in json.loads(files["catalog/buildings/pier.json"]), "pier.json has a footprint")
    return files


def check_game_loads(args, installation, root, game):
    # The world block needs a guest set: the generator's, until the fixture
    # installation holds guest scripts for the guests step.
    import catalog_buildings  # noqa: E402  (beside installation.py)
    os.makedirs(os.path.join(game, "packs", "base", "guests"))
    with open(os.path.join(game, "packs", "base", "guests", "sandbox_easy.json"), "w", encoding="utf-8") as handle:
        json.dump(catalog_buildings.guest_set_document(), handle)
    result = subprocess.run([args.loader, game, "sandbox_easy"], capture_output=True, text=True, timeout=120)
    check(result.returncode == 0, "the game's loaders: %d %r" % (result.returncode, result.stderr))
    with open(os.path.join(game, "packs", "base", "catalog", "index.json"), encoding="utf-8") as handle:
        index = json.load(handle)
    expected = []
    for n, key in enumerate(installation.FOOTPRINT_KEYS):
        width, height, _ = installation.footprint_grid(n)
        expected.append("building %d %s %dx%d %dx%d" % (n, key.lower(), width, height, width, height))
    expected.append("building %d %s 2x3 -" % (len(expected), installation.BUILDING_WITHOUT_GRID.lower()))
    for key, _ in installation.TRANSPORT_STOPS:
        expected.append("building %d %s 2x2 -" % (len(expected), key.lower()))
    expected += ["scenery %d %s %s" % (n, key, name)
                 for n, (key, name) in enumerate(zip(index["scenery"], (n for _, n in installation.SCENERY_ITEMS)))]
    lines = result.stdout.splitlines()
    check(lines[:-1] == expected, "the game read:\n%s" % result.stdout)
    check(lines[-1:] != ["guests 0"], "the world holds no guest types")


def check_cd_root(args, root_files, work):
    cd_out = os.path.join(work, "cdroot")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "cdroot.py"), cd_out], check=True,
                   capture_output=True)
    pack = os.path.join(work, "cd-pack")
    code, out, err = run(args, ["catalog", os.path.join(cd_out, "cd"), pack])
    check(code == 0 and err == "", "catalog from the CD root: %d %r %r" % (code, out, err))
    check(pack_files(pack) == root_files, "the CD root gives other catalogue files")


def check_footprints(args, installation, root, work):
    code, out, err = run(args, ["footprints", root])
    check((code, err) == (0, "") and out == installation.footprint_listing(), "footprints: %d %r\n%s" % (code, err, out))
    exe = os.path.join(root, "Lidoria.exe")
    with open(exe, "rb") as handle:
        good = handle.read()
    # The 48th grid made implausible (width 0) ends the run at 47.
    last = good.find(installation.footprint_grid(47)[2])
    short = good[:last] + struct.pack("<I", 0) + good[last + 4:]
    # The second grid's key pushed by the first grid's push as well: "HOTEL2"
    # read as "HOTEL".
    twice = good.replace(b"HOTEL2\0", b"HOTEL\0\0", 1)
    # The first grid's push 33 bytes before its call, one byte past the window.
    far = installation.executable(gaps={0: 28})
    first_grid = struct.unpack("<I", far[far.find(b"\xc7\x84\x86") + 7:][:4])[0]
    cases = (
        (short, "found a run of 47 footprint grids, expected 48"),
        (twice, "HOTEL: building key assigned twice"),
        (far, "no building key for the grid at %d" % first_grid),
    )
    for data, message in cases:
        with open(exe, "wb") as handle:
            handle.write(data)
        code, out, err = run(args, ["footprints", root])
        check((code, out, err) == (1, "", "error: %s: %s\n" % (exe, message)), "footprints: %d %r %r" % (code, out, err))
    with open(exe, "wb") as handle:
        handle.write(good)


def main(argv):
    args, installation, root = prepare(argv, ("--importer", "--loader", "--fixtures", "--schemas", "--work"))
    game = os.path.join(args.work, "game")
    files = check_catalog(args, installation, root, game)
    check_game_loads(args, installation, root, game)
    check_cd_root(args, files, args.work)
    check_footprints(args, installation, root, args.work)
    if images_e2e.FAILURES:
        print("%d check(s) failed" % len(images_e2e.FAILURES))
        return 1
    print("all catalog checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
