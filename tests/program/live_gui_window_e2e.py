#!/usr/bin/env python3
"""The in-game screen's cursor, bottom strip and radar in the real game window
under a virtual X display.

Usage: live_gui_window_e2e.py --program TIDEMOOR --pack DIR --fixtures DIR --work DIR [--keep]

Makes a game directory of the imported fixture pack with game_pack.py's
"radar" variant (a radar at (8, 8)) and runs `Tidemoor --game-dir GAME
--no-settings --script SCRIPT` on it (SDL_VIDEODRIVER=x11,
SDL_AUDIO_DRIVER=dummy). The script boots scenario 1, logs "e2e ready" and
waits while this test works the window with xdotool:
  - the X pointer over the map shows a cursor: the X server's current cursor
    image (XFixes, read through ctypes) has opaque pixels, where a hidden
    cursor is one transparent pixel;
  - a capture of the window: every pixel of the strip under the map (the
    rows the 800 x 600 screen leaves below the map view's 512) is the frame's
    black background, none left of the loading bar drawn before the world;
  - a click on the radar's collapse button folds the minimap (the captured
    minimap area changes almost wholly), a second click unfolds it (the area
    is the minimap again).
The program must end with 0.
"""

import argparse
import ctypes
import os
import shutil
import sys
import time

sys.dont_write_bytecode = True
from window_checks import (FAILURES, capture, check, click, differing_pixels, finish_scripted_game,  # noqa: E402
                           game_window, log_messages, move, poll, start_scripted_game, strip_colours)

# The radar at (8, 8): its collapse button (16 x 14) at (12, 8), the minimap
# (120 x 90) from (13, 27).
RADAR_BUTTON = (20, 15)
MINIMAP = (13, 27, 133, 117)

SCRIPT = "\n".join([
    "seed 1",
    "fixed-dt 0.02",
    "boot-gameplay scenario 1",
    "await world-loaded 30000",
    "wait 0 40",
    "log e2e ready",
    "wait 25000 10",
    "quit",
]) + "\n"


class CursorImage(ctypes.Structure):
    _fields_ = [("x", ctypes.c_short), ("y", ctypes.c_short), ("width", ctypes.c_ushort),
                ("height", ctypes.c_ushort), ("xhot", ctypes.c_ushort), ("yhot", ctypes.c_ushort),
                ("cursor_serial", ctypes.c_ulong), ("pixels", ctypes.POINTER(ctypes.c_ulong)),
                ("atom", ctypes.c_ulong), ("name", ctypes.c_char_p)]


def opaque_cursor_pixels():
    """The opaque pixels of the X server's current cursor image, or None
    when XFixes cannot be asked."""
    try:
        x11 = ctypes.CDLL("libX11.so.6")
        xfixes = ctypes.CDLL("libXfixes.so.3")
    except OSError:
        return None
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    x11.XFree.argtypes = [ctypes.c_void_p]
    xfixes.XFixesGetCursorImage.restype = ctypes.POINTER(CursorImage)
    xfixes.XFixesGetCursorImage.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(None)
    if not display:
        return None
    try:
        image = xfixes.XFixesGetCursorImage(display)
        if not image:
            return None
        cursor = image.contents
        count = sum(1 for i in range(cursor.width * cursor.height) if (cursor.pixels[i] >> 24) & 0xFF)
        x11.XFree(image)
        return count
    finally:
        x11.XCloseDisplay(display)


def main(argv):
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--fixtures", "--work"):
        parser.add_argument(option, required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work directory and its captures")
    args = parser.parse_args(argv)
    shutil.rmtree(args.work, ignore_errors=True)
    process, game = start_scripted_game(args.program, args.pack, args.fixtures, args.work, "radar", SCRIPT)
    ready = poll(lambda: any("e2e ready" in line for line in log_messages(game)), time.time() + 60)
    window = game_window() if ready else None
    if check(window is not None, "the in-game screen is up in one game window"):
        move(window, (400, 300), 0.4)
        opaque = opaque_cursor_pixels()
        check(opaque is not None and opaque > 0,
              "the pointer over the map shows a cursor (opaque cursor pixels: %s)" % opaque)

        shot = os.path.join(args.work, "in_game.png")
        if check(capture(window, shot), "the window is captured"):
            colours = strip_colours(shot)
            check(len(colours) == 1 and "#000000" in colours[0],
                  "the strip under the map is the black background only: %s" % colours[:6])

        folded = os.path.join(args.work, "radar_folded.png")
        unfolded = os.path.join(args.work, "radar_unfolded.png")
        area = (MINIMAP[2] - MINIMAP[0]) * (MINIMAP[3] - MINIMAP[1])
        click(window, RADAR_BUTTON, 0.6)
        if check(capture(window, folded), "the window is captured after the first click"):
            changed = differing_pixels(shot, folded, MINIMAP)
            check(changed is not None and changed > area // 2,
                  "the radar's button folds the minimap away (%s of %d pixels changed)" % (changed, area))
        click(window, RADAR_BUTTON, 0.6)
        if check(capture(window, unfolded), "the window is captured after the second click"):
            changed = differing_pixels(shot, unfolded, MINIMAP)
            check(changed is not None and changed < area // 20,
                  "a second click shows the minimap again (%s pixels differ)" % changed)
        move(window, (400, 300), 0.4)
    code, errors = finish_scripted_game(process, 90)
    check(code == 0, "exit code %d: %s" % (code, errors[-800:]))
    if FAILURES:
        print("\n".join(log_messages(game)[-40:]))
        return 1
    if not args.keep:
        shutil.rmtree(args.work, ignore_errors=True)
    print("live GUI window: every step passed")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
