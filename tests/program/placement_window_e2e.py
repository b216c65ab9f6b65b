#!/usr/bin/env python3
"""A building placed with the mouse in the real game window under a virtual
X display.

Usage: placement_window_e2e.py --program TIDEMOOR --pack DIR --golden PNG --work DIR

Runs `Tidemoor --game-dir GAME --no-settings` on a copy of the imported
fixture pack (SDL_VIDEODRIVER=x11, SDL_AUDIO_DRIVER=dummy, TDM_PLAYMOVIE=0).
Once a capture of the window (ImageMagick's `import -window`) equals the
main-menu golden, xdotool clicks "New game" and waits for the island to
replace the menu; the key B opens the build panel (its rectangle changes),
a click on the second tab's button shows the food page (the first
scenario's hotels page is empty), one picks its first thumbnail and one on
the panel's place button enters the building mode, which shows the box
"CancelBuildMode" (its rectangle changes). Over the map the ghost and its
footprint marks show (the picture around the pointer changes as it moves),
Space turns the ghost, and a click on the map is logged as "command: @N
applied|rejected place-building key=K x=.. y=.. dir=1" with the panel's
building (the fixture's first scenario offers no building that fits on its
map, so the command layer refuses it with "footprint does not fit" unless it
fits). Escape leaves the mode and closes the box. Then S opens the scenery
panel, whose first list (furniture) starts the scenery mode, and clicks on
points of the map, nearest the centre first, go on until the log holds
"command: @N applied place-scenery": the item is placed. Everything is
polled; the program is killed after 120 s.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
import gui_scripts  # noqa: E402  (the panels' rectangles)

from window_checks import (FAILURES, GameRun, capture, check, click, differing_pixels, fresh_game,  # noqa: E402
                           game_window, key, log_messages, move, poll, window_arguments)

DEADLINE_SECONDS = 120
# The main menu's "New game" button (gui_scripts.GAME_SCREENS["main_menu"]:
# MainMenu centred at (200, 150), the button at (40, 70) inside it, 120 x 28).
NEW_GAME_BUTTON = (200 + 40 + 60, 150 + 70 + 14)
# The build panel: the first tab's list starts at (PANEL_LIST_LEFT,
# PANEL_LIST_TOP) inside it (thumbnails 32 x 24), its place button at
# (270, 165) (120 x 28).
_BX, _BY = gui_scripts.BUILD_PANEL[:2]
FIRST_THUMBNAIL = (_BX + gui_scripts.PANEL_LIST_LEFT + 16, _BY + gui_scripts.PANEL_LIST_TOP + 12)
# The second tab's button (22 x 20) at the top of its page, TAB_STEP pixels right of the first.
FOOD_TAB = (_BX + gui_scripts.TAB_STEP + 11, _BY + 10)
PLACE_BUTTON = (_BX + 270 + 60, _BY + 165 + 14)
# Points of the map clear of the panels and the radar, nearest the centre
# first: the building mode's (the build panel is closed then) and the
# scenery mode's (left of the scenery panel or above it).
MAP_POINTS = sorted(((x, y) for x in range(300, 581, 40) for y in range(240, 421, 30)),
                    key=lambda p: (p[0] - 440) ** 2 + (p[1] - 330) ** 2)
# The fixture's scenery items (installation.SCENERY_ITEMS) the probe looks for.
PROBED_SCENERY = ("palmtree", "bench", "flowerbed")


def around(point, half=60):
    return (point[0] - half, point[1] - half, point[0] + half, point[1] + half)


def command_lines(game, kind):
    pattern = re.compile(r"command: @\d+ (applied|rejected) " + kind + r"\b")
    return [m for m in log_messages(game) if pattern.match(m)]


def click_until(window, game, kind, points, deadline, wanted):
    """Clicks the points in turn until a click is logged as a `kind` command
    line for which wanted(line) holds; returns that line, or None. Each
    click must be logged as one such command."""
    seen = len(command_lines(game, kind))
    for point in points:
        if time.time() > deadline:
            break
        click(window, point)
        lines = poll(lambda: command_lines(game, kind)[seen:] or None, min(deadline, time.time() + 5))
        if not check(lines is not None, "a click at %r over the map is logged as a %s command" % (point, kind)):
            return None
        seen += len(lines)
        found = [line for line in lines if wanted(line)]
        if found:
            return found[0]
    return None


def run(args, window, game, work, deadline):
    menu = os.path.join(work, "menu.png")

    def menu_shown():
        return capture(window, menu) and differing_pixels(args.golden, menu) == 0
    if not check(poll(menu_shown, deadline), "a capture of the window equals the main-menu golden"):
        return
    click(window, NEW_GAME_BUTTON)
    island = os.path.join(work, "island.png")

    def island_shown():
        return capture(window, island) and (differing_pixels(menu, island) or 0) > 800 * 600 // 2
    if not check(poll(island_shown, deadline), "the island replaces the menu after \"New game\""):
        return
    time.sleep(1.0)
    capture(window, island)

    key(window, "b")
    panel = os.path.join(work, "build_panel.png")

    def panel_shown():
        return capture(window, panel) and (differing_pixels(island, panel, gui_scripts.BUILD_PANEL) or 0) > 2000
    if not check(poll(panel_shown, deadline), "B opens the build panel"):
        return
    click(window, FOOD_TAB)
    click(window, FIRST_THUMBNAIL)
    click(window, PLACE_BUTTON)
    mode = os.path.join(work, "building_mode.png")

    def cancel_box_shown():
        return capture(window, mode) and (differing_pixels(panel, mode, gui_scripts.CANCEL_BUILD_BOX) or 0) > 1000
    if not check(poll(cancel_box_shown, deadline), "the place button enters the building mode (\"CancelBuildMode\")"):
        return
    # The ghost and its marks follow the pointer.
    first, second = MAP_POINTS[0], (MAP_POINTS[0][0] - 120, MAP_POINTS[0][1])
    at_first = os.path.join(work, "ghost_first.png")
    at_second = os.path.join(work, "ghost_second.png")
    move(window, second)
    time.sleep(0.5)
    capture(window, at_second)
    move(window, first)

    def ghost_moved():
        return capture(window, at_first) and (differing_pixels(at_second, at_first, around(first)) or 0) > 20
    check(poll(ghost_moved, deadline), "the ghost and its footprint marks show under the pointer")
    key(window, "space")
    building = re.compile(r"command: @\d+ (applied|rejected) place-building key=\S+ x=\d+ y=\d+ dir=(\d)( \((.*)\))?$")
    line = click_until(window, game, "place-building", MAP_POINTS[:1], deadline, lambda l: True)
    match = building.match(line or "")
    if not check(match is not None, "a click over the map queues the panel's building: %r" % line):
        return
    check(match.group(2) == "1", "Space turned the ghost once before the click: %r" % line)
    check(match.group(1) == "applied" or match.group(4) == "footprint does not fit",
          "the command layer applies the building or finds that its footprint does not fit: %r" % line)
    if match.group(1) == "rejected":
        key(window, "Escape")

    # The scenery panel's first list starts the scenery mode; clicks steer
    # towards the tile where the headless probe found that the item fits.
    time.sleep(0.5)
    key(window, "s")
    time.sleep(1.0)
    key(window, "Down", 0.15)  # a few rows down: the fitting tile lies below the first view
    time.sleep(1.5)
    scenery = re.compile(r"command: @\d+ (applied|rejected) place-scenery key=(\S+) x=(\d+) y=(\d+) dir=\d")
    point = (600, 400)
    placed = None
    for _ in range(16):
        line = click_until(window, game, "place-scenery", [point], deadline, lambda l: True)
        match = scenery.match(line or "")
        if not check(match is not None, "a click over the map queues the scenery panel's item: %r" % line):
            return
        if match.group(1) == "applied":
            placed = line
            break
        target = args.fits.get(match.group(2))
        if not check(target is not None, "the probe knows where %s fits: %r" % (match.group(2), args.fits)):
            return
        dx, dy = target[0] - int(match.group(3)), target[1] - int(match.group(4))
        x = min(max(point[0] + 28 * dx + (6 if dx > 0 else -6 if dx < 0 else 0), 120), 790)
        y = min(max(point[1] + 16 * dy + (4 if dy > 0 else -4 if dy < 0 else 0), 60), 590)
        _, _, right, bottom = gui_scripts.SCENERY_PANEL
        point = (x, max(y, bottom + 10) if x <= right + 10 else y)
    check(placed is not None, "a click on a free tile places the scenery panel's first item: %r"
          % command_lines(game, "place-scenery")[-3:])


def probe_fits(args, work):
    """{scenery key: (x, y)} of the first tile where each fixture item fits
    in scenario 1, from the harness's place-find in a headless run."""
    game = os.path.join(work, "probe")
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    script = os.path.join(work, "probe.txt")
    with open(script, "w") as out:
        out.write("seed 1\nfixed-dt 0.02\nboot-gameplay scenario 1\nawait world-loaded 30000\nstep 5\n")
        out.write("".join("place-find scenery %s 0\n" % key for key in PROBED_SCENERY) + "quit\n")
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_VIDEODRIVER": "offscreen", "SDL_AUDIO_DRIVER": "dummy"})
    subprocess.run([args.program, "--game-dir", game, "--hidden", "--script", script], cwd=game, env=env,
                   capture_output=True, timeout=120)
    found = [m for m in log_messages(game) if m.startswith("autotest: place-find ")]
    fits = {}
    for key, line in zip(PROBED_SCENERY, found):
        match = re.match(r"autotest: place-find found=1 x=(\d+) y=(\d+)", line)
        if match:
            fits[key] = (int(match.group(1)), int(match.group(2)))
    return fits


def main():
    args = window_arguments()
    work = args.work
    game = fresh_game(args.pack, work)
    args.fits = probe_fits(args, work)
    deadline = time.time() + DEADLINE_SECONDS
    with GameRun(args.program, game, work):
        window = poll(game_window, deadline)
        if check(window is not None, "xdotool finds the one game window"):
            run(args, window, game, work, deadline)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
