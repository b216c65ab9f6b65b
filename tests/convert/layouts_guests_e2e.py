#!/usr/bin/env python3
"""The gui-layouts and guests steps of the real tdm-convert on the fixture
installation.

Usage: layouts_guests_e2e.py GROUP --importer EXE --fixtures DIR
                             --schemas DIR --work DIR

GROUP is one of:
  gui-layouts  each layout file is "#tdm-gui 1" and the generator's script
               decoded by python's cp1252 (cp1250 for the Polish one) codec as
               UTF-8; the script without a language is not converted;
               gui/layouts.json passes python3-jsonschema and lists the
               layouts in their order; an installation without GUI scripts
               gives its error
  guests       fifteen guest sets, each passing python3-jsonschema with the
               generator's types and names; without guests05.lde the step
               stops after four sets with its error

WORK is emptied and refilled on every run. Exits 0 when every check passed,
1 after printing the failed ones.
"""

import json
import os
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import images_e2e  # noqa: E402  (check, run and validate)
from images_e2e import check, pack_files, run, validate  # noqa: E402


def check_schema(args, document, schema_id, what):
    try:
        validate(args, document, schema_id)
    except Exception as failure:  # jsonschema's ValidationError, or a missing schema
        check(False, "%s against %s: %s" % (what, schema_id, str(failure).splitlines()[0]))


def group_gui_layouts(args, installation, root):
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["gui-layouts", root, pack])
    check((code, out, err) == (0, "6 GUI layout asset files written\n", ""), "gui-layouts: %d %r %r" % (code, out, err))
    sources = {"in_game.gui": ("GUI.lde", "cp1252"), "intro.gui": ("Intro.lde", "cp1252"),
               "main_menu.gui": ("MainMenu.lde", "cp1252"), "main_menu_pl.gui": ("MainMenu_POLISH.lde", "cp1250"),
               "game_won.gui": ("gamewon.lde", "cp1252")}
    files = pack_files(pack)
    check(sorted(files) == sorted(["gui/layouts.json"] + ["gui/" + name for name in sources]),
          "gui-layouts wrote %r" % sorted(files))
    for name, (script, codepage) in sources.items():
        text = installation.GUI_SCRIPTS[script].encode("latin-1").decode(codepage)
        check(files.get("gui/" + name) == b"#tdm-gui 1\n" + text.encode("utf-8"), "%s differs" % name)
    check(files.get("gui/game_won.gui", b"")[11:16] == b"//\xe2\x82\xac", "the euro sign of game_won.gui")
    document = json.loads(files.get("gui/layouts.json", b"{}").decode("utf-8"))
    check_schema(args, document, "tdm.gui_layouts", "gui/layouts.json")
    check(list(document.get("layouts", {})) == ["in_game", "intro", "main_menu", "reset_menu", "game_won"],
          "layout order %r" % document.get("layouts"))
    check(document.get("layouts", {}).get("reset_menu") == {"*": "main_menu.gui", "pl": "main_menu_pl.gui"},
          "reset_menu %r" % document.get("layouts", {}).get("reset_menu"))

    bare = os.path.join(args.work, "no-gui")
    shutil.copytree(root, bare)
    shutil.rmtree(os.path.join(bare, "Data", "Script", "GUI"))
    code, out, err = run(args, ["gui-layouts", bare, os.path.join(args.work, "pack-no-gui")])
    check((code, out, err) == (1, "", "error: no GUI scripts found in installation Data/Script/GUI\n"),
          "no GUI scripts: %d %r %r" % (code, out, err))


def group_guests(args, installation, root):
    pack = os.path.join(args.work, "pack")
    code, out, err = run(args, ["guests", root, pack])
    check((code, out, err) == (0, "15 guest sets written\n", ""), "guests: %d %r %r" % (code, out, err))
    sets = ["campaign_%02d" % n for n in range(1, 13)] + ["sandbox_easy", "sandbox_medium", "sandbox_hard"]
    files = pack_files(pack)
    check(sorted(files) == sorted("guests/%s.json" % name for name in sets), "guests wrote %r" % sorted(files))
    for n, name in enumerate(sets):
        document = json.loads(files.get("guests/%s.json" % name, b"{}").decode("utf-8"))
        check_schema(args, document, "tdm.guest_set", name)
        types = document.get("types", [{}, {}])
        check([t.get("key") for t in types] == ["tourist", "security_guard"], "%s keys" % name)
        tourist, guard = types[0], types[-1]
        check((tourist.get("money"), tourist.get("sprite"), tourist.get("nights"), tourist.get("drunk_type"),
               tourist.get("preferences"), tourist.get("max")) ==
              (100.0 + n, "woman_tourist", [2, 7], "flirt", {"alcohol": [0.0, 0.5]}, {"meals": 3}),
              "%s tourist %r" % (name, tourist))
        check((guard.get("money"), guard.get("colour"), guard.get("gender")) == (0.1, 44, "m"),
              "%s guard %r" % (name, guard))
        check(document.get("names") == {"surnames": ["Smith"], "male": ["Bob"], "female": ["Ann"]},
              "%s names" % name)

    partial = os.path.join(args.work, "no-guests05")
    shutil.copytree(root, partial)
    os.remove(os.path.join(partial, "Data", "Script", "guests05.lde"))
    pack = os.path.join(args.work, "pack-partial")
    code, out, err = run(args, ["guests", partial, pack])
    check((code, out, err) == (1, "", "error: missing installation Data/Script/guests05.lde\n"),
          "without guests05: %d %r %r" % (code, out, err))
    check(sorted(pack_files(pack)) == ["guests/campaign_%02d.json" % n for n in range(1, 5)],
          "without guests05 wrote %r" % sorted(pack_files(pack)))


GROUPS = {"gui-layouts": group_gui_layouts, "guests": group_guests}


def main(argv):
    return images_e2e.run_groups(argv, GROUPS, ("--importer", "--fixtures", "--schemas", "--work"))


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
