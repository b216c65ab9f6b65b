#!/usr/bin/env python3
"""The maps step of the real tdm-convert on the fixture installation.

Usage: maps_e2e.py GROUP --importer EXE --readers EXE --fixtures DIR
                   --schemas DIR --work DIR

GROUP is one of:
  maps      "18 map files written" and the files of the three maps, the water
            sheet and the props; identify and pngcheck -v show each layer's
            form; ImageMagick's pixels of color.png (5-6-5 widened), depth.png
            (high byte first), height.png, terrain.png (the palette colour of
            each cell's terrain) and the water sheet equal the generator's;
            jq's .props equals the generator's candidates; every document
            passes python3-jsonschema; the game's map readers load every map
            with the generator's event area, grid words, height, colour and
            depth words and water sheet; the stamp's inputs digest equals
            python3 hashlib's over the inputs manifest; --jobs 1 and 8 write
            the same tree
  rerun     a rerun is "maps up to date (maps/conversion.stamp)" and touches
            nothing; one changed byte of a grid, a parameter file, a world
            script or the building list, a deleted output and a cut stamp
            each make the next run convert everything again
  variants  every map variant of the generator (scenario_files.map_variants,
            the ".." grid path and the conflicting map among them) fails
            with its message at --jobs 1 and 8 alike, the same files written,
            each equal to the full run's, and no props or stamp
  large     the eight-map installation (--large): 43 files, every map loaded

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run, pack_files, validate and run_groups)
from images_e2e import check, pack_files, run, validate  # noqa: E402

STAMP = "maps/conversion.stamp"
WATER_GAME_PATH = "data/WaterAnims/wateranim3.bin"


def expected_files(maps):
    files = ["maps/props.json", STAMP, "maps/water/3.json", "maps/water/3.png"]
    for name in maps:
        files += ["maps/%s/%s" % (name.lower(), f)
                  for f in ("color.png", "depth.png", "height.png", "map.json", "terrain.png")]
    return sorted(files)


def output(words, binary=True):
    return subprocess.run(words, capture_output=True, check=True, text=not binary).stdout


def sha(data):
    return hashlib.sha256(data).hexdigest()


def check_schema(args, document, schema_id, what):
    try:
        validate(args, document, schema_id)
    except Exception as failure:  # jsonschema's ValidationError, or a missing schema
        check(False, "%s against %s: %s" % (what, schema_id, str(failure).splitlines()[0]))


def check_game_readers(args, pack, maps):
    """The game's readers load every map with the generator's content."""
    import map_sources  # noqa: E402  (beside the installation generator)
    for number, name in enumerate(maps, start=1):
        source = map_sources.Map(name, number)
        grid = "data/Scenario/%s/%sgrid.dat" % (name, name)
        result = subprocess.run([args.readers, "map", pack, grid, WATER_GAME_PATH], capture_output=True, text=True)
        width, height = source.height_size()
        expected = ("event_area 2884 5054 3951 6962\n"
                    "terrain %s\n" % sha(source.grid()) +
                    "height %d %d %s\n" % (width, height, sha(b"".join(source.height_rows()))) +
                    "color %s\n" % source.raw_digest(0) +
                    "depth %s\n" % source.raw_digest(1) +
                    "water %s\n" % sha(b"".join(map_sources.water_sheet())))
        check((result.returncode, result.stdout, result.stderr) == (0, expected, ""),
              "game readers on %s: %d %r %r" % (name, result.returncode, result.stdout, result.stderr))


def manifest_digest(root, scenario_files):
    """SHA-256 of the inputs manifest, from the installation on disk: the
    building list, every parameter file, and the files each one names."""
    real = {}
    for directory, _, names in os.walk(root):
        for name in names:
            path = os.path.relpath(os.path.join(directory, name), root).replace(os.sep, "/")
            real[path.lower()] = path
    entries = {}

    def add(key, may_be_missing=False):
        if key in entries:
            return
        if key not in real and not may_be_missing:
            raise AssertionError("required input %s is missing" % key)
        entries[key] = real.get(key)

    add("data/script/buildinglist.lde")
    for path in sorted(real):
        if path.startswith("data/scenario/") and path.endswith(".pis") and path.count("/") == 3:
            add(path)
            with open(os.path.join(root, real[path]), "rb") as handle:
                text = handle.read().decode("ascii")
            values = {}
            for line in text.split("\r\n"):
                if line.startswith("'") and '"' in line:
                    key = line[1:line.index("'", 1)].upper()
                    values[key] = line.split('"')[1].replace("\\", "/").lower()
            add(values["WORLD_MAPFILENAME"])
            add(values["WORLD_MAPGRID"])
            add(values["WORLD_MAPHEIGHTMAP"], True)
            add(values["WORLD_WATERANIM"], True)
            add(values["WORLD_SCRIPT"][:-4] + ".lde")
    text = ""
    for key in sorted(entries):
        if entries[key] is None:
            text += key + " absent\n"
        else:
            with open(os.path.join(root, entries[key]), "rb") as handle:
                data = handle.read()
            text += "%s %d %s\n" % (key, len(data), sha(data))
    return sha(text.encode("ascii"))


def group_maps(args, installation, root):
    import map_sources  # noqa: E402
    import scenario_files  # noqa: E402
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["maps", root, pack, "--jobs", "8"])
    check((code, out, err) == (0, "18 map files written\n", ""), "maps: %d %r %r" % (code, out, err))
    files = pack_files(pack)
    check(sorted(files) == expected_files(scenario_files.MAPS), "maps wrote %r" % sorted(files))

    forms = {"color.png": ("4096 4096 srgb 8", "4096 x 4096 image, 24-bit RGB, non-interlaced"),
             "depth.png": ("4096 4096 gray 16", "4096 x 4096 image, 16-bit grayscale, non-interlaced"),
             "terrain.png": (None, "128 x 128 image, 8-bit palette, non-interlaced")}
    sheets = {"maps/water/3.png": ("1920 512 gray 8", "1920 x 512 image, 8-bit grayscale, non-interlaced")}
    for number, name in enumerate(scenario_files.MAPS, start=1):
        source = map_sources.Map(name, number)
        width, height = source.height_size()
        key = name.lower()
        layer_forms = dict(forms)
        layer_forms["height.png"] = ("%d %d gray 8" % (width, height),
                                     "%d x %d image, 8-bit grayscale, non-interlaced" % (width, height))
        for layer, form in layer_forms.items():
            sheets["maps/%s/%s" % (key, layer)] = form
        directory = os.path.join(pack, "maps", key)
        check(sha(output(["convert", os.path.join(directory, "color.png"), "rgb:-"])) == source.colour_digest(),
              "%s: color.png pixels" % key)
        depth = output(["convert", os.path.join(directory, "depth.png"), "-depth", "16", "-endian", "MSB", "gray:-"])
        check(sha(depth) == source.depth_digest(), "%s: depth.png values" % key)
        check(output(["convert", os.path.join(directory, "height.png"), "gray:-"]) == b"".join(source.height_rows()),
              "%s: height.png values" % key)
        check(sorted(set(b"".join(source.terrain_rows()))) == list(range(7)),
              "%s: the generator's grid lacks some of the seven terrain words" % key)
        palette = [bytes(colour) for colour in map_sources.TERRAIN_PALETTE]
        cells = b"".join(palette[index] for row in source.terrain_rows() for index in row)
        check(output(["convert", os.path.join(directory, "terrain.png"), "rgb:-"]) == cells,
              "%s: terrain.png colours" % key)
        document = json.loads(files.get("maps/%s/map.json" % key, b"{}"))
        check_schema(args, document, "tdm.map", key + "/map.json")
        check([document.get(k) for k in ("height", "height_scale", "depth_plane_offset", "depth_slant_offset",
                                          "water_anim")] == ["height.png", 1.5, 2, -2, "water/3"],
              "%s/map.json values %r" % (key, document))
    check(output(["convert", os.path.join(pack, "maps/water/3.png"), "gray:-"]) == b"".join(map_sources.water_sheet()),
          "water/3.png masks")
    for path, (identified, header) in sorted(sheets.items()):
        full = os.path.join(pack, path)
        if identified is not None:
            seen = output(["identify", "-format", "%w %h %[channels] %z", full], binary=False)
            check(seen == identified, "identify %s: %r" % (path, seen))
        result = subprocess.run(["pngcheck", "-v", full], capture_output=True, text=True)
        check(result.returncode == 0 and header in result.stdout, "pngcheck -v %s: %s" % (path, result.stdout))
        if path.endswith("terrain.png"):
            check("7 palette entries" in result.stdout, "%s palette: %s" % (path, result.stdout))

    props = output(["jq", "-c", ".props", os.path.join(pack, "maps/props.json")], binary=False)
    expected_props = scenario_files.props(installation.SCENERY_ITEMS, installation.SCRIPTS)
    check(json.loads(props) == expected_props, "props %s" % props)
    check(list(json.loads(props)) == list(expected_props), "props order %s" % props)
    check(expected_props.get("shade") == ["bench", "palmtree"] and expected_props.get("palm_tree") == ["palmtree"],
          "the generator's candidates lack the shared names: %r" % expected_props)
    for path, schema_id in (("maps/props.json", "tdm.map_props"), ("maps/water/3.json", "tdm.water_anim")):
        check_schema(args, json.loads(files.get(path, b"{}")), schema_id, path)

    check_game_readers(args, pack, scenario_files.MAPS)

    stamp = files.get(STAMP, b"").decode("ascii").split("\n")
    check(stamp[:2] == ["tdm.map output 1", "inputs " + manifest_digest(root, scenario_files)],
          "stamp header %r" % stamp[:2])
    check(stamp[2:] == ["file " + path for path in expected_files(scenario_files.MAPS) if path != STAMP] +
          ["end", ""], "stamp lines %r" % stamp[2:])

    single = os.path.join(args.work, "pack-jobs-1")
    code, out, err = run(args, ["maps", root, single, "--jobs", "1"])
    check((code, out, err) == (0, "18 map files written\n", "") and pack_files(single) == files,
          "--jobs 1 and --jobs 8 differ: %d %r %r" % (code, out, err))


def snapshot(pack):
    return {path: os.stat(os.path.join(pack, path)).st_mtime_ns for path in pack_files(pack)}


def group_rerun(args, installation, root):
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["maps", root, pack])
    check((code, out, err) == (0, "18 map files written\n", ""), "maps: %d %r %r" % (code, out, err))
    first = pack_files(pack)
    before = snapshot(pack)
    code, out, err = run(args, ["maps", root, pack])
    check((code, out, err) == (0, "maps up to date (maps/conversion.stamp)\n", ""),
          "rerun: %d %r %r" % (code, out, err))
    check(snapshot(pack) == before, "the rerun touched files")

    def flip(path, offset, value=None):
        full = os.path.join(root, path)
        with open(full, "rb") as handle:
            data = bytearray(handle.read())
        data[offset] = data[offset] ^ 0x01 if value is None else value
        with open(full, "wb") as handle:
            handle.write(data)

    grid = "Data/Scenario/Scenario2/Scenario2grid.dat"
    with open(os.path.join(root, grid), "rb") as handle:
        word = handle.read(4)
    changes = (
        # Cell (0, 0) of the second map turns from deep sea (0x20000008) into shallow water (0x40000004).
        ("a grid word", lambda: (flip(grid, 0, 0x04), flip(grid, 3, 0x40))),
        ("a parameter file", lambda: flip("Data/Scenario/Scenario7/Scenario7.pis", 4)),
        ("a world script", lambda: flip("Data/Scenario/SandScenario4/SandScenario4.lde", 5)),
        ("the building list", lambda: flip(installation.BUILDING_LIST_PATH, 3)),
        ("a deleted output", lambda: os.remove(os.path.join(pack, "maps/scenario3/height.png"))),
        ("a cut stamp", lambda: _cut(os.path.join(pack, STAMP))),
    )
    check(word == bytes((0x08, 0, 0, 0x20)), "cell (0, 0) of the second map is not deep sea: %r" % word)
    stamps = {pack_files(pack)[STAMP]}
    for what, change in changes:
        change()
        code, out, err = run(args, ["maps", root, pack])
        check((code, out, err) == (0, "18 map files written\n", ""), "after %s: %d %r %r" % (what, code, out, err))
        code, out, err = run(args, ["maps", root, pack])
        check(out == "maps up to date (maps/conversion.stamp)\n", "the run after %s left no current stamp" % what)
        stamps.add(pack_files(pack)[STAMP])
    # Four input changes give four new digests; the deleted output and the cut stamp none.
    check(len(stamps) == 5, "%d distinct stamps" % len(stamps))
    now = pack_files(pack)
    check(sorted(now) == sorted(first), "files after the changes: %r" % sorted(now))
    changed = sorted(path for path in now if now[path] != first.get(path))
    check(changed == ["maps/conversion.stamp", "maps/scenario2/terrain.png"], "changed files %r" % changed)


def _cut(path):
    with open(path, "rb") as handle:
        data = handle.read()
    with open(path, "wb") as handle:
        handle.write(data[:-4])


def map_inputs(files):
    """The installation files the maps step reads."""
    return {path: data for path, data in files.items()
            if path.startswith(("Data/Scenario/", "Data/WaterAnims/")) or path == "Data/Script/BuildingList.lde"}


def group_variants(args, installation, root):
    import scenario_files  # noqa: E402
    base = installation.installation_files()
    full = os.path.join(args.work, "pack")
    code, out, err = run(args, ["maps", root, full])
    check(code == 0, "maps on the fixture: %d %r" % (code, err))
    complete = pack_files(full)
    variants = scenario_files.map_variants(base)
    check(len(variants) >= 30, "only %d variants" % len(variants))
    for name, (files, message) in sorted(variants.items()):
        variant_root = os.path.join(args.work, name)
        installation.write_files(variant_root, map_inputs(files))
        trees = []
        for jobs in ("1", "8"):
            pack = os.path.join(args.work, "%s-pack-%s" % (name, jobs))
            code, out, err = run(args, ["maps", variant_root, pack, "--jobs", jobs])
            check((code, out, err) == (1, "", "error: %s\n" % message),
                  "%s at --jobs %s: %d %r %r" % (name, jobs, code, out, err))
            trees.append(pack_files(pack) if os.path.isdir(pack) else {})
            shutil.rmtree(pack, ignore_errors=True)
        check(trees[0] == trees[1], "%s: --jobs 1 wrote %r, --jobs 8 %r" % (name, sorted(trees[0]), sorted(trees[1])))
        check(all(complete.get(path) == data for path, data in trees[0].items()),
              "%s: written files differ from the full run's" % name)
        check(STAMP not in trees[0] and "maps/props.json" not in trees[0], "%s: props or stamp written" % name)
        shutil.rmtree(variant_root)
    # A failure after planning wrote earlier maps: their files are kept.
    conflict_root = os.path.join(args.work, "conflict")
    installation.write_files(conflict_root, map_inputs(variants["conflict"][0]))
    pack = os.path.join(args.work, "conflict-pack")
    run(args, ["maps", conflict_root, pack])
    check("maps/scenario1/map.json" in pack_files(pack), "the conflicting map's first scenario was not written")


def group_large(args, installation, root):
    import scenario_files  # noqa: E402
    large = os.path.join(args.work, "large")
    installation.write_installation(large, large=True)
    pack = os.path.join(args.work, "pack-large")
    code, out, err = run(args, ["maps", large, pack])
    check((code, out, err) == (0, "43 map files written\n", ""), "large: %d %r %r" % (code, out, err))
    check(sorted(pack_files(pack)) == expected_files(scenario_files.LARGE_MAPS), "large wrote %r"
          % sorted(pack_files(pack)))
    check_game_readers(args, pack, scenario_files.LARGE_MAPS)


GROUPS = {"maps": group_maps, "rerun": group_rerun, "variants": group_variants, "large": group_large}


def main(argv):
    return images_e2e.run_groups(argv, GROUPS, ("--importer", "--readers", "--fixtures", "--schemas", "--work"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
