#!/usr/bin/env python3
"""End-to-end checks of `tdm-convert sprites` on the fixture installation.

Usage: sprites_e2e.py --importer EXE --fixtures DIR --schemas DIR --work DIR

- the run prints the sprite, animation, unique-frame and file counts of the
  fixture archive (tests/fixtures/sprite_archive.py);
- every document passes python3-jsonschema; the sprites the guest scripts
  name carry their tone groups;
- ImageMagick's gray and alpha planes of every sheet hold the archive's
  frames, left to right and top down, at most 4096 pixels either way;
- --jobs 1, 2 and 8 write identical trees and print the same line;
- a rerun prints "sprites up to date (sprites/conversion.stamp)";
- a new Data/pathtiles.lde rewrites only the path-tile documents and the
  stamp, whose lines carry sha256sum's digests of the header and the table.

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import json
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run, pack_files)
from images_e2e import check, pack_files, prepare, run  # noqa: E402


def sha256sum(path):
    return subprocess.run(["sha256sum", path], capture_output=True, check=True, text=True).stdout.split()[0]


def validator(args):
    import warnings
    import jsonschema  # python3-jsonschema
    warnings.simplefilter("ignore", DeprecationWarning)  # RefResolver, in newer releases
    store = {}
    for name in os.listdir(args.schemas):
        with open(os.path.join(args.schemas, name), encoding="utf-8") as handle:
            schema = json.load(handle)
        store[schema["$id"]] = schema
    resolver = jsonschema.RefResolver.from_schema(store["tdm.sprite"], store=store)
    return jsonschema.Draft202012Validator(store["tdm.sprite"], resolver=resolver)


def planes(path):
    """ImageMagick's gray plane and alpha plane of a PNG, and its size."""
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, check=True,
                          text=True).stdout.split()
    gray = subprocess.run(["convert", path, "-alpha", "off", "-depth", "8", "gray:-"], capture_output=True,
                          check=True).stdout
    alpha = subprocess.run(["convert", path, "-alpha", "extract", "-depth", "8", "gray:-"], capture_output=True,
                           check=True).stdout
    return (int(size[0]), int(size[1])), gray, alpha


def expected_sheets(animation, sprite_archive):
    """{sheet number: ((width, height), gray, alpha)} laid out from the frames."""
    w, h, u = animation.width, animation.height, len(animation.stored)
    columns = min(u, max(1, 4096 // w))
    rows = min(-(-u // columns), max(1, 4096 // h))
    per_sheet = columns * rows
    sheets = {}
    for s in range(-(-u // per_sheet)):
        n = min(u - s * per_sheet, per_sheet)
        width, height = columns * w, -(-n // columns) * h
        gray, alpha = bytearray(width * height), bytearray(width * height)
        for j in range(n):
            frame = animation.stored[s * per_sheet + j]
            left, top = (j % columns) * w, (j // columns) * h
            for y, row in enumerate(frame):
                pixels = sprite_archive.row_pixels(row, animation.count_only)
                at = (top + y) * width + left
                gray[at:at + w] = pixels[0::2]
                alpha[at:at + w] = pixels[1::2]
        sheets[s] = ((width, height), bytes(gray), bytes(alpha))
    return sheets


def main(argv):
    args, installation, root = prepare(argv, ("--importer", "--fixtures", "--schemas", "--work"))
    import sprite_archive  # noqa: E402
    sprites = sprite_archive.sprites()
    animations = [a for s in sprites for a in s.animations]
    sheets = {}
    for sprite in sprites:
        keys = set()
        for i, animation in enumerate(sprite.animations):
            key = animation.name.lower()
            key = key if key not in keys else "%s_%d" % (key, i)
            keys.add(animation.name.lower())
            for s, sheet in expected_sheets(animation, sprite_archive).items():
                sheets["sprites/%s/%s%s.png" % (sprite.name.lower(), key, "_p%d" % s if s else "")] = sheet
    summary = "%d sprites, %d animations, %d unique frames, %d files written\n" % (
        len(sprites), len(animations), sum(len(a.stored) for a in animations), len(sheets) + 2 * len(sprites))

    trees = {}
    for jobs in ("1", "2", "8"):
        pack = os.path.join(args.work, "pack-%s" % jobs)
        code, out, err = run(args, ["sprites", root, pack, "--jobs", jobs])
        check((code, out, err) == (0, summary, ""), "--jobs %s: %d %r %r" % (jobs, code, out, err))
        trees[jobs] = pack_files(pack)
    check(trees["1"] == trees["2"] == trees["8"], "--jobs 1, 2 and 8 wrote different trees")
    files = trees["1"]
    pack = os.path.join(args.work, "pack-1")

    schema = validator(args)
    for name in sorted(files):
        if name.endswith(".json"):
            try:
                schema.validate(json.loads(files[name]))
            except Exception as failure:  # jsonschema's ValidationError
                check(False, "%s: %s" % (name, str(failure).splitlines()[0]))
    groups = {sprite.name.lower(): json.loads(files["sprites/%s.json" % sprite.name.lower()]).get("tone_group")
              for sprite in sprites if "sprites/%s.json" % sprite.name.lower() in files}
    check({k: v for k, v in groups.items() if v is not None} == sprite_archive.TONE_GROUPS,
          "tone groups %s" % groups)
    check(sorted(n for n in files if n.count("/") == 2) == sorted(sheets), "sheets written: %s" %
          sorted(n for n in files if n.count("/") == 2))
    for name, (size, gray, alpha) in sorted(sheets.items()):
        if name in files:
            got = planes(os.path.join(pack, name))
            check(got[0] == size, "%s is %s, expected %s" % (name, got[0], size))
            check(got[1] == gray and got[2] == alpha, "%s: the gray or alpha plane differs from the frames" % name)

    code, out, err = run(args, ["sprites", root, pack])
    check((code, out, err) == (0, "sprites up to date (sprites/conversion.stamp)\n", ""),
          "rerun: %d %r %r" % (code, out, err))
    check(pack_files(pack) == files, "the rerun changed the pack")

    # A new path-tile table: only the path-tile documents and the stamp change.
    for name in files:
        os.utime(os.path.join(pack, name), (1000000000, 1000000000))
    with open(os.path.join(root, "Data", "pathtiles.lde"), "wb") as handle:
        handle.write(sprite_archive.path_tiles("0 0 0 0 0 0 0 0 4\n"))
    code, out, err = run(args, ["sprites", root, pack])
    tilesets = sorted("sprites/%s.json" % sprite.name.lower() for sprite in sprite_archive.sprites()
                      if sprite.name.lower().startswith("pathtile_"))
    check((code, out, err) == (0, "%d sprites, 0 animations, 0 unique frames, %d files written\n"
                               % (len(tilesets), len(tilesets)), ""),
          "path tiles: %d %r %r" % (code, out, err))
    newer = sorted(name for name in files if os.stat(os.path.join(pack, name)).st_mtime > 1000000000)
    check(newer == sorted(["sprites/conversion.stamp"] + tilesets), "rewritten: %s" % newer)
    with open(os.path.join(pack, "sprites", "pathtile_grass.json"), encoding="utf-8") as handle:
        check(json.load(handle)["autotile"]["masks"][0] == 4, "the new table is not in pathtile_grass.json")
    with open(os.path.join(pack, "sprites", "conversion.stamp"), encoding="ascii") as handle:
        stamp = handle.read()
    data = os.path.join(root, "Data", "Sprites", "LDSprite.dat")
    check(stamp == "tdm.sprite output 4\nheader %s\ndata bytes %d\npath tiles %s\n" % (
        sha256sum(os.path.join(root, "Data", "Sprites", "LDSprite.hdr")), os.path.getsize(data),
        sha256sum(os.path.join(root, "Data", "pathtiles.lde"))), "stamp %r" % stamp)

    if images_e2e.FAILURES:
        print("%d checks failed" % len(images_e2e.FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
