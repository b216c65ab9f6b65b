"""What the window tests of the real program share: the failure list and
check, the game's log lines, the game window found and captured by xdotool
and ImageMagick, a picture compare at 3% fuzz, and polling with a deadline."""
import os
import subprocess
import time

FAILURES = []


def check(condition, what):
    if not condition:
        FAILURES.append(what)
        print("FAILED: " + what)
    return condition


def log_messages(game):
    path = os.path.join(game, "tidemoor.log")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8", errors="replace") as log:
        return [line.rstrip("\n").split("] ", 1)[-1] for line in log]


def game_window():
    found = subprocess.run(["xdotool", "search", "--name", "^Lidoria$"], capture_output=True, text=True)
    windows = found.stdout.split()
    return windows[0] if len(windows) == 1 else None


def capture(window, path):
    return subprocess.run(["import", "-window", window, path], capture_output=True).returncode == 0


def differing_pixels(first, second, region=None):
    """compare's AE count at 3% fuzz (over the region's crop of both when
    given), or None when it cannot compare."""
    if region is not None:
        left, top, right, bottom = region
        crop = "%dx%d+%d+%d" % (right - left, bottom - top, left, top)
        cropped = []
        for path in (first, second):
            out = path + ".crop.png"
            subprocess.run(["convert", path, "-crop", crop, "+repage", out], capture_output=True)
            cropped.append(out)
        first, second = cropped
    result = subprocess.run(["compare", "-metric", "AE", "-fuzz", "3%", first, second, "null:"],
                            capture_output=True, text=True)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        return None


def poll(condition, deadline):
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.25)
    return None
