#!/usr/bin/env python3
"""The main menu in the real game window under a virtual X display.

Usage: menu_window_e2e.py --program TIDEMOOR --pack DIR --golden PNG --work DIR

Runs `Tidemoor --game-dir GAME --no-settings` on a copy of the imported
fixture pack (SDL_VIDEODRIVER=x11, SDL_AUDIO_DRIVER=dummy, TDM_PLAYMOVIE=0)
and polls captures of the game window (ImageMagick's `import -window`) until
one equals the offscreen main-menu golden (`compare -metric AE -fuzz 3%`
gives 0). xdotool then clicks the menu's "Exit" button; a second capture
must show the confirm box (the box's rectangle differs from the menu's); its "OK" must end the program with 0 and the log must hold
"game exit: code 0". Everything is polled; the program is killed after 60 s.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import time

from window_checks import FAILURES, capture, check, differing_pixels, game_window, log_messages, poll

DEADLINE_SECONDS = 60
# The main menu's buttons on the 800 x 600 picture (gui_scripts.GAME_SCREENS:
# MainMenu centred at (200, 150), Exit at (40, 230) inside it; the exit
# confirm box at (620, 420) to (790, 580) beside it, its OK at (25, 110);
# buttons 120 x 28, clicked in their middle).
EXIT_BUTTON = (200 + 40 + 60, 150 + 230 + 14)
OK_BUTTON = (620 + 25 + 60, 420 + 110 + 14)
CONFIRM_BOX = (620, 420, 790, 580)


def click(window, point):
    # No window manager gives the window the focus, which the game's input wants.
    subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
    subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1])], check=True)
    time.sleep(0.3)
    subprocess.run(["xdotool", "mousedown", "1"], check=True)
    time.sleep(0.2)
    subprocess.run(["xdotool", "mouseup", "1"], check=True)


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--golden", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    work = os.path.abspath(args.work)
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "tmp"))
    game = os.path.join(work, "game")
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_VIDEODRIVER": "x11", "SDL_VIDEO_DRIVER": "x11", "SDL_AUDIO_DRIVER": "dummy",
                "TDM_PLAYMOVIE": "0", "TDM_CONFINEMOUSE": "0", "TMPDIR": os.path.join(work, "tmp")})
    # Its own process group: the launcher's host is killed with it.
    output = open(os.path.join(work, "output.txt"), "w")
    process = subprocess.Popen([args.program, "--game-dir", game, "--no-settings"], cwd=game, env=env,
                               stdout=output, stderr=subprocess.STDOUT, start_new_session=True)
    deadline = time.time() + DEADLINE_SECONDS
    menu = os.path.join(work, "menu.png")
    confirm = os.path.join(work, "confirm.png")
    try:
        window = poll(game_window, deadline)
        if not check(window is not None, "xdotool finds the one game window"):
            return 1

        def menu_shown():
            return capture(window, menu) and differing_pixels(args.golden, menu) == 0
        if not check(poll(menu_shown, deadline), "a capture of the window equals the main-menu golden (AE %r)"
                     % (differing_pixels(args.golden, menu) if os.path.exists(menu) else None)):
            return 1

        click(window, EXIT_BUTTON)

        # The box covers most of its rectangle (its OK and Cancel buttons at least).
        def confirm_shown():
            return capture(window, confirm) and (differing_pixels(menu, confirm, CONFIRM_BOX) or 0) > 2 * 120 * 28
        if not check(poll(confirm_shown, deadline), "the confirm box shows over the menu after Exit"):
            return 1

        click(window, OK_BUTTON)
        try:
            code = process.wait(timeout=max(1.0, deadline - time.time()))
        except subprocess.TimeoutExpired:
            code = None
        check(code == 0, "OK ends the program with 0, not %r" % code)
        messages = log_messages(game)
        check(any(m.startswith("game exit: code 0") for m in messages),
              "the log holds \"game exit: code 0\": %r" % messages[-6:])
    finally:
        if process.poll() is None:
            check(False, "the program was killed after %d s" % DEADLINE_SECONDS)
        try:
            os.killpg(process.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        process.wait()
        output.close()
        if FAILURES:
            with open(os.path.join(work, "output.txt"), errors="replace") as text:
                print(text.read()[-2000:])
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
