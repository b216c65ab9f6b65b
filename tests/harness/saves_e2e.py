#!/usr/bin/env python3
"""The save and load commands and the save serialisation drives in the real
Tidemoor (run under xvfb-run).

Usage: saves_e2e.py --program EXE --pack DIR --fixtures DIR --scripts DIR --golden DIR --work DIR
       --schemas DIR --old-saves DIR

The scripts are harness_scripts.py's SAVE_SCRIPTS. Hidden, with SDL's dummy
audio driver, on copies of the fixture resort with a
stage (harness_pack.py --stage laid over the imported pack, as dumps_e2e.py
lays the plain resort):
  menu      "serial-save" and "save-tdm" in the main menu: FAILED
            "save-needs-settled-world" and "no world"; nothing written
  serial    "serial-save" writes savegames/save9000.tdm.save ("saved_at"
            1790841600, valid against the embedded tdm.save schema with
            python3-jsonschema); two saves of one frame are the same bytes
            (cmp), the copy into a new folder passes; "serial-load" logs the
            stage's comparison PASS and its index line; "serial-cleanup"
            removes the file; "serial-load" of a save document copies it into
            a fresh slot and compares nothing; "save-tdm" twice: one object
            count, the same bytes
            (also run headless)
  taken     with savegames/save9000.dat there, "serial-save" writes slot 9001
  index     "event-load-index" 2 before "serial-load": the comparison FAILED,
            the index line expected=2
  list      a headless list: the switch to its second script deletes the
            first's serial slot and forgets its panel slot
  old       "serial-load" of an old binary save (OLD_SAVES/saves/empty.dat of
            old_saves.py) converts it into slot 9000, then marks that slot;
            "convert-save" writes a valid tdm.save of it (the slot is
            cleaned up before the load: this resort's catalogue lacks a
            building the converted world names, which ends the game)
  panel     slots 0, 1 and 3 taken: "save-panel" finds slot 2, "save-confirm"
            writes it, "load-slot last" compares the stage, "load-slot 2"
            forgets first (no comparison)
WORK is emptied and refilled on every run. Exits 0 when every check passed.
"""
import filecmp
import json
import os
import re
import shutil
import subprocess
import sys

from dumps_e2e import resort_game

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "convert"))
from oldsave_e2e import schema_errors  # noqa: E402  (python3-jsonschema on a tdm.save document)

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
import harness_scripts  # noqa: E402

FAILURES = []
SAVED_AT = 1790841600
SAVE_LIST = b"ListBox(10,70,300,220,302,70,316,220,SaveListBox,15,6)\r\n"
COMPARISON = re.compile(r"autotest: (PASS|FAILED) event save/load state comparison$")
INDEX = re.compile(r"autotest: event index saved=(-?\d+) loaded=(-?\d+) expected=(-?\d+)$")


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def saves_game(args, fixture, name):
    """The resort's game directory. The imported pack has no loading screens,
    so the title stands in for both (a load draws one); the copy gives the
    in-game save menu the slot list the save writes from (SAVE_LIST)."""
    game = resort_game(args, fixture, name)
    screens = os.path.join(game, "packs", "base", "images", "screens")
    for picture in ("loading_1.png", "loading_2.png"):
        shutil.copyfile(os.path.join(screens, "title.png"), os.path.join(screens, picture))
    layout = os.path.join(game, "packs", "base", "gui", "in_game.gui")
    with open(layout, "rb") as f:
        text = f.read()
    with open(layout, "wb") as f:
        menu_at = text.index(b"DialogItem SaveGameMenu(")
        line_end = text.index(b"\n", text.index(b"{", menu_at)) + 1
        f.write(text[:line_end] + SAVE_LIST + text[line_end:])
    return game


def run(args, game, name, mode="--hidden"):
    """Runs the save script (or list) `name` hidden (under the virtual
    display) or, with mode "--headless", without a window."""
    for file_name, text in harness_scripts.SAVE_SCRIPTS.items():
        with open(os.path.join(args.work, file_name), "w") as out:
            out.write(text)
    script = os.path.join(args.work, name if name.endswith(".list") else name + ".txt")
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": os.path.join(args.work, "tmp")})
    command = [args.program, "--game-dir", game] + (["--headless", script] if mode == "--headless" else
                                                      ["--hidden", "--script", script])
    result = subprocess.run(command,
                            cwd=game, env=env, capture_output=True, text=True, timeout=300)
    with open(os.path.join(game, "tidemoor.log"), encoding="utf-8", errors="replace") as log:
        messages = [line.rstrip("\n").split("] ", 1)[-1] for line in log]
    return result.returncode, [m for m in messages if m.startswith("autotest: ")]


def between(lines, start, end):
    """The lines after the first `start` and before the next `end` (none
    without `start`; to the last line without `end`)."""
    if start not in lines:
        return []
    rest = lines[lines.index(start) + 1:]
    return rest[:rest.index(end)] if end in rest else rest


def comparisons(lines):
    return [(m.group(1), INDEX.match(n).groups() if INDEX.match(n) else None)
            for m, n in ((COMPARISON.match(a), b) for a, b in zip(lines, lines[1:] + [""])) if m]


def menu(args, fixture):
    game = saves_game(args, fixture, "menu")
    code, lines = run(args, game, "menu")
    failed = [l for l in lines if l.startswith("autotest: FAILED")]
    check(code == 6 and failed == ["autotest: FAILED serial save-needs-settled-world",
                                   "autotest: FAILED save-tdm out/menu.tdm.save: no world"],
          "menu: exit %d, FAILED lines %r" % (code, failed))
    saves = os.path.join(game, "savegames")
    check(not os.path.exists(os.path.join(game, "out")) and
          not [n for n in (os.listdir(saves) if os.path.isdir(saves) else []) if n.startswith("save9")],
          "menu: something was written")


def serial(args, fixture, mode="--hidden"):
    game = saves_game(args, fixture, "serial" + mode.replace("--", "-"))
    code, lines = run(args, game, "serial", mode)
    what = "serial" + (" headless" if mode == "--headless" else "")
    check(code == 0 and not [l for l in lines if "FAILED" in l], what + ": exit %d: %r" % (code, lines[-6:]))
    for label in ("world-save-nonempty", "save-copy"):
        check(lines.count("autotest: PASS serial " + label) == 2, what + ": two PASS lines of " + label)
    first = os.path.join(game, "copies", "new", "first.tdm.save")
    second = os.path.join(game, "copies", "second.tdm.save")
    check(os.path.isfile(first) and os.path.isfile(second) and filecmp.cmp(first, second, shallow=False),
          what + ": the two saves differ")
    if os.path.isfile(second):
        with open(second, encoding="utf-8") as handle:
            document = json.load(handle)
        check(document.get("header", {}).get("saved_at") == SAVED_AT, what + ": saved_at %r" %
              document.get("header", {}).get("saved_at"))
        errors = schema_errors(document, args.schemas)
        check(not errors, what + ": not a valid tdm.save: %r" % errors)
    check(not os.path.exists(os.path.join(game, "savegames", "save9000.tdm.save")), what + ": save9000 left behind")
    first_load = between(lines, "autotest: load-slot 9000", "autotest: cleaned ")
    found = comparisons(first_load)
    check(any(l.startswith("autotest: events load-after owner=") for l in first_load),
          what + ": no stage restored: %r" % first_load[:4])
    check(len(found) == 1 and found[0][0] == "PASS" and found[0][1] is not None and
          found[0][1][0] == found[0][1][1] == found[0][1][2], what + ": the comparison %r" % found)
    copy_load = between(lines, "autotest: cleaned ", "autotest: loaded-copy ")
    check("autotest: load-slot 9000" in copy_load and not comparisons(copy_load) and
          any(l.startswith("autotest: events load-after owner=") for l in copy_load),
          what + ": the file's load compared or did not run: %r" % copy_load[:6])
    saves = [re.match(r"autotest: save-tdm out/(a|b)\.tdm\.save objects=(\d+)$", l) for l in lines
             if l.startswith("autotest: save-tdm ")]
    check(len(saves) == 2 and all(saves) and saves[0].group(2) == saves[1].group(2) and int(saves[0].group(2)) > 0,
          what + ": save-tdm lines %r" % [s.group(0) if s else None for s in saves])
    outs = [os.path.join(game, "out", name) for name in ("a.tdm.save", "b.tdm.save")]
    check(all(map(os.path.isfile, outs)) and filecmp.cmp(*outs, shallow=False), what + ": the save-tdm files differ")


def taken(args, fixture):
    game = saves_game(args, fixture, "taken")
    os.makedirs(os.path.join(game, "savegames"), exist_ok=True)
    old = os.path.join(game, "savegames", "save9000.dat")
    with open(old, "wb") as out:
        out.write(b"old save")
    code, lines = run(args, game, "taken")
    check(code == 0 and "autotest: PASS serial world-save-nonempty" in lines, "taken: exit %d %r" % (code, lines[-4:]))
    check(os.path.isfile(os.path.join(game, "savegames", "save9001.tdm.save")) and
          not os.path.exists(os.path.join(game, "savegames", "save9000.tdm.save")), "taken: not slot 9001")
    with open(old, "rb") as f:
        check(f.read() == b"old save", "taken: the old save changed")


def index(args, fixture):
    game = saves_game(args, fixture, "index")
    code, lines = run(args, game, "index")
    found = comparisons(lines)
    check(code == 6 and len(found) == 1 and found[0][0] == "FAILED" and found[0][1] is not None and
          found[0][1][0] == found[0][1][1] and found[0][1][2] == "2", "index: %d %r" % (code, found))


def listed(args, fixture):
    game = saves_game(args, fixture, "list")
    code, lines = run(args, game, "list.list", "--headless")
    second = between(lines, "autotest: completed", "autotest: completed")
    check("autotest: PASS serial world-save-nonempty" in lines and
          [l for l in second if "FAILED" in l] == ["autotest: FAILED serial load-needs-save",
                                                   "autotest: FAILED no saved slot"],
          "list: the second script found the first's slots: %d %r" % (code, lines[-6:]))
    check(not os.path.exists(os.path.join(game, "savegames", "save9000.tdm.save")),
          "list: the serial slot outlived its script")


def old(args, fixture):
    game = saves_game(args, fixture, "old")
    os.makedirs(os.path.join(game, "old"))
    shutil.copyfile(os.path.join(args.old_saves, "saves", "empty.dat"), os.path.join(game, "old", "empty.dat"))
    code, lines = run(args, game, "old")
    converted = "autotest: convert-save old/empty.dat -> savegames\\save9000.tdm.save"
    check(code == 0 and lines.count(converted) == 1 and "autotest: load-slot 9000" in lines and
          lines.index(converted) < lines.index("autotest: load-slot 9000"), "old: %d %r" % (code, lines[-6:]))
    check("autotest: convert-save old/empty.dat -> conv/empty.tdm.save" in lines, "old: the convert-save line")
    check(not os.path.exists(os.path.join(game, "savegames", "save9000.tdm.save")), "old: slot 9000 left behind")
    document = os.path.join(game, "conv", "empty.tdm.save")
    if os.path.isfile(document):
        with open(document, encoding="utf-8") as handle:
            errors = schema_errors(json.load(handle), args.schemas)
        check(not errors, "old: the conversion is not a valid tdm.save: %r" % errors)
    else:
        check(False, "old: no conversion")


def panel(args, fixture):
    game = saves_game(args, fixture, "panel")
    saves = os.path.join(game, "savegames")
    os.makedirs(saves, exist_ok=True)
    for name in ("save0.dat", "save1.tdm.save", "save3.dat"):
        with open(os.path.join(saves, name), "wb") as out:
            out.write(b"taken")
    code, lines = run(args, game, "panel")
    check(code == 0 and not [l for l in lines if "FAILED" in l], "panel: exit %d: %r" % (code, lines[-6:]))
    check("autotest: new save slot 2" in lines, "panel: not slot 2")
    check(os.path.isfile(os.path.join(saves, "save2.tdm.save")), "panel: slot 2 not written")
    last = comparisons(between(lines, "autotest: load-slot 2", "autotest: reloaded "))
    check(len(last) == 1 and last[0][0] == "PASS", "panel: load-slot last compared %r" % last)
    numbered = between(lines, "autotest: reloaded ", "autotest: completed")
    check("autotest: load-slot 2" in numbered and not comparisons(numbered) and
          any(l.startswith("autotest: events load-after ") for l in numbered),
          "panel: load-slot 2 compared or did not load: %r" % numbered[:6])


def main():
    import argparse
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--fixtures", "--scripts", "--golden", "--work", "--schemas",
                   "--old-saves"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    for option in ("program", "pack", "fixtures", "scripts", "golden", "work", "schemas", "old_saves"):
        setattr(args, option, os.path.abspath(getattr(args, option)))
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    fixture = os.path.join(args.work, "fixture")
    subprocess.run([sys.executable, os.path.join(args.fixtures, "harness_pack.py"), fixture, "--stage"], check=True,
                   stdout=subprocess.DEVNULL)
    menu(args, fixture)
    serial(args, fixture)
    serial(args, fixture, "--headless")
    taken(args, fixture)
    index(args, fixture)
    listed(args, fixture)
    old(args, fixture)
    panel(args, fixture)
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
