#!/usr/bin/env python3
"""The game's first scenario in its real window on a virtual X display.

Usage (under xvfb-run -s "-screen 0 1280x1024x24"):
  window_e2e.py --program TDM_WINDOW_SHOT --pack DIR --work DIR

For each display mode (Scale 1 framed, Scale 1.5 framed, full screen) on a
copy of the imported pack: tdm-window-shot enters the scenario with the
clock standing still after the boot and writes the back buffer as PNG; the
window that `xdotool search --name '^Lidoria$'` finds is captured with
ImageMagick's `import -window`. At Scale 1 the capture equals the back buffer
(`compare -metric AE -fuzz 3.2%` gives 0); in every mode the presenter's own
check of a presented frame finds 0 mismatches and 0 lit bar pixels, and the
capture's bars, where the picture leaves any, are black. Exits 0 when every
check passed.
"""
import argparse
import math
import os
import re
import select
import shutil
import subprocess
import sys
import time

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)


def read_line(process, timeout):
    """The program's next line of standard output; '' at a time-out or its end."""
    deadline = time.time() + timeout
    while time.time() < deadline:
        ready, _, _ = select.select([process.stdout], [], [], max(0.0, deadline - time.time()))
        if ready:
            return process.stdout.readline().strip()
    return ""


def round_half_away(value):
    floor = math.floor(value)
    return int(floor + 1 if value - floor >= 0.5 else floor)


def picture(width, height, game_width=800, game_height=600):
    scale = min(height / game_height, width / game_width)
    rw, rh = max(1, round_half_away(game_width * scale)), max(1, round_half_away(game_height * scale))
    return (width - rw) // 2, (height - rh) // 2, rw, rh


def image_size(path):
    out = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True).stdout
    width, height = out.split()
    return int(width), int(height)


def brightest(path, width, height, x, y):
    """The largest channel value of a region of the image (0 when black)."""
    out = subprocess.run(["convert", path, "-crop", "%dx%d+%d+%d" % (width, height, x, y), "+repage",
                          "-format", "%[max]", "info:"], capture_output=True, text=True, check=True).stdout
    return float(out)


def bars(width, height):
    left, top, rw, rh = picture(width, height)
    regions = []
    if top > 0:
        regions += [(width, top, 0, 0), (width, height - top - rh, 0, top + rh)]
    if left > 0:
        regions += [(left, height, 0, 0), (width - left - rw, height, left + rw, 0)]
    return [r for r in regions if r[0] > 0 and r[1] > 0]


def run_mode(args, name, settings, compare_shot):
    game = os.path.join(args.work, name)
    shutil.copytree(args.pack, os.path.join(game, "packs", "base"))
    # No edge scrolling: a pointer resting on an edge of the window would move the still map
    # between the shot and the capture.
    with open(os.path.join(game, "Lidoria.ini"), "w", newline="") as options:
        options.write("[Video]\r\nNudgeScroll=0\r\n")
    env = {k: v for k, v in os.environ.items() if not k.startswith("TDM_")}
    env.update({"SDL_AUDIO_DRIVER": "dummy", "SDL_VIDEO_DRIVER": "x11", "TMPDIR": os.path.join(args.work, "tmp"),
                "TDM_PLAYMOVIE": "0", "TDM_CONFINEMOUSE": "0", "TDM_MAXFPS": "30"})
    env.update(settings)
    shot = os.path.join(args.work, name + "-shot.png")
    capture = os.path.join(args.work, name + "-capture.png")
    process = subprocess.Popen([args.program, game, shot], cwd=game, env=env, stdin=subprocess.PIPE,
                               stdout=subprocess.PIPE, text=True)
    try:
        line = read_line(process, 120)
        check(line == "ready", "%s: the scenario is entered and shown (got %r, exit %r)" % (name, line, process.poll()))
        if line != "ready":
            return
        found = subprocess.run(["xdotool", "search", "--name", "^Lidoria$"], capture_output=True, text=True)
        windows = found.stdout.split()
        check(len(windows) == 1, "%s: xdotool finds the one game window: %r" % (name, windows))
        if not windows:
            return
        time.sleep(0.5)
        if compare_shot:
            # The shot is written again at the last present before the capture, and the window then
            # shows that frame: the capture is compared with the very frame it shows.
            process.stdin.write("hold\n")
            process.stdin.flush()
            line = read_line(process, 30)
            check(line == "held", "%s: the program holds its last presented frame (got %r)" % (name, line))
        subprocess.run(["import", "-window", windows[0], capture], check=True)
        width, height = image_size(capture)
        if compare_shot:
            check((width, height) == (800, 600), "%s: the window is 800 x 600, not %dx%d" % (name, width, height))
            result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3.2%", shot, capture, "null:"],
                                    capture_output=True, text=True)
            check(result.stderr.strip() == "0", "%s: the capture differs from the back buffer in %s pixels" %
                  (name, result.stderr.strip()))
        for region in bars(width, height):
            check(brightest(capture, *region) == 0, "%s: the bar %r is black" % (name, region))
        process.stdin.write("verify\n")
        process.stdin.flush()
        line = read_line(process, 30)
        fields = dict(re.findall(r"(\w+)=([-\w]+)", line))
        check(fields.get("mismatches") == "0", "%s: the presented frame matches: %r" % (name, line))
        check(fields.get("lit") == "0", "%s: no bar pixel is lit: %r" % (name, line))
        check(fields.get("window") == "%dx%d" % (width, height), "%s: the window's size: %r" % (name, line))
        left, top, rw, rh = picture(width, height)
        check(fields.get("compared") == str(rw * rh), "%s: every picture pixel is compared: %r" % (name, line))
        check(fields.get("outside") == str(width * height - rw * rh), "%s: the bar pixels: %r" % (name, line))
        check(fields.get("icon") == "1", "%s: the window has the program's icon: %r" % (name, line))
        process.stdin.write("quit\n")
        process.stdin.flush()
        check(process.wait(timeout=60) == 0, "%s: the program ends with 0" % name)
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def main():
    parser = argparse.ArgumentParser()
    for option in ("--program", "--pack", "--work"):
        parser.add_argument(option, required=True)
    args = parser.parse_args()
    args.work = os.path.abspath(args.work)
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(os.path.join(args.work, "tmp"))
    run_mode(args, "scale-1", {"TDM_WINDOWED": "1", "TDM_SCALE": "1"}, True)
    run_mode(args, "scale-1.5", {"TDM_WINDOWED": "1", "TDM_SCALE": "1.5"}, False)
    run_mode(args, "fullscreen", {"TDM_WINDOWED": "0", "TDM_SCALE": "1"}, False)
    return 1 if FAILURES else 0


if __name__ == "__main__":
    sys.exit(main())
