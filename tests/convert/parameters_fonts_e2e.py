#!/usr/bin/env python3
"""The game-parameters and fonts steps of the real tdm-convert on the fixture
installation.

Usage: parameters_fonts_e2e.py GROUP --importer EXE --fixtures DIR
                               --schemas DIR --golden DIR --work DIR

GROUP is one of:
  game-parameters  rules/game_parameters.json holds the generator's settings,
                   floats as python3's struct rounds them to single precision
                   and written with their exact value; rules/weather_parameters.json
                   equals the golden file; both pass python3-jsonschema; a
                   missing file and a refused setting give their errors
  fonts            each font document equals the one python3 builds from the
                   generator's files (its code page through python's codecs)
                   and passes python3-jsonschema; ImageMagick reads each atlas
                   as 8-bit gray+alpha with the generator's levels; a missing
                   atlas gives its error

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import json
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run and validate)
from images_e2e import check, run, validate  # noqa: E402


def single(value):
    """The value rounded to single precision, as a double."""
    return struct.unpack("<f", struct.pack("<f", value))[0]


def read_text(path):
    with open(path, "rb") as handle:
        return handle.read().decode("utf-8")


def check_schema(args, document, schema_id, what):
    try:
        validate(args, document, schema_id)
    except Exception as failure:  # jsonschema's ValidationError, or a missing schema
        check(False, "%s against %s: %s" % (what, schema_id, str(failure).splitlines()[0]))


def group_game_parameters(args, installation, root):
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["game-parameters", root, pack])
    check((code, out, err) == (0, "rules/game_parameters.json written\n", ""),
          "game-parameters: %d %r %r" % (code, out, err))
    text = read_text(os.path.join(pack, "rules", "game_parameters.json"))
    document = json.loads(text)
    expected = {name: single(value) if letter == "f" else value
                for name, letter, value in installation.GAME_PARAMETER_VALUES}
    typed = lambda members: [(name, type(value), value) for name, value in members.items()]  # noqa: E731
    check(typed(document["parameters"]) == typed(expected),
          "parameters %r, not %r" % (document["parameters"], expected))
    check('"gravity": 9.8100004196167,' in text and repr(single(9.81)) == "9.8100004196167",
          "gravity is not written with the float's exact value:\n" + text)
    check(text == json.dumps(document, indent=2, ensure_ascii=False) + "\n", "game_parameters.json layout")
    check_schema(args, document, "tdm.game_parameters", "game_parameters.json")

    weather = read_text(os.path.join(pack, "rules", "weather_parameters.json"))
    check(weather == read_text(os.path.join(args.golden, "weather_parameters.json")),
          "weather_parameters.json differs from the golden file:\n" + weather)
    check_schema(args, json.loads(weather), "tdm.weather_parameters", "weather_parameters.json")

    pis = os.path.join(root, "Data", "Script", "GameParameters.pis")
    with open(pis, "ab") as handle:
        handle.write(b"'iSPEED_x' 4\r\n")
    code, out, err = run(args, ["game-parameters", root, os.path.join(args.work, "refused")])
    check((code, out, err) == (1, "", "error: GameParameters.pis: key 'iSPEED_x' has a lower-case letter after "
                                      "its type letter\n"), "refused setting: %d %r %r" % (code, out, err))
    check(not os.path.exists(os.path.join(args.work, "refused", "rules")), "a refused setting wrote files")
    os.remove(pis)
    code, out, err = run(args, ["game-parameters", root, os.path.join(args.work, "missing")])
    check((code, err) == (1, "error: missing installation Data/Script/GameParameters.pis\n"),
          "missing file: %d %r" % (code, err))


def group_fonts(args, installation, root):
    import subprocess
    fonts = installation.fonts
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["fonts", root, pack])
    check((code, out, err) == (0, "%d font asset files written\n" % (2 * len(fonts.FONTS)), ""),
          "fonts: %d %r %r" % (code, out, err))
    arial = fonts.FONTS[0].document()["kerning"]
    check(["0000", "00ff", 2] in arial and ["0001", "0000", 2] in arial, "the overlapping kerning rows: %r" % arial)
    for font in fonts.FONTS:
        path = os.path.join(pack, "fonts", font.name + ".json")
        text = read_text(path)
        expected = font.document()
        check(text == json.dumps(expected, indent=2, ensure_ascii=False) + "\n",
              "%s differs from the generator's document" % path)
        check_schema(args, json.loads(text), "tdm.font", path)
        png = os.path.join(pack, "fonts", font.name + ".png")
        kind = subprocess.run(["identify", "-format", "%[channels] %z %w %h", png], capture_output=True)
        check(kind.stdout.decode() == "graya 8 %d %d" % (font.width, font.height),
              "%s: ImageMagick reads %r %r" % (png, kind.stdout, kind.stderr))
        pixels = subprocess.run(["convert", png, "-depth", "8", "graya:-"], capture_output=True).stdout
        levels = font.levels()
        check(pixels == bytes(b for level in levels for b in (level, 255 if level else 0)),
              "%s: the pixels differ from the generator's levels" % png)

    os.remove(os.path.join(root, "Data", "Fonts", fonts.FONTS[1].files[2]))
    code, out, err = run(args, ["fonts", root, os.path.join(args.work, "missing")])
    check((code, out, err) == (1, "", "error: missing font companion: %s\n" % fonts.FONTS[1].name),
          "missing atlas: %d %r %r" % (code, out, err))


GROUPS = {"game-parameters": group_game_parameters, "fonts": group_fonts}


def main(argv):
    return images_e2e.run_groups(argv, GROUPS, ("--importer", "--fixtures", "--schemas", "--golden", "--work"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
