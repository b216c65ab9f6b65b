#!/usr/bin/env python3
"""End-to-end runs of the real tdm-convert's sounds and resources commands on
the fixture installation (tests/fixtures/installation.py).

Usage: sounds_e2e.py sounds|resources --importer PATH --readers PATH
           --fixtures DIR --schemas DIR --work DIR

  sounds     "<n> sound samples and 1 sound script written"; each WAV equals
             (cmp) its byte range of ldsnd.spf and soxi reads it;
             sound_script.json is the generator's document, passes
             python3-jsonschema and loads in the game's sound-script loader;
             without ldsnd.spf the step names what is missing.
  resources  "8 icon and cursor files written"; icotool lists the
             generator's sizes, depths and hotspots; ImageMagick and the
             game's icon reader decode every entry to the generator's pixels;
             without the image of cursor 106 four files stay.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, validate)
from images_e2e import check, validate  # noqa: E402


def run(program, words):
    result = subprocess.run([program] + words, capture_output=True, timeout=120)
    return result.returncode, result.stdout.decode("utf-8", "replace"), result.stderr.decode("utf-8", "replace")


def fresh(path):
    shutil.rmtree(path, ignore_errors=True)
    return path


def group_sounds(args, installation):
    import sound_bank
    root = fresh(os.path.join(args.work, "installation"))
    installation.write_installation(root)
    pack = fresh(os.path.join(args.work, "pack"))
    code, out, err = run(args.importer, ["sounds", root, pack])
    check(code == 0 and out == "%d sound samples and 1 sound script written\n" % len(sound_bank.SAMPLES) and err == "",
          "sounds: exit %d, %r %r" % (code, out, err))

    written = sorted(os.listdir(os.path.join(pack, "sounds")))
    check(written == sorted(["%s.wav" % key for key in sound_bank.SAMPLES] + ["sound_script.json"]),
          "sounds wrote %r" % written)
    for key, (offset, size) in sound_bank.SAMPLES.items():
        path = os.path.join(pack, "sounds", key + ".wav")
        piece = os.path.join(args.work, key + ".slice")
        with open(piece, "wb") as handle:
            handle.write(sound_bank.DATA[offset:offset + size])
        same = subprocess.run(["cmp", path, piece], capture_output=True)
        check(same.returncode == 0, "%s differs from its range of ldsnd.spf: %s" % (key, same.stdout.decode()))
        info = subprocess.run(["soxi", path], capture_output=True)
        check(info.returncode == 0, "soxi cannot read %s: %s" % (key, info.stderr.decode()))

    document_path = os.path.join(pack, "sounds", "sound_script.json")
    with open(document_path, encoding="utf-8") as handle:
        text = handle.read()
    document = json.loads(text)
    check(document == sound_bank.DOCUMENT, "sound_script.json holds %r" % document)
    check(list(document) == list(sound_bank.DOCUMENT), "members in the order %r" % list(document))
    check(text.endswith("}\n") and '"volume": 1.0' in text and '"limit": 2' in text,
          "volumes as numbers with a fraction, limits as integers, one line feed at the end")
    try:
        validate(args, document, "tdm.sound_script")
    except Exception as failure:  # jsonschema's ValidationError
        check(False, "sound_script.json against its schema: %s" % str(failure).splitlines()[0])
    code, out, err = run(args.readers, ["sound-script", document_path, pack,
                                        os.path.join(root, "Data", "Sprites", "LDSprite.hdr")])
    check(code == 0 and out == "sprites 2 buildings 2 events 3 groups 2\n",
          "the game's loader: exit %d, %r %r" % (code, out, err))

    os.remove(os.path.join(root, "Data", "Sounds", "ldsnd.spf"))
    code, out, err = run(args.importer, ["sounds", root, fresh(os.path.join(args.work, "failed"))])
    check(code == 1 and out == "" and err == "error: missing installation Data/Sounds/ldsnd.hdr or ldsnd.spf\n",
          "sounds without ldsnd.spf: exit %d, %r %r" % (code, out, err))


def icotool_list(path):
    listing = subprocess.run(["icotool", "-l", path], capture_output=True, check=True).stdout.decode()
    return [line.split() for line in listing.splitlines()]


def expected_listing(images, cursor):
    lines = []
    for n, image in enumerate(images, 1):
        words = ["--cursor" if cursor else "--icon", "--index=%d" % n, "--width=%d" % image.width,
                 "--height=%d" % image.height, "--bit-depth=%d" % image.depth,
                 "--palette-size=%d" % len(image.entry.colours)]
        if cursor:
            words += ["--hotspot-x=%d" % image.hotspot[0], "--hotspot-y=%d" % image.hotspot[1]]
        lines.append(words)
    return lines


def magick_pixels(path, index, cursor, image):
    """ImageMagick's RGBA bytes of one entry, as ARGB words with transparent
    pixels as 0 (ImageMagick keeps their colour)."""
    source = "%s:%s[%d]" % ("cur" if cursor else "ico", path, index)
    raw = subprocess.run(["convert", source, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    check(len(raw) == image.width * image.height * 4, "ImageMagick gives %d bytes for %s[%d]" % (len(raw), path, index))
    words = []
    for y in range(image.height):
        row = []
        for x in range(image.width):
            r, g, b, a = raw[(y * image.width + x) * 4:(y * image.width + x) * 4 + 4]
            row.append(0 if a == 0 else a << 24 | r << 16 | g << 8 | b)
        words.append(row)
    return words


def reader_entries(args, path):
    code, out, err = run(args.readers, ["icon", path])
    check(code == 0, "the game's reader on %s: %s" % (path, err))
    entries = []
    for line in out.splitlines():
        if line.startswith("entry "):
            fields = [int(value) for value in line.split()[1:]]
            entries.append({"size": tuple(fields[1:3]), "hotspot": tuple(fields[3:5]), "rows": []})
        else:
            entries[-1]["rows"].append([int(word, 16) for word in line.split()])
    return entries


def group_resources(args, installation):
    import exe_resources
    import pe_image
    root = fresh(os.path.join(args.work, "installation"))
    installation.write_installation(root)
    out_dir = fresh(os.path.join(args.work, "game", "remaster"))
    code, out, err = run(args.importer, ["resources", root, out_dir])
    check(code == 0 and out == "8 icon and cursor files written\n" and err == "",
          "resources: exit %d, %r %r" % (code, out, err))
    files = [("icon.ico", [image for _, image in exe_resources.ICON], False)]
    files += [("cursor_%d.cur" % group, [exe_resources.CURSORS[group][1]], True)
              for group in exe_resources.CURSOR_GROUPS]
    check(sorted(os.listdir(out_dir)) == sorted(name for name, _, _ in files), "resources wrote %r" % os.listdir(out_dir))

    for name, images, cursor in files:
        path = os.path.join(out_dir, name)
        check(icotool_list(path) == expected_listing(images, cursor), "icotool -l %s: %r" % (name, icotool_list(path)))
        entries = reader_entries(args, path)
        check(len(entries) == len(images), "the game's reader finds %d entries in %s" % (len(entries), name))
        for n, (image, entry) in enumerate(zip(images, entries)):
            check(entry["size"] == (image.width, image.height), "%s[%d] decodes as %r" % (name, n, entry["size"]))
            check(entry["hotspot"] == (image.hotspot if cursor else (0, 0)),
                  "%s[%d] has the hotspot %r" % (name, n, entry["hotspot"]))
            check(entry["rows"] == image.argb, "the game's reader gives other pixels for %s[%d]" % (name, n))
            check(magick_pixels(path, n, cursor, image) == image.argb,
                  "ImageMagick gives other pixels for %s[%d]" % (name, n))

    # Without the image of cursor 106 the icon and the three cursors before it stay.
    sections = [section for section in installation.executable_sections() if section.name != ".rsrc"]
    missing = exe_resources.CURSORS[106][0]
    sections.append(pe_image.Section(".rsrc", exe_resources.section_without([missing]),
                                     characteristics=pe_image.READ_ONLY))
    with open(os.path.join(root, installation.EXECUTABLE), "wb") as handle:
        handle.write(pe_image.build_pe(sections, image_base=0x400000)[0])
    failed = fresh(os.path.join(args.work, "failed"))
    code, out, err = run(args.importer, ["resources", root, failed])
    check(code == 1 and out == "" and err == "error: group cursor 106 names the missing image %d\n" % missing,
          "resources without image %d: exit %d, %r %r" % (missing, code, out, err))
    check(sorted(os.listdir(failed)) == ["cursor_101.cur", "cursor_102.cur", "cursor_103.cur", "icon.ico"],
          "the failed run left %r" % sorted(os.listdir(failed)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("group", choices=("sounds", "resources"))
    parser.add_argument("--importer", required=True)
    parser.add_argument("--readers", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--schemas", required=True)
    parser.add_argument("--work", required=True)
    args = parser.parse_args()
    os.makedirs(args.work, exist_ok=True)
    sys.dont_write_bytecode = True
    sys.path.insert(0, args.fixtures)
    import installation  # noqa: E402  (the fixture generator, imported as a module)
    {"sounds": group_sounds, "resources": group_resources}[args.group](args, installation)
    if images_e2e.FAILURES:
        print("%d failures" % len(images_e2e.FAILURES))
        return 1
    print("PASS")
    return 0


if __name__ == "__main__":
    sys.exit(main())
