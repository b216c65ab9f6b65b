#!/usr/bin/env python3
"""A running game saved, loaded again and left for the main menu in the real
game window under a virtual X display.

Usage: save_load_window_e2e.py --program TIDEMOOR --pack DIR --golden PNG --work DIR

Runs `Tidemoor --game-dir GAME --no-settings` on a copy of the imported
fixture pack (with the two loading pictures a load shows, copies of its
title picture, and the in-game layout's way out of a running game,
gui_scripts.IN_GAME_EXIT; window_checks.window_environment). Once a capture
equals the main-menu golden, xdotool clicks "New game" and waits for the
island ("scenario s1 started"); then, through the game's own input:
  - P pauses: the pause box shows; its Save button leaves the box for the
    save menu ("gui: PauseBox closes for the save menu", "gui: save menu
    opened"), whose empty-slot row is chosen;
  - the menu's Save writes slot 0 ("save: slot 0 written (savegames/
    save0.tdm.save, N bytes)", the file holds N bytes) and shows the OK box,
    whose OK closes it;
  - F5 closes the save menu and opens the load menu ("gui: load menu
    opened"), which lists the save; a click picks its row and Load brings
    the saved world back: "load: slot 0 (s1, day 1)", the island replaces
    the menu (the load menu is gone) and the strip under the map is the
    frame's black background only;
  - Escape opens the in-game options box, whose Exit asks first (the exit
    confirm box shows); Cancel closes that box and the game goes on; Exit
    again and OK leave the game ("gui: the running game ends for the main
    menu") for the menus' scenario screen, with only the black background
    around it; its Cancel shows the main menu, equal to the golden again.
The log also holds "intro movie: skipped (...)" with its reason (the window
environment turns the movie off), one "Settings: save" before the scenario starts (the
first, which writes the missing file; the screen changes after it change no
setting, so they save nothing) and no mismatch line of an empty text
template.
Each step's picture is kept in the work folder when a check fails.
Everything is polled; the program is killed after 150 s.
"""

import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures"))
import gui_scripts  # noqa: E402  (the way out of a running game)

from window_checks import (FAILURES, GameRun, capture, check, click, differing_pixels, fresh_game,  # noqa: E402
                           game_window, key, log_messages, move, poll, strip_colours, window_arguments)

DEADLINE_SECONDS = 150
# The main menu's "New game" button (MainMenu centred at (200, 150), the
# button at (40, 70) inside it, 120 x 28).
NEW_GAME_BUTTON = (200 + 40 + 60, 150 + 70 + 14)
# The in-game layout's boxes, centred on the 800 x 600 screen ("CY"):
# PauseBox (250, 225)-(550, 375) with Save at (160, 100); SaveGameMenu and
# LoadGameMenu (220, 150)-(580, 450) with their first button at (20, 240)
# and the load list from (10, 40), rows 15 high; SaveOKBox (250, 220)-(550,
# 380) with OK at (20, 110). Buttons are 120 x 28.
PAUSE_BOX = (250, 225, 550, 375)
PAUSE_SAVE = (250 + 160 + 60, 225 + 100 + 14)
MENU_BOX = (220, 150, 580, 450)
MENU_FIRST_BUTTON = (220 + 20 + 60, 150 + 240 + 14)
LOAD_FIRST_ROW = (220 + 10 + 60, 150 + 40 + 7)
OK_BOX = (250, 220, 550, 380)
OK_BUTTON = (250 + 20 + 60, 220 + 110 + 14)
# gui_scripts.IN_GAME_EXIT: the options box's Exit at (160, 100), the
# confirm box's OK at (20, 90) and Cancel at (160, 90).
OPTIONS_BOX = gui_scripts.IN_GAME_OPTIONS_BOX
OPTIONS_EXIT = (OPTIONS_BOX[0] + 160 + 60, OPTIONS_BOX[1] + 100 + 14)
EXIT_BOX = gui_scripts.IN_GAME_EXIT_BOX
EXIT_OK = (EXIT_BOX[0] + 20 + 60, EXIT_BOX[1] + 90 + 14)
EXIT_CANCEL = (EXIT_BOX[0] + 160 + 60, EXIT_BOX[1] + 90 + 14)
LEFT_FOR_MENU = r"^gui: the running game ends for the main menu$"
# The menus' boxes (MainMenu, ScenarioScreen) centred at (200, 150), 400 x
# 300; the scenario screen's Cancel at (40, 230) inside it.
MENU_SCREEN_BOX = (200, 150, 600, 450)
SCENARIO_CANCEL = (200 + 40 + 60, 150 + 230 + 14)


def logged(game, pattern, deadline):
    """The first log message matching the pattern, polled until the deadline."""
    compiled = re.compile(pattern)
    return poll(lambda: next((m for m in log_messages(game) if compiled.search(m)), None), deadline)


def changed(window, work, name, before, region, deadline, least=1000):
    """Polls captures into NAME.png until REGION differs from BEFORE in more
    than LEAST pixels; the picture's path, or None."""
    path = os.path.join(work, name + ".png")

    def differs():
        return capture(window, path) and (differing_pixels(before, path, region) or 0) > least
    return path if poll(differs, deadline) else None


def walk(window, work, before, steps, deadline):
    """Runs the steps (input, picture name, region, what it shows) in turn:
    after each input the region must change from the picture before it. The
    last picture, or None at the first step whose region never changes."""
    for give, name, region, what in steps:
        give()
        before = changed(window, work, name, before, region, deadline)
        if not check(before is not None, what):
            return None
    return before


def run(args, window, game, work, deadline):
    menu = os.path.join(work, "menu.png")
    if not check(poll(lambda: capture(window, menu) and differing_pixels(args.golden, menu) == 0, deadline),
                 "a capture of the window equals the main-menu golden"):
        return
    click(window, NEW_GAME_BUTTON)
    island = changed(window, work, "island", menu, None, deadline, 800 * 600 // 2)
    if not check(island is not None, "the island replaces the menu after \"New game\""):
        return
    check(logged(game, r"^scenario s1 started$", deadline), "the new game is logged: \"scenario s1 started\"")
    time.sleep(1.0)
    capture(window, island)

    save_menu = walk(window, work, island, [
        (lambda: key(window, "p"), "pause_box", PAUSE_BOX, "P shows the pause box"),
        (lambda: click(window, PAUSE_SAVE), "save_menu", MENU_BOX, "the pause box's Save opens the save menu"),
    ], deadline)
    if save_menu is None:
        return
    check(logged(game, r"^gui: PauseBox closes for the save menu$", deadline), "the pause box gives way, logged")
    check(logged(game, r"^gui: save menu opened$", deadline), "the save menu's opening is logged")

    click(window, MENU_FIRST_BUTTON)
    written = logged(game, r"^save: slot 0 written \(savegames/save0\.tdm\.save, (\d+) bytes\)$", deadline)
    if not check(written is not None, "Save writes slot 0: %r" % [m for m in log_messages(game) if "save" in m]):
        return
    size = int(re.search(r"(\d+) bytes", written).group(1))
    saved = os.path.join(game, "savegames", "save0.tdm.save")
    check(os.path.isfile(saved) and os.path.getsize(saved) == size, "the file holds the logged %d bytes" % size)
    ok_box = changed(window, work, "save_ok", save_menu, OK_BOX, deadline, 200)
    check(ok_box is not None, "the OK box shows after the save")
    click(window, OK_BUTTON)
    time.sleep(0.5)

    before_load_menu = os.path.join(work, "before_load_menu.png")
    capture(window, before_load_menu)
    key(window, "F5")
    check(logged(game, r"^gui: load menu opened$", deadline), "F5 opens the load menu, logged")
    load_menu = changed(window, work, "load_menu", before_load_menu, MENU_BOX, deadline, 200)
    check(load_menu is not None, "the load menu replaces the save menu")
    click(window, LOAD_FIRST_ROW)
    time.sleep(0.3)
    click(window, MENU_FIRST_BUTTON)
    loaded = logged(game, r"^load: slot 0 \(s1, day 1\)$", deadline)
    if not check(loaded is not None, "Load brings slot 0 back: %r"
                 % [m for m in log_messages(game) if m.startswith("load")]):
        return
    time.sleep(1.5)
    back = os.path.join(work, "loaded.png")
    check(capture(window, back), "the window is captured after the load")
    menu_left = differing_pixels(load_menu, back, MENU_BOX) if load_menu else None
    check(menu_left is not None and menu_left > 1000, "the load menu is gone after the load (%r)" % menu_left)
    from_menu = differing_pixels(menu, back)
    check(from_menu is not None and from_menu > 800 * 600 // 2, "the loaded island shows, not the menu (%r)"
          % from_menu)
    colours = strip_colours(back)
    check(black_only(colours), "the strip under the map is the black background only: %s" % colours[:6])
    leave_for_the_menu(args, window, game, work, back, deadline)


def leave_for_the_menu(args, window, game, work, island, deadline):
    """Escape, the options box's Exit, Cancel (the game goes on), Exit and OK:
    the main menu."""
    kept = walk(window, work, island, [
        (lambda: key(window, "Escape"), "options_box", OPTIONS_BOX, "Escape opens the in-game options box"),
        (lambda: click(window, OPTIONS_EXIT), "exit_box", EXIT_BOX,
         "the options box's Exit asks first: the exit confirm box shows"),
        (lambda: click(window, EXIT_CANCEL), "exit_cancelled", EXIT_BOX, "Cancel closes the exit confirm box"),
    ], deadline)
    if kept is None:
        return
    time.sleep(1.0)
    still = os.path.join(work, "still_in_game.png")
    check(capture(window, still) and (differing_pixels(args.golden, still) or 0) > 800 * 600 // 2,
          "after Cancel the island still shows, not the menu")
    check(not any(re.search(LEFT_FOR_MENU, m) for m in log_messages(game)), "Cancel does not leave the game")
    if walk(window, work, still, [(lambda: click(window, OPTIONS_EXIT), "exit_box_again", EXIT_BOX,
                                   "Exit asks again")], deadline) is None:
        return
    click(window, EXIT_OK)
    check(logged(game, LEFT_FOR_MENU, deadline), "OK leaves the running game, logged")
    # The menus come back on the scenario screen, with nothing of the world
    # left around it; its Cancel shows the main menu as it first was.
    scenarios = os.path.join(work, "scenario_screen.png")

    def scenario_screen_shown():
        return (capture(window, scenarios) and (differing_pixels(island, scenarios) or 0) > 800 * 600 // 2
                and black_only(colours_outside(scenarios, MENU_SCREEN_BOX)))
    if not check(poll(scenario_screen_shown, deadline), "the scenario screen shows on the black background only: %s"
                 % colours_outside(scenarios, MENU_SCREEN_BOX)[:6]):
        return
    click(window, SCENARIO_CANCEL)
    move(window, (0, 0))  # the pointer away from the buttons, as for the golden
    menu = os.path.join(work, "menu_again.png")
    check(poll(lambda: capture(window, menu) and differing_pixels(args.golden, menu) == 0, deadline),
          "its Cancel shows the main menu, equal to its golden (AE %r)" % differing_pixels(args.golden, menu))


def black_only(colours):
    return len(colours) == 1 and "#000000" in colours[0]


def colours_outside(path, box):
    """The distinct colours of a capture outside the box (as ImageMagick's
    histogram lines)."""
    left, top, right, bottom = box
    result = subprocess.run(["convert", path, "-fill", "black", "-draw",
                             "rectangle %d,%d %d,%d" % (left, top, right - 1, bottom - 1),
                             "-format", "%c", "histogram:info:-"], capture_output=True, text=True)
    return [line.strip() for line in result.stdout.splitlines() if line.strip()]


def check_log(game):
    """The lines a bug report needs are there, the noise is not."""
    messages = log_messages(game)
    check(any(re.search(r"intro movie: skipped \((PlayMovie=0|play_movie is off)\)", m) for m in messages),
          "the skipped movie is logged with its reason")
    # From the intro to the menu and on to the island the screen changes
    # twice with nothing set: only the first save, which writes the missing
    # file, comes before the scenario starts.
    started = messages.index("scenario s1 started") if "scenario s1 started" in messages else len(messages)
    saves = [m for m in messages[:started] if m.startswith("Settings: save ")]
    check(len(saves) == 1, "unchanged settings are not saved on every screen change: %r" % saves)
    empty = [m for m in messages if m.rstrip() == "text template does not match its arguments:"]
    check(not empty, "no mismatch line of an empty text template (%d)" % len(empty))


def main():
    args = window_arguments()
    work = args.work
    game = fresh_game(args.pack, work)
    pack = os.path.join(game, "packs", "base")
    screens = os.path.join(pack, "images", "screens")
    for name in ("loading_1.png", "loading_2.png"):
        shutil.copyfile(os.path.join(screens, "title.png"), os.path.join(screens, name))
    with open(os.path.join(pack, "gui", "in_game.gui"), "ab") as layout:
        layout.write(gui_scripts.IN_GAME_EXIT.encode("ascii"))
    deadline = time.time() + DEADLINE_SECONDS
    with GameRun(args.program, game, work):
        window = poll(game_window, deadline)
        if check(window is not None, "xdotool finds the one game window"):
            run(args, window, game, work, deadline)
        check_log(game)
    if not FAILURES and not os.environ.get("TDM_KEEP_WORK"):
        shutil.rmtree(work, ignore_errors=True)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
