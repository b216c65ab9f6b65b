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

import os
import sys
import time

from window_checks import (FAILURES, GameRun, capture, check, click, differing_pixels, fresh_game, game_window,
                           log_messages, poll, window_arguments)

DEADLINE_SECONDS = 60
# The main menu's buttons on the 800 x 600 picture (gui_scripts.GAME_SCREENS:
# MainMenu centred at (200, 150), Exit at (40, 230) inside it; the exit
# confirm box at (620, 420) to (790, 580) beside it, its OK at (25, 110);
# buttons 120 x 28, clicked in their middle).
EXIT_BUTTON = (200 + 40 + 60, 150 + 230 + 14)
OK_BUTTON = (620 + 25 + 60, 420 + 110 + 14)
CONFIRM_BOX = (620, 420, 790, 580)


def run(args, game, work, deadline):
    menu = os.path.join(work, "menu.png")
    confirm = os.path.join(work, "confirm.png")
    window = poll(game_window, deadline)
    if not check(window is not None, "xdotool finds the one game window"):
        return

    def menu_shown():
        return capture(window, menu) and differing_pixels(args.golden, menu) == 0
    if not check(poll(menu_shown, deadline), "a capture of the window equals the main-menu golden (AE %r)"
                 % (differing_pixels(args.golden, menu) if os.path.exists(menu) else None)):
        return

    click(window, EXIT_BUTTON)

    # The box covers most of its rectangle (its OK and Cancel buttons at least).
    def confirm_shown():
        return capture(window, confirm) and (differing_pixels(menu, confirm, CONFIRM_BOX) or 0) > 2 * 120 * 28
    if not check(poll(confirm_shown, deadline), "the confirm box shows over the menu after Exit"):
        return

    click(window, OK_BUTTON)
    code = game.wait(deadline - time.time())
    check(code == 0, "OK ends the program with 0, not %r" % code)
    messages = log_messages(game.game)
    check(any(m.startswith("game exit: code 0") for m in messages),
          "the log holds \"game exit: code 0\": %r" % messages[-6:])


def main():
    args = window_arguments()
    work = args.work
    directory = fresh_game(args.pack, work)
    deadline = time.time() + DEADLINE_SECONDS
    with GameRun(args.program, directory, work) as game:
        run(args, game, work, deadline)
        if game.process.poll() is None:
            check(False, "the program was killed after %d s" % DEADLINE_SECONDS)
        if FAILURES:
            print(game.output()[-2000:])
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
