#!/usr/bin/env python3
"""The save-slot drivers in the real Tidemoor (run under xvfb-run).

Usage: save_slots_e2e.py --program EXE --pack DIR --fixtures DIR --scripts DIR --golden DIR --work DIR

Hidden, with SDL's dummy audio driver, on the fixture resort laid over a copy
of the imported pack (whose in-game screen holds the load and save menus with
their slot lists): SCRIPTS/save-slots.txt exits 0 with no FAILED line; every
"call-drive" line is there with the calls its driver counts; the check
counters report the checks each driver makes for its repetitions; the game's
save folder (a save document and another file put there first) is the same
before and after, byte for byte. WORK is emptied and refilled on every run.
Exits 0 when every check passed.
"""
import json
import os
import shutil
import sys

from dumps_e2e import resort_game, resort_run, run

FAILURES = []

# The drivers' repetitions in the script, and the calls each driver's own
# counter gains (the load checks count one check a repetition; the others
# count theirs under other labels).
DRIVES = [("ui.save-slots-drive-lists", 7, 0), ("ui.save-slots-drive-deletes", 7, 0),
          ("ui.save-game-scan-slots", 7, 0), ("ui.save-game-write", 7, 0),
          ("ui.save-slots-load-checks", 3, 3)]
LIST_COUNTS = [0, 1, 17, 33, 279]


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def lists_checks(repetitions):
    """The checks of one lists repetition: three fills, two selected rows,
    for each of up to three marks the info rows and the image (and the
    request for a marked row), the unfilled info box and the cleared records."""
    total = 0
    for i in range(repetitions):
        count = LIST_COUNTS[i % 5]
        marks = [m for m in (-1, 0, count - 1) if m < count]
        total += 3 + 1 + 2 + sum(3 if m >= 0 else 2 for m in marks) + 1 + 1
    return total


def folder_state(folder):
    out = {}
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            out[name] = f.read()
    return out


def main():
    args, fixture = resort_run()
    game = resort_game(args, fixture, "resort")
    # A saved game loads behind one of the loading screens; the imported
    # installation has none, so the title picture stands in for both.
    screens = os.path.join(game, "packs", "base", "images", "screens")
    for name in ("loading_1.png", "loading_2.png"):
        shutil.copyfile(os.path.join(screens, "title.png"), os.path.join(screens, name))
    saves = os.path.join(game, "savegames")
    os.makedirs(saves)
    header = {"saved_at": 1700000000, "scenario": "sandbox1", "sandbox": True, "title": "KEPT", "title_text": "Kept",
              "day": 4, "day_time": 9.5, "cash": 100.0, "guests": 3, "packs": [{"id": "base"}],
              "converted_from": None}
    with open(os.path.join(saves, "save5.tdm.save"), "w") as f:
        json.dump({"format": "tdm.save", "version": 2, "header": header, "world": {}}, f)
    with open(os.path.join(saves, "notes.txt"), "wb") as f:
        f.write(b"not a save\n")
    before = folder_state(saves)

    code, lines = run(args, game, os.path.join(args.scripts, "save-slots.txt"))
    failed = [l for l in lines if "FAILED" in l]
    check(code == 0 and not failed, "exit code %d, FAILED lines %r" % (code, failed[:10]))
    for label, repetitions, delta in DRIVES:
        want = "autotest: call-drive %s %d calls-delta=%d" % (label, repetitions, delta)
        check(want in lines, "no line %r" % want)
    reports = {}
    for line in lines:
        words = line.split()
        if words[:2] == ["autotest:", "call-report"] and len(words) == 4:
            reports[words[2]] = int(words[3].split("=", 1)[1])
    expected = {
        # 7 lists repetitions and the 7 deletes, four from the load list.
        "ui.save-slots-lists-checks": lists_checks(7) + 7,
        "ui.save-slots-delete-selected-load": 3,
        "ui.save-slots-delete-selected-save": 4,
        # 7 scans and 7 writes, one check each.
        "ui.save-slots-fixture": 14,
        "ui.save-slots-load-pending-save": 3,
    }
    check(reports == expected, "check counters %r, expected %r" % (reports, expected))
    check(folder_state(saves) == before, "the game's save folder changed: %r" % sorted(os.listdir(saves)))
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
