#!/usr/bin/env python3
"""A running game saved and loaded again in the real game window under a
virtual X display.

Usage: save_load_window_e2e.py --program TIDEMOOR --pack DIR --golden PNG --work DIR

Runs `Tidemoor --game-dir GAME --no-settings` on a copy of the imported
fixture pack (with the two loading pictures a load shows, copies of its
title picture; SDL_VIDEODRIVER=x11, SDL_AUDIO_DRIVER=dummy,
TDM_PLAYMOVIE=0). Once a capture equals the main-menu golden, xdotool clicks
"New game" and waits for the island; then, through the game's own input:
  - P pauses: the pause box shows; its Save button leaves the box for the
    save menu ("gui: PauseBox closes for the save menu", "gui: save menu
    opened"), whose empty-slot row is chosen;
  - the menu's Save writes slot 0 ("save: slot 0 written (savegames/
    save0.tdm.save, N bytes)", the file holds N bytes) and shows the OK box,
    whose OK closes it;
  - F5 closes the save menu and opens the load menu, which lists the save;
    a click picks its row and Load brings the saved world back: "load: slot
    0 (s1, day 1)", the island replaces the menu (the load menu is gone).
Each step's picture is kept in the work folder when a check fails.
Everything is polled; the program is killed after 120 s.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import time

sys.dont_write_bytecode = True
from window_checks import FAILURES, capture, check, differing_pixels, game_window, log_messages, poll

DEADLINE_SECONDS = 120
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


def focus(window):
    # No window manager gives the window the focus, which the game's input wants.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)


def click(window, point):
    focus(window)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1])], check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)
    time.sleep(0.2)


def key(window, name, hold=0.2):
    focus(window)
    subprocess.run(["xdotool", "keydown", name], check=True)
    time.sleep(hold)
    subprocess.run(["xdotool", "keyup", name], check=True)
    time.sleep(0.2)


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

    key(window, "p")
    paused = changed(window, work, "pause_box", island, PAUSE_BOX, deadline)
    if not check(paused is not None, "P shows the pause box"):
        return
    click(window, PAUSE_SAVE)
    save_menu = changed(window, work, "save_menu", paused, MENU_BOX, deadline)
    if not check(save_menu is not None, "the pause box's Save opens the save menu"):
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


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "tmp"))
    game = os.path.join(work, "game")
    pack = os.path.join(game, "packs", "base")
    shutil.copytree(args.pack, pack)
    screens = os.path.join(pack, "images", "screens")
    for name in ("loading_1.png", "loading_2.png"):
        shutil.copyfile(os.path.join(screens, "title.png"), os.path.join(screens, name))
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_VIDEODRIVER": "x11", "SDL_VIDEO_DRIVER": "x11", "SDL_AUDIO_DRIVER": "dummy",
                "TDM_PLAYMOVIE": "0", "TDM_CONFINEMOUSE": "0", "TMPDIR": os.path.join(work, "tmp")})
    output = open(os.path.join(work, "output.txt"), "w")
    # Its own process group: the launcher's host is killed with it.
    process = subprocess.Popen([args.program, "--game-dir", game, "--no-settings"], cwd=game, env=env,
                               stdout=output, stderr=subprocess.STDOUT, start_new_session=True)
    deadline = time.time() + DEADLINE_SECONDS
    try:
        window = poll(game_window, deadline)
        if check(window is not None, "xdotool finds the one game window"):
            run(args, window, game, work, deadline)
    finally:
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
        output.close()
        if FAILURES:
            print("\n".join(log_messages(game)[-30:]))
    if not FAILURES and not os.environ.get("TDM_KEEP_WORK"):
        shutil.rmtree(work, ignore_errors=True)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
