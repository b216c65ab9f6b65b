#!/usr/bin/env python3
"""The demonstration of `make run` played in the real game window under a
virtual X display, each step's picture compared with its golden.

Usage: demo_window_e2e.py --program TIDEMOOR --pack DIR --demo SCRIPT --golden DIR --work DIR

On a copy of the imported fixture pack (the title screen standing in for a
loading screen the pack lacks), `Tidemoor --game-dir GAME --script S` plays
scripts/demo.txt (SDL_AUDIO_DRIVER=dummy) with every `shot shots/<step>`
turned into `expect-shot <step> TOLERANCE MAX_PERCENT` against
GOLDEN/<step>.png: the intro, the menu, New game on scenario 1's island with
its builders' yard, hotel, bar and shop, a bar placed and raised by the
builders, the guests off the ferry, a save, the save loaded, the build
panel. Checks: the
program ends with 0, every step's expect-shot passes, the log holds every
step's "demo:" line and no FatalError, the menu's shot is taken in the
main menu, the island's steps show more than 64 colours, more than three
buildings stand, guests have arrived and some have left, and the loaded
save holds the buildings and guests that were saved. With
TDM_UPDATE_GOLDEN=1 the shots become the goldens.
"""

import argparse
import os
import re
import shutil
import subprocess
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from window_checks import FAILURES, check, log_messages  # noqa: E402

# Per channel, and the share of pixels that may differ beyond it: the world's
# animation (the sea's glints, the guests' steps) moves a few pixels.
TOLERANCE = 4
MAX_PERCENT = 0.5
ISLAND_STEPS = ("03-island", "04-site", "05-built", "06-guests", "07-saved", "08-loaded")
LEAST_COLOURS = 64
# The game core's state of the main menu (the intro is 2).
MAIN_MENU = "1"


def colours(path):
    result = subprocess.run(["identify", "-format", "%k", path], capture_output=True, text=True)
    return int(result.stdout or 0)


def demo_script(text):
    """The demonstration with its shots compared against the goldens."""
    return re.sub(r"^shot shots/(\S+)$", r"expect-shot \1 %d %g" % (TOLERANCE, MAX_PERCENT), text, flags=re.M)


def facts(lines, step):
    """The name=value words of the step's demo line."""
    for line in lines:
        if line.startswith("autotest: demo: %s" % step):
            return dict(word.split("=", 1) for word in line.split()[3:] if "=" in word)
    return None


def main(argv):
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--demo", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args(argv)
    shutil.rmtree(args.work, ignore_errors=True)
    game = os.path.join(args.work, "game")
    pack = os.path.join(game, "packs", "base")
    shutil.copytree(args.pack, pack)
    screens = os.path.join(pack, "images", "screens")
    for picture in ("loading_1.png", "loading_2.png"):
        if not os.path.exists(os.path.join(screens, picture)):
            shutil.copyfile(os.path.join(screens, "title.png"), os.path.join(screens, picture))
    with open(args.demo, encoding="utf-8") as handle:
        text = handle.read()
    steps = re.findall(r"^shot shots/(\S+)$", text, flags=re.M)
    os.makedirs(os.path.join(game, "golden"))
    for step in steps:
        golden = os.path.join(args.golden, step + ".png")
        if os.path.exists(golden):
            shutil.copyfile(golden, os.path.join(game, "golden", step + ".png"))
    script = os.path.join(game, "demo.txt")
    with open(script, "w", encoding="utf-8") as handle:
        handle.write(demo_script(text))
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_") or k == "TDM_UPDATE_GOLDEN"}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "TMPDIR": args.work})
    result = subprocess.run([args.program, "--game-dir", game, "--script", script], cwd=game, env=env,
                            capture_output=True, text=True, timeout=300)
    lines = log_messages(game)
    check(result.returncode == 0, "the demonstration ends with 0, not %d: %s" % (result.returncode, result.stderr[-800:]))
    check(not any("FatalError" in line for line in lines), "no FatalError in tidemoor.log")
    updating = os.environ.get("TDM_UPDATE_GOLDEN") == "1"
    for step in steps:
        verdicts = [line for line in lines if re.match(r"autotest: (PASS|FAILED) expect-shot %s " % re.escape(step), line)]
        if not updating:
            check(len(verdicts) == 1 and verdicts[0].startswith("autotest: PASS"),
                  "%s: the shot matches its golden: %s" % (step, verdicts))
        check(facts(lines, step) is not None, "%s: the log holds its demo line" % step)
        capture = os.path.join(game, "captures", step + ".png")
        if step in ISLAND_STEPS:
            check(os.path.exists(capture) and colours(capture) > LEAST_COLOURS,
                  "%s: the picture shows more than %d colours" % (step, LEAST_COLOURS))
        if updating and os.path.exists(capture):
            # The same pixels, compressed (the capture is stored plain).
            subprocess.run(["convert", capture, "-define", "png:compression-level=9",
                            "PNG24:" + os.path.join(args.golden, step + ".png")], check=True)
    menu, island, site, guests, loaded = (facts(lines, s) or {}
                                          for s in ("02-menu", "03-island", "04-site", "06-guests", "08-loaded"))
    check(menu.get("state") == MAIN_MENU, "the menu's shot is taken in the main menu, not the intro: %s" % menu)
    check(int(island.get("buildings", 0)) > 3, "New game: more than three buildings stand: %s" % island)
    check(int(site.get("buildings", 0)) == int(island.get("buildings", 0)) + 1, "the bar's site stands: %s" % site)
    check(int(guests.get("arrived", 0)) > 0 and int(guests.get("left", 0)) > 0,
          "guests have arrived and some have left: %s" % guests)
    check(loaded.get("buildings") == site.get("buildings") and loaded.get("guests") == guests.get("guests"),
          "the loaded save holds the saved resort: %s after %s" % (loaded, guests))
    if FAILURES:
        print("%d check(s) failed" % len(FAILURES))
        return 1
    print("the demonstration played through")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
