#!/usr/bin/env python3
"""The in-game screen in the real game window under a virtual X display.

Usage: in_game_window_e2e.py --program TIDEMOOR --pack DIR --fixtures DIR --golden DIR --work DIR

Makes a game directory of the imported fixture pack with game_pack.py's
"radar" variant (the radar's sprites, a radar at (8, 8) in every scenario,
the in-game options box and the camera's controls) and runs
`Tidemoor --game-dir GAME --script SCRIPT` on it (SDL_VIDEODRIVER=x11,
SDL_AUDIO_DRIVER=dummy). The script boots scenario 1 and then, through the
game's own input:
  - clicks the radar's minimap: the camera moves there;
  - centres the view on the first scenery item the world script placed
    (the variant lets the player remove every item), opens the scenery
    panel (S), presses its dozer button and clicks the item where the
    harness's "scenery-target" says the dozer finds its tile: the log holds
    "command: @N applied dozer x=C y=R" for that tile, the item is gone (one
    removable item fewer), the cash (the world paused meanwhile) rose by
    the fifth of its price that a removed item pays back and the demolition
    income by the same amount; Escape leaves the dozer;
  - presses Escape in the default mode: the options box opens (a capture
    of its rectangle equals the offscreen golden picture
    in_game_options_box.png, compare -fuzz 3%), and its
    button enters the camera mode, whose snapshot button saves a photo
    under photos/ and whose other button goes back;
  - presses Escape again, opens the drop-down list of screen sizes and
    chooses its second row: the screen becomes 1024 x 768 (the rows are the
    sizes the 1280 x 1024 display allows from 800 x 600 up).
The log must hold each step's line, and the program must end with 0.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
import gui_scripts  # noqa: E402  (the scenery panel's rectangle)
from window_checks import (FAILURES, check, finish_scripted_game, log_messages as messages,  # noqa: E402
                           start_scripted_game)


# The radar at (8, 8): its minimap (120 x 90) from (13, 27).
MINIMAP_POINT = (110, 100)
# The scenery panel (gui_scripts.SCENERY_PANEL) and its dozer button at (60, 165) inside it, 40 x 30.
DOZER_BUTTON = (gui_scripts.SCENERY_PANEL[0] + 80, gui_scripts.SCENERY_PANEL[1] + 180)
S_KEY = "0x53"
# The fixture's scenery items cost 20 each (installation.py): the item that
# leaves pays a fifth back into the cash and books it as demolition income.
SCENERY_REMOVAL_CASH = 4
# The options box at (200, 150): its list at (20, 60)-(220, 76), rows of the
# 12-point font 24 pixels high below it (800 x 600, then 1024 x 768); the camera button at (20, 200).
LIST_POINT = (300, 218)
SECOND_ROW = (300, 226 + 24 + 12)
CAMERA_BUTTON = (280, 364)
# The options box's rectangle without its last column and row (the world
# behind them moves), compared with its offscreen golden picture.
OPTIONS_BOX = (200, 150, 599, 449)
# The camera's controls at (200, 440): the snapshot at (20, 10), back at (160, 10).
SNAPSHOT_BUTTON = (280, 465)
BACK_BUTTON = (420, 465)
ESCAPE = "0x1B"

SCRIPT = "\n".join([
    "seed 1",
    "fixed-dt 0.02",
    "boot-gameplay scenario 1",
    "await world-loaded 30000",
    "wait 0 20",
    "log e2e radar before x=$camera-x y=$camera-y",
    "click %d %d" % MINIMAP_POINT,
    "wait 0 60",
    "log e2e radar after x=$camera-x y=$camera-y",
    "scenery-target centre", "wait 0 10",
    "scenery-target",
    "posted-key %s 1" % S_KEY, "wait 0 2", "posted-key %s 0" % S_KEY, "wait 0 100",
    "click %d %d" % DOZER_BUTTON, "wait 0 10",
    # The world stands still while the dozer works, so that only it changes the cash.
    "force-pause 1",
    "log e2e dozer before count=$target-count column=$target-column row=$target-row income=$demolish-income-today"
    " cash=$cash",
    "click $target-x $target-y", "wait 0 10",
    "log e2e dozer after income=$demolish-income-today cash=$cash",
    "force-pause 0",
    "scenery-target centre",
    "log e2e dozer left count=$target-count",
    "posted-key %s 1" % ESCAPE, "wait 0 2", "posted-key %s 0" % ESCAPE, "wait 0 30",
    "posted-key %s 1" % ESCAPE, "wait 0 2", "posted-key %s 0" % ESCAPE, "wait 0 5",
    "log e2e options shown",
    "wait 4000 10",
    "click %d %d" % CAMERA_BUTTON, "wait 0 10",
    "click %d %d" % SNAPSHOT_BUTTON, "wait 0 30",
    "click %d %d" % BACK_BUTTON, "wait 0 10",
    "posted-key %s 1" % ESCAPE, "wait 0 2", "posted-key %s 0" % ESCAPE, "wait 0 5",
    "click %d %d" % LIST_POINT, "wait 0 5",
    "click %d %d" % SECOND_ROW, "wait 0 30",
    "log e2e screen w=$render-width h=$render-height",
    "quit",
]) + "\n"


def fields(lines, prefix):
    """The key=value fields of the first line starting with `prefix`."""
    for line in lines:
        if line.startswith(prefix):
            return dict(part.split("=", 1) for part in line[len(prefix):].split() if "=" in part)
    return None


def check_dozer(lines):
    """The dozer's click removed the target item and paid its refund."""
    before = fields(lines, "autotest: e2e dozer before") or fields(lines, "e2e dozer before")
    after = fields(lines, "autotest: e2e dozer after") or fields(lines, "e2e dozer after")
    left = fields(lines, "autotest: e2e dozer left") or fields(lines, "e2e dozer left")
    if not check(None not in (before, after, left), "the dozer lines are logged: %r" % [l for l in lines if "dozer" in l]):
        return
    check(int(before["count"]) > 0, "the scenario placed scenery the dozer may remove: %s" % before)
    applied = re.compile(r"command: @\d+ applied dozer x=%s y=%s$" % (before["column"], before["row"]))
    check(any(applied.match(line) for line in lines), "the click is applied as a dozer command on tile %s,%s: %r"
          % (before["column"], before["row"], [l for l in lines if "dozer x=" in l]))
    check(int(left["count"]) == int(before["count"]) - 1, "the item is gone: %s -> %s" % (before, left))
    check(float(after["income"]) - float(before["income"]) == SCENERY_REMOVAL_CASH,
          "the demolition income rises by what the cash gains: %s -> %s" % (before, after))
    check(float(after["cash"]) - float(before["cash"]) == SCENERY_REMOVAL_CASH,
          "the cash gains only the removed item's fifth (the world stood still): %s -> %s" % (before, after))


def main(argv):
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--fixtures", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args(argv)
    shutil.rmtree(args.work, ignore_errors=True)
    process, game = start_scripted_game(args.program, args.pack, args.fixtures, args.work, "radar", SCRIPT)
    # While the options box is shown: a capture of the window, its rectangle
    # against the offscreen golden picture.
    deadline = time.time() + 60
    while time.time() < deadline and not any("e2e options shown" in line for line in messages(game)):
        time.sleep(0.2)
    time.sleep(0.5)
    found = subprocess.run(["xdotool", "search", "--name", "^Lidoria$"], capture_output=True, text=True)
    windows = found.stdout.split()
    capture = os.path.join(args.work, "options.png")
    if check(len(windows) == 1, "one game window: %s" % windows):
        taken = subprocess.run(["import", "-window", windows[0], capture], capture_output=True).returncode == 0
        if check(taken, "the window is captured"):
            left, top, right, bottom = OPTIONS_BOX
            box = os.path.join(args.work, "options_box.png")
            subprocess.run(["convert", capture, "-crop", "%dx%d+%d+%d" % (right - left, bottom - top, left, top),
                            "+repage", box], check=True)
            compared = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3%", box,
                                       os.path.join(args.golden, "in_game_options_box.png"), "null:"],
                                      capture_output=True, text=True)
            check(compared.stderr.split()[:1] == ["0"], "Escape opens the options box as drawn offscreen: %s"
                  % compared.stderr.strip())
    code, errors = finish_scripted_game(process, 120)
    lines = messages(game)
    check(code == 0, "exit code %d: %s" % (code, errors[-800:]))
    before = fields(lines, "autotest: e2e radar before") or fields(lines, "e2e radar before")
    after = fields(lines, "autotest: e2e radar after") or fields(lines, "e2e radar after")
    if check(before is not None and after is not None, "the radar lines are logged"):
        check((before["x"], before["y"]) != (after["x"], after["y"]),
              "the radar click moves the view: %s -> %s" % (before, after))
    check_dozer(lines)
    photos = os.path.join(game, "photos")
    shots = [name for name in os.listdir(photos)] if os.path.isdir(photos) else []
    check(len(shots) == 1 and shots[0].lower().endswith(".jpg"), "the camera mode saved one photo: %s" % shots)
    screen = fields(lines, "autotest: e2e screen") or fields(lines, "e2e screen")
    check(screen == {"w": "1024", "h": "768"}, "the drop-down's second row sets 1024 x 768: %s" % screen)
    if FAILURES:
        print("\n".join(lines[-40:]))
        return 1
    shutil.rmtree(args.work, ignore_errors=True)
    print("in-game window: every step passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
